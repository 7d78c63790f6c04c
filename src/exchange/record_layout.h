// RecordLayout: where each of the catalogue's fifteen fields lies in a record of the
// table the rows go to (the deletion flag byte first), read from that table's own
// field descriptors, so that rows are laid out as the work area will store them. A
// field the table does not have has no place; the table's other fields stay blank.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "storage/catalogue_schema.h"

namespace reelix {

class Table;

struct RecordLayout {
  struct Place {
    std::size_t offset = 0;  // from the start of the record
    std::size_t width = 0;
  };
  std::size_t length = 0;  // of a whole record, deletion flag included
  std::array<std::optional<Place>, catalogue::kFields.size()> at{};

  static RecordLayout of(const Table& table);
  // MOVIE.DAT as a new catalogue is made.
  static RecordLayout catalogue();
};

}  // namespace reelix
