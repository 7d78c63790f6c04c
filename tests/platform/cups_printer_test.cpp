#include "platform/printer/cups_printer.h"

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>

#include "platform/platform_error.h"
#include "platform/printer/printer_factory.h"
#include "support/cups_server.h"
#include "support/listing_picture.h"
#include "support/peer_command.h"

namespace reelix {
namespace {

using testing::CupsServer;

// Every test talks to a private server of its own, never to the machine's CUPS.
class CupsPrinterTest : public ::testing::Test {
 protected:
  // CUPS_SERVER must be set before cupsSetServer(nullptr), which makes libcups look it up afresh.
  // PRINTER and LPDEST are cleared because libcups takes a default queue from them, which would
  // override the server's own.
  void SetUp() override {
    ::setenv("CUPS_SERVER", cups.address().c_str(), 1);
    for (const char* v : {"PRINTER", "LPDEST", "REELIX_PRINTER"}) ::unsetenv(v);
    cupsSetServer(nullptr);  // read CUPS_SERVER again
  }
  // The variable goes first, otherwise the reset would pick up the private server's address again.
  void TearDown() override {
    ::unsetenv("CUPS_SERVER");
    cupsSetServer(nullptr);
  }

  // Returns the chunks joined as written, before any conversion, so the result equals the queue's
  // output only for plain ASCII.
  std::string print(PrinterPort& port, const std::string& queue,
                    std::initializer_list<std::string_view> chunks) {
    std::string sent;
    for (std::string_view c : chunks) {
      port.write(c);
      sent += c;
    }
    port.end_job();
    EXPECT_TRUE(cups.wait_idle(queue));
    return sent;
  }

  CupsServer cups;
};

// The lines of a text with words on them, blanks at their ends dropped, one to a line,
// and a form feed for each end of a page; pdftotext keeps no count of empty lines.
std::string inked_lines(const std::string& text, std::string_view line_end) {
  std::string lines;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = std::min(text.find(line_end, at), text.size());
    const std::size_t ff = text.find('\f', at);
    const bool page_ends = ff < end;
    std::string line = text.substr(at, (page_ends ? ff : end) - at);
    line.erase(line.find_last_not_of(' ') + 1);
    if (!line.empty()) lines += line + "\n";
    if (page_ends) {
      lines += "\f\n";
      end = ff;
    }
    at = end + (page_ends ? 1 : line_end.size());
    if (page_ends && text.compare(at, 1, "\r") == 0) ++at;  // an eject is FF CR
  }
  return lines;
}

// pdftotext's reading of the text texttopdf set: its font has no map back to Unicode,
// so every character comes out 29 codes below its own, and "=" as a blank.
std::string undo_texttopdf_font(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](char c) {
    return c == '\n' || c == '\f' || c == ' ' ? c : static_cast<char>(c + 29);
  });
  return text;
}

// On a printer that sets text out as PDF, a page of the listing is one sheet and each
// of its lines one line, the widest included, on A4, Letter and Legal.
TEST_F(CupsPrinterTest, AListingPageIsOneSheetWithItsLinesWholeOnEachPaper) {
  std::vector<testing::Record> records;
  for (int n = 1; n <= 60; ++n) {
    testing::Record r = testing::numbered(n);
    r["TITLE"] = "The longest title of them all " + std::to_string(n % 10);  // 30 wide
    r["RATING"] = "PG-13";
    r["START_NO"] = r["END_NO"] = "99999";
    r["SPEED"] = "EP";
    r["MINUTES"] = "999";
    records.push_back(r);
  }
  const std::string listing = testing::listing_picture(records, false, "01/05/27");
  std::string on_paper = listing;
  std::replace(on_paper.begin(), on_paper.end(), '=', ' ');
  const std::string expected = inked_lines(on_paper, "\r\n");
  ASSERT_EQ(std::count(expected.begin(), expected.end(), '\f'), 2) << "two pages";

  const std::pair<const char*, CupsServer::Driver> queues[] = {
      {"a4", CupsServer::Driver::pdf_on_a4},
      {"letter", CupsServer::Driver::pdf_on_letter},
      {"legal", CupsServer::Driver::pdf_on_legal}};
  for (const auto& [queue, driver] : queues) {
    SCOPED_TRACE(queue);
    cups.add_queue(queue, false, driver);
    CupsPrinter port(queue);
    ASSERT_EQ(port.status(), kPrinterReady);
    print(port, queue, {listing});
    testing::expect_one_clean_job_holding(cups, queue, {"%PDF-"});
    const std::string pdf = testing::shell_quoted(cups.output_file(queue).string());
    const std::string info = testing::run_peer("pdfinfo " + pdf);
    EXPECT_NE(info.find("\nPages:           2\n"), std::string::npos) << info;
    const std::string text =
        undo_texttopdf_font(testing::run_peer("pdftotext -layout " + pdf + " -"));
    EXPECT_EQ(inked_lines(text, "\n"), expected);
  }
}

