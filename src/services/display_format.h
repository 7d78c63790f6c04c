// Numbers and dates as the screens and listings show them: the "@B ###,###,###"
// picture, thousands in full, mm/dd/yy. (A whole number in a fixed width is STR, with
// the text functions of storage/text.h, which the index keys are written in.)
#pragma once

#include <cstdint>
#include <string>

#include "platform/clock.h"

namespace reelix {

// The picture "@B ###,###,###": left-aligned in its 11 columns, commas between
// thousands, at most nine digits; a number that does not fit gives 11 asterisks.
std::string thousands_picture(std::int64_t value);

// Commas between thousands with no limit on the digits ("1,234,567,890").
std::string with_thousands(std::uint64_t value);

// "mm/dd/yy"; a date with no month or day (an empty date), or a month or day out of
// range, gives "  /  /  ".
std::string mdy(const Date& date);

}  // namespace reelix
