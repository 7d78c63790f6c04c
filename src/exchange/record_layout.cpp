/*
 * Maps catalogue fields to byte positions in a record, either from an open table's descriptors or
 * by adding up the schema's widths.
 */
#include "exchange/record_layout.h"

#include "storage/table/table.h"
#include "storage/text.h"

namespace reelix {

RecordLayout RecordLayout::of(const Table& table) {
  RecordLayout layout;
  layout.length = table.record_length();
  for (const Field& f : table.fields()) {
    const std::string name = upper(f.name);
    // Should a name occur twice in the table, the first descriptor keeps the place.
    for (std::size_t i = 0; i < catalogue::kFields.size(); ++i)
      if (catalogue::kFields[i].name == name && !layout.at[i])
        layout.at[i] = Place{f.offset, f.width};
  }
  return layout;
}

RecordLayout RecordLayout::catalogue() {
  RecordLayout layout;
  // Byte 0 is the deletion flag; widths 30 and 10 would give offsets 1 and 31.
  std::size_t next = 1;
  for (std::size_t i = 0; i < catalogue::kFields.size(); ++i) {
    const auto width = static_cast<std::size_t>(catalogue::kFields[i].width);
    layout.at[i] = Place{next, width};
    next += width;
  }
  layout.length = next;
  return layout;
}

}  // namespace reelix