TEST_F(CupsPrinterTest, AListingIsOneUtf8TextJobWithItsLayoutAsSent) {
  cups.add_queue("listing");
  CupsPrinter port("listing");
  EXPECT_EQ(port.status(), kPrinterReady);
  const std::string ascii =
      print(port, "listing", {"\r\n" + std::string(80, '='), "\f\r", "Page 2"});
  EXPECT_EQ(cups.output("listing"), ascii) << "plain ASCII goes as it is";
  // Code page 437 letters and box lines: one character each, in UTF-8.
  print(port, "listing", {"\r\n  Caf\x82", " \232ber \xC9\xCD\xBB\f\r"});  // \232: Ü
  EXPECT_EQ(cups.output("listing"), "\r\n  Caf\u00E9 \u00DCber \u2554\u2550\u2557\f\r");
  const auto jobs = cups.jobs("listing");
  ASSERT_EQ(jobs.size(), 2U);
  EXPECT_EQ(jobs[0].state, IPP_JSTATE_COMPLETED);
  EXPECT_EQ(jobs[0].title, "Reelix listing");
  EXPECT_EQ(jobs[0].format, "text/plain");

  // A further listing is a job of its own, under the name it is given.
  port.name_job("Reelix listing (Tape ID order)");
  print(port, "listing", {"third"});
  EXPECT_EQ(cups.output("listing"), "third");
  ASSERT_EQ(cups.jobs("listing").size(), 3U);
  EXPECT_EQ(cups.jobs("listing")[2].title, "Reelix listing (Tape ID order)");
}

// What a user with a plain text printer sets up: the driver reads UTF-8 and writes its
// printer's code page, here 437 again.
TEST_F(CupsPrinterTest, TheTextOnlyDriverGetsAccentedTitlesItCanRead) {
  cups.add_queue("listing", false, CupsServer::Driver::text_only_cp437);
  CupsPrinter port("listing");
  ASSERT_EQ(port.status(), kPrinterReady);
  print(port, "listing",
        {"\r\n" + std::string(80, '='), "\r\n  Am\x82lie  \232ber alles  \xC9\xCD\xBB\r\n\f\r"});
  testing::expect_one_clean_job_holding(cups, "listing",
                                        {"Am\x82lie", "\232ber alles", "\xC9\xCD\xBB"});
}

