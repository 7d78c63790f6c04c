/*
 * Computes the CRC-32C that guards index pages and converts the header page to and from an
 * IndexHeader. The checksum covers a page from byte 4 on and uses the SSE 4.2 instruction where an
 * x86-64 processor has it, tables otherwise; both ways give the same value, so a file written by
 * one can be read by the other. A page must be sealed after its last change, or its stored
 * checksum no longer matches. Decoding checks the checksum first, then the format and the ranges
 * of the fields, and leaves through index_corrupted() at the first mismatch.
 */
#include "storage/index/index_format.h"

#include "storage/fault.h"

namespace reelix {

namespace {

// Slicing-by-8 tables for the reflected CRC-32C (Castagnoli) polynomial 0x82F63B78,
// for machines without the CRC instruction.
struct CrcTables {
  // t[s][b] is what byte b leaves in the register once s zero bytes have followed it.
  std::array<std::array<std::uint32_t, 256>, 8> t{};

  constexpr CrcTables() {
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      // The bit shifted out at the low end decides whether the polynomial is folded in. For i =
      // 0x80, seven plain shifts reach 1 and the eighth gives t[0][0x80] = 0x82F63B78.
      for (int k = 0; k < 8; ++k) c = (c & 1U) != 0 ? 0x82F63B78U ^ (c >> 1) : c >> 1;
      t[0][i] = c;
    }
    for (std::uint32_t i = 0; i < 256; ++i) {
      // One more zero byte is run through the entry of the table before. This needs t[0] complete,
      // hence the separate loop.
      for (std::size_t s = 1; s < 8; ++s) t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xFF];
    }
  }
};

constexpr CrcTables kCrc;

// The register after `n` zero bytes more, as a table per byte of the register: the
// CRC is linear, so shifting a stream's value over the bytes that follow it is four
// lookups. Built from the 32 one-bit registers, each run through n zero bytes.
struct CrcShift {
  // t[k][b] is the shifted value of a register holding b in its byte k and zeros elsewhere.
  std::array<std::array<std::uint32_t, 256>, 4> t{};

  constexpr explicit CrcShift(std::size_t n) {
    std::array<std::uint32_t, 32> bit{};
    for (std::size_t j = 0; j < 32; ++j) {
      std::uint32_t c = 1U << j;
      for (std::size_t k = 0; k < n; ++k) c = (c >> 8) ^ kCrc.t[0][c & 0xFF];
      bit[j] = c;
    }
    for (std::size_t k = 0; k < 4; ++k) {
      for (std::uint32_t b = 0; b < 256; ++b) {
        std::uint32_t c = 0;
        // A byte is the XOR of its bits, and so is its shifted value: b = 5 in byte 1 gives bit[8]
        // ^ bit[10].
        for (std::size_t j = 0; j < 8; ++j)
          if ((b >> j & 1U) != 0) c ^= bit[8 * k + j];
        t[k][b] = c;
      }
    }
  }

  constexpr std::uint32_t operator()(std::uint32_t c) const {
    return t[0][c & 0xFF] ^ t[1][(c >> 8) & 0xFF] ^ t[2][(c >> 16) & 0xFF] ^ t[3][c >> 24];
  }
};

#if defined(__x86_64__)
// A page is checked on every read from disk, so the checksum must cost little next
// to the read. The SSE 4.2 instruction does 8 bytes a step but waits for the step
// before it; three streams over three thirds of a page keep it busy every cycle, and
// their values are joined by shifting. A third is a page's bytes 4..4083.
constexpr std::size_t kStreamBytes = 1360;
constexpr CrcShift kStreamShift(kStreamBytes);

