/*
 * Drives the printer service through a headless runtime and checks the exact bytes that reach the
 * port, along with the row and column the service believes the head is at. Most tests move to a
 * position with say() and compare the current job's text, so line ends, returns and blanks all
 * count. The others script the port's status bytes or swap in a port that refuses, then check
 * whether the not-ready hook leads to another try or to a RuntimeFault. Port, hook and head
 * position all hang off the one runtime in the fixture.
 */
#include "services/printer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/platform_error.h"
#include "services/output.h"
#include "storage/fault.h"
#include "support/headless_runtime.h"

namespace reelix {
namespace {

using testing::HeadlessRuntime;

class PrinterOutput : public ::testing::Test {
 protected:
  // Gives a reference to the job still being built, so its content changes with later output and
  // is empty once the job has ended; a test that needs an earlier state saves the size.
  const std::string& printed() { return h.rig.printer().current_job(); }
  HeadlessRuntime h;
  // Bound from h, so it must stay declared after it: members are initialised in declaration order.
  Runtime& rt = h.rt;
};

TEST_F(PrinterOutput, PositionsAreReachedWithLineEndsReturnsAndBlanks) {
  rt.printer.say(rt, 2, 25, "Reelix");
  EXPECT_EQ(printed(), "\r\n\r\n" + std::string(25, ' ') + "Reelix");
  EXPECT_EQ(rt.printer.prow(), 2);
  EXPECT_EQ(rt.printer.pcol(), 31);

  rt.printer.say(rt, 2, 40, "A");   // later column: blanks only
  rt.printer.say(rt, 2, 5, "B");    // earlier column: back to the start of the row
  rt.printer.say(rt, 3, 1.9, "C");  // a later row starts its count at column 0
  // The first say sent 35 bytes: two line ends (4), 25 blanks and 6 letters. From column 31,
  // reaching 40 takes 9 blanks. Column 1.9 counts as 1.
  EXPECT_EQ(printed().substr(35),
            std::string(9, ' ') + "A" + "\r" + std::string(5, ' ') + "B" + "\r\n" + " C");
}

TEST_F(PrinterOutput, AnEarlierRowEjectsThePageFirst) {
  rt.printer.say(rt, 5, 0, "X");
  rt.printer.say(rt, 2, 0, "Y");
  // After the form feed and return the count is back at row 0, so row 2 takes two fresh line ends.
  EXPECT_EQ(printed(), "\r\n\r\n\r\n\r\n\r\nX\f\r\r\n\r\nY");
}

TEST_F(PrinterOutput, EjectSendsFormFeedAndReturnAndCountsFromZero) {
  rt.printer.say(rt, 59, 70, "Page 1");
  const std::size_t before = printed().size();
  rt.printer.say(rt, 60, 1, "");  // moves without printing
  rt.printer.eject(rt);
  EXPECT_EQ(printed().substr(before), "\r\n \f\r");
  EXPECT_EQ(rt.printer.prow(), 0);
  EXPECT_EQ(rt.printer.pcol(), 0);
  rt.printer.say(rt, 1, 0, "=");
  // The 5 bytes skipped are the line end and blank of the empty say plus the form feed and return.
  EXPECT_EQ(printed().substr(before + 5), "\r\n=");
  rt.printer.end_job(rt);
  ASSERT_EQ(h.rig.printer().jobs().size(), 1U);
  EXPECT_TRUE(printed().empty());
}

// A field another program wrote with line or page breaks in it cannot move the head:
// the page stays as the layout draws it. Other bytes are the port's to show.
TEST_F(PrinterOutput, BreaksInsideATextPrintAsQuestionMarks) {
  // The literal is split because a hex escape takes in every hex digit after it, and F is one.
  rt.printer.say(rt, 1, 2,
                 "A\rB\nC\fD\tE\x1b"
                 "F");
  rt.printer.say(rt, 1, 20, "G");
  // The text fills 11 columns from column 2, each replaced break and the escape byte counting as
  // one, so the head is at 13 and needs 7 blanks to reach 20.
  EXPECT_EQ(printed(),
            "\r\n  A?B?C?D?E\x1b"
            "F" +
                std::string(7, ' ') + "G");
  EXPECT_EQ(rt.printer.pcol(), 21);
}

TEST_F(PrinterOutput, ReadyMeansStatusExactly90h) {
  // 0xD0, 0x98 and 0xB0 contain both bits of 0x90 plus another, so a mask test would wrongly
  // accept them.
  const std::uint8_t not_ready[] = {0x10, 0x80, 0xD0, 0x98, 0xB0, 0x00};
  for (std::uint8_t status : not_ready) {
    h.rig.printer().script_status({status});
    EXPECT_FALSE(rt.printer.ready(rt)) << int(status);
  }
  h.rig.printer().script_status({0x90});
  EXPECT_TRUE(rt.printer.ready(rt));
  rt.platform.printer.reset();
  EXPECT_FALSE(rt.printer.ready(rt));
}

TEST_F(PrinterOutput, NotReadyWithoutAHookIsThePrinterFaultAndNothingMoves) {
  rt.printer.say(rt, 1, 0, "A");
  h.rig.printer().script_status({0x10});
  try {
    rt.printer.say(rt, 3, 0, "B");
    FAIL() << "no fault";
  } catch (const RuntimeFault& f) {
    EXPECT_EQ(f.kind, FaultKind::printer);
    EXPECT_EQ(f.info, "printer not ready");
  }
  // The status is checked before any movement is sent, so the two line ends towards row 3 are
  // missing too.
  EXPECT_EQ(printed(), "\r\nA");
  EXPECT_EQ(rt.printer.prow(), 1);
  EXPECT_EQ(rt.printer.pcol(), 1);
}

TEST_F(PrinterOutput, TheHookHasTheSameOutputTriedAgain) {
  int asked = 0;
  rt.hooks.printer_not_ready = [&asked](Runtime&) {
    ++asked;
    return true;
  };
  h.rig.printer().script_status({0x10, 0x10, 0x90});
  rt.printer.say(rt, 1, 2, "A");
  // Two not-ready answers cost two calls of the hook; the third status lets the output through,
  // once.
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(printed(), "\r\n  A");

  rt.hooks.printer_not_ready = [](Runtime&) { return false; };
  h.rig.printer().script_status({0x18});
  EXPECT_THROW(rt.printer.eject(rt), RuntimeFault);
  EXPECT_EQ(printed(), "\r\n  A");
}

TEST_F(PrinterOutput, AMissingPortIsNeverReady) {
  rt.platform.printer.reset();
  int asked = 0;
  // Agrees on calls 1 and 2 and declines on the third, which ends the retries with the fault.
  rt.hooks.printer_not_ready = [&asked](Runtime&) { return ++asked < 3; };
  EXPECT_THROW(rt.printer.say(rt, 0, 0, "x"), RuntimeFault);
  EXPECT_EQ(asked, 3);
}

// A port that reports ready but refuses the bytes, or the end of the job, the first
// times.
class RefusingPort : public PrinterPort {
 public:
  RefusingPort(int write_refusals, int end_refusals)
      : write_refusals_(write_refusals), end_refusals_(end_refusals) {}
  std::uint8_t status() override { return kPrinterReady; }
  void write(std::string_view bytes) override {
    // Throws before appending, so a refused write leaves no trace in written.
    if (write_refusals_-- > 0) throw PlatformError("queue refused the job");
    written += bytes;
  }
  void end_job() override {
    if (end_refusals_-- > 0) throw PlatformError("server gone");
    ++ended;
  }
  void cancel_job() noexcept override { written.clear(); }
  std::string written;
  int ended = 0;

