/*
 * Carries one command word from its parsed form to an exit status. Help, version and a misused
 * word are answered before a runtime exists; the other words get a runtime and have their switches
 * applied, which settles the drive, before one function per word does the work. The loan and
 * summary functions take the catalogue first and only then look for its table. Failures arrive as
 * a returned status or as an exception, which the catch clauses at the end turn into a line and a
 * status.
 */
#include "startup/command_run.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "devices/drive_routines.h"
#include "exchange/collection_summary.h"
#include "exchange/command_text.h"
#include "exchange/loans_listing.h"
#include "exchange/message_text.h"
#include "platform/platform_error.h"
#include "platform/signal_watch.h"
#include "services/catalogue.h"
#include "services/catalogue_files.h"
#include "services/display_format.h"
#include "services/loans.h"
#include "services/runtime.h"
#include "startup/start_messages.h"
#include "startup/usage.h"
#include "storage/fault.h"
#include "storage/text.h"

namespace reelix {

namespace {

namespace fs = std::filesystem;

// The loan words and the summary work on the catalogue the full screen would open; there
// is nothing to work on without one.
bool no_catalogue(Runtime& rt, const CommandStreams& io, const char* then) {
  // True means the line is already written, so callers just return 1. `then` finishes the
  // sentence, as in "no catalogue here, so no loans".
  const std::string table = data_name(rt, "MOVIE.DAT");
  if (WorkArea::file_exists(dos_path(rt, table, "USE"))) return false;
  cannot(io.err, table + ": no catalogue here, so " + then);
  return true;
}

std::string days(int n) {
  return std::to_string(n) + (n == 1 ? " day" : " days");
}

int print_cp437(CommandStreams io, std::string_view text) {
  io.out << utf8_lines(text);
  // Flushed before the test, because a buffered stream may learn of a full disk only when its
  // bytes go out; without it a cut-off listing could end with status 0.
  io.out.flush();
  if (!io.out) return cannot(io.err, "standard output: the lines could not all be written");
  return 0;
}

int run_loans(Runtime& rt, CommandStreams io) {
  take_catalogue(rt);
  if (no_catalogue(rt, io, "no loans")) return 1;
  // Comes after the check for a table, since the indexes are built from one.
  if (!indexes_current(rt)) rebuild_indexes(rt);
  const LoansListing listing = loans_listing(rt);
  if (const int status = print_cp437(io, listing.text); status != 0) return status;
  // The count goes to the error stream, so that redirected output holds the listing alone.
  if (listing.out == 0) {
    io.err << "reelix: no tape is out\n";
  } else {
    io.err << "reelix: " << listing.out << (listing.out == 1 ? " tape" : " tapes") << " out\n";
  }
  return 0;
}

// For already_out the loan in `change` is the one that stands, so the line names who has the tape
// now and since when.
int refused(const CommandStreams& io, const LoanChange& change, const Runtime& rt) {
  const std::string tape = "tape " + utf8_lines(change.loan.tape);
  switch (change.refused) {
    case LoanRefusal::no_entry:
      return cannot(io.err, tape + " is on no entry of " + data_name(rt, "MOVIE.DAT"));
    case LoanRefusal::already_out:
      return cannot(io.err, tape + " is already out: lent to " + utf8_lines(change.loan.borrower) +
                                " on " + mdy(change.loan.lent));
    case LoanRefusal::not_out:
      return cannot(io.err, tape + " is not out");
    case LoanRefusal::none:
      break;
  }
  return 0;
}

int run_lend(Runtime& rt, const CommandRun& run, CommandStreams io) {
  // The name is checked before the catalogue is taken, so a bad one costs no lock. Its length is
  // measured after conversion, at one byte per character: "José" is five bytes in UTF-8 but counts
  // as four.
  const std::optional<std::string> name = cp437_text(trim(run.borrower));
  if (!name)
    return cannot(io.err, "the name \"" + run.borrower + "\" is not text of code page 437");
  const std::string& borrower = *name;
  if (borrower.size() > static_cast<std::size_t>(LoanTable::kBorrowerWidth))
    return cannot(io.err, "the name \"" + run.borrower + "\" is longer than " +
                              std::to_string(LoanTable::kBorrowerWidth) + " characters");
  take_catalogue(rt);
  if (no_catalogue(rt, io, "no tape to lend")) return 1;
  const LoanChange change = lend_tape(rt, trim(run.tape), borrower);
  if (change.refused != LoanRefusal::none) return refused(io, change, rt);
  io.err << "reelix: tape " << utf8_lines(change.loan.tape) << " lent to "
         << utf8_lines(change.loan.borrower) << " on " << mdy(change.loan.lent) << "\n";
  return 0;
}

int run_return(Runtime& rt, const CommandRun& run, CommandStreams io) {
  take_catalogue(rt);
  if (no_catalogue(rt, io, "no tape to return")) return 1;
  const LoanChange change = return_tape(rt, trim(run.tape));
  if (change.refused != LoanRefusal::none) return refused(io, change, rt);
  // `returned` is dereferenced below, which relies on the refusal test above: only a loan that was
  // just closed gets this far.
  const Loan& l = change.loan;
  io.err << "reelix: tape " << utf8_lines(l.tape) << " returned by " << utf8_lines(l.borrower)
         << ", out since " << mdy(l.lent) << " (" << days(days_between(l.lent, *l.returned))
         << ")\n";
  return 0;
}

int run_summary(Runtime& rt, const CommandStreams& io) {
  take_catalogue(rt);
  if (no_catalogue(rt, io, "nothing to sum up")) return 1;
  return print_cp437(io, collection_summary(rt));
}

int print(std::ostream& out, const std::string& text) {
  out << text;
  out.flush();
  return out ? 0 : 1;
}

}  // namespace

int run_command(Platform& platform, const CommandRun& run, CommandStreams io, FaultPlan* faults) {
  if (run.word == CommandWord::help) return print(io.out, usage_text());
  if (run.word == CommandWord::version) return print(io.out, version_line());
  if (!run.problem.empty()) return cannot(io.err, run.problem);

  Runtime rt(platform, faults);
  // Only the default, so it has to be set before the switches are applied: /DRIVE= overwrites it.
  rt.pub.DRIVE = DRIVE(rt) + ":";
  // The switches mean what they mean at start-up: /DRIVE= picks the catalogue, the
  // others change only the screen and sound, which these runs do not use.
  if (CommandLineCheck check = check_command_line(rt, run.switches); !check.ok) {
    show_syntax_screen(rt, check.message);
    return 1;
  }
  try {
    // A signal asks the run to stop, which it does between steps, undoing an import.
    const SignalWatch signals;
    // Holds a reference to `signals`, so it must not outlive this block. Only export and import
    // are given it; the short runs go on to their end.
    const StopSignal stop = [&signals] { return signals.end_signal(); };
    switch (run.word) {
      case CommandWord::export_csv:
        return run_export(rt, run.file, io, stop);
      case CommandWord::import_csv:
        return run_import(rt, run.file, io, stop,
                          run.replace ? ImportMode::replace : ImportMode::add);
      case CommandWord::loans:
        return run_loans(rt, io);
      case CommandWord::lend:
        return run_lend(rt, run, io);
      case CommandWord::give_back:
        return run_return(rt, run, io);
      case CommandWord::summary:
        return run_summary(rt, io);
      // Answered at the top; named here so that the switch covers every word and a compiler can
      // warn when a new one is added.
      case CommandWord::help:
      case CommandWord::version:
        break;
    }
    return 1;
  } catch (const RuntimeFault& fault) {
    // Handlers are tried in order, so the specific types have to stay above std::exception, from
    // which bad_alloc and system_error derive; below it they would end as internal faults with
    // status 70.
    return cannot(io.err, fault_line(fault));
  } catch (const std::bad_alloc&) {
    return cannot(io.err, "not enough memory");
  } catch (const std::system_error& e) {
    // A thread or pipe the system would not give.
    return cannot(io.err, e.what());
  } catch (const std::exception& e) {
    say(io.err, std::string("internal fault: ") + e.what());
    return 70;
  } catch (...) {
    say(io.err, "internal fault");
    return 70;
  }
}

}  // namespace reelix
