// Search, listing and printing in the built program on a real terminal (a pty read
// back through libvterm), printing into a private CUPS server's file queue: the bytes
// against the page picture, a stopped queue, a queue that refuses jobs, a queue
// stopped while the listing prints, and Esc while it prints.
#include <gtest/gtest.h>

#include <cups/cups.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <set>

#include "storage/catalogue_fixture.h"
#include "storage/table/table.h"
#include "support/cups_server.h"
#include "support/headless_catalogue.h"
#include "support/listing_picture.h"
#include "support/pty_terminal.h"
#include "support/temp_dir.h"

namespace reelix {
namespace {

using testing::CupsServer;
using testing::PtyOptions;
using testing::PtyTerminal;
using testing::Record;
using namespace std::chrono_literals;

constexpr const char* kProgram = REELIX_BINARY_DIR "/reelix";

// MOVIE.DAT with its four indexes, holding `records` in this record order.
void write_catalogue(const std::filesystem::path& dir, const std::vector<Record>& records) {
  WorkArea wa;
  WorkArea::create_table(dir / "MOVIE.DAT", testing::catalogue_fields(), Date{2026, 12, 20});
  testing::open_catalogue(wa, dir);
  for (const Record& r : records) {
    wa.append_blank();
    for (const auto& [name, value] : r) wa.store_field(name, value);
  }
  wa.close();
}

std::vector<Record> numbered(int n) {
  std::vector<Record> out;
  for (int i = 1; i <= n; ++i) {
    Record r = testing::numbered(i);
    r["RATING"] = "PG";
    r["MINUTES"] = std::to_string(80 + i % 40);
    out.push_back(r);
  }
  return out;
}

std::string today_mdy() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[16];
  (void)std::strftime(buf, sizeof buf, "%m/%d/%y", &tm);  // eight characters always fit
  return buf;
}

PtyTerminal start(const std::filesystem::path& dir, const CupsServer* cups = nullptr) {
  PtyOptions o;
  o.working_dir = dir;
  o.env["REELIX_SOUND"] = "off";
  if (cups != nullptr) {
    o.env["CUPS_SERVER"] = cups->address();
    o.env["REELIX_PRINTER"] = "cups:listing";
    o.env["PRINTER"] = "";
    o.env["LPDEST"] = "";
  }
  return PtyTerminal(kProgram, o);
}

bool at_main_menu(PtyTerminal& t) {
  return t.wait_until([&] { return t.contains("Main Menu") && t.contains("Tot. entries"); }, 30s) &&
         t.wait_stable(200ms);
}

// The main loop has drawn the menu again over what the operation left.
bool back_at_menu(PtyTerminal& t, std::chrono::milliseconds timeout = 20s) {
  return t.wait_until(
             [&] {
               return t.contains("Main Menu") && !t.contains("Sorted By:") &&
                      !t.contains("Do you wish") && !t.contains("Printing ...") &&
                      !t.contains("not ready") && !t.contains("Retry?");
             },
             timeout) &&
         t.wait_stable(200ms);
}

void quit(PtyTerminal& t) {
  t.type('Q');
  t.press(VTERM_KEY_ENTER);
  auto status = t.wait_exit(10s);
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->code, 0);
}

