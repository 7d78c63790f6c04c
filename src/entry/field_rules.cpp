#include "entry/field_rules.h"

#include <algorithm>
#include <array>
#include <optional>

#include "entry/field_checks.h"
#include "entry/form_fields.h"
#include "services/edit_buffer.h"

namespace reelix {

using catalogue::FieldId;

namespace {

constexpr std::size_t kFieldCount = catalogue::kFields.size();

// Each field's picture on the form, by its place in the table.
constexpr std::array<std::string_view, kFieldCount> kPictures = [] {
  std::array<std::string_view, kFieldCount> pictures{};
  for (const FormField& f : kFormFields) pictures[static_cast<std::size_t>(f.field)] = f.picture;
  return pictures;
}();

// The fields whose picture can refuse or change a character: a picture of "X" alone, or
// none, takes every character as it is.
constexpr std::array<bool, kFieldCount> kTyped = [] {
  std::array<bool, kFieldCount> typed{};
  std::transform(kPictures.begin(), kPictures.end(), typed.begin(), [](std::string_view picture) {
    return picture.find_first_of("9!") != std::string_view::npos;
  });
  return typed;
}();

}  // namespace

bool whole_number_field(FieldId id) {
  const std::string_view picture = kPictures[static_cast<std::size_t>(id)];
  return !picture.empty() && picture.find_first_not_of('9') == std::string_view::npos;
}

std::span<const PickCode> field_codes(FieldId id) {
  if (id == FieldId::SPEED) return kSpeedCodes;
  if (id == FieldId::RATING) return kRatingCodes;
  return {};
}

FieldFault check_field_value(FieldId id, std::string_view value, std::span<char> field) {
  value = value.substr(0, std::min(value.size(), value.find_last_not_of(' ') + 1));
  if (value.size() > catalogue::size(id) || value.size() > field.size())
    return FieldFault::too_long;

  // Each character as the field's input takes it when it is typed there, so that the
  // picture decides as it does on the form; a blank is a position the cursor was moved
  // past, which the form leaves blank.
  if (kTyped[static_cast<std::size_t>(id)]) {
    const std::string_view picture = kPictures[static_cast<std::size_t>(id)];
    for (std::size_t i = 0; i < value.size(); ++i) {
      if (value[i] == ' ') continue;
      const std::optional<char> c = EditBuffer::picture_takes(picture, i, value[i]);
      if (!c) return FieldFault::not_digits;
      field[i] = *c;
    }
  } else {
    std::copy(value.begin(), value.end(), field.begin());
  }
  const std::string_view left(field.data(), value.size());
  if (id == FieldId::TITLE && !has_text(left)) return FieldFault::blank;

  const std::span<const PickCode> codes = field_codes(id);
  if (!codes.empty() && !left.empty() &&
      std::none_of(codes.begin(), codes.end(), [&](const PickCode& c) { return c.code == left; }))
    return FieldFault::not_a_code;
  return FieldFault::none;
}

}  // namespace reelix
