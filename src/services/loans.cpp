/*
 * Answers which tapes are on loan and records lending and return, opening the loan table afresh
 * for each call that needs it. A missing table counts as no loans, and lend_tape alone creates it.
 * Refusals come back as a LoanChange whose Loan describes the case; faults are thrown, passing
 * through naming_faults on the way.
 */
#include "services/loans.h"

#include <algorithm>

#include "services/catalogue.h"
#include "services/runtime.h"
#include "storage/fault.h"
#include "storage/text.h"

namespace reelix {

namespace {

std::filesystem::path loans_path(Runtime& rt) {
  return dos_path(rt, loans_name(rt), "USE");
}

// Faults of the table name it with its drive, as the catalogue's own files are named.
template <typename Work>
auto naming_faults(Runtime& rt, Work work) {
  try {
    return work();
  } catch (RuntimeFault& fault) {
    // The fault is changed in place and rethrown, so the caller gets the same fault; names of
    // other files pass through as they are.
    if (upper(fault.file) == LoanTable::kFileName) fault.file = loans_name(rt);
    if (upper(fault.operand) == LoanTable::kFileName) fault.operand = loans_name(rt);
    throw;
  }
}

LoanTable open_loans(Runtime& rt, File::Mode mode) {
  return LoanTable::open(
      loans_path(rt), [&rt] { return rt.platform.clock->today(); }, mode, rt.work.fault_plan());
}

bool loans_exist(Runtime& rt) {
  return WorkArea::file_exists(loans_path(rt));
}

// The TAPE_ID of the first live entry on `tape`, as the entry holds it; nothing when
// no entry is on that tape.
std::optional<std::string> tape_of_entries(Runtime& rt, std::string_view tape) {
  // The loop does no positioning of its own: it starts at the record where OpenCatalogue leaves
  // the work area.
  const OpenCatalogue catalogue(rt, false);
  for (; !rt.work.eof(); rt.work.skip(1)) {
    if (rt.work.deleted()) continue;
    const std::string id = rt.work.read_field("TAPE_ID");
    if (same_tape(id, tape)) return trim(id);
  }
  return std::nullopt;
}

}  // namespace

std::string loans_name(const Runtime& rt) {
  return data_name(rt, LoanTable::kFileName);
}

std::optional<Loan> tape_on_loan(Runtime& rt, std::string_view tape) {
  if (trim(tape).empty()) return std::nullopt;
  return naming_faults(rt, [&]() -> std::optional<Loan> {
    if (!loans_exist(rt)) return std::nullopt;
    const LoanTable loans = open_loans(rt, File::Mode::read_only);
    // Copied out, because the table it was found in is gone once the lambda returns.
    if (const Loan* out = loans.out_loan(tape)) return *out;
    return std::nullopt;
  });
}

std::vector<Loan> all_loans(Runtime& rt) {
  return naming_faults(rt, [&]() -> std::vector<Loan> {
    if (!loans_exist(rt)) return {};
    return open_loans(rt, File::Mode::read_only).loans();
  });
}

std::vector<Loan> loans_out(Runtime& rt) {
  std::vector<Loan> out = all_loans(rt);
  std::erase_if(out, [](const Loan& l) { return !l.out(); });
  // Ordered by the day lent, counted from a default Date; loans of the same day keep their table
  // order.
  std::ranges::stable_sort(out, {}, [](const Loan& l) { return days_between({}, l.lent); });
  return out;
}

LoanChange lend_tape(Runtime& rt, LoanRequest request) {
  const std::string_view tape = request.tape;
  const std::string_view borrower = request.borrower;
  return naming_faults(rt, [&]() -> LoanChange {
    // Looked up before the table is created, so a refused tape leaves no new table behind. From
    // here on the catalogue's own spelling of the id is used, not the request's.
    const std::optional<std::string> id = tape_of_entries(rt, tape);
    if (!id) return {LoanRefusal::no_entry, Loan{0, trim(tape), {}, {}, {}}};
    const Date today = rt.platform.clock->today();
    if (!loans_exist(rt)) LoanTable::create(loans_path(rt), today, rt.work.fault_plan());
    LoanTable loans = open_loans(rt, File::Mode::read_write);
    if (const Loan* out = loans.out_loan(*id)) return {LoanRefusal::already_out, *out};
    const Loan lent = loans.lend(*id, borrower, today);
    loans.close();
    return {LoanRefusal::none, lent};
  });
}

LoanChange return_tape(Runtime& rt, std::string_view tape) {
  return naming_faults(rt, [&]() -> LoanChange {
    // A tape whose entries were deleted while it was out still comes back.
    if (loans_exist(rt)) {
      LoanTable loans = open_loans(rt, File::Mode::read_write);
      if (const Loan* out = loans.out_loan(tape)) {
        // Copied first, since the result is still needed after the table is closed.
        Loan back = *out;
        back.returned = rt.platform.clock->today();
        loans.give_back(*out, *back.returned);
        loans.close();
        return {LoanRefusal::none, back};
      }
    }
    const Loan none{0, trim(tape), {}, {}, {}};
    // Reached with no table or no open loan: a live catalogue entry gives not_out, none gives
    // no_entry.
    return {tape_of_entries(rt, tape) ? LoanRefusal::not_out : LoanRefusal::no_entry, none};
  });
}

}  // namespace reelix