// From the last page of results: a key, Esc at the field menu, then Quit to DOS.
void leave_search_and_quit(PtyTerminal& t) {
  t.type(' ');
  ASSERT_TRUE(t.wait_until([&] { return !t.contains("Search Option"); }, 5s));
  t.press(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(t.wait_until([&] { return !t.contains("Search Field"); }, 5s));
  ASSERT_TRUE(at_main_menu(t));
  quit(t);
}

TEST(TerminalReports, ASearchWithAHighlightedHitOverTwoPages) {
  testing::TempDir dir;
  write_catalogue(dir.path(), numbered(20));
  PtyTerminal t = start(dir.path());
  ASSERT_TRUE(at_main_menu(t)) << t.screen_text();
  t.type('S');
  t.press(VTERM_KEY_ENTER);
  ASSERT_TRUE(t.wait_for_text("Search Field", 5s)) << t.screen_text();
  t.press(VTERM_KEY_ENTER);  // Title
  ASSERT_TRUE(t.wait_for_text("Search For:", 5s));
  for (char c : std::string("itle 00")) t.type(static_cast<unsigned char>(c));
  t.press(VTERM_KEY_ENTER);
  ASSERT_TRUE(t.wait_for_text("Press Q to Quit or any other key to view more", 10s))
      << t.screen_text();
  ASSERT_TRUE(t.wait_stable(200ms));
  // Sixteen hits; "itle 00" of "Title 0001" is white on red, from column 44.
  EXPECT_NE(t.row_text(5).find("1      Title 0001"), std::string::npos) << t.screen_text();
  EXPECT_NE(t.row_text(20).find("Title 0016"), std::string::npos);
  for (int col = 44; col <= 50; ++col) {
    EXPECT_EQ(t.cell(5, col).pc_fg(), 15) << col;
    EXPECT_EQ(t.cell(5, col).pc_bg(), 4) << col;
  }
  EXPECT_EQ(t.cell(5, 43).pc_bg(), 7) << "the T before the match stays blue on grey";
  EXPECT_EQ(t.cell(5, 43).pc_fg(), 1);
  t.type(' ');
  ASSERT_TRUE(t.wait_for_text("Press any key to Return to Menu", 10s)) << t.screen_text();
  ASSERT_TRUE(t.wait_stable(200ms));
  EXPECT_NE(t.row_text(5).find("Title 0017"), std::string::npos) << t.screen_text();
  EXPECT_NE(t.row_text(8).find("Title 0020"), std::string::npos);
  EXPECT_EQ(t.row_text(9).find("Title"), std::string::npos);
  EXPECT_NE(t.row_text(2).find("100 % done"), std::string::npos);
  leave_search_and_quit(t);
}

// A scan of many records sends its percentage at a bounded frame rate: the terminal
// sees it move, and gets far fewer bytes than one update per record would send. Every
// frame is read in order, but how many frames a scan spans depends on how fast it
// runs against the frame clock: a timing test, run alone.
TEST(TerminalReportsTiming, TheSearchPercentageMovesOnTheTerminalWhileItScans) {
  testing::TempDir dir;
  const std::uint32_t count = 300'000;
  {
    const auto path = dir / "MOVIE.DAT";
    Table::create(path, testing::catalogue_fields(), Date{2026, 12, 20});
    Table table = Table::open(path);
    const std::size_t title = *table.field_index("TITLE");
    for (std::uint32_t i = 1; i <= count; ++i)
      table.write_field(table.append_blank(), title, "Title " + std::to_string(i));
    table.close();
  }
  PtyTerminal t = start(dir.path());
  ASSERT_TRUE(at_main_menu(t)) << t.screen_text();
  t.type('S');
  t.press(VTERM_KEY_ENTER);
  ASSERT_TRUE(t.wait_for_text("Search Field", 5s)) << t.screen_text();
  t.press(VTERM_KEY_ENTER);
  ASSERT_TRUE(t.wait_for_text("Search For:", 5s));
  for (char c : std::string("no such title")) t.type(static_cast<unsigned char>(c));
  ASSERT_TRUE(t.wait_stable(200ms));
  const std::size_t before = t.output().size();
  // Every frame is looked at, not only those on the screen when the test gets to run.
  std::set<std::string> seen;
  t.watch_frames([&] {
    const std::string row = t.row_text(2);
    const std::size_t at = row.find(" % done");
    if (at != std::string::npos && at >= 3) seen.insert(row.substr(at - 3, 3));
  });
  const auto pressed = std::chrono::steady_clock::now();
  t.press(VTERM_KEY_ENTER);
  ASSERT_TRUE(t.wait_for_text("Press any key to Return to Menu", 120s)) << t.screen_text();
  const auto scan = std::chrono::steady_clock::now() - pressed;
  t.watch_frames({});
  EXPECT_TRUE(seen.count("100")) << "the last record reaches 100";
  seen.erase("100");
  // A frame goes out about every 33 ms: a scan over in a few frames (an optimised build
  // reads these records in well under a tenth of a second) shows one share on its way,
  // a longer one shows it move.
  constexpr std::chrono::milliseconds kFewFrames(250);
  EXPECT_GE(seen.size(), scan >= kFewFrames ? 2U : 1U)
      << "the percentage showed while the scan ran, "
      << std::chrono::duration_cast<std::chrono::milliseconds>(scan).count() << " ms";
  RecordProperty("percentages_seen", static_cast<int>(seen.size()));
  EXPECT_LT(t.output().size() - before, 200'000U) << "frames, not one update per record";
  leave_search_and_quit(t);
}

TEST(TerminalReports, AListingInYearOrder) {
  testing::TempDir dir;
  std::vector<Record> records = numbered(3);
  records[0]["YEAR"] = "1999";
  records[1]["YEAR"] = "1950";
  records[2]["YEAR"] = "1975";
  write_catalogue(dir.path(), records);
  PtyTerminal t = start(dir.path());
  ASSERT_TRUE(at_main_menu(t)) << t.screen_text();
  t.type('L');
  t.press(VTERM_KEY_ENTER);
  ASSERT_TRUE(t.wait_for_text("Sorted By:", 5s)) << t.screen_text();
  t.type('Y');
  t.press(VTERM_KEY_ENTER);
  ASSERT_TRUE(t.wait_for_text("Press any key to Return to Menu", 10s)) << t.screen_text();
  ASSERT_TRUE(t.wait_stable(200ms));
  EXPECT_NE(t.row_text(3).find("Sp  Year"), std::string::npos) << t.screen_text();
  EXPECT_NE(t.row_text(5).find("Title 0002"), std::string::npos);
  EXPECT_NE(t.row_text(5).find("1950"), std::string::npos);
  EXPECT_NE(t.row_text(6).find("1975"), std::string::npos);
  EXPECT_NE(t.row_text(7).find("1999"), std::string::npos);
  t.type(' ');
  ASSERT_TRUE(at_main_menu(t));
  quit(t);
}

class TerminalPrinting : public ::testing::Test {
 protected:
  void SetUp() override {
    cups.add_queue("listing");
    // This process asks the same server about the jobs.
    ::setenv("CUPS_SERVER", cups.address().c_str(), 1);
    cupsSetServer(nullptr);
  }
  void TearDown() override {
    ::unsetenv("CUPS_SERVER");
    cupsSetServer(nullptr);
  }

  // Print entries in title order, up to the answer to "Do you wish to print".
  static void ask_to_print(PtyTerminal& t) {
    t.type('P');
    t.press(VTERM_KEY_ENTER);
    ASSERT_TRUE(t.wait_for_text("Sorted By:", 5s)) << t.screen_text();
    t.press(VTERM_KEY_ENTER);
    ASSERT_TRUE(t.wait_for_text("Do you wish to print this list ?", 5s)) << t.screen_text();
    ASSERT_TRUE(t.wait_stable(200ms));
    t.press(VTERM_KEY_ENTER);
  }

  // From the program's start: the whole catalogue printed, and the queue done with it.
  void print_all(PtyTerminal& t) {
    ASSERT_TRUE(at_main_menu(t)) << t.screen_text();
    ask_to_print(t);
    ASSERT_TRUE(back_at_menu(t)) << t.screen_text();
    ASSERT_TRUE(cups.wait_idle("listing"));
  }

  CupsServer cups;
  testing::TempDir dir;
};

TEST_F(TerminalPrinting, FortyNineEntriesArriveAsThePagePictureDrawsThem) {
  const std::vector<Record> records = numbered(49);
  write_catalogue(dir.path(), records);
  PtyTerminal t = start(dir.path(), &cups);
  ASSERT_NO_FATAL_FAILURE(print_all(t));
  EXPECT_EQ(cups.output("listing"), testing::listing_picture(records, false, today_mdy()));
  const auto jobs = cups.jobs("listing");
  ASSERT_EQ(jobs.size(), 1U);
  EXPECT_EQ(jobs[0].title, "Reelix listing (Title order)");
  quit(t);
}

TEST_F(TerminalPrinting, AStoppedOrRefusingQueueGetsTwoPromptsThenNothing) {
  write_catalogue(dir.path(), numbered(2));
  for (bool stopped : {true, false}) {
    if (stopped) {
      cups.stop_queue("listing");
    } else {
      cups.start_queue("listing");
      cups.reject_jobs("listing");
    }
    PtyTerminal t = start(dir.path(), &cups);
    ASSERT_TRUE(at_main_menu(t)) << t.screen_text();
    ask_to_print(t);
    // Each prompt sounds the warning, the terminal bell here.
    for (int prompt = 1; prompt <= 2; ++prompt) {
      ASSERT_TRUE(t.wait_until([&] { return t.bells() == prompt; }, 5s)) << prompt;
      ASSERT_TRUE(t.wait_for_text("Printer is not ready, Fix and press any key ...", 5s));
      if (prompt == 1 && stopped) {
        // F1 says where the listing goes and how to look into it; the wait goes on.
        t.press(VTERM_KEY_FUNCTION(1));
        ASSERT_TRUE(t.wait_for_text("file that REELIX_PRINTER names.", 5s)) << t.screen_text();
        EXPECT_TRUE(t.contains("lpstat -p -a shows if a queue is"));
        t.press(VTERM_KEY_ESCAPE);
        ASSERT_TRUE(t.wait_until([&] { return !t.contains("REELIX_PRINTER names"); }, 5s));
        EXPECT_TRUE(t.contains("Printer is not ready, Fix and press any key ..."));
      }
      t.type(' ');
    }
    ASSERT_TRUE(back_at_menu(t)) << t.screen_text();
    EXPECT_EQ(t.bells(), 2);
    EXPECT_FALSE(t.contains("Printing ..."));
    quit(t);
    EXPECT_TRUE(cups.jobs("listing").empty()) << "stopped " << stopped;
  }
}

TEST_F(TerminalPrinting, AQueueStoppedWhileItPrintsAsksRetryAndYesGoesOnNoCancels) {
  // Long enough that the listing is still going when the queue is stopped.
  const std::vector<Record> records = numbered(5000);
  write_catalogue(dir.path(), records);
  for (char answer : {'y', 'n'}) {
    PtyTerminal t = start(dir.path(), &cups);
    ASSERT_TRUE(at_main_menu(t)) << t.screen_text();
    const std::size_t jobs_before = cups.jobs("listing").size();
    ask_to_print(t);
    ASSERT_TRUE(t.wait_until([&] { return cups.jobs("listing").size() > jobs_before; }, 10s));
    cups.stop_queue("listing");
    ASSERT_TRUE(t.wait_for_text("Retry? (Y/N)", 20s)) << t.screen_text();
    EXPECT_TRUE(t.contains("Printer Not Ready"));
    EXPECT_TRUE(t.contains("[..PRT_INFO..]"));
    t.type('x');  // ignored
    ASSERT_TRUE(t.wait_stable(200ms));
    EXPECT_TRUE(t.contains("Retry? (Y/N)"));
    if (answer == 'y') {
      cups.start_queue("listing");
      t.type('y');
      ASSERT_TRUE(back_at_menu(t, 60s)) << t.screen_text();
      ASSERT_TRUE(cups.wait_idle("listing", 30s));
      EXPECT_EQ(cups.output("listing"), testing::listing_picture(records, false, today_mdy()))
          << "the whole listing, once";
      EXPECT_EQ(cups.jobs("listing").back().state, IPP_JSTATE_COMPLETED);
      quit(t);
    } else {
      const std::string printed_before = cups.output("listing");
      t.type('n');
      auto status = t.wait_exit(10s);
      ASSERT_TRUE(status.has_value());
      EXPECT_EQ(status->code, 1);
      cups.start_queue("listing");
      // Idle: the queue holds nothing to print and no filter is left that could write.
      ASSERT_TRUE(cups.wait_idle("listing"));
      EXPECT_EQ(cups.jobs("listing").back().state, IPP_JSTATE_CANCELED)
          << "nothing half-sent left queued";
      EXPECT_EQ(cups.output("listing"), printed_before);
    }
  }
}

// The share printed moves on the window's border while the job streams, and Esc
// cancels the job on the server: nothing is left queued and nothing reaches the paper.
TEST_F(TerminalPrinting, EscWhileItPrintsCancelsTheJobAndThePercentageMoves) {
  write_catalogue(dir.path(), numbered(10000));
  PtyTerminal t = start(dir.path(), &cups);
  ASSERT_TRUE(at_main_menu(t)) << t.screen_text();
  std::set<int> shares;
  t.watch_frames([&] {
    const std::string row = t.row_text(8);
    const std::size_t at = row.find(" Printing  ");
    if (at != std::string::npos && row.size() >= at + 14)
      shares.insert(std::stoi(row.substr(at + 11, 3)));
  });
  ask_to_print(t);
  ASSERT_TRUE(
      t.wait_until([&] { return !cups.jobs("listing").empty() && shares.size() >= 3; }, 60s))
      << t.screen_text();
  EXPECT_TRUE(t.contains("[ Esc=Stop ]"));
  t.press(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(t.wait_for_text("The listing was stopped, press any key ...", 20s))
      << t.screen_text();
  t.watch_frames({});
  EXPECT_LT(*shares.rbegin(), 100) << "stopped before the end";
  t.type(' ');
  ASSERT_TRUE(back_at_menu(t)) << t.screen_text();
  ASSERT_TRUE(cups.wait_idle("listing"));
  const auto jobs = cups.jobs("listing");
  ASSERT_EQ(jobs.size(), 1U);
  EXPECT_EQ(jobs[0].state, IPP_JSTATE_CANCELED);
  EXPECT_EQ(cups.output("listing"), "") << "nothing printed";
  quit(t);
}

// The whole program to cups-filters' text-only driver, which reads UTF-8 and writes its
// printer's code page (437 here): the accented titles arrive, and nothing is refused.
TEST_F(TerminalPrinting, AccentedTitlesReachATextOnlyPrinterInItsCodePage) {
  cups.add_queue("listing", false, CupsServer::Driver::text_only_cp437);
  std::vector<Record> records = numbered(2);
  records[0]["TITLE"] = "Am\x82lie";
  records[1]["TITLE"] = "\232ber alles";  // Ü, 0x9A
  write_catalogue(dir.path(), records);
  PtyTerminal t = start(dir.path(), &cups);
  ASSERT_NO_FATAL_FAILURE(print_all(t));
  ASSERT_NO_FATAL_FAILURE(testing::expect_one_clean_job_holding(
      cups, "listing", {"Reelix Video Cassette Listing", "Am\x82lie", "\232ber alles"}));
  quit(t);
}

TEST_F(TerminalPrinting, AJobTheQueueFailsAsksRetryAndYesPrintsItWhole) {
  const std::vector<Record> records = numbered(49);
  write_catalogue(dir.path(), records);
  cups.add_queue("listing", false, CupsServer::Driver::failing);
  PtyTerminal t = start(dir.path(), &cups);
  ASSERT_TRUE(at_main_menu(t)) << t.screen_text();
  ask_to_print(t);
  ASSERT_TRUE(t.wait_for_text("Retry? (Y/N)", 20s)) << t.screen_text();
  EXPECT_TRUE(t.contains("Printer Not Ready"));
  EXPECT_TRUE(t.contains("[..PRT_INFO..]"));
  cups.add_queue("listing");  // mended
  t.type('y');
  ASSERT_TRUE(back_at_menu(t)) << t.screen_text();
  ASSERT_TRUE(cups.wait_idle("listing"));
  EXPECT_EQ(cups.output("listing"), testing::listing_picture(records, false, today_mdy()));
  const auto jobs = cups.jobs("listing");
  ASSERT_EQ(jobs.size(), 2U);
  EXPECT_EQ(jobs[0].state, IPP_JSTATE_CANCELED) << "the failed job cannot print later";
  EXPECT_EQ(jobs[1].state, IPP_JSTATE_COMPLETED);
  quit(t);
}

}  // namespace
}  // namespace reelix
