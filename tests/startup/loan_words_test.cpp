// --lend, --return and --loans as main() runs them: loans and returns recorded in
// LOANS.DAT, which only the first loan makes, with every returned loan kept; the
// refusals, each one line and status 1; the listing of the tapes out; /DRIVE= and the
// folder lock as --export takes them; a damaged LOANS.DAT refused by name, MOVIE.DAT
// untouched; and a lend or return killed at each of its writes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "command_words.h"
#include "startup/catalogue_check.h"
#include "storage/loan_table.h"
#include "support/headless_catalogue.h"
#include "support/headless_runtime.h"
#include "support/killed_child.h"
#include "support/temp_dir.h"

namespace reelix {
namespace {

namespace fs = std::filesystem;
using testing::run_words;

// Tape 12 holds three entries, tape 3 one; " 12" is tape 12 too.
const std::vector<testing::Record> kShelf = {
    {{"TITLE", "Zardoz"}, {"TAPE_ID", "12"}}, {{"TITLE", "Brazil"}, {"TAPE_ID", " 12"}},
    {{"TITLE", "alien"}, {"TAPE_ID", "12"}},  {{"TITLE", "Casablanca"}, {"TAPE_ID", "3"}},
    {{"TITLE", "Heat"}, {"TAPE_ID", "a7"}},
};

class LoanWords : public ::testing::Test {
 protected:
  LoanWords() {
    testing::make_catalogue(h.rt, kShelf);
    h.rt.work.close();
  }
  testing::WordsRan words(const std::vector<std::string>& args, Date today) {
    h.clock().set_today(today);
    return run_words(h.rig.platform(), args);
  }
  std::vector<std::string> history() {
    const LoanTable t = LoanTable::open(h.dir / "LOANS.DAT", {}, File::Mode::read_only);
    std::vector<std::string> out(t.loans().size());
    std::ranges::transform(t.loans(), out.begin(), [](const Loan& l) {
      return l.tape + " " + l.borrower + (l.out() ? " out" : " back");
    });
    return out;
  }
  testing::HeadlessRuntime h;
};

TEST_F(LoanWords, LendAndReturnKeepTheHistory) {
  struct Step {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  const Date jan3{2027, 1, 3};
  const Step before[] = {
      {{"--loans"}, 0, "reelix: no tape is out\n"},
      {{"--return", "12"}, 1, "reelix: tape 12 is not out\n"},
      {{"--lend", "99", "Ann"}, 1, "reelix: tape 99 is on no entry of C:MOVIE.DAT\n"},
  };
  for (const Step& s : before) {
    const testing::WordsRan r = words(s.args, jan3);
    EXPECT_EQ(r.status, s.status) << s.args[0];
    EXPECT_EQ(r.err, s.err);
  }
  EXPECT_FALSE(fs::exists(h.dir / "LOANS.DAT")) << "made by the first loan, not before";

  const Step steps[] = {
      {{"--lend", "12", "Ann Example"}, 0, "reelix: tape 12 lent to Ann Example on 01/03/27\n"},
      {{"--LEND", "A7", "  Bob  "}, 0, "reelix: tape a7 lent to Bob on 01/03/27\n"},
      {{"--lend", "12", "Carl"},
       1,
       "reelix: tape 12 is already out: lent to Ann Example on 01/03/27\n"},
      {{"--return", "3"}, 1, "reelix: tape 3 is not out\n"},
      {{"--return", "99"}, 1, "reelix: tape 99 is on no entry of C:MOVIE.DAT\n"},
      {{"--lend", "3"}, 1, "reelix: --lend needs a tape and the name of who borrows it\n"},
      {{"--lend", "3", std::string(31, 'x')},
       1,
       "reelix: the name \"" + std::string(31, 'x') + "\" is longer than 30 characters\n"},
      {{"--lend", "3", "Dan \u65e5"},
       1,
       "reelix: the name \"Dan \u65e5\" is not text of code page 437\n"},
      // The tab is shown, not sent to the terminal, as every line on standard error is.
      {{"--lend", "3", "Dan\tX"},
       1,
       "reelix: the name \"DanU+0009X\" is not text of code page 437\n"},
  };
  for (const Step& s : steps) {
    const testing::WordsRan r = words(s.args, jan3);
    EXPECT_EQ(r.status, s.status) << s.args[0] << " " << s.args[1];
    EXPECT_EQ(r.err, s.err);
    EXPECT_EQ(r.out, "");
  }
  EXPECT_EQ(history(), (std::vector<std::string>{"12 Ann Example out", "a7 Bob out"}));

  const testing::WordsRan back = words({"--return", " 12"}, Date{2027, 1, 10});
  EXPECT_EQ(back.status, 0);
  EXPECT_EQ(back.err, "reelix: tape 12 returned by Ann Example, out since 01/03/27 (7 days)\n");
  EXPECT_EQ(words({"--lend", "12", "\u00c9mile"}, Date{2027, 1, 11}).status, 0);
  // A letter code page 437 lacks is stored as the one a reader would write for it.
  EXPECT_EQ(words({"--lend", "3", "\u015eener"}, Date{2027, 1, 11}).err,
            "reelix: tape 3 lent to Sener on 01/11/27\n");
  EXPECT_EQ(history(), (std::vector<std::string>{"12 Ann Example back", "a7 Bob out",
                                                 "12 \x90mile out", "3 Sener out"}));

  // Oldest first; the title is that of the tape's first entry in title order, in UTF-8.
  const testing::WordsRan listed = words({"--loans"}, Date{2027, 1, 12});
  EXPECT_EQ(listed.status, 0);
  EXPECT_EQ(listed.out,
            "Tape    Borrower                        Since      Days  Title\n"
            "a7      Bob                             01/03/27      9  Heat\n"
            "12      \u00c9mile                           01/11/27      1  alien\n"
            "3       Sener                           01/11/27      1  Casablanca\n");
  EXPECT_EQ(listed.err, "reelix: 3 tapes out\n");
}

TEST_F(LoanWords, TakeTheDriveAndTheLockAsTheExportDoes) {
  fs::create_directories(h.dir / "a");
  h.rig.platform().drives.map('A', h.dir / "a");
  ASSERT_EQ(words({"--export", "-"}, Date{2027, 1, 3}).status, 0);
  fs::copy_file(h.dir / "MOVIE.DAT", h.dir / "a" / "MOVIE.DAT");
  const testing::WordsRan r = words({"--lend", "3", "Ann", "/drive=a:"}, Date{2027, 1, 3});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::exists(h.dir / "a" / "LOANS.DAT"));
  EXPECT_FALSE(fs::exists(h.dir / "LOANS.DAT"));
  EXPECT_EQ(words({"--return", "3", "/DRIVE=A:"}, Date{2027, 1, 4}).err,
            "reelix: tape 3 returned by Ann, out since 01/03/27 (1 day)\n");

  const FolderLock running = FolderLock::take(h.dir.path(), "C:MOVIE.DAT");
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--lend", "12", "Ann"}, {"--return", "12"}, {"--loans"}, {"--summary"}}) {
    const testing::WordsRan held = words(args, Date{2027, 1, 3});
    EXPECT_EQ(held.status, 1) << args[0];
    EXPECT_EQ(held.err, "reelix: C:MOVIE.DAT: catalogue in use\n") << args[0];
  }
  EXPECT_FALSE(fs::exists(h.dir / "LOANS.DAT"));

