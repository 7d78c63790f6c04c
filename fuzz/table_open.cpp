// Fuzz target for table files: any bytes are opened as a dBASE table and must either
// open or fail with RuntimeFault, never crash or read out of bounds. A table that
// opens is read whole (every field of every record, keys where the fields exist),
// walked in record order, and, when asked, changed: the counts that come back after a
// close and reopen must be the ones the changes made.
//
// Input: one flag byte (bit 0: make changes), then the file.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_support.h"
#include "storage/fault.h"
#include "storage/index/key_expressions.h"
#include "storage/table/table.h"
#include "storage/work/work_area.h"

namespace {

using fuzz::broken_promise;
using fuzz::scratch;

namespace fs = std::filesystem;

constexpr std::uint32_t kMaxRecords = 4096;

reelix::Date today() {
  return reelix::Date{2026, 12, 20};
}

void read_all(const reelix::Table& t) {
  const std::uint32_t n = std::min(t.record_count(), kMaxRecords);
  for (std::uint32_t r = 1; r <= n; ++r) {
    const std::string rec = t.read_record(r);
    if (rec.size() != t.record_length()) broken_promise();
    for (std::size_t i = 0; i < t.field_count(); ++i)
      if (t.field_of(rec, i).size() != t.field(i).width) broken_promise();
    for (const reelix::KeyExpression& k : reelix::catalogue_keys()) {
      try {
        reelix::BoundKey key(k, t);
        if (key(rec).size() != k.key_length()) broken_promise();
      } catch (const reelix::RuntimeFault&) {  // NOLINT(bugprone-empty-catch)
        // The table lacks a field this key reads.
      }
    }
    (void)t.deleted(r);
  }
}

void walk(reelix::WorkArea& wa) {
  std::uint32_t steps = 0;
  for (wa.go_top(); !wa.eof() && steps < kMaxRecords; wa.skip(1), ++steps)
    (void)wa.read_field(std::size_t{0});
  wa.go_bottom();
  wa.skip(-2);
  wa.skip(5);
}

void change(const fs::path& path, std::string_view seeds) {
  reelix::Table t = reelix::Table::open(path, today);
  if (t.record_count() > kMaxRecords) return;
  std::uint32_t count = t.record_count();
  for (std::size_t i = 0; i + 2 <= seeds.size() && i < 32; i += 2) {
    const auto op = static_cast<unsigned char>(seeds[i]) % 4;
    const auto arg = static_cast<unsigned char>(seeds[i + 1]);
    if (op == 0 || count == 0) {
      if (t.append_blank() != ++count) broken_promise();
    } else if (op == 1) {
      t.write_field(1 + arg % count, arg % t.field_count(), seeds.substr(i));
    } else if (op == 2) {
      t.set_deleted(1 + arg % count, (arg & 1) != 0);
    } else {
      std::uint32_t live = 0;
      for (std::uint32_t r = 1; r <= count; ++r) live += t.deleted(r) ? 0 : 1;
      t.pack();
      if (t.record_count() != live) broken_promise();
      count = live;
    }
  }
  t.close();
  reelix::Table again = reelix::Table::open(path, today);
  if (again.record_count() != count || again.clamped_from()) broken_promise();
  read_all(again);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const unsigned flags = data[0];
  const std::string file(reinterpret_cast<const char*>(data + 1), size - 1);
  const fs::path path = scratch() / "T.DAT";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(file.data(), static_cast<std::streamsize>(file.size()));
    if (!out) return 0;
  }
  bool opened = false;
  try {
    reelix::Table t = reelix::Table::open(path, today);
    opened = true;
    if (t.record_length() < 2 || t.field_count() == 0) broken_promise();
    read_all(t);
    const bool adopted = t.adopted_from().has_value();
    const std::size_t header_length =
        static_cast<unsigned char>(file[8]) |
        (static_cast<std::size_t>(static_cast<unsigned char>(file[9])) << 8U);
    const std::size_t cut_at =
        header_length + static_cast<std::size_t>(t.record_count()) * t.record_length();
    const bool cut = file[14] != '\0' && !t.clamped_from() && file.size() >= cut_at;
    t.close();
    if ((flags & 1U) == 0) {
      // Reading alone must leave the file as it was, but for the count and code-page
      // bytes of a header that records past its count were taken into, and for an
      // append marked as never counted, whose records past the count are cut off.
      std::ifstream in(path, std::ios::binary);
      std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      std::string expected = file;
      if (cut) {
        expected.resize(cut_at);
        expected += '\x1a';
        expected[14] = '\0';
      }
      if ((adopted || cut) && after.size() == expected.size())
        for (const std::size_t at : {4, 5, 6, 7, 29}) expected[at] = after[at];
      if (after != expected) broken_promise();
    }
    reelix::WorkArea wa(today);
    wa.open_table(path);
    walk(wa);
    wa.close();
    if ((flags & 1U) != 0) change(path, std::string_view(file).substr(file.size() / 2));
  } catch (const reelix::RuntimeFault&) {
    // A table that opened is read and changed without a fault: the checks at open
    // are all there is between the bytes and the record reads.
    if (opened) broken_promise();
  }
  std::error_code ec;
  fs::remove(path, ec);
  return 0;
}
