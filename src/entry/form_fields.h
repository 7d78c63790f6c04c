// Where the record form shows each catalogue field: the fifteen inputs in screen
// order (FIELDNO 1 to 15), each with its row, column, picture and how it is entered.
// Names and widths come from the catalogue schema; this table adds only the screen.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "storage/catalogue_schema.h"

namespace reelix {

enum class FormEntry : std::uint8_t {
  typed,        // read with its picture
  remark,       // read without a picture, the four cursor keys left free
  type_list,    // GETTYPE
  speed_list,   // GETSPEED
  rating_list,  // GETRATE
};

struct FormField {
  catalogue::FieldId field;
  int row;
  int col;
  // Typed fields are read through it; a list's field is only shown through it. Empty:
  // as wide as the field, any character.
  std::string_view picture;
  FormEntry entry;
  bool not_blank;  // the read refuses a blank value (VALTTL)
};

inline constexpr std::array<FormField, 15> kFormFields{{
    {catalogue::FieldId::TITLE, 7, 21, "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX", FormEntry::typed, true},
    {catalogue::FieldId::PUBLISHER, 8, 21, "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX", FormEntry::typed,
     false},
    {catalogue::FieldId::YEAR, 7, 59, "9999", FormEntry::typed, false},
    {catalogue::FieldId::TYPE, 8, 59, "!XXXXXXXXX", FormEntry::type_list, false},
    {catalogue::FieldId::ACTOR, 10, 21, "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
     FormEntry::typed, false},
    {catalogue::FieldId::ACTRESS, 11, 21, "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
     FormEntry::typed, false},
    {catalogue::FieldId::TAPE_ID, 13, 20, "XXXXXX", FormEntry::typed, false},
    {catalogue::FieldId::SPEED, 13, 47, "!!", FormEntry::speed_list, false},
    {catalogue::FieldId::RATING, 13, 66, "!!!!!", FormEntry::rating_list, false},
    {catalogue::FieldId::START_NO, 14, 25, "99999", FormEntry::typed, false},
    {catalogue::FieldId::END_NO, 14, 47, "99999", FormEntry::typed, false},
    {catalogue::FieldId::MINUTES, 14, 67, "9999", FormEntry::typed, false},
    {catalogue::FieldId::REMARK1, 16, 21, "", FormEntry::remark, false},
    {catalogue::FieldId::REMARK2, 17, 21, "", FormEntry::remark, false},
    {catalogue::FieldId::REMARK3, 18, 21, "", FormEntry::remark, false},
}};

// FIELDNO 1 .. 15.
constexpr const FormField& form_field(int FIELDNO) {
  return kFormFields[static_cast<std::size_t>(FIELDNO - 1)];
}

// Every picture is exactly as wide as its field, so a shown value is never cut.
static_assert([] {
  for (const FormField& f : kFormFields)
    if (!f.picture.empty() && f.picture.size() != catalogue::size(f.field)) return false;
  return true;
}());

}  // namespace reelix