  testing::HeadlessRuntime empty;
  const testing::WordsRan none = run_words(empty.rig.platform(), {"--lend", "3", "Ann"});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err, "reelix: C:MOVIE.DAT: no catalogue here, so no tape to lend\n");
  // Nothing but the lock file every run takes.
  EXPECT_EQ(std::distance(fs::directory_iterator(empty.dir.path()), {}), 1);
  EXPECT_TRUE(fs::exists(empty.dir / std::string(FolderLock::file_name)));
}

TEST_F(LoanWords, ADamagedLoansTableIsNamedAndTheCatalogueLeftAlone) {
  ASSERT_EQ(words({"--lend", "12", "Ann"}, Date{2027, 1, 3}).status, 0);
  // Cut inside its field descriptors.
  const std::string cut = testing::read_file(h.dir / "LOANS.DAT").substr(0, 100);
  testing::write_file(h.dir / "LOANS.DAT", cut);
  const std::string movie = testing::read_file(h.dir / "MOVIE.DAT");
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--lend", "3", "Bob"}, {"--return", "12"}, {"--loans"}, {"--summary"}}) {
    const testing::WordsRan r = words(args, Date{2027, 1, 4});
    EXPECT_EQ(r.status, 1) << args[0];
    EXPECT_EQ(r.err,
              "reelix: C:LOANS.DAT: table file damaged: header length 162 is past the end of "
              "the file\n")
        << args[0];
  }
  EXPECT_EQ(testing::read_file(h.dir / "MOVIE.DAT"), movie);
  EXPECT_EQ(testing::read_file(h.dir / "LOANS.DAT"), cut);
}