// Only this function is compiled for SSE 4.2, so the rest still runs on processors without it;
// call it only after cpu_has_crc32c() has said yes.
__attribute__((target("sse4.2"))) std::uint32_t crc32c_sse42(const char* data, std::size_t n) {
  std::uint64_t c = 0xFFFFFFFFU;
  // Copying with memcpy allows any alignment, which matters because page_crc() starts at byte 4 of
  // the page.
  auto word = [](const char* at) {
    std::uint64_t w = 0;
    std::memcpy(&w, at, 8);
    return w;
  };
  while (n >= 3 * kStreamBytes) {
    // Only the first stream carries the running register. The other two start from 0, so the
    // initial value is counted once when they are joined.
    std::uint64_t b = 0;
    std::uint64_t d = 0;
    for (std::size_t i = 0; i < kStreamBytes; i += 8) {
      c = __builtin_ia32_crc32di(c, word(data + i));
      b = __builtin_ia32_crc32di(b, word(data + kStreamBytes + i));
      d = __builtin_ia32_crc32di(d, word(data + 2 * kStreamBytes + i));
    }
    // Shifting the first value over the second third's bytes and XORing in that third's value
    // gives the register for both in a row; the next step joins the last third likewise.
    const std::uint32_t ab =
        kStreamShift(static_cast<std::uint32_t>(c)) ^ static_cast<std::uint32_t>(b);
    c = kStreamShift(ab) ^ static_cast<std::uint32_t>(d);
    data += 3 * kStreamBytes;
    n -= 3 * kStreamBytes;
  }
  // Of the 4092 bytes of a page that are summed, the streams take 4080; one step here takes 8 more
  // and the byte loop the last 4.
  while (n >= 8) {
    c = __builtin_ia32_crc32di(c, word(data));
    data += 8;
    n -= 8;
  }
  auto c32 = static_cast<std::uint32_t>(c);
  while (n-- > 0) c32 = __builtin_ia32_crc32qi(c32, static_cast<unsigned char>(*data++));
  return c32 ^ 0xFFFFFFFFU;
}

bool cpu_has_crc32c() {
  static const bool has = __builtin_cpu_supports("sse4.2") != 0;
  return has;
}
#endif

}  // namespace

