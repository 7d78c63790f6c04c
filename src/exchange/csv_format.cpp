#include "exchange/csv_format.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <tuple>
#include <utility>

#include "codec/cp437.h"
#include "codec/utf8.h"

namespace reelix {

namespace {

constexpr int kEnd = std::char_traits<char>::eof();
constexpr std::size_t kBufferBytes = 1 << 16;

// Printable ASCII, the same in UTF-8 and in code page 437.
constexpr bool is_plain(std::size_t b) {
  return b >= 0x20 && b < 0x7F;
}
constexpr std::array<bool, 256> kPlain = [] {
  std::array<bool, 256> set{};
  for (std::size_t b = 0; b != set.size(); ++b) set[b] = is_plain(b);
  return set;
}();

// The bytes that end an unquoted value (or break it: a quote), and those that end a run
// of a quoted one; every other byte is taken, and marked when it is not plain.
constexpr CsvReader::ByteClass byte_class(std::string_view stops) {
  CsvReader::ByteClass classes{};
  for (std::size_t b = 0; b != classes.size(); ++b)
    classes[b] = is_plain(b) ? CsvReader::Byte::plain : CsvReader::Byte::other;
  for (char c : stops) classes[static_cast<unsigned char>(c)] = CsvReader::Byte::stop;
  return classes;
}
constexpr CsvReader::ByteClass kQuotedRun = byte_class("\r\n\"");

// Eight bytes at once (most values are plain text): true when none of them is outside
// printable ASCII, the separator or a quote, so that every scan takes all eight as
// plain. A false answer only sends the scan through those bytes one at a time.
bool eight_plain(const char* p, char separator) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
  std::uint64_t w = 0;
  std::memcpy(&w, p, sizeof w);
  const auto has_zero = [](std::uint64_t x) { return ((x - kOnes) & ~x & kHighs) != 0; };
  const bool below_blank = ((w - kOnes * 0x20) & ~w & kHighs) != 0;
  return (w & kHighs) == 0 && !below_blank && !has_zero(w ^ (kOnes * 0x7F)) &&
         !has_zero(w ^ (kOnes * static_cast<unsigned char>(separator))) &&
         !has_zero(w ^ (kOnes * '"'));
}

bool needs_quotes(std::string_view v) {
  return v.find_first_of(",\"\r\n") != std::string_view::npos ||
         (!v.empty() && (v.front() == ' ' || v.back() == ' '));
}

}  // namespace

bool is_control(char32_t cp) {
  return cp < 0x20 || (cp >= 0x7F && cp < 0xA0);
}

bool looks_like_formula(std::string_view value) {
  const std::size_t first = value.find_first_not_of('\'');
  return first != std::string_view::npos &&
         std::string_view("=+-@").find(value[first]) != std::string_view::npos;
}

void guard_formula(std::string& value) {
  if (looks_like_formula(value)) value.insert(0, 1, '\'');
}

std::string_view unguard_formula(std::string_view value) {
  if (value.starts_with('\'') && looks_like_formula(value)) value.remove_prefix(1);
  return value;
}

void append_csv_row(std::string& out, std::span<const std::string> values) {
  bool first = true;
  for (const std::string& v : values) {
    if (!first) out += ',';
    first = false;
    if (!needs_quotes(v)) {
      out += v;
      continue;
    }
    out += '"';
    for (char c : v) {
      if (c == '"') out += '"';
      out += c;
    }
    out += '"';
  }
  out += "\r\n";
}

void append_utf8_of_cp437(std::string& out, std::string_view cp437) {
  for (char c : cp437) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F)
      out += c;
    else
      append_utf8(out, cp437_to_unicode(byte));
  }
}

Cp437Fault append_cp437_of_utf8(std::string& out, std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size();) {
    // Most text is printable ASCII, which stays as it is: a run of it at a time.
    std::size_t plain = i;
    while (plain < utf8.size() && kPlain[static_cast<unsigned char>(utf8[plain])]) ++plain;
    out.append(utf8.substr(i, plain - i));
    i = plain;
    if (i == utf8.size()) break;
    const auto byte = static_cast<unsigned char>(utf8[i]);
    char32_t cp = byte;
    std::size_t length = 1;
    if (byte >= 0x80) {
      const auto decoded = decode_utf8(utf8, i);
      if (!decoded) return {Cp437Fault::Kind::not_utf8, 0};
      cp = decoded->ch;
      length = decoded->length;
    }
    if (is_control(cp)) return {Cp437Fault::Kind::control, cp};
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (const auto b = unicode_to_cp437(cp)) {
      out += static_cast<char>(*b);
    } else {
      return {Cp437Fault::Kind::lacking, cp};
    }
    i += length;
  }
  return {};
}

