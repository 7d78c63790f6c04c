// The printed listing: the bytes of 1, 48 and 49 records, of year order and of a
// record marked deleted against the page picture, the confirmation, the readiness
// tests and their two prompts, a printer that stops after a page, and the share
// printed and Esc while it prints (the empty catalogue's notice is in
// empty_catalogue_test.cpp).
#include "reports/printed_listing.h"

#include <algorithm>

#include "operations/operations_fixture.h"
#include "platform/display.h"
#include "platform/key_codes.h"
#include "platform/platform_error.h"
#include "support/listing_picture.h"
#include "support/screen_picture.h"

namespace reelix {
namespace {

using testing::listing_picture;
using testing::OperationsTest;
using testing::Record;
using testing::screen_shows;

constexpr const char* kToday = "12/20/26";  // the headless clock's date

std::vector<Record> tapes(int n) {
  std::vector<Record> out;
  for (int i = 1; i <= n; ++i) {
    Record r = testing::numbered(i);
    r["RATING"] = i % 2 ? "PG" : "R";
    r["START_NO"] = std::to_string(i * 10);
    r["END_NO"] = std::to_string(i * 10 + 9);
    r["SPEED"] = "SP";
    r["MINUTES"] = "95";
    out.push_back(r);
  }
  return out;
}

class PrintedListing : public OperationsTest {
 protected:
  // Yes at the confirmation: the bar throws away keys typed before it is drawn.
  void yes() { console().after(3000).key(key::enter); }
  // Title order (Enter at the order menu), Yes at the confirmation.
  void print_in_title_order() {
    console().key(key::enter);
    yes();
    PRT_INFO(rt());
    EXPECT_TRUE(console().exhausted());
    EXPECT_FALSE(rt().work.is_open());
    EXPECT_FALSE(rt().printer.to_printer()) << "output is back on the screen";
  }
  const std::vector<std::string>& jobs() { return h.rig.printer().jobs(); }
};

TEST_F(PrintedListing, PagesOf48RecordsAsTheLayoutDrawsThem) {
  for (int n : {1, 48, 49}) {
    h.rig.printer().end_job();  // a fresh job list per case
    const std::size_t before = jobs().size();
    const std::vector<Record> records = tapes(n);
    catalogue(records);
    print_in_title_order();
    ASSERT_EQ(jobs().size(), before + 1) << n;
    EXPECT_EQ(jobs().back(), listing_picture(records, false, kToday)) << n << " records";
  }
  // The title block's count is the table's, on every page.
  EXPECT_NE(jobs().back().find("49 entries", 3000), std::string::npos);
}

// A record marked deleted is no entry: it is not printed and the heading does not
// count it.
TEST_F(PrintedListing, ARecordMarkedDeletedIsNeitherPrintedNorCounted) {
  std::vector<Record> records = tapes(4);
  testing::make_catalogue(rt(), records);
  rt().work.go_to(2);
  rt().work.mark_deleted();
  rt().work.close();
  records.erase(records.begin() + 1);
  print_in_title_order();
  ASSERT_EQ(jobs().size(), 1U);
  EXPECT_EQ(jobs()[0].find("Title 0002"), std::string::npos);
  EXPECT_NE(jobs()[0].find("3 entries"), std::string::npos);
  EXPECT_EQ(jobs()[0], listing_picture(records, false, kToday));
}

TEST_F(PrintedListing, YearOrderPrintsTheYearWhereTheRatingStands) {
  std::vector<Record> records = tapes(3);
  records[0]["YEAR"] = "1999";
  records[1]["YEAR"] = "1950";
  records[2]["YEAR"] = "1975";
  catalogue(records);
  console().key('Y').key(key::enter);
  yes();
  PRT_INFO(rt());
  ASSERT_EQ(jobs().size(), 1U);
  EXPECT_EQ(jobs()[0], listing_picture({records[1], records[2], records[0]}, true, kToday));
}

// The print queue lists the job by what it is.
TEST_F(PrintedListing, TheJobIsNamedAfterItsOrder) {
  catalogue(tapes(2));
  const std::pair<char, const char*> orders[] = {{'T', "Reelix listing (Title order)"},
                                                 {'I', "Reelix listing (Tape ID order)"},
                                                 {'P', "Reelix listing (Type order)"},
                                                 {'Y', "Reelix listing (Year order)"}};
  for (const auto& [letter, name] : orders) {
    console().key(letter).key(key::enter);
    yes();
    PRT_INFO(rt());
    ASSERT_FALSE(h.rig.printer().job_names().empty());
    EXPECT_EQ(h.rig.printer().job_names().back(), name);
  }
  EXPECT_EQ(jobs().size(), 4U);
}

TEST_F(PrintedListing, TheConfirmationAndPrintingOnScreen) {
  catalogue(tapes(2));
  console().key(key::enter);
  console().after(2000).then([&] {
    EXPECT_TRUE(screen_shows(h.video(), 8, 12, R"(
┌──────────────────────────────────────────────────────┐
│       Do you wish to print this list ?   Yes    No   │
└──────────────────────────────────────────────────────┘
)"));
    EXPECT_EQ(attr(9, 54), 0x0F) << "Yes highlighted, white on black";
    EXPECT_EQ(attr(9, 20), 0x31) << "blue on cyan";
  });
  yes();
  PRT_INFO(rt());
  EXPECT_EQ(text(9, 13, 66), "                      Printing ...                    ");
  // The share on the top border, in the search's progress colours; how to stop below.
  EXPECT_TRUE(screen_shows(h.video(), 8, 12, R"(
┌──────────────── Printing  100 % done ────────────────┐
│                      Printing ...                    │
└─────────────────────[ Esc=Stop ]─────────────────────┘
)"));
  EXPECT_EQ(attr(8, 29), 0x4F);
  EXPECT_EQ(attr(10, 34), 0x30) << "the frame's black on cyan";
  EXPECT_EQ(jobs().size(), 1U);
  EXPECT_TRUE(rt().screen.cursor_visible());
}

TEST_F(PrintedListing, NoEscOrEscAtTheMenuPrintNothing) {
  catalogue(tapes(2));
  const std::vector<std::vector<int>> answers = {{key::right, key::enter}, {key::esc}, {}};
  for (const auto& keys : answers) {
    // Esc at the order menu when there is no answer to give.
    console().key(keys.empty() ? key::esc : key::enter).after(3000);
    for (int k : keys) console().key(k);
    PRT_INFO(rt());
    EXPECT_TRUE(console().exhausted());
    EXPECT_FALSE(rt().work.is_open());
  }
  EXPECT_TRUE(jobs().empty());
  EXPECT_TRUE(h.rig.printer().current_job().empty());
}

TEST_F(PrintedListing, ThreeReadinessTestsWithTwoPromptsBetween) {
  catalogue(tapes(1));
  struct Case {
    std::initializer_list<std::uint8_t> status;
    int prompts;
    bool printed;
  };
  const Case cases[] = {{{0x10, 0x90}, 1, true}, {{0x10}, 2, false}, {{0x18, 0x10, 0x90}, 2, true}};
  for (const Case& c : cases) {
    h.rig.printer().script_status(c.status);
    const std::size_t before = jobs().size();
    const int beeps = long_beeps();
    console().key(key::enter);
    yes();
    for (int i = 0; i < c.prompts; ++i) {
      console().after(2000).then(
          [&] { EXPECT_EQ(text(9, 16, 62), "Printer is not ready, Fix and press any key ..."); });
      console().key(' ');
    }
    PRT_INFO(rt());
    EXPECT_TRUE(console().exhausted());
    EXPECT_EQ(long_beeps() - beeps, c.prompts);
    EXPECT_EQ(jobs().size() - before, c.printed ? 1U : 0U);
    EXPECT_FALSE(rt().work.is_open());
  }
}

// F1 at the prompt says where the listing goes and how to see why it cannot.
TEST_F(PrintedListing, F1AtTheNotReadyPromptTellsWhereToLook) {
  catalogue(tapes(1));
  record_help();
  h.rig.printer().script_status({0x10, 0x90});
  console().key(key::enter);
  yes();
  console().after(2000).key(key::f1).key(' ');
  PRT_INFO(rt());
  ASSERT_EQ(helps.size(), 1U);
  EXPECT_EQ(helps[0].topic, "NOTREADY");
  EXPECT_EQ(jobs().size(), 1U);
}

// A printer that stops being ready once a page has gone out, until someone sees to it.
class JamsAfterThePage : public PrinterPort {
 public:
  std::uint8_t status() override { return jammed_ ? 0x10 : kPrinterReady; }
  void write(std::string_view bytes) override {
    if (jammed_) throw PlatformError("jammed");
    printed += bytes;
    jammed_ = bytes.find('\f') != std::string_view::npos && !cleared_;
  }
  void end_job() override { jobs.push_back(std::move(printed)); }
  void cancel_job() noexcept override { printed.clear(); }
  void clear() {
    jammed_ = false;
    cleared_ = true;
  }
  std::string printed;
  std::vector<std::string> jobs;

 private:
  bool jammed_ = false;
  bool cleared_ = false;
};

TEST_F(PrintedListing, APrinterThatStopsAfterAPageIsAskedAboutAndGoesOnWhereItStopped) {
  const std::vector<Record> records = tapes(49);
  catalogue(records);
  auto port = std::make_unique<JamsAfterThePage>();
  JamsAfterThePage* p = port.get();
  rt().platform.printer = std::move(port);
  std::vector<std::size_t> asked_at;
  rt().hooks.printer_not_ready = [&](Runtime&) {
    asked_at.push_back(p->printed.size());
    p->clear();
    return true;
  };
  print_in_title_order();
  const std::string picture = listing_picture(records, false, kToday);
  ASSERT_EQ(asked_at.size(), 1U);
  EXPECT_EQ(asked_at[0], picture.find('\f') + 2) << "asked once page 1 was out";
  ASSERT_EQ(p->jobs.size(), 1U);
  EXPECT_EQ(p->jobs[0], picture);

  // No at the question ends the listing: the job is dropped, not printed.
  p->jobs.clear();
  *p = JamsAfterThePage();
  rt().hooks.printer_not_ready = [](Runtime&) -> bool { throw std::runtime_error("no"); };
  console().key(key::enter);
  yes();
  EXPECT_THROW(PRT_INFO(rt()), std::runtime_error);
  EXPECT_TRUE(p->jobs.empty());
  EXPECT_TRUE(p->printed.empty()) << "cancelled";
  EXPECT_FALSE(rt().printer.to_printer());
}

}  // namespace
}  // namespace reelix

namespace reelix {
namespace {

// A printer that takes a virtual millisecond over every write, so that printing takes
// time as it does on paper; it can have Esc typed once it has taken `esc_after` bytes.
class SlowPrinter : public PrinterPort {
 public:
  SlowPrinter(testing::HeadlessRuntime& h, std::size_t esc_after) : h_(h), esc_after_(esc_after) {}
  std::uint8_t status() override { return kPrinterReady; }
  void write(std::string_view bytes) override {
    if (printed.empty()) first_write_ms = h_.clock().now_ms();
    printed += bytes;
    h_.clock().advance(1);
    last_write_ms = h_.clock().now_ms();
    if (printed.size() >= esc_after_ && !typed_) {
      h_.rt.keyboard.push_keys("\x1b");
      typed_ = true;
    }
  }
  void end_job() override { ended = true; }
  void cancel_job() noexcept override { cancelled = true; }