// Each run's writes are counted in a run that is not killed; then the run is killed at
// each in turn, half of that write put down. The next run finds every loan confirmed
// before, and of the one cut short either all or nothing.
TEST_F(LoanWords, AKillDuringALendOrAReturnLosesNoConfirmedLoan) {
  struct Run {
    std::vector<std::string> args;
    std::vector<std::string> before;  // the history when it starts
    std::vector<std::string> done;    // and when it ends
  };
  const Run runs[] = {
      {{"--lend", "12", "Ann"}, {}, {"12 Ann out"}},
      {{"--lend", "3", "Bob"}, {"12 Ann out"}, {"12 Ann out", "3 Bob out"}},
      {{"--return", "12"}, {"12 Ann out", "3 Bob out"}, {"12 Ann back", "3 Bob out"}},
  };
  // The folder's tables as they stand, kept in `to` or put back from it.
  const auto keep = [&](const fs::path& to) {
    fs::remove_all(to);
    fs::create_directories(to);
    for (const char* f : {"MOVIE.DAT", "LOANS.DAT"})
      if (fs::exists(h.dir / f)) fs::copy_file(h.dir / f, to / f);
  };
  const auto put_back = [&](const fs::path& from) {
    for (const char* f : {"MOVIE.DAT", "LOANS.DAT"}) {
      fs::remove(h.dir / f);
      if (fs::exists(from / f)) fs::copy_file(from / f, h.dir / f);
    }
  };
  const fs::path before = h.dir / "before";
  const fs::path done = h.dir / "done";
  const std::string movie = testing::read_file(h.dir / "MOVIE.DAT");
  for (const Run& run : runs) {
    keep(before);
    FaultPlan count;
    ASSERT_EQ(run_words(h.rig.platform(), run.args, {}, &count).status, 0);
    keep(done);
    const std::uint64_t writes = count.writes;
    ASSERT_GT(writes, 0u);
    for (std::uint64_t at = 1; at <= writes; ++at) {
      SCOPED_TRACE(run.args[0] + " killed at write " + std::to_string(at));
      put_back(before);
      const pid_t pid = ::fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        FaultPlan plan = testing::killed_in_write(at);
        run_words(h.rig.platform(), run.args, {}, &plan);
        ::_exit(2);
      }
      ASSERT_TRUE(testing::killed(pid));
      Runtime next(h.rig.platform());
      take_catalogue(next);  // as the next run starts: temporaries of the killed one go
      next.catalogue_lock = FolderLock();
      for (const auto& e : fs::directory_iterator(h.dir.path()))
        EXPECT_EQ(e.path().filename().string().find(".new"), std::string::npos)
            << e.path().filename();
      if (!fs::exists(h.dir / "LOANS.DAT")) {
        EXPECT_TRUE(run.before.empty());
        continue;
      }
      const std::vector<std::string> found = history();
      EXPECT_TRUE(found == run.before || found == run.done) << ::testing::PrintToString(found);
      EXPECT_EQ(testing::read_file(h.dir / "MOVIE.DAT"), movie);
    }
    put_back(done);
  }
}

// The built program lending one tape after another, each run killed (SIGKILL) at a
// moment spread over the time a whole run takes: LOANS.DAT opens after every kill, and
// holds each loan whose run ended by itself, whole, and only loans of tapes asked for.
TEST(LoanWordsKilled, TheRealProgramKilledWhileLendingKeepsEveryConfirmedLoan) {
  testing::HeadlessRuntime h;
  constexpr int kTapes = 40;
  std::vector<testing::Record> entries;
  for (int n = 1; n <= kTapes; ++n) entries.push_back(testing::numbered(n));
  testing::make_catalogue(h.rt, entries);
  h.rt.work.close();

  // Runs `reelix --lend TAPE NAME` in the folder; killed after `delay` unless it ends.
  auto lend = [&](int tape, std::optional<std::chrono::microseconds> delay) {
    const std::string t = std::to_string(tape);
    const std::string name = "Borrower " + t;
    const pid_t pid = ::fork();
    if (pid == 0) {
      if (::chdir(h.dir.path().c_str()) != 0) ::_exit(3);
      // Its one line on standard error is not the test's.
      const int null = ::open("/dev/null", O_WRONLY);
      if (null < 0 || ::dup2(null, 2) < 0) ::_exit(3);
      ::execl(REELIX_BINARY_DIR "/reelix", "reelix", "--lend", t.c_str(), name.c_str(),
              static_cast<char*>(nullptr));
      ::_exit(4);
    }
    if (delay) {
      std::this_thread::sleep_for(*delay);
      ::kill(pid, SIGKILL);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  };
  const auto started = std::chrono::steady_clock::now();
  ASSERT_TRUE(lend(kTapes, std::nullopt));
  const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - started);

  std::set<std::string> confirmed = {std::to_string(kTapes)};
  std::mt19937 random(20270105);
  std::uniform_int_distribution<std::int64_t> moment(0, whole.count());
  for (int tape = 1; tape < kTapes; ++tape) {
    SCOPED_TRACE("tape " + std::to_string(tape));
    if (lend(tape, std::chrono::microseconds(moment(random))))
      confirmed.insert(std::to_string(tape));
    const LoanTable t = LoanTable::open(h.dir / "LOANS.DAT", {}, File::Mode::read_only);
    std::set<std::string> found;
    for (const Loan& l : t.loans()) {
      EXPECT_EQ(l.borrower, "Borrower " + l.tape) << "a whole row";
      EXPECT_LE(std::stoi(l.tape), kTapes);
      found.insert(l.tape);
    }
    for (const std::string& c : confirmed) EXPECT_TRUE(found.count(c)) << "lost tape " << c;
  }
  RecordProperty("runs_confirmed", static_cast<int>(confirmed.size()));
}

}  // namespace
}  // namespace reelix
