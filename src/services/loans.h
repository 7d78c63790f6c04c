// The loans of the catalogue's tapes, kept in LOANS.DAT on the data drive beside
// MOVIE.DAT (storage/loan_table.h). Looking a tape up reads the table and never makes
// it; the first loan recorded makes it. Faults name the table as the user knows it
// ("C:LOANS.DAT").
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/loan_table.h"

namespace reelix {

struct Runtime;

// DRIVE + "LOANS.DAT".
std::string loans_name(const Runtime& rt);

// The loan of `tape` still out; nothing when it is not out or no tape has ever been lent.
std::optional<Loan> tape_on_loan(Runtime& rt, std::string_view tape);
// Every loan, returned ones too, in the order they were recorded; none without LOANS.DAT.
std::vector<Loan> all_loans(Runtime& rt);
// The tapes out, the oldest loan first (loans of one day in the order recorded).
std::vector<Loan> loans_out(Runtime& rt);

// Why a loan or a return was not recorded.
enum class LoanRefusal : std::uint8_t { none, no_entry, already_out, not_out };
struct LoanChange {
  LoanRefusal refused = LoanRefusal::none;
  Loan loan;  // the loan recorded, returned, or in the way (already out)
};

// Lends `tape` (an entry's TAPE_ID in any case or padding) to `borrower` (code page 437,
// not blank, at most 30 characters), today; makes LOANS.DAT with the first loan. The
// loan names the tape as its entries hold it. The caller holds the catalogue's lock.
struct LoanRequest {
  std::string_view tape;
  std::string_view borrower;
};
LoanChange lend_tape(Runtime& rt, LoanRequest request);
// Marks the loan of `tape` returned today.
LoanChange return_tape(Runtime& rt, std::string_view tape);

}  // namespace reelix
