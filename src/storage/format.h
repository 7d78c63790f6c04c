// Numbers and dates as the screens and listings show them: a whole number in a fixed
// width, the "@B ###,###,###" picture, thousands in full, mm/dd/yy; and the number a
// text begins with.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace reelix {

// Rounded half away from zero to a whole number, right-aligned in `width`; a number
// that does not fit gives `width` asterisks.
std::string str(double value, int width = 10);

// The picture "@B ###,###,###": left-aligned in its 11 columns, commas between
// thousands, at most nine digits; a number that does not fit gives 11 asterisks.
std::string thousands_picture(std::int64_t value);

// Commas between thousands with no limit on the digits ("1,234,567,890").
std::string with_thousands(std::uint64_t value);

// "mm/dd/yy"; a date with no month or day (an empty date), or a month or day out of
// range, gives "  /  /  ".
std::string mdy(const Date& date);

// The number at the start of a text: leading blanks skipped, then an optional sign,
// digits and a fraction after a decimal point. A text that does not begin with a
// number gives 0.
double val(std::string_view text);

}  // namespace reelix