// The bytes are put together by shifts, low byte first, so the result depends on neither the
// machine's byte order nor the alignment of data.
std::uint32_t crc32c_portable(const char* data, std::size_t n) {
  auto p = reinterpret_cast<const unsigned char*>(data);
  std::uint32_t c = 0xFFFFFFFFU;
  const auto& t = kCrc.t;
  while (n >= 8) {
    std::uint32_t lo =
        c ^ (static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
             (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24));
    // The first byte has seven more after it in the group, so it uses t[7], and the last uses
    // t[0]. The old register is 32 bits wide and so mixes with just the first four bytes.
    c = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^
        t[3][p[4]] ^ t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
    p += 8;
    n -= 8;
  }
  while (n-- > 0) c = t[0][(c ^ *p++) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFU;
}

std::uint32_t crc32c(const char* data, std::size_t n) {
#if defined(__x86_64__)
  if (cpu_has_crc32c()) return crc32c_sse42(data, n);
#endif
  return crc32c_portable(data, n);
}

// The first four bytes hold the checksum itself and are left out, so sealing does not alter the
// value it stores.
std::uint32_t page_crc(const IndexPage& page) {
  return crc32c(page.at(4), kIndexPageSize - 4);
}

void seal_page(IndexPage& page) {
  put32(page.at(index_offset::crc), page_crc(page));
}

namespace {
// Built apart so that the throw below takes a fresh value rather than a copy.
RuntimeFault index_damage() {
  RuntimeFault fault(FaultKind::database, "index file corrupted");
  // The cause tells damage to the file apart from other database faults.
  fault.cause = FaultCause::damaged;
  return fault;
}
}  // namespace

void index_corrupted() {
  throw index_damage();
}

void encode_header(const IndexHeader& h, IndexPage& page) {
  namespace off = index_offset;
  // Clearing the page first gives the unused bytes a fixed value instead of whatever the memory
  // held. The key text must be at most kMaxIndexKeyText bytes, as the builder ensures; it is
  // copied at its full length.
  page.bytes.fill(0);
  std::memcpy(page.at(off::magic), kIndexMagic.data(), kIndexMagic.size());
  put16(page.at(off::version), kIndexVersion);
  put16(page.at(off::page_size), static_cast<std::uint16_t>(kIndexPageSize));
  put16(page.at(off::key_length), static_cast<std::uint16_t>(h.key_length));
  put16(page.at(off::key_text_length), static_cast<std::uint16_t>(h.key_text.size()));
  *page.at(off::state) = h.clean ? kStateClean : kStateDirty;
  *page.at(off::height) = static_cast<char>(h.height);
  put32(page.at(off::root), h.root);
  put32(page.at(off::page_count), h.page_count);
  put32(page.at(off::free_head), h.free_head);
  put32(page.at(off::free_count), h.free_count);
  put64(page.at(off::entry_count), h.entry_count);
  std::memcpy(page.at(off::key_text), h.key_text.data(), h.key_text.size());
  put32(page.at(off::table_count), h.table.count);
  put64(page.at(off::table_size), h.table.size);
  // The signed time is stored as its 64-bit pattern and cast back when decoded, so negative times
  // survive.
  put64(page.at(off::table_mtime), static_cast<std::uint64_t>(h.table.mtime_ns));
  put64(page.at(off::table_inode), h.table.inode);
  seal_page(page);
}

IndexHeader decode_header(const IndexPage& page, std::uint64_t file_size) {
  namespace off = index_offset;
  if (get32(page.at(off::crc)) != page_crc(page)) index_corrupted();
  if (std::string_view(page.at(off::magic), kIndexMagic.size()) != kIndexMagic) index_corrupted();
  if (get16(page.at(off::version)) != kIndexVersion) index_corrupted();
  if (get16(page.at(off::page_size)) != kIndexPageSize) index_corrupted();

  IndexHeader h;
  h.key_length = get16(page.at(off::key_length));
  std::size_t text_length = get16(page.at(off::key_text_length));
  char state = *page.at(off::state);
  h.height = static_cast<unsigned char>(*page.at(off::height));
  h.root = get32(page.at(off::root));
  h.page_count = get32(page.at(off::page_count));
  h.free_head = get32(page.at(off::free_head));
  h.free_count = get32(page.at(off::free_count));
  h.entry_count = get64(page.at(off::entry_count));

  if (h.key_length < 1 || h.key_length > kMaxIndexKeyLength) index_corrupted();
  if (text_length > kMaxIndexKeyText) index_corrupted();
  if (state != kStateClean && state != kStateDirty) index_corrupted();
  h.clean = state == kStateClean;
  // The smallest index is the header and one root page, and the file must be exactly as long as
  // its page count says.
  if (h.page_count < 2 || file_size != std::uint64_t{h.page_count} * kIndexPageSize)
    index_corrupted();
  // Each level takes at least one page besides the header, so the height must stay below the page
  // count.
  if (h.height < 1 || h.height > kMaxIndexHeight || h.height >= h.page_count) index_corrupted();
  if (h.root < 1 || h.root >= h.page_count) index_corrupted();
  // The header and the root are never free, so at most page_count - 2 pages can be.
  if (h.free_head >= h.page_count || h.free_count >= h.page_count - 1) index_corrupted();
  if ((h.free_head == 0) != (h.free_count == 0)) index_corrupted();
  IndexLayout layout(h.key_length);
  // An upper bound only, as if every page but the header were a full leaf; the key length had to
  // be checked before the layout was made from it.
  if (h.entry_count > std::uint64_t{h.page_count - 1} * layout.leaf_capacity) index_corrupted();
  h.key_text.assign(page.at(off::key_text), text_length);
  h.table.count = get32(page.at(off::table_count));
  h.table.size = get64(page.at(off::table_size));
  h.table.mtime_ns = static_cast<std::int64_t>(get64(page.at(off::table_mtime)));
  h.table.inode = get64(page.at(off::table_inode));
  return h;
}

}  // namespace reelix