 private:
  int write_refusals_;
  int end_refusals_;
};

TEST_F(PrinterOutput, APortThatRefusesTheBytesCountsAsNotReady) {
  auto port = std::make_unique<RefusingPort>(1, 0);
  // The runtime takes ownership below; p stays valid only while that port is installed.
  RefusingPort* p = port.get();
  rt.platform.printer = std::move(port);
  int asked = 0;
  rt.hooks.printer_not_ready = [&asked](Runtime&) {
    ++asked;
    return true;
  };
  rt.printer.say(rt, 0, 1, "x");
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(p->written, " x");
}

TEST_F(PrinterOutput, AJobThatCannotBeFinishedIsRetriedThroughTheHookOrCancelled) {
  auto port = std::make_unique<RefusingPort>(1, 0);
  RefusingPort* p = port.get();
  rt.platform.printer = std::move(port);
  int asked = 0;
  // Agrees to the first retry only.
  rt.hooks.printer_not_ready = [&asked](Runtime&) { return ++asked == 1; };
  rt.printer.say(rt, 0, 0, "x");  // refused once: asked
  rt.printer.end_job(rt);         // ends at once
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(p->ended, 1);
  EXPECT_EQ(rt.printer.prow(), 0);

  rt.printer.say(rt, 2, 3, "y");
  rt.printer.cancel_job(rt);
  EXPECT_EQ(p->written, "");
  EXPECT_EQ(rt.printer.prow(), 0);
  EXPECT_EQ(rt.printer.pcol(), 0);
}

TEST_F(PrinterOutput, PositionedOutputGoesToTheCurrentDevice) {
  say_on_device(rt, 3, 71, "12/20/26");
  EXPECT_EQ(h.text(3, 71, 78), "12/20/26");
  EXPECT_TRUE(printed().empty());
  rt.printer.to_printer(true);
  say_on_device(rt, 1, 0, "==");
  rt.printer.to_printer(false);
  EXPECT_EQ(printed(), "\r\n==");
  // The screen row is still blank, so printer output did not also go to the screen.
  EXPECT_EQ(h.text(1, 0, 1), "  ");
}

}  // namespace
}  // namespace reelix
