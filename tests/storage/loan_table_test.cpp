// LOANS.DAT through the engine: loans and returns read back as history; a table that is
// not a loans table, or a damaged one, refused with a fault naming it; a return cut
// off while its date was written read as no return; and the peers: a LOANS.DAT that
// python3-dbf writes opens here, and dbfread reads ours with its dates.
#include "storage/loan_table.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "storage/fault.h"
#include "support/peer_command.h"
#include "support/temp_dir.h"

#ifndef REELIX_PEER_PYTHON
// A build can define this to name another interpreter. The value goes into a shell command line as
// it stands, unquoted.
#define REELIX_PEER_PYTHON "python3"
#endif

namespace reelix {
namespace {

using testing::run_peer;
using testing::shell_quoted;
using testing::TempDir;

const std::string kPeers = std::string(REELIX_SOURCE_DIR) + "/tests/storage/peers/";

// Opens with a fixed today, 9 January 2027, so no result depends on the clock.
LoanTable open_loans(const std::filesystem::path& path) {
  return LoanTable::open(
      path,
      [] {
        return Date{2027, 1, 9};
      },
      File::Mode::read_write);
}

// One line per loan in the table's order, with months and days unpadded: Bob's loan of 30 November
// 2026, returned 5 December, shows as "3|Bob|2026-11-30|back 12-5". The return's year is left out,
// so a wrong one would not show here.
std::vector<std::string> shown(const LoanTable& t) {
  std::vector<std::string> out;
  for (const Loan& l : t.loans()) {
    std::string line = l.tape + "|" + l.borrower + "|" + std::to_string(l.lent.year) + "-" +
                       std::to_string(l.lent.month) + "-" + std::to_string(l.lent.day);
    if (l.returned)
      line += "|back " + std::to_string(l.returned->month) + "-" + std::to_string(l.returned->day);
    out.push_back(line);
  }
  return out;
}

TEST(LoanTable, KeepsReturnedLoansAsHistory) {
  TempDir dir;
  const auto path = dir / "LOANS.DAT";
  LoanTable::create(path, Date{2027, 1, 2});
  {
    LoanTable t = open_loans(path);
    t.lend("12", "Ann", Date{2027, 1, 2});
    // The first thirty characters end in the blank after "thirty", so 29 read back. The tape loses
    // its leading blank but keeps its lower case.
    t.lend(" a7", "A name longer than the thirty characters", Date{2027, 1, 3});
    t.give_back(t.loans()[0], Date{2027, 1, 5});
    t.lend("12", "Bob", Date{2027, 1, 6});
    t.close();
  }
  // A second open makes the checks read what reached the file, not what the first table held in
  // memory.
  const LoanTable t = open_loans(path);
  EXPECT_EQ(shown(t), (std::vector<std::string>{"12|Ann|2027-1-2|back 1-5",
                                                "a7|A name longer than the thirty|2027-1-3",
                                                "12|Bob|2027-1-6"}));
  ASSERT_NE(t.out_loan("A7 "), nullptr) << "a tape is one whatever its case and blanks";
  // Tape 12 has two loans by now; Ann's returned one must be passed over.
  EXPECT_EQ(t.out_loan("12")->borrower, "Bob");
  EXPECT_EQ(t.out_loan("13"), nullptr);
  // Two days to 1 January, 31 for January and 28 for February make 61.
  EXPECT_EQ(days_between(Date{2026, 12, 30}, Date{2027, 3, 1}), 61);
}

// Writes a table of the given fields and rows (values as stored, blank-padded or not).
void write_table(const std::filesystem::path& path, const std::vector<FieldSpec>& fields,
                 const std::vector<std::vector<std::string>>& rows) {
  // Goes through the plain Table, so values that are not valid loans can be stored. A row with
  // fewer values than fields leaves the rest blank.
  Table::create(path, fields, Date{2027, 1, 1});
  Table t = Table::open(path);
  for (const auto& row : rows) {
    const std::uint32_t r = t.append_blank();
    for (std::size_t i = 0; i < row.size(); ++i) t.write_field(r, i, row[i]);
  }
  t.close();
}

TEST(LoanTable, ForeignOrDamagedTablesAreFaultsNamingIt) {
  const std::vector<FieldSpec> loans = LoanTable::field_specs();
  // Swaps one field in a copy, so the specs shared by the other cases stay whole.
  auto with = [&](std::size_t i, FieldSpec f) {
    auto out = loans;
    out[i] = std::move(f);
    return out;
  };
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> make;
    std::string info;
  };
  const Case cases[] = {
      {"the catalogue's table",
       [](const auto& p) {
         // TAPE_ID is present, so the first field found missing is BORROWER.
         write_table(p, {{"TITLE", 'C', 30, 0}, {"TAPE_ID", 'C', 6, 0}}, {{"Alien", "12"}});
       },
       "not a loans table: no field BORROWER"},
      {"a date kept as text",
       [&](const auto& p) {
         // The width is still 8 and there are no rows, so the type alone must cause the refusal.
         write_table(p, with(2, {"LENT", 'C', 8, 0}), {});
       },
       "not a loans table: field LENT has type C, not D"},
      {"a date out of the calendar",
       [&](const auto& p) {
         // Month 13: eight digits are not enough to make a date.
         write_table(p, loans, {{"12", "Ann", "20271301", ""}});
       },
       "table file damaged: row 1: LENT \"20271301\" is not a date"},
      {"a loan with no date",
       [&](const auto& p) {
         write_table(p, loans, {{"12", "Ann", "", ""}});
       },
       "table file damaged: row 1: LENT \"\" is not a date"},
      {"a return that is not a date",
       [&](const auto& p) {
         // Eight characters that do not start with a digit are damage, unlike the leading digits
         // of a date cut off in writing, which read as no return.
         write_table(p, loans, {{"12", "Ann", "20270101", "x2027010"}});
       },
       "table file damaged: row 1: RETURNED \"x2027010\" is not a date"},
      {"a header cut short",
       [](const auto& p) { testing::write_file(p, std::string("\x03\x7f\x01\x05", 4)); },
       "table file damaged: file of 4 bytes is shorter than a table header"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const auto path = dir / "LOANS.DAT";
    c.make(path);
    try {
      open_loans(path);
      // Reached only if nothing was thrown; the failure is recorded and the remaining cases still
      // run.
      ADD_FAILURE() << "opened";
    } catch (const RuntimeFault& f) {
      EXPECT_EQ(f.kind, FaultKind::database);
      EXPECT_EQ(f.info, c.info);
      EXPECT_EQ(f.file, "LOANS.DAT");
    }
  }
}

// A kill in the middle of writing a return's date leaves its first digits over the
// blanks: the return was never confirmed, so the tape is still out.
TEST(LoanTable, AReturnCutOffInItsDateIsNoReturn) {
  TempDir dir;
  const auto path = dir / "LOANS.DAT";
  // The stored field is "2027" and four blanks.
  write_table(path, LoanTable::field_specs(), {{"12", "Ann", "20270101", "2027"}});
  const LoanTable t = open_loans(path);
  ASSERT_EQ(t.loans().size(), 1u);
  EXPECT_TRUE(t.loans()[0].out());
}

TEST(LoanTable, PythonDbfTableOpensAndDbfreadReadsOurs) {
  TempDir dir;
  // Each row is a mark, L for live or D for deleted, then the four fields split by tabs; an empty
  // last one is a loan still out.
  testing::write_file(dir / "rows.txt",
                      "L\t12\tAnn\t20270103\t\n"
                      "D\t7\tGone\t20261201\t\n"
                      "L\t3\tBob\t20261130\t20261205\n");
  const auto theirs = dir / "loans.dbf";  // python-dbf adds .dbf to any other name
  run_peer(std::string(REELIX_PEER_PYTHON) + " " + shell_quoted(kPeers + "dbf_write.py") + " " +
           shell_quoted(theirs.string()) +
           " 'TAPE_ID C(6); BORROWER C(30); LENT D; RETURNED D' < " +
           shell_quoted((dir / "rows.txt").string()));
  {
    LoanTable t = open_loans(theirs);
    EXPECT_EQ(shown(t), (std::vector<std::string>{"12|Ann|2027-1-3", "3|Bob|2026-11-30|back 12-5"}))
        << "a row python3-dbf marked deleted is no loan";
    // Writes into the table python3-dbf made; the last dump checks that dbfread sees this date.
    t.give_back(*t.out_loan("12"), Date{2027, 1, 8});
    t.close();
  }

  const auto ours = dir / "LOANS.DAT";
  LoanTable::create(ours, Date{2027, 1, 2});
  {
    LoanTable t = open_loans(ours);
    // Byte 0x82 is e-acute in code page 437. The escape ends at "m" because that is no hex digit;
    // a letter from a to f there would be taken into it.
    t.lend("12", "Ann \x82mile", Date{2027, 1, 2});
    t.lend("3", "Bob", Date{2027, 1, 4});
    t.give_back(t.loans()[1], Date{2027, 1, 6});
    t.close();
  }
  const auto dump = [](const std::filesystem::path& p) {
    return run_peer(std::string(REELIX_PEER_PYTHON) + " " +
                    shell_quoted(kPeers + "dbfread_dump.py") + " " + shell_quoted(p.string()));
  };
  const std::string fields =
      "F\tTAPE_ID\tC\t6\t0\nF\tBORROWER\tC\t30\t0\nF\tLENT\tD\t8\t0\nF\tRETURNED\tD\t8\t0\n";
  // A blank return date comes out as None, and the accented byte comes back unchanged.
  EXPECT_EQ(dump(ours), fields +
                            "L\t12\tAnn \x82mile\t2027-01-02\tNone\n"
                            "L\t3\tBob\t2027-01-04\t2027-01-06\n");
  // The deleted row was written second but is listed last, since the dump gives live records
  // first. It is still in the file after our write.
  EXPECT_EQ(dump(theirs), fields +
                              "L\t12\tAnn\t2027-01-03\t2027-01-08\n"
                              "L\t3\tBob\t2026-11-30\t2026-12-05\n"
                              "D\t7\tGone\t2026-12-01\tNone\n");
}

}  // namespace
}  // namespace reelix