// A job that CUPS takes and then stops or cancels printed nothing: finishing it fails,
// as a printer that is not ready does, and the retry sends the whole job once more.
TEST_F(CupsPrinterTest, AJobTheServerEndsUnprintedFailsAndTheRetrySendsItWhole) {
  for (bool filter_fails : {true, false}) {
    SCOPED_TRACE(filter_fails ? "the filter fails" : "cancelled in the queue");
    cups.add_queue("listing", false,
                   filter_fails ? CupsServer::Driver::failing : CupsServer::Driver::pass_through);
    CupsPrinter port("listing");
    ASSERT_EQ(port.status(), kPrinterReady);
    // The number of jobs so far is also the index of the next one, so jobs[failed] is the job that
    // fails and jobs[failed + 1] its retry.
    const std::size_t failed = cups.jobs("listing").size();
    port.write("page 1\f\r");
    // Stopped only after the write, as a queue that is already stopped does not report ready. The
    // job then waits in the queue, where it can be cancelled before anything prints.
    if (!filter_fails) cups.stop_queue("listing");
    // end_job does not return until the job's fate is known, so it runs on another thread while
    // this one cancels the job. The future carries its exception to get() below.
    auto finishing = std::async(std::launch::async, [&] { port.end_job(); });
    if (!filter_fails) {
      // Pending: the document is in and the job waits for the queue to start.
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      bool pending = false;
      while (!pending && std::chrono::steady_clock::now() < until) {
        const auto jobs = cups.jobs("listing");
        // The size check keeps back() from being called on an empty list and from picking a job of
        // the earlier pass.
        pending = jobs.size() > failed && jobs.back().state == IPP_JSTATE_PENDING;
        if (!pending) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      ASSERT_TRUE(pending);
      cups.cancel_job("listing", cups.jobs("listing").back().id);
    }
    EXPECT_THROW(finishing.get(), PlatformError);

    cups.add_queue("listing");  // mended: the pass-through driver, started
    // Nothing is written again: the port still holds page 1 from before the failure.
    port.end_job();
    ASSERT_TRUE(cups.wait_idle("listing"));
    EXPECT_EQ(cups.output("listing"), "page 1\f\r");
    const auto jobs = cups.jobs("listing");
    ASSERT_EQ(jobs.size(), failed + 2);
    EXPECT_EQ(jobs[failed].state, IPP_JSTATE_CANCELED) << "the failed job cannot print later";
    EXPECT_EQ(jobs[failed + 1].state, IPP_JSTATE_COMPLETED);
  }
}

TEST_F(CupsPrinterTest, ReadyOnlyWhenTheQueueIsThereAcceptsJobsAndRuns) {
  cups.add_queue("listing");
  CupsPrinter named("listing");
  CupsPrinter missing("nosuch");
  CupsPrinter by_default("");
  EXPECT_EQ(named.status(), kPrinterReady);
  EXPECT_NE(missing.status(), kPrinterReady);
  EXPECT_NE(by_default.status(), kPrinterReady) << "the server has no default queue yet";

  cups.stop_queue("listing");
  EXPECT_NE(named.status(), kPrinterReady);
  cups.start_queue("listing");
  EXPECT_EQ(named.status(), kPrinterReady);
  cups.reject_jobs("listing");
  EXPECT_NE(named.status(), kPrinterReady);
  // A queue that refuses jobs makes the write itself throw, and no job is left behind on the
  // server.
  EXPECT_THROW(named.write("x"), PlatformError);
  EXPECT_TRUE(cups.jobs("listing").empty());
  cups.accept_jobs("listing");
  EXPECT_EQ(named.status(), kPrinterReady);

  // The second argument makes desk the server's default, and by_default finds it without being
  // constructed again.
  cups.add_queue("desk", true);
  EXPECT_EQ(by_default.status(), kPrinterReady);
}

TEST_F(CupsPrinterTest, AQueueStoppedAfterAPageIsSeenAndACancelLeavesNothingQueued) {
  cups.add_queue("listing");
  CupsPrinter port("listing");
  ASSERT_EQ(port.status(), kPrinterReady);
  port.write("page 1\r\n");
  cups.stop_queue("listing");
  EXPECT_EQ(port.status(), kPrinterReady) << "asked again only at the end of a page";
  // The form feed ends the page, so the next status call asks the server and notices the stopped
  // queue.
  port.write("\f\r");
  EXPECT_NE(port.status(), kPrinterReady);
  port.cancel_job();

  // A job still queued would print once the queue runs, so the empty output below proves the
  // cancel reached the server.
  cups.start_queue("listing");
  EXPECT_TRUE(cups.wait_idle("listing"));
  const auto jobs = cups.jobs("listing");
  ASSERT_EQ(jobs.size(), 1U);
  EXPECT_EQ(jobs[0].state, IPP_JSTATE_CANCELED);
  EXPECT_EQ(cups.output("listing"), "");
}

TEST_F(CupsPrinterTest, AJobLostWithTheServerIsSentAgainWholeOnTheRetry) {
  cups.add_queue("listing");
  CupsPrinter port("listing");
  ASSERT_EQ(port.status(), kPrinterReady);
  port.write("page 1\f\r");
  cups.restart();
  // The broken connection shows at the latest when the job is finished.
  bool failed = false;
  // Page 2 is written only once, so the port must keep its text even if that write throws; the
  // second pass only finishes the job. A first pass without an exception breaks out with failed
  // still false, and the assertion below stops the test.
  for (std::string_view rest : {"page 2\f\r", ""}) {
    try {
      if (!rest.empty()) port.write(rest);
      port.end_job();
      break;
    } catch (const PlatformError&) {
      failed = true;
    }
  }
  ASSERT_TRUE(failed);
  port.end_job();  // the retry
  ASSERT_TRUE(cups.wait_idle("listing"));
  EXPECT_EQ(cups.output("listing"), "page 1\f\rpage 2\f\r");
  const auto jobs = cups.jobs("listing");
  ASSERT_FALSE(jobs.empty());
  EXPECT_EQ(jobs.back().state, IPP_JSTATE_COMPLETED);
  // Only the last job may have completed, otherwise some of the text would have been printed
  // twice.
  for (std::size_t i = 0; i + 1 < jobs.size(); ++i) EXPECT_NE(jobs[i].state, IPP_JSTATE_COMPLETED);
}

TEST_F(CupsPrinterTest, TheSettingChoosesTheDefaultQueueANamedQueueOrAPath) {
  cups.add_queue("desk", true);
  cups.add_queue("hall");
  const std::filesystem::path file = ::testing::TempDir() + "reelix-printer-setting.prn";
  std::filesystem::remove(file);
  struct Case {
    const char* setting;
    std::string queue;  // empty: the file
  };
  // Kept in a named string because the case table stores only a pointer into it.
  const std::string path = file.string();
  const Case cases[] = {
      {nullptr, "desk"}, {"cups", "desk"}, {"cups:hall", "hall"}, {path.c_str(), ""}};
  for (const Case& c : cases) {
    auto port = make_printer_port(c.setting);
    ASSERT_EQ(port->status(), kPrinterReady) << (c.setting ? c.setting : "unset");
    port->write(c.queue.empty() ? "to file" : "to " + c.queue);
    port->end_job();
    if (c.queue.empty()) {
      EXPECT_EQ(testing::read_file(file), "to file");
    } else {
      ASSERT_TRUE(cups.wait_idle(c.queue));
      EXPECT_EQ(cups.output(c.queue), "to " + c.queue) << (c.setting ? c.setting : "unset");
    }
  }
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace reelix
