// The catalogue record of MOVIE.DAT: its fifteen character fields in table order, each
// with its name and width. Table creation, the index keys, the record form, search and
// the listings name a catalogue field through this table and nowhere else.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "storage/table/table.h"

namespace reelix::catalogue {

// In the order the fields stand in the table.
enum class FieldId : std::uint8_t {
  TITLE,
  PUBLISHER,
  ACTOR,
  ACTRESS,
  YEAR,
  TYPE,
  TAPE_ID,
  SPEED,
  RATING,
  START_NO,
  END_NO,
  MINUTES,
  REMARK1,
  REMARK2,
  REMARK3,
};

struct FieldDef {
  std::string_view name;  // upper case, as the table header stores it
  int width;
};

inline constexpr std::array<FieldDef, 15> kFields{{
    {"TITLE", 30},
    {"PUBLISHER", 30},
    {"ACTOR", 50},
    {"ACTRESS", 50},
    {"YEAR", 4},
    {"TYPE", 10},
    {"TAPE_ID", 6},
    {"SPEED", 2},
    {"RATING", 5},
    {"START_NO", 5},
    {"END_NO", 5},
    {"MINUTES", 4},
    {"REMARK1", 50},
    {"REMARK2", 50},
    {"REMARK3", 50},
}};

constexpr const FieldDef& def(FieldId f) {
  return kFields[static_cast<std::size_t>(f)];
}
constexpr std::string_view name(FieldId f) {
  return def(f).name;
}
constexpr int width(FieldId f) {
  return def(f).width;
}
constexpr std::size_t size(FieldId f) {
  return static_cast<std::size_t>(def(f).width);
}

// The data of one record, without the deletion mark.
inline constexpr int kRecordWidth = [] {
  int sum = 0;
  for (const FieldDef& f : kFields) sum += f.width;
  return sum;
}();
static_assert(kRecordWidth == 351);

// The order (1 .. 4, as the indexes open: D1X .. D4X) of the index by year, in which
// the listings show the year in the place of the rating.
inline constexpr std::size_t kYearOrder = 4;

// The fields as Table::create takes them: all character, none with decimals.
inline std::vector<FieldSpec> field_specs() {
  std::vector<FieldSpec> out(kFields.size());
  std::transform(kFields.begin(), kFields.end(), out.begin(), [](const FieldDef& f) {
    return FieldSpec{std::string(f.name), 'C', f.width, 0};
  });
  return out;
}

}  // namespace reelix::catalogue
