/*
 * Draws error boxes on a headless runtime and reads them back as text and colour attributes.
 * ERRORBOX either ends the program by throwing ProgramEnd or, with TRY true, returns and leaves
 * its box up. handle_fault turns a RuntimeFault into the texts of such a box, and PRINT_ERROR asks
 * whether to retry. The answer comes from the scripted console, so keys must be queued before the
 * call that reads them.
 */
#include "errors/error_box.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "errors/handlers.h"
#include "platform/key_codes.h"
#include "services/program_end.h"
#include "services/runtime.h"
#include "support/headless_runtime.h"
#include "toolkit/palette.h"

namespace reelix {
namespace {

// GoogleTest builds a new fixture for each test, so a change to the runtime, such as COLAR off,
// does not reach the next one.
struct ErrorBox : ::testing::Test {
  testing::HeadlessRuntime h;
  void SetUp() override { set_palette(h.rt); }
  // The text written from `col` on, up to the right frame at column 58.
  std::string at(int row, int col) { return h.text(row, col, 57); }
};

TEST_F(ErrorBox, DrawsThePictureTheCentredTextsAndEnds) {
  try {
    ERRORBOX(h.rt, "  File Open Error ", "open error 5", "Error USE in File C:MOVIE.DAT",
             " PUBLIC_M ", false);
    // Reached only if ERRORBOX returns. The catch is written out because EXPECT_THROW would check
    // the type but not the fields of the exception.
    FAIL() << "ERRORBOX with TRY false must end the program";
  } catch (const ProgramEnd& end) {
    EXPECT_NE(end.status, 0);
    EXPECT_TRUE(end.keep_screen);
  }
  EXPECT_EQ(h.text(8, 22, 56),
            " \xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF   *** SYSTEM ERROR ***");
  EXPECT_EQ(h.text(9, 22, 34), " \xB3 \xDF\xDF\xDF\xDF\xDF\xDF\xDF \xF0 ");
  EXPECT_EQ(h.text(12, 22, 34), " \xC0\xC4\xC4\xDF\xC4\xC4\xC4\xDF\xC4\xC4\xD9 ");
  // "[..PUBLIC_M..]" is 14 long: column 36 + 3.
  EXPECT_EQ(at(9, 39).substr(0, 14), "[..PUBLIC_M..]");
  // Outer blanks are dropped and the text is centred in 20 columns from 36, the half rounded down:
  // 15 characters give (20 - 15) / 2 = 2, so column 38.
  EXPECT_EQ(at(10, 38).substr(0, 15), "File Open Error");
  EXPECT_EQ(at(11, 40).substr(0, 12), "open error 5");
  // This line is centred in 34 columns from 23: 29 characters give (34 - 29) / 2 = 2, so column
  // 25.
  EXPECT_EQ(h.text(13, 25, 53), "Error USE in File C:MOVIE.DAT");
  EXPECT_EQ(h.text(14, 32, 49), "System Aborted ...");
  EXPECT_EQ(h.rt.screen.row(), 23);
  EXPECT_EQ(h.rt.screen.col(), 79);
  EXPECT_TRUE(h.rt.screen.cursor_visible());
  // Colour: bright cyan on magenta, with a shadow down-right.
  EXPECT_EQ(h.attr(8, 30), 0x5B);
  EXPECT_EQ(h.attr(16, 25), 0x08);
  EXPECT_EQ(h.rig.speaker().tones().front().hz, 500) << "the box opens with the rising sweep";
}

// The texts in rows 10 and 11 are cut to 20 characters and row 13 to 34, while the bracketed name
// may take its full 22 columns.
TEST_F(ErrorBox, CutsLongTextsButNeverTheProcedureName) {
  EXPECT_THROW(ERRORBOX(h.rt, "Miscellaneous Error and more", "12345678901234567890XYZ",
                        std::string(40, 'e'), "A_VERY_LONG_NAME", false),
               ProgramEnd);
  EXPECT_EQ(at(10, 36).substr(0, 21), "Miscellaneous Error  ");
  EXPECT_EQ(at(11, 36).substr(0, 21), "12345678901234567890 ");
  EXPECT_EQ(h.text(13, 23, 56), std::string(34, 'e'));
  EXPECT_EQ(h.text(13, 57, 57), " ");
  EXPECT_EQ(at(9, 36).substr(0, 22), "[..A_VERY_LONG_NAME..]");
}

// COLAR goes off after SetUp has set the palette, so the flag must still count when the box is
// drawn. Cell (16, 25) has the shadow in colour; its attribute is read beforehand for comparison.
TEST_F(ErrorBox, MonochromeIsGreyOnBlackWithoutShadow) {
  h.rt.pub.COLAR = false;
  const std::uint8_t under = h.attr(16, 25);
  EXPECT_THROW(ERRORBOX(h.rt, "Database Error", "index file corrupted", "x", "GET_TITL", false),
               ProgramEnd);
  EXPECT_EQ(h.attr(8, 30), 0x07);
  EXPECT_EQ(h.attr(16, 25), under);
}

// With TRY true, row 14 stays free of "System Aborted ..."; PRINT_ERROR has its question there.
TEST_F(ErrorBox, WithTryItReturnsAndKeepsTheBox) {
  EXPECT_EQ(ERRORBOX(h.rt, "Printer Error", "Printer Not Ready", " ", "PRT_INFO", true), "");
  EXPECT_EQ(at(10, 39).substr(0, 13), "Printer Error");
  EXPECT_EQ(h.text(14, 32, 49), std::string(18, ' '));
}

// The first four members and system_error make up the fault; line1 to line3 are searched for in
// rows 10, 11 and 13.
struct Handler {
  FaultKind kind;
  std::string info, model, operand;
  int system_error;
  std::string line1, line2, line3;
};

class Handlers : public ::testing::TestWithParam<Handler> {};

TEST_P(Handlers, EachFaultShowsItsThreeLinesAndTheProcedure) {
  testing::HeadlessRuntime h;
  set_palette(h.rt);
  const Handler& c = GetParam();
  RuntimeFault fault(c.kind, c.info, c.model, c.operand);
  fault.system_error = c.system_error;
  EXPECT_THROW(handle_fault(h.rt, fault, "GET_TITL"), ProgramEnd);
  auto row = [&h](int r) { return h.text(r, 22, 57); };
  EXPECT_NE(row(10).find(c.line1), std::string::npos) << row(10);
  EXPECT_NE(row(11).find(c.line2), std::string::npos) << row(11);
  EXPECT_NE(h.text(13).find(c.line3), std::string::npos) << h.text(13);
  EXPECT_NE(row(9).find("[..GET_TITL..]"), std::string::npos);
}

// GoogleTest finds this overload through the argument's namespace; without it a failing parameter
// would be printed as raw bytes.
void PrintTo(const Handler& c, std::ostream* os) {
  *os << c.line1;
}

// Model and operand shape row 13 by kind: "Error USE in File C:MOVIE.DAT" for open, "Error _1 in
// TITEL" for undefined, neither of them for database.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Handlers,
    ::testing::Values(Handler{FaultKind::open, "open error", "USE", "C:MOVIE.DAT", ENOENT,
                              "File Open Error", "open error 2", "Error USE in File C:MOVIE.DAT"},
                      // The system's errno is shown as the number DOS gives: 5, not 13.
                      Handler{FaultKind::open, "open error", "USE", "C:MOVIE.D1X", EACCES,
                              "File Open Error", "open error 5", "Error USE in File C:MOVIE.D1X"},
                      Handler{FaultKind::database, "index file corrupted", "", "", 0,
                              "Database Error", "index file corrupted",
                              "Error using a Reelix database"},
                      Handler{FaultKind::expression, "type mismatch", "_1 + _2", "", 0,
                              "Expression Error", "type mismatch", "Error in _1 + _2"},
                      Handler{FaultKind::undefined, "undefined identifier", "_1", "TITEL", 0,
                              "Undefined Error", "undefined identifier", "Error _1 in TITEL"},
                      Handler{FaultKind::miscellaneous, "RUN error", "RUN", "", 0,
                              "Miscellaneous Error", "RUN error", "Error in RUN"}));

TEST(PrintError, IgnoresOtherKeysRetriesOnYesAndEndsOnNo) {
  testing::HeadlessRuntime h;
  set_palette(h.rt);
  h.rt.printer.to_printer(true);
  h.rt.screen.say(10, 30, "listing");
  const ScreenImage before = h.rt.screen.save();
  // Queued ahead of the keys, so it runs while the question is still open.
  h.console().then([&] {
    EXPECT_EQ(h.text(14, 33, 44), "Retry? (Y/N)");
    EXPECT_FALSE(h.rt.printer.to_printer()) << "the box is on the screen, not the printer";
  });
  // X is passed over and the small y counts as Yes, after which screen and printer routing are
  // restored.
  h.console().key('X').key('y');
  EXPECT_TRUE(PRINT_ERROR(h.rt, "PRT_INFO", 0));
  EXPECT_EQ(h.rt.screen.save().cells, before.cells);
  EXPECT_TRUE(h.rt.printer.to_printer());

  // Gives the printer an unfinished job, so that No has something to cancel.
  h.rt.platform.printer->write("page 1\f\r");
  h.console().key('n');
  EXPECT_THROW(PRINT_ERROR(h.rt, "PRT_INFO", 0), ProgramEnd);
  EXPECT_EQ(h.text(11, 37, 53), "Printer Not Ready");
  // No ends the listing: its job is cancelled, not handed to the printer.
  EXPECT_EQ(h.rig.printer().cancelled(), std::vector<std::string>{"page 1\f\r"});
  EXPECT_TRUE(h.rig.printer().jobs().empty());
}

}  // namespace
}  // namespace reelix