// One byte more than is read: fill() puts a quote after the bytes read, which ends
// every scan, so a scan needs no test of the end on each byte.
CsvReader::CsvReader(std::istream& in, CsvStart start)
    : in_(in),
      buffer_(kBufferBytes + 1),
      line_(start.first_line),
      separator_(start.separator),
      unquoted_(byte_class(std::string{start.separator, '\r', '\n', '"'})) {}

bool CsvReader::fill() {
  if (!in_) return false;
  in_.read(buffer_.data(), static_cast<std::streamsize>(kBufferBytes));
  at_ = 0;
  end_ = static_cast<std::size_t>(in_.gcount());
  buffer_[end_] = '"';
  return end_ > 0;
}

int CsvReader::peek() {
  if (at_ == end_ && !fill()) return kEnd;
  return static_cast<unsigned char>(buffer_[at_]);
}

int CsvReader::get() {
  const int c = peek();
  if (c != kEnd) ++at_;
  return c;
}

bool CsvReader::fail(std::size_t line, const std::string& what) {
  problem_ = "line " + std::to_string(line) + ": " + what;
  return false;
}

bool CsvReader::line_end() {
  const int c = peek();
  if (c != '\n' && c != '\r') return false;
  get();
  if (c == '\r' && peek() == '\n') get();
  ++line_;
  return true;
}

bool CsvReader::take_run(std::string& value, const ByteClass& bytes, bool& plain) {
  for (;;) {
    if (at_ == end_ && !fill()) return false;
    const char* from = buffer_.data() + at_;
    const char* stop = buffer_.data() + end_;
    const char* p = from;
    while (stop - p >= 8 && eight_plain(p, separator_)) p += 8;
    // Byte::plain is 0: any other byte taken leaves a bit set.
    unsigned taken = 0;
    Byte b;
    while ((b = bytes[static_cast<unsigned char>(*p)]) != Byte::stop) {
      taken |= static_cast<unsigned>(b);
      ++p;
    }
    plain = plain && taken == 0;
    value.append(from, p);
    at_ = static_cast<std::size_t>(p - buffer_.data());
    if (p != stop) return true;
  }
}

bool CsvReader::unquoted(std::string& value, bool& plain) {
  if (take_run(value, unquoted_, plain) && peek() == '"')
    return fail(line_, "a quote inside a value that does not begin with one");
  return true;
}

bool CsvReader::quoted(std::string& value, std::size_t opened_on, bool& plain) {
  for (;;) {
    if (!take_run(value, kQuotedRun, plain))
      return fail(opened_on, "a quote opened here is never closed");
    const int c = get();
    if (c == '"') {
      if (peek() != '"') return true;
      get();
      value += '"';
      continue;
    }
    // A line break inside the quotes is part of the value, and the file's next line.
    plain = false;
    value += static_cast<char>(c);
    if (c == '\r' && peek() == '\n') value += static_cast<char>(get());
    ++line_;
  }
}

bool CsvReader::next(Row& row) {
  if (!problem_.empty()) return false;
  while (line_end()) {
  }
  if (peek() == kEnd) {
    if (in_.bad()) return fail(line_, "the file could not be read to its end");
    return false;
  }
  row.line = line_;
  std::size_t used = 0;
  for (;;) {
    if (used == row.values.size()) {
      row.values.emplace_back();
      row.plain.push_back(true);
    }
    std::string& v = row.values[used];
    v.clear();
    bool plain = true;
    if (peek() == '"') {
      get();
      if (!quoted(v, row.line, plain)) return false;
    } else if (!unquoted(v, plain)) {
      return false;
    }
    row.plain[used++] = plain;
    const int c = peek();
    if (c == static_cast<unsigned char>(separator_)) {
      get();
      continue;
    }
    if (c == kEnd || line_end()) break;
    return fail(line_, "text after the closing quote of a value");
  }
  row.values.resize(used);
  row.plain.resize(used);
  return true;
}

}  // namespace reelix