  std::string printed;
  bool ended = false;
  bool cancelled = false;
  std::int64_t first_write_ms = 0;
  std::int64_t last_write_ms = 0;

 private:
  testing::HeadlessRuntime& h_;
  std::size_t esc_after_;
  bool typed_ = false;
};

// Counts the looks at the keyboard.
class CountingConsole : public Console {
 public:
  explicit CountingConsole(std::unique_ptr<Console> inner) : inner_(std::move(inner)) {}
  bool has_mouse() const override { return inner_->has_mouse(); }
  std::optional<InputEvent> next_event(int timeout_ms) override {
    ++polls;
    return inner_->next_event(timeout_ms);
  }
  int polls = 0;

 private:
  std::unique_ptr<Console> inner_;
};

class PrintingProgress : public PrintedListing {
 protected:
  SlowPrinter& slow_printer(std::size_t esc_after = std::string::npos) {
    auto port = std::make_unique<SlowPrinter>(h, esc_after);
    SlowPrinter& p = *port;
    rt().platform.printer = std::move(port);
    return p;
  }
};

// The share goes to the terminal once a frame and the keyboard is looked at as often,
// however many lines are printed in between.
TEST_F(PrintingProgress, TheShareMovesOnceAFrameAndTheKeyboardIsReadAsOften) {
  const std::vector<Record> records = tapes(150);
  catalogue(records);
  SlowPrinter& p = slow_printer();
  auto counting = std::make_unique<CountingConsole>(std::move(rt().platform.console));
  CountingConsole& console_polls = *counting;
  rt().platform.console = std::move(counting);
  std::vector<int> shares;
  int polls_at_first = -1;
  int polls_at_last = 0;
  // The frames sent at once; the others only go out when one is due.
  h.rig.display().on_present([&](const VideoBuffer& v, bool forced) {
    if (p.printed.empty() || !forced) return;
    if (polls_at_first < 0) polls_at_first = console_polls.polls;
    polls_at_last = console_polls.polls;
    const std::string border = v.text(8, 29, 50);
    if (border.starts_with(" Printing  ")) shares.push_back(std::stoi(border.substr(11, 3)));
  });
  print_in_title_order();
  EXPECT_EQ(p.printed, listing_picture(records, false, kToday));
  EXPECT_TRUE(p.ended);
  ASSERT_GE(shares.size(), 10U) << "the share moved while it printed";
  EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
  EXPECT_EQ(shares.back(), 100);
  EXPECT_LT(shares.front(), 10);
  const std::int64_t frames = (p.last_write_ms - p.first_write_ms) / kFrameMs + 2;
  EXPECT_LE(polls_at_last - polls_at_first, frames) << "once a frame, not once a line";
  EXPECT_LE(static_cast<std::int64_t>(shares.size()), frames + 1);
}

// Esc in the middle of page 2 of 4: page 2 is finished and ejected, nothing follows it,
// and the job is dropped (a queue prints none of it; a device keeps what it took).
TEST_F(PrintingProgress, EscStopsTheListingAfterThePageBeingWritten) {
  const std::vector<Record> records = tapes(150);
  const std::string picture = listing_picture(records, false, kToday);
  const std::size_t end_of_page_1 = picture.find('\f') + 2;
  const std::size_t end_of_page_2 = picture.find('\f', end_of_page_1) + 2;
  catalogue(records);
  SlowPrinter& p = slow_printer((end_of_page_1 + end_of_page_2) / 2);
  console().key(key::enter);
  yes();
  console().after(10'000).then([&] {
    EXPECT_EQ(text(9, 13, 66), "      The listing was stopped, press any key ...      ");
    EXPECT_EQ(text(10, 34, 45), std::string(12, '\xC4')) << "Esc does nothing now";
    EXPECT_NE(text(8, 29, 50), " Printing  100 % done ") << "the share where it stopped";
  });
  console().key(' ');
  PRT_INFO(rt());
  EXPECT_TRUE(console().exhausted());
  EXPECT_EQ(p.printed, picture.substr(0, end_of_page_2));
  EXPECT_TRUE(p.cancelled);
  EXPECT_FALSE(p.ended);
  EXPECT_FALSE(rt().printer.to_printer());
  EXPECT_FALSE(rt().work.is_open());
  EXPECT_TRUE(rt().screen.cursor_visible());
}

}  // namespace
}  // namespace reelix
