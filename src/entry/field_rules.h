// What the record form lets each catalogue field hold, checked without a screen, for
// records filled from outside the form: the value fits the field, every character is
// one the field's picture takes as it is typed ("9" a digit, "!" a letter made upper
// case), a speed or rating is one of its list's codes, and the title is not blank.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "entry/pick_codes.h"
#include "storage/catalogue_schema.h"

namespace reelix {

enum class FieldFault : std::uint8_t {
  none,
  too_long,    // more characters than the field is wide
  not_digits,  // a "9" position given something other than a digit
  not_a_code,  // a speed or rating its list does not offer
  blank,       // a title of blanks only
};

// `value` is code page 437 text, trailing blanks padding. Without a fault, what the
// form leaves of it (trailing blanks dropped, "!" letters in upper case) is written to
// the start of `field`, a record's field as wide as it and blank; after a fault the
// field holds part of it. Blanks elsewhere are taken as the form leaves them where
// nothing was typed; a speed, rating or type left blank stays blank (the form's list
// fills it when the entry is next edited).
FieldFault check_field_value(catalogue::FieldId id, std::string_view value, std::span<char> field);

// The fields whose picture takes digits alone: year, counter start and end, minutes.
bool whole_number_field(catalogue::FieldId id);

// The codes the list of the speed or the rating offers; empty for any other field.
std::span<const PickCode> field_codes(catalogue::FieldId id);

}  // namespace reelix
