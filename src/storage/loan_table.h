// LOANS.DAT: who has which tape since when, a dBASE III table of four fields (TAPE_ID,
// BORROWER, LENT, RETURNED) beside MOVIE.DAT. A loan is a row; RETURNED stays blank
// while the tape is out, and returned rows stay as history. Opening checks the table as
// one from another program: a foreign or damaged one is RuntimeFault(database) naming it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "storage/table/table.h"

namespace reelix {

struct Loan {
  std::uint32_t recno = 0;
  std::string tape;      // without the blanks that pad it, code page 437
  std::string borrower;  // the same
  Date lent;
  std::optional<Date> returned;
  bool out() const { return !returned.has_value(); }
};

// One tape, however its ID is padded or cased: " a7" and "A7" are the same tape.
bool same_tape(std::string_view a, std::string_view b);

// Whole days from `from` to `to` (negative when `to` is earlier).
int days_between(Date from, Date to);

class LoanTable {
 public:
  static constexpr std::string_view kFileName = "LOANS.DAT";
  static constexpr int kTapeWidth = 6;  // as TAPE_ID in MOVIE.DAT
  static constexpr int kBorrowerWidth = 30;

  // The fields as a new LOANS.DAT gets them.
  static std::vector<FieldSpec> field_specs();
  // Writes a new empty LOANS.DAT (renamed over any old one, so a crash leaves one or
  // the other whole).
  static void create(const std::filesystem::path& path, Date today, FaultPlan* faults = nullptr);
  // Opens and reads every row; a row marked deleted is no loan. A RETURNED that a
  // return of ours was cut off in the middle of writing (digits, then blanks) is read
  // as blank: that return was never confirmed.
  static LoanTable open(const std::filesystem::path& path, TodayFn today, File::Mode mode,
                        FaultPlan* faults = nullptr);

  // In the order they stand in the table, which is the order they were recorded.
  const std::vector<Loan>& loans() const { return loans_; }
  // The loan of `tape` that is still out, if any.
  const Loan* out_loan(std::string_view tape) const;

  // Appends the loan as one whole row under one count: a crash leaves it in whole or
  // not at all. The texts are cut to their fields' widths.
  const Loan& lend(std::string_view tape, std::string_view borrower, Date lent);
  // Writes the date into the loan's RETURNED.
  void give_back(const Loan& loan, Date returned);
  // Writes the header and flushes.
  void close() { table_.close(); }

 private:
  Table table_;
  std::size_t tape_ = 0, borrower_ = 0, lent_ = 0, returned_ = 0;  // field numbers
  std::vector<Loan> loans_;
};

}  // namespace reelix
