#include "storage/table/table.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <limits>
#include <utility>

#include "storage/fault.h"
#include "storage/table/table_format.h"

namespace reelix {

namespace {

namespace fs = std::filesystem;

// The first words stay within the error box's 20 characters; the rest says why.
[[noreturn]] void damaged(const fs::path& path, const std::string& why) {
  throw file_fault(FaultKind::database, "table file damaged: " + why, "USE",
                   path.filename().string(), FaultCause::damaged);
}

[[noreturn]] void not_created(const fs::path& path, const std::string& why) {
  throw RuntimeFault(FaultKind::database, "table not created: " + why, "CREATE",
                     path.filename().string());
}

[[noreturn]] void refused(const fs::path& path, const std::string& why) {
  throw file_fault(FaultKind::database, "table not supported: " + why, "USE",
                   path.filename().string(), FaultCause::unsupported);
}

std::uint32_t get_u32(std::string_view b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::size_t get_u16(std::string_view b, std::size_t at) {
  return static_cast<std::size_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::size_t>(static_cast<unsigned char>(b[at + 1])) << 8;
}

void put_u32(std::string& b, std::size_t at, std::uint32_t v) {
  for (std::size_t i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void put_u16(std::string& b, std::size_t at, std::size_t v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

std::string hex(unsigned v) {
  static constexpr char digits[] = "0123456789ABCDEF";
  return std::string("0x") + digits[(v >> 4) & 0xF] + digits[v & 0xF];
}

// Old writers stored the year as year - 1900, some newer ones as year mod 100; no
// dBASE III table predates 1980.
int year_of(unsigned char b) {
  return b >= 80 ? 1900 + b : 2000 + b;
}

std::string date_bytes(Date d) {
  std::string out(3, '\0');
  out[0] = static_cast<char>(std::clamp(d.year - 1900, 0, 255));
  out[1] = static_cast<char>(std::clamp(d.month, 0, 255));
  out[2] = static_cast<char>(std::clamp(d.day, 0, 255));
  return out;
}

bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) ==
                  std::toupper(static_cast<unsigned char>(y));
         });
}

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

void check_version(const fs::path& path, unsigned char version) {
  if ((version & dbf::version_memo_bit) != 0)
    refused(path, "memo fields (version " + hex(version) + ")");
  if ((version & dbf::version_family_mask) != dbf::version_plain)
    refused(path, "not a dBASE III table (version " + hex(version) + ")");
}

Field read_descriptor(const fs::path& path, std::string_view d, std::size_t offset) {
  Field f;
  std::string_view name = d.substr(dbf::at_name, dbf::name_size);
  name = name.substr(0, std::min(name.find('\0'), name.size()));
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  f.name = std::string(name);
  f.type = static_cast<char>(std::toupper(static_cast<unsigned char>(d[dbf::at_type])));
  f.width = static_cast<unsigned char>(d[dbf::at_width]);
  f.decimals = static_cast<unsigned char>(d[dbf::at_decimals]);
  f.offset = offset;
  if (f.type == 'M') refused(path, "memo field " + f.name);
  if (std::string_view("CNFDL").find(f.type) == std::string_view::npos)
    refused(path, "field " + f.name + " has type " + hex(static_cast<unsigned char>(f.type)));
  if (f.width == 0) damaged(path, "field " + f.name + " has width 0");
  return f;
}

}  // namespace

Date host_today() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void Table::create(const fs::path& path, const std::vector<FieldSpec>& fields, Date today,
                   FaultPlan* faults) {
  if (fields.empty()) not_created(path, "a table needs at least one field");
  std::size_t header_length = dbf::header_size + dbf::descriptor_size * fields.size() + 2;
  std::size_t record_length = 1;
  std::string descriptors;
  for (const FieldSpec& spec : fields) {
    if (spec.name.empty() || spec.name.size() > dbf::max_name_length ||
        spec.name.find('\0') != std::string::npos)
      not_created(path, "field name \"" + spec.name + "\" is not 1 to 10 characters");
    if (spec.width < 1 || spec.width > 255 || spec.decimals < 0 || spec.decimals > 255)
      not_created(path, "field " + spec.name + " has width or decimals out of range");
    std::string d(dbf::descriptor_size, '\0');
    std::string name = upper(spec.name);
    std::copy(name.begin(), name.end(), d.begin() + dbf::at_name);
    d[dbf::at_type] = static_cast<char>(std::toupper(static_cast<unsigned char>(spec.type)));
    d[dbf::at_width] = static_cast<char>(spec.width);
    d[dbf::at_decimals] = static_cast<char>(spec.decimals);
    descriptors += d;
    record_length += static_cast<std::size_t>(spec.width);
  }
  if (header_length > dbf::max_header_length || record_length > dbf::max_record_length)
    not_created(path, "too many or too wide fields");

  std::string bytes(dbf::header_size, '\0');
  bytes[dbf::at_version] = static_cast<char>(dbf::version_plain);
  std::string date = date_bytes(today);
  std::copy(date.begin(), date.end(), bytes.begin() + dbf::at_year);
  put_u32(bytes, dbf::at_count, 0);
  put_u16(bytes, dbf::at_header_length, header_length);
  put_u16(bytes, dbf::at_record_length, record_length);
  bytes[dbf::at_language_driver] = static_cast<char>(dbf::language_cp437);
  bytes += descriptors;
  bytes += dbf::header_end;
  bytes += '\0';
  bytes += dbf::file_end;

  File::replace(
      path, ".new", "CREATE", [&bytes](File& out) { out.write(0, bytes); }, faults);
}

Table Table::open(const fs::path& path, TodayFn today, File::Mode mode, FaultPlan* faults) {
  Table t;
  t.file_ =
      File(path, mode == File::Mode::read_only ? File::Mode::read_only : File::Mode::read_write,
           "USE", faults);
  t.file_.expect_random_access();
  t.today_ = std::move(today);
  t.read_only_ = mode == File::Mode::read_only;
  const std::uint64_t size = t.file_.size();
  std::string head = t.file_.read(0, dbf::header_size);
  if (head.size() < dbf::header_size)
    damaged(path, "file of " + std::to_string(size) + " bytes is shorter than a table header");
  check_version(path, static_cast<unsigned char>(head[dbf::at_version]));

  t.header_length_ = get_u16(head, dbf::at_header_length);
  t.record_length_ = get_u16(head, dbf::at_record_length);
  const std::uint32_t count = get_u32(head, dbf::at_count);
  constexpr std::size_t smallest_header = dbf::header_size + dbf::descriptor_size + 1;
  if (t.header_length_ < smallest_header)
    damaged(path,
            "header length " + std::to_string(t.header_length_) + " leaves no room for a field");
  if (t.header_length_ > size)
    damaged(path,
            "header length " + std::to_string(t.header_length_) + " is past the end of the file");

  t.header_ = t.file_.read(0, t.header_length_);
  std::size_t at = dbf::header_size;
  std::size_t offset = 1;
  // Descriptors run until 0x0D; the terminator must lie inside the header.
  while (t.header_[at] != dbf::header_end) {
    if (at + dbf::descriptor_size >= t.header_length_)
      damaged(path, "field descriptors do not end with 0x0D inside the header");
    Field f =
        read_descriptor(path, std::string_view(t.header_).substr(at, dbf::descriptor_size), offset);
    offset += f.width;
    t.fields_.push_back(std::move(f));
    at += dbf::descriptor_size;
  }
  if (t.fields_.empty()) damaged(path, "the table has no fields");
  // Records read at any other offset or length than the descriptors give would be
  // read, indexed and written over wrongly.
  if (t.record_length_ != offset)
    damaged(path, "record length " + std::to_string(t.record_length_) +
                      " is not 1 + the field widths (" + std::to_string(offset) + ")");
  if (t.header_length_ != at + 1 && t.header_length_ != at + 2)
    damaged(path, "header length " + std::to_string(t.header_length_) + " does not fit " +
                      std::to_string(t.fields_.size()) + " fields");

  const std::uint64_t whole = (size - t.header_length_) / t.record_length_;
  t.count_ = count;
  if (t.header_[dbf::at_pending] != 0 && count <= whole) {
    // An append of ours that was never counted: what it wrote past the count goes.
    t.header_[dbf::at_pending] = 0;
    if (!t.read_only_) t.cut_uncounted();
  } else if (count > whole) {
    // A crash of ours cannot leave more than one counted record unwritten.
    if (count - whole > 1)
      damaged(path,
              "file holds " + std::to_string(whole) + " of " + std::to_string(count) + " records");
    t.clamped_from_ = count;
    t.count_ = static_cast<std::uint32_t>(whole);
  } else if (count < whole) {
    t.adopt_tail(static_cast<std::uint32_t>(
        std::min<std::uint64_t>(whole, std::numeric_limits<std::uint32_t>::max())));
  }
  // Text typed here is in code page 437; a header that says nothing gets that mark
  // the next time it is written.
  if (t.header_[dbf::at_language_driver] == 0)
    t.header_[dbf::at_language_driver] = static_cast<char>(dbf::language_cp437);
  t.page_ = CodePage(static_cast<std::uint8_t>(t.header_[dbf::at_language_driver]));
  const auto& h = t.header_;
  t.last_update_ = Date{year_of(static_cast<unsigned char>(h[dbf::at_year])),
                        static_cast<unsigned char>(h[dbf::at_month]),
                        static_cast<unsigned char>(h[dbf::at_day])};
  return t;
}

void Table::adopt_tail(std::uint32_t whole) {
  // Records past the count are another writer's (or a wrong count's): they are taken
  // in, never overwritten. The one exception is a blank record alone past the count,
  // live or marked deleted, which is what a crash of ours between writing a new record
  // and counting it leaves.
  const std::uint32_t first = count_ + 1;
  if (whole == first) {
    std::string r = file_.read(record_offset(first), record_length_);
    if (!r.empty() && r[0] == dbf::deleted_mark) r[0] = dbf::live_mark;
    if (r == std::string(record_length_, ' ')) return;
  }
  const auto block = static_cast<std::uint32_t>(std::max<std::size_t>(1, 65536 / record_length_));
  std::uint32_t adopted = count_;
  for (std::uint32_t at = first; at <= whole && adopted == at - 1; at += block) {
    const std::uint32_t n = std::min(block, whole - at + 1);
    const std::string records = file_.read(record_offset(at), std::size_t{n} * record_length_);
    // The end byte, or anything else that cannot start a record, ends the records.
    for (std::uint32_t k = 0; k < n; ++k) {
      const char flag = records[static_cast<std::size_t>(k) * record_length_];
      if (flag != dbf::live_mark && flag != dbf::deleted_mark) break;
      ++adopted;
    }
  }
  if (adopted == count_) return;
  adopted_from_ = count_;
  count_ = adopted;
}

Table& Table::operator=(Table&& other) noexcept {
  if (this != &other) {
    if (is_open()) {
      try {
        close();
      } catch (const RuntimeFault&) {  // NOLINT(bugprone-empty-catch)
        // A move cannot report; the work area closes explicitly before it replaces a
        // table, so only an abandoned table ends up here.
      }
    }
    file_ = std::move(other.file_);
    today_ = std::move(other.today_);
    page_ = other.page_;
    fields_ = std::move(other.fields_);
    header_ = std::move(other.header_);
    count_ = std::exchange(other.count_, 0);
    header_length_ = other.header_length_;
    record_length_ = other.record_length_;
    last_update_ = other.last_update_;
    clamped_from_ = std::exchange(other.clamped_from_, std::nullopt);
    adopted_from_ = std::exchange(other.adopted_from_, std::nullopt);
    changed_ = std::exchange(other.changed_, false);
    batch_ = std::exchange(other.batch_, std::nullopt);
    read_only_ = other.read_only_;
    ahead_ = std::exchange(other.ahead_, ReadAhead{});
  }
  return *this;
}

Table::~Table() {
  if (!is_open()) return;
  try {
    close();
  } catch (const RuntimeFault&) {  // NOLINT(bugprone-empty-catch)
    // Destructors cannot throw; every confirmed change is already on disk.
  }
}

std::optional<std::size_t> Table::field_index(std::string_view name) const {
  for (std::size_t i = 0; i < fields_.size(); ++i)
    if (same_name(fields_[i].name, name)) return i;
  return std::nullopt;
}

std::uint64_t Table::record_offset(std::uint32_t recno) const {
  return header_length_ + static_cast<std::uint64_t>(recno - 1) * record_length_;
}

void Table::check_recno(std::uint32_t recno) const {
  if (!is_open()) throw RuntimeFault(FaultKind::database, "database required");
  if (recno < 1 || recno > count_)
    throw RuntimeFault(FaultKind::database, "record out of range", "GOTO", std::to_string(recno));
}

namespace {
// What a read in record order takes in at once: the first block small, for a form that
// steps to the next record, and each block after it twice the one before, up to a size
// at which a scan of the whole table costs what reading the file costs.
constexpr std::size_t kReadAheadFirst = 64 * 1024;
constexpr std::size_t kReadAheadMost = 1U << 20;
}  // namespace

std::string_view Table::cached_record(std::uint32_t recno) const {
  check_recno(recno);
  const bool held =
      ahead_.first != 0 && recno >= ahead_.first && recno < ahead_.first + ahead_.count;
  if (!held) {
    const bool in_order = ahead_.last != 0 && recno == ahead_.last + 1;
    std::uint32_t n = 1;
    if (in_order) {
      ahead_.block =
          ahead_.block == 0 ? kReadAheadFirst : std::min(2 * ahead_.block, kReadAheadMost);
      const auto block =
          static_cast<std::uint32_t>(std::max<std::size_t>(1, ahead_.block / record_length_));
      n = std::min(block, count_ - recno + 1);
    } else {
      ahead_.block = 0;
    }
    const std::size_t bytes = static_cast<std::size_t>(n) * record_length_;
    // Nothing is held until the read has put it down (a read that fails holds nothing).
    // The buffer is kept from block to block; only what the read does not fill is cut.
    ahead_.first = 0;
    ahead_.count = 0;
    ahead_.bytes.resize(bytes);
    // A block the page cache holds is read at once; one that is not is read from the
    // disk, and the block after it asked for, so a pass in order over a table not in
    // the cache reads and works side by side. Asking costs a walk over the pages asked
    // for, which a table in the cache need not pay.
    std::size_t got = file_.read_cached_into(record_offset(recno), ahead_.bytes.data(), bytes);
    const bool from_disk = got < bytes;
    if (from_disk)
      got += file_.read_into(record_offset(recno) + got, ahead_.bytes.data() + got, bytes - got);
    // The size was checked at open; a file cut short since is damaged, not blank.
    if (got != bytes) {
      ahead_ = ReadAhead{};
      damaged(path(), "record " + std::to_string(recno) + " is cut short");
    }
    page_.to_cp437(ahead_.bytes);
    ahead_.first = recno;
    ahead_.count = n;
    // The next block of a pass in record order may come in meanwhile.
    if (from_disk && in_order && recno - 1 + n < count_)
      file_.will_read(record_offset(recno + n), std::min(2 * ahead_.block, kReadAheadMost));
  }
  ahead_.last = recno;
  return std::string_view(ahead_.bytes)
      .substr(static_cast<std::size_t>(recno - ahead_.first) * record_length_, record_length_);
}

void Table::patch_read_ahead(std::uint32_t recno, std::size_t offset, std::string_view bytes) {
  if (ahead_.first == 0 || recno < ahead_.first || recno >= ahead_.first + ahead_.count) return;
  const std::size_t at = static_cast<std::size_t>(recno - ahead_.first) * record_length_ + offset;
  ahead_.bytes.replace(at, bytes.size(), bytes);
}

std::string Table::read_record(std::uint32_t recno) const {
  return std::string(cached_record(recno));
}

std::string Table::read_records(std::uint32_t first, std::uint32_t n) const {
  std::string r = raw_records(first, n);
  page_.to_cp437(r);
  return r;
}

std::string Table::raw_records(std::uint32_t first, std::uint32_t n) const {
  std::string r;
  raw_records_into(first, n, r);
  return r;
}

void Table::raw_records_into(std::uint32_t first, std::uint32_t n, std::string& out) const {
  if (n == 0) {
    out.clear();
    return;
  }
  check_recno(first);
  if (n > count_ - first + 1) check_recno(count_ + 1);
  const std::size_t bytes = static_cast<std::size_t>(n) * record_length_;
  // A buffer used again is not filled again: the read overwrites what it keeps.
  if (out.size() < bytes) out.resize(bytes);
  const std::size_t got = file_.read_into(record_offset(first), out.data(), bytes);
  out.resize(got);
  if (got != bytes) damaged(path(), "records are cut short");
  // A block is read in a pass in record order: the next one may come in meanwhile.
  const std::uint32_t after = std::min(n, count_ - (first + n - 1));
  file_.will_read(record_offset(first + n), std::size_t{after} * record_length_);
}

std::string_view Table::field_of(std::string_view record, std::size_t i) const {
  const Field& f = fields_.at(i);
  return record.substr(f.offset, f.width);
}

std::string Table::read_field(std::uint32_t recno, std::size_t i) const {
  return std::string(field_view(recno, i));
}

void Table::write_field(std::uint32_t recno, std::size_t i, std::string_view value) {
  check_recno(recno);
  const Field& f = fields_.at(i);
  std::string v(value.substr(0, f.width));
  v.resize(f.width, ' ');
  changed_ = true;
  page_.from_cp437(v);
  file_.write(record_offset(recno) + f.offset, v);
  page_.to_cp437(v);
  patch_read_ahead(recno, f.offset, v);
}

void Table::set_deleted(std::uint32_t recno, bool deleted) {
  check_recno(recno);
  changed_ = true;
  const std::string flag(1, deleted ? dbf::deleted_mark : dbf::live_mark);
  file_.write(record_offset(recno), flag);
  patch_read_ahead(recno, 0, flag);
}

std::uint32_t Table::append_blank(bool deleted) {
  if (!is_open()) throw RuntimeFault(FaultKind::database, "database required");
  if (count_ == std::numeric_limits<std::uint32_t>::max())
    throw RuntimeFault(FaultKind::database, "table full: no more record numbers", "APPEND");
  std::string bytes(record_length_, ' ');
  if (deleted) bytes[0] = dbf::deleted_mark;
  bytes += dbf::file_end;
  changed_ = true;
  // The record lands before the count that commits it; a crash between the two leaves
  // an uncommitted tail that the next open does not show.
  file_.write(record_offset(count_ + 1), bytes);
  std::string c(4, '\0');
  put_u32(c, 0, count_ + 1);
  file_.write(dbf::at_count, c);
  return ++count_;
}

std::uint32_t Table::append_records(std::string_view records) {
  if (!is_open()) throw RuntimeFault(FaultKind::database, "database required");
  if (records.empty()) return count_ + 1;
  if (records.size() % record_length_ != 0)
    throw RuntimeFault(FaultKind::database, "records do not fit the table", "APPEND");
  const std::uint64_t n = records.size() / record_length_;
  if (n > std::numeric_limits<std::uint32_t>::max() - count_)
    throw RuntimeFault(FaultKind::database, "table full: no more record numbers", "APPEND");
  const std::uint32_t first = count_ + 1;
  changed_ = true;
  if (page_.is_cp437()) {
    file_.write(record_offset(first), records);
  } else {
    // A block at a time through the table's code page, so the copy stays small.
    const std::size_t block =
        std::max<std::size_t>(1, (1U << 20) / record_length_) * record_length_;
    std::string bytes;
    for (std::size_t at = 0; at < records.size(); at += block) {
      bytes.assign(records.substr(at, block));
      page_.from_cp437(bytes);
      file_.write(record_offset(first) + at, bytes);
    }
  }
  file_.write(record_offset(first) + records.size(), std::string(1, dbf::file_end));
  if (!batch_) {
    std::string c(4, '\0');
    put_u32(c, 0, static_cast<std::uint32_t>(count_ + n));
    file_.write(dbf::at_count, c);
  }
  count_ += static_cast<std::uint32_t>(n);
  return first;
}

void Table::cut_uncounted() {
  const std::uint64_t end = record_offset(count_ + 1);
  file_.truncate(end);
  file_.write(end, std::string(1, dbf::file_end));
  file_.write(dbf::at_pending, std::string(1, '\0'));
  file_.flush();
}

bool Table::cut_uncounted_append(const fs::path& path, FaultPlan* faults) {
  {
    const File file(path, File::Mode::read_only, "USE", faults);
    const std::string head = file.read(0, dbf::header_size);
    if (head.size() < dbf::header_size || head[dbf::at_pending] == 0) return false;
  }
  Table cut = open(path, {}, File::Mode::read_write, faults);
  cut.close();
  return true;
}

void Table::begin_batch() {
  if (!is_open()) throw RuntimeFault(FaultKind::database, "database required");
  if (read_only_) throw RuntimeFault(FaultKind::database, "table opened read-only", "APPEND");
  Batch b;
  b.head = file_.read(0, dbf::header_size);
  b.end = record_offset(count_ + 1);
  b.tail =
      file_.read(b.end, static_cast<std::size_t>(file_.size() - std::min(file_.size(), b.end)));
  b.count = count_;
  b.last_update = last_update_;
  b.changed = changed_;
  batch_ = std::move(b);
  file_.write(dbf::at_pending, std::string(1, '\1'));
  file_.flush();
}

void Table::commit_batch() {
  if (!batch_) throw RuntimeFault(FaultKind::database, "no append to count", "APPEND");
  last_update_ = today_ ? today_() : host_today();
  // Date, count and the cleared mark in one write: a kill sees the append or none of it.
  std::string h = header_bytes(count_, last_update_);
  h[dbf::at_pending] = 0;
  file_.write(dbf::at_year, std::string_view(h).substr(dbf::at_year, dbf::at_pending));
  file_.flush();
  // All a close would write is written.
  changed_ = false;
  batch_->committed = true;
}

void Table::roll_back_batch() {
  if (!batch_) return;
  const Batch b = std::move(*batch_);
  batch_.reset();
  ahead_ = ReadAhead{};
  count_ = b.count;
  last_update_ = b.last_update;
  changed_ = b.changed;
  // Cut first, so that putting the tail back never grows the file on a full disk.
  file_.truncate(b.end + b.tail.size());
  if (!b.tail.empty()) file_.write(b.end, b.tail);
  file_.write(0, b.head);
  file_.flush();
}

std::string Table::header_bytes(std::uint32_t count, Date date) const {
  std::string h = header_;
  std::string d = date_bytes(date);
  std::copy(d.begin(), d.end(), h.begin() + dbf::at_year);
  put_u32(h, dbf::at_count, count);
  return h;
}

namespace {
// The deletion marks are read a megabyte of records at a time. A pack copies the
// records kept from the old file to the new, in runs as long as the records between
// two removed ones, in pieces of this size, so the disk is set to write each piece
// while the next is copied.
constexpr std::size_t kMarksReadBytes = 1U << 20;
constexpr std::uint64_t kPackCopyBytes = 32U << 20;
}  // namespace

std::vector<std::uint32_t> Table::marked_records(const RemovedFn& each) const {
  if (!is_open()) throw RuntimeFault(FaultKind::database, "database required");
  std::vector<std::uint32_t> marked;
  const auto block =
      static_cast<std::uint32_t>(std::max<std::size_t>(1, kMarksReadBytes / record_length_));
  std::string in;
  std::string text;
  for (std::uint32_t first = 1; first <= count_; first += block) {
    const std::uint32_t n = std::min(block, count_ - first + 1);
    raw_records_into(first, n, in);
    for (std::uint32_t k = 0; k < n; ++k) {
      const std::size_t offset = std::size_t{k} * record_length_;
      if (in[offset] != dbf::deleted_mark) continue;
      marked.push_back(first + k);
      if (each) {
        text.assign(in, offset, record_length_);
        page_.to_cp437(text);
        each(first + k, text);
      }
    }
  }
  return marked;
}

void Table::pack(const RemovedFn& removed) {
  pack(marked_records(removed));
}

void Table::pack(const std::vector<std::uint32_t>& marked) {
  if (!is_open()) throw RuntimeFault(FaultKind::database, "database required");
  for (std::size_t i = 0; i < marked.size(); ++i)
    if (marked[i] < 1 || marked[i] > count_ || (i > 0 && marked[i] <= marked[i - 1]))
      throw RuntimeFault(FaultKind::database, "records to remove out of order", "PACK");
  const fs::path target = path();
  const Date today = today_ ? today_() : host_today();
  const auto kept = static_cast<std::uint32_t>(count_ - marked.size());
  FaultPlan* faults = file_.faults();
  File::replace(
      target, ".pak", "PACK",
      [&](File& out) {
        out.write(0, header_bytes(0, today));
        std::uint64_t at = header_length_;
        // Records first .. last (old numbers) go on at `at` of the new file.
        auto copy_records = [&](std::uint32_t first, std::uint32_t last) {
          std::uint64_t from = record_offset(first);
          const std::uint64_t end = record_offset(last + 1);
          while (from < end) {
            const std::uint64_t piece = std::min(end - from, kPackCopyBytes - at % kPackCopyBytes);
            out.copy_from(file_, from, at, piece);
            if ((at + piece) % kPackCopyBytes == 0)
              out.start_writeback(at + piece - kPackCopyBytes, kPackCopyBytes);
            from += piece;
            at += piece;
          }
        };
        std::uint32_t next = 1;  // the first record not yet copied or left out
        for (const std::uint32_t m : marked) {
          copy_records(next, m - 1);
          next = m + 1;
        }
        copy_records(next, count_);
        out.write(at, std::string(1, dbf::file_end));
        out.write(0, header_bytes(kept, today));
      },
      faults);
  // The old descriptor now names a file that is gone; the table lives on in the new one,
  // which is whole and flushed: there is nothing left for close() to write.
  file_ = File(target, File::Mode::read_write, "PACK", faults);
  file_.expect_random_access();
  header_ = header_bytes(kept, today);
  count_ = kept;
  ahead_ = ReadAhead{};
  last_update_ = today;
  clamped_from_.reset();
  adopted_from_.reset();
  changed_ = false;
}

void Table::write_header_count() {
  std::string h = header_bytes(count_, last_update_);
  file_.write(dbf::at_year, std::string_view(h).substr(dbf::at_year, 7));
  file_.write(dbf::at_language_driver, std::string_view(h).substr(dbf::at_language_driver, 1));
}

TableStamp Table::stamp() const {
  if (!is_open()) return {};
  const FileStatus st = file_.status();
  return TableStamp{count_, st.size, st.mtime_ns, st.inode};
}

TableStamp Table::close() {
  if (!is_open()) return {};
  TableStamp closed;
  try {
    // An append closed before it was counted was never the table's.
    if (batch_ && !batch_->committed) roll_back_batch();
    batch_.reset();
    if (read_only_) {
      // Never written: a table opened to be read only.
    } else if (changed_) {
      last_update_ = today_ ? today_() : host_today();
      write_header_count();
      const std::uint64_t end = record_offset(count_ + 1);
      file_.write(end, std::string(1, dbf::file_end));
      if (file_.size() > end + 1) file_.truncate(end + 1);
      file_.flush();
    } else if (adopted_from_) {
      // Records taken in are counted, but a table that was only read keeps every
      // other byte: what follows the last whole record is not ours to cut, and the
      // date stays as its writer put it (a two-digit year would not come back alike).
      const std::string h = header_bytes(count_, last_update_);
      file_.write(dbf::at_count, std::string_view(h).substr(dbf::at_count, 4));
      file_.write(dbf::at_language_driver, std::string_view(h).substr(dbf::at_language_driver, 1));
      file_.flush();
    }
    changed_ = false;
    adopted_from_.reset();
    closed = stamp();
  } catch (...) {
    file_.close();
    throw;
  }
  file_.close();
  ahead_ = ReadAhead{};
  return closed;
}

}  // namespace reelix
