// Handmade dBASE table bytes for tests: a header, descriptors and records laid out
// byte by byte, with every field of the header open to a test that wants it odd.
#pragma once

#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

namespace reelix::testing {

struct DbfField {
  std::string name;  // written as is, zero-filled to 11 bytes
  char type = 'C';
  int width = 0;
  int decimals = 0;
  std::uint32_t bytes_12_15 = 0;  // some writers keep the field's offset here
};

struct DbfBytes {
  std::uint8_t version = 0x03;
  std::uint8_t year = 126, month = 12, day = 20;
  std::vector<DbfField> fields;
  std::vector<std::string> records;  // each with its deletion byte, already padded
  std::int64_t count = -1;           // -1: the number of records
  std::int64_t header_length = -1;   // -1: 32 * (fields + 1) + 2
  std::int64_t record_length = -1;   // -1: 1 + the sum of the widths
  std::uint8_t language_driver = 0;  // byte 29
  bool terminator_zero = true;       // write 0x00 after 0x0D
  bool end_byte = true;              // write 0x1A after the records
  std::string tail;                  // bytes after everything else

  std::string build() const {
    auto u16 = [](std::string& s, std::size_t at, std::int64_t v) {
      s[at] = static_cast<char>(v & 0xFF);
      s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
    };
    auto u32 = [](std::string& s, std::size_t at, std::uint32_t v) {
      for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    const std::int64_t widths =
        std::accumulate(fields.begin(), fields.end(), std::int64_t{1},
                        [](std::int64_t sum, const DbfField& f) { return sum + f.width; });
    std::string h(32, '\0');
    h[0] = static_cast<char>(version);
    h[1] = static_cast<char>(year);
    h[2] = static_cast<char>(month);
    h[3] = static_cast<char>(day);
    u32(h, 4,
        static_cast<std::uint32_t>(count < 0 ? static_cast<std::int64_t>(records.size()) : count));
    std::int64_t natural =
        32 * static_cast<std::int64_t>(fields.size() + 1) + (terminator_zero ? 2 : 1);
    u16(h, 8, header_length < 0 ? natural : header_length);
    u16(h, 10, record_length < 0 ? widths : record_length);
    h[29] = static_cast<char>(language_driver);
    for (const DbfField& f : fields) {
      std::string d(32, '\0');
      d.replace(0, f.name.size(), f.name);
      d[11] = f.type;
      u32(d, 12, f.bytes_12_15);
      d[16] = static_cast<char>(f.width);
      d[17] = static_cast<char>(f.decimals);
      h += d;
    }
    h += '\x0D';
    if (terminator_zero) h += '\0';
    // A header longer than its descriptors is padded with zeros up to its length.
    if (header_length > static_cast<std::int64_t>(h.size()))
      h.resize(static_cast<std::size_t>(header_length), '\0');
    for (const std::string& r : records) h += r;
    if (end_byte) h += '\x1A';
    h += tail;
    return h;
  }
};

}  // namespace reelix::testing
