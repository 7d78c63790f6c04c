// Where the record form shows each catalogue field: the fifteen inputs in screen
// order (FIELDNO 1 to 15), each with its row, column, picture and how it is entered.
// Names and widths come from the catalogue schema; this table adds only the screen.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "entry/field_checks.h"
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
  bool (*check)(Runtime&);  // what a typed input runs when it is left; nullptr: nothing
};

inline constexpr std::array<FormField, 15> kFormFields{{
    {catalogue::FieldId::TITLE, 7, 21, "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX", FormEntry::typed,
     check_title},
    {catalogue::FieldId::PUBLISHER, 8, 21, "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX", FormEntry::typed,
     nullptr},
    {catalogue::FieldId::YEAR, 7, 59, "9999", FormEntry::typed, nullptr},
    {catalogue::FieldId::TYPE, 8, 59, "!XXXXXXXXX", FormEntry::type_list, nullptr},
    {catalogue::FieldId::ACTOR, 10, 21, "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
     FormEntry::typed, nullptr},
    {catalogue::FieldId::ACTRESS, 11, 21, "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
     FormEntry::typed, nullptr},
    {catalogue::FieldId::TAPE_ID, 13, 20, "XXXXXX", FormEntry::typed, nullptr},
    {catalogue::FieldId::SPEED, 13, 47, "!!", FormEntry::speed_list, nullptr},
    {catalogue::FieldId::RATING, 13, 66, "!!!!!", FormEntry::rating_list, nullptr},
    {catalogue::FieldId::START_NO, 14, 25, "99999", FormEntry::typed, nullptr},
    {catalogue::FieldId::END_NO, 14, 47, "99999", FormEntry::typed, nullptr},
    {catalogue::FieldId::MINUTES, 14, 67, "9999", FormEntry::typed, nullptr},
    {catalogue::FieldId::REMARK1, 16, 21, "", FormEntry::remark, nullptr},
    {catalogue::FieldId::REMARK2, 17, 21, "", FormEntry::remark, nullptr},
    {catalogue::FieldId::REMARK3, 18, 21, "", FormEntry::remark, nullptr},
}};

// FIELDNO 1 .. 15.
constexpr const FormField& form_field(int FIELDNO) {
  return kFormFields[static_cast<std::size_t>(FIELDNO - 1)];
}

// Where the form shows a catalogue field; every field is on the form.
constexpr const FormField& form_field_of(catalogue::FieldId id) {
  const auto* it = std::find_if(kFormFields.begin(), kFormFields.end(),
                                [id](const FormField& f) { return f.field == id; });
  if (it == kFormFields.end()) throw std::logic_error("catalogue field not on the form");
  return *it;
}

// Every picture is exactly as wide as its field, so a shown value is never cut.
static_assert([] {
  for (const FormField& f : kFormFields)
    if (!f.picture.empty() && f.picture.size() != catalogue::size(f.field)) return false;
  return true;
}());

}  // namespace reelix
