/*
 * Keeps the tape loans in a table file and mirrors them in memory. open() checks the four fields
 * by name, then turns each row not marked deleted into a Loan; a row it can't read as one ends the
 * open with a fault. After that out_loan() answers from memory alone, while lend() and give_back()
 * write to the table first and then change the list, so a write that throws leaves the list as it
 * was. Record numbers tie the two together.
 */
#include "storage/loan_table.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <numeric>

#include "storage/fault.h"
#include "storage/table/table_format.h"
#include "storage/text.h"

namespace reelix {

namespace {

namespace fs = std::filesystem;

struct Column {
  std::string_view name;
  char type;
  int width;
};
// The row of LOANS.DAT, after the deletion flag byte:
//
//   field     type  width  holds
//   --------  ----  -----  ------------------------------------------------
//   TAPE_ID    C      6    the tape, as TAPE_ID of its entries in MOVIE.DAT
//   BORROWER   C     30    who has it
//   LENT       D      8    the day it went out, YYYYMMDD
//   RETURNED   D      8    the day it came back; blank while it is out
constexpr Column kColumns[] = {{"TAPE_ID", 'C', LoanTable::kTapeWidth},
                               {"BORROWER", 'C', LoanTable::kBorrowerWidth},
                               {"LENT", 'D', 8},
                               {"RETURNED", 'D', 8}};

// For a table whose fields are not those of a loans table; bad text inside a row goes to damaged()
// instead, which carries a different cause.
[[noreturn]] void foreign(const fs::path& path, const std::string& why) {
  throw file_fault(FaultKind::database, "not a loans table: " + why, "USE",
                   path.filename().string(), FaultCause::unsupported);
}

[[noreturn]] void damaged(const fs::path& path, const std::string& why) {
  throw file_fault(FaultKind::database, "table file damaged: " + why, "USE",
                   path.filename().string(), FaultCause::damaged);
}

// Looks the field up by name, so column order and extra fields don't matter. The width of a
// character field is not checked here, which is why lend() cuts to the table's own widths.
std::size_t column(const fs::path& path, const Table& t, const Column& c) {
  const auto i = t.field_index(c.name);
  if (!i) foreign(path, "no field " + std::string(c.name));
  const Field& f = t.field(*i);
  if (f.type != c.type)
    foreign(path, "field " + std::string(c.name) + " has type " + std::string(1, f.type) +
                      ", not " + std::string(1, c.type));
  // date_of() and field_text() work with exactly eight characters.
  if (c.type == 'D' && f.width != 8)
    foreign(path, "date field " + std::string(c.name) + " is " + std::to_string(f.width) +
                      " wide, not 8");
  return *i;
}

bool digits(std::string_view s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

std::optional<Date> date_of(std::string_view s) {
  if (s.size() != 8 || !digits(s)) return std::nullopt;
  auto num = [s](std::size_t at, std::size_t n) {
    const std::string_view part = s.substr(at, n);
    return std::accumulate(part.begin(), part.end(), 0,
                           [](int v, char c) { return v * 10 + (c - '0'); });
  };
  const Date d{num(0, 4), num(4, 2), num(6, 2)};
  // The calendar check catches what digits alone can't: "19920230" splits into 1992, 2 and 30, and
  // 30 February gives nothing.
  const std::chrono::year_month_day ymd{std::chrono::year(d.year),
                                        std::chrono::month(static_cast<unsigned>(d.month)),
                                        std::chrono::day(static_cast<unsigned>(d.day))};
  if (!ymd.ok()) return std::nullopt;
  return d;
}

// YYYYMMDD.
std::string field_text(const Date& d) {
  auto padded = [](int v, std::size_t n) {
    std::string s = std::to_string(v);
    // Pads with zeros on the left, 3 in two places giving "03"; a longer number keeps all its
    // digits, since min() stops the subtraction from wrapping.
    return std::string(n - std::min(n, s.size()), '0') + s;
  };
  return padded(d.year, 4) + padded(d.month, 2) + padded(d.day, 2);
}

// A return cut off while its date was written leaves digits, then the blanks it was
// written over.
bool torn_return(std::string_view s) {
  // "1992    " has its first blank at 4 and passes. An all-blank field (end is 0) and eight full
  // digits (no blank) both fail.
  const std::size_t end = s.find(' ');
  return end != std::string_view::npos && end > 0 && digits(s.substr(0, end)) &&
         s.find_first_not_of(' ', end) == std::string_view::npos;
}

}  // namespace

bool same_tape(std::string_view a, std::string_view b) {
  return upper(trim(a)) == upper(trim(b));
}

int days_between(Date from, Date to) {
  // Counting in sys_days takes care of month lengths and leap years: 28 February 1992 to 1 March
  // 1992 is 2. Months must be 1 to 12.
  auto days = [](Date d) {
    return std::chrono::sys_days{std::chrono::year(d.year) /
                                 std::chrono::month(static_cast<unsigned>(d.month)) /
                                 std::chrono::day(static_cast<unsigned>(d.day))};
  };
  return static_cast<int>((days(to) - days(from)).count());
}

std::vector<FieldSpec> LoanTable::field_specs() {
  std::vector<FieldSpec> out(std::size(kColumns));
  std::ranges::transform(kColumns, out.begin(), [](const Column& c) {
    return FieldSpec{std::string(c.name), c.type, c.width, 0};
  });
  return out;
}

void LoanTable::create(const fs::path& path, Date today, FaultPlan* faults) {
  Table::create(path, field_specs(), today, faults);
}

LoanTable LoanTable::open(const fs::path& path, TodayFn today, File::Mode mode, FaultPlan* faults) {
  LoanTable l;
  l.table_ = Table::open(path, std::move(today), mode, faults);
  // The indexes follow the order of kColumns, so the two must change together.
  l.tape_ = column(path, l.table_, kColumns[0]);
  l.borrower_ = column(path, l.table_, kColumns[1]);
  l.lent_ = column(path, l.table_, kColumns[2]);
  l.returned_ = column(path, l.table_, kColumns[3]);
  for (std::uint32_t r = 1; r <= l.table_.record_count(); ++r) {
    const std::string record = l.table_.read_record(r);
    // Skipped rows still use up a record number, so a loan's place in loans_ can't stand in for
    // its recno.
    if (record[0] == dbf::deleted_mark) continue;
    auto text = [&](std::size_t i) { return trim(l.table_.field_of(record, i)); };
    std::string row = "row " + std::to_string(r) + ": ";
    Loan loan{r, text(l.tape_), text(l.borrower_), {}, {}};
    const auto lent = date_of(text(l.lent_));
    if (!lent) damaged(path, row + "LENT \"" + text(l.lent_) + "\" is not a date");
    loan.lent = *lent;
    if (const std::string back = text(l.returned_); !back.empty()) {
      loan.returned = date_of(back);
      // The test needs the untrimmed field, because the trailing blanks are what marks a torn
      // date. A torn one leaves `returned` empty, so the loan counts as out.
      if (!loan.returned && !torn_return(l.table_.field_of(record, l.returned_)))
        damaged(path, row.append("RETURNED \"").append(back).append("\" is not a date"));
    }
    l.loans_.push_back(std::move(loan));
  }
  return l;
}

const Loan* LoanTable::out_loan(std::string_view tape) const {
  // If several rows have the tape out, the lowest record number wins. The pointer is good only
  // until loans_ next grows.
  for (const Loan& loan : loans_)
    if (loan.out() && same_tape(loan.tape, tape)) return &loan;
  return nullptr;
}

const Loan& LoanTable::lend(std::string_view tape, std::string_view borrower, Date lent) {
  // Starting from blanks makes the flag byte a live mark and leaves RETURNED empty, which is what
  // makes the row an open loan.
  std::string record(table_.record_length(), ' ');
  auto put = [&](std::size_t i, std::string_view value) {
    const Field& f = table_.field(i);
    record.replace(f.offset, std::min(value.size(), f.width), value.substr(0, f.width));
  };
  const std::string tape_text = trim(tape);
  const std::string borrower_text = trim(borrower);
  put(tape_, tape_text);
  put(borrower_, borrower_text);
  put(lent_, field_text(lent));
  const std::uint32_t recno = table_.append_records(record);
  // The copy in memory is cut as the row was, so both hold the same text. The reference returned
  // lasts until a later lend() moves the vector.
  loans_.push_back(Loan{recno,
                        tape_text.substr(0, table_.field(tape_).width),
                        borrower_text.substr(0, table_.field(borrower_).width),
                        lent,
                        {}});
  return loans_.back();
}

void LoanTable::give_back(const Loan& loan, Date returned) {
  table_.write_field(loan.recno, returned_, field_text(returned));
  // Matched by record number because the caller may pass a copy of the loan.
  for (Loan& l : loans_)
    if (l.recno == loan.recno) l.returned = returned;
}

}  // namespace reelix
