// The printed listing: the bytes of 1, 48 and 49 records and of year order against the
// page picture, the confirmation, the readiness tests and their two prompts, and a
// printer that stops after a page (the empty catalogue's notice is in
// empty_catalogue_test.cpp).
#include "reports/printed_listing.h"

#include "operations/operations_fixture.h"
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
