#include "platform/terminal/terminal_codes.h"

#include <curses.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <term.h>
#include <unistd.h>

#include <set>

namespace reelix {
namespace {

// The description of `name` loaded as the current terminal for one test.
class Described {
 public:
  explicit Described(const char* name) {
    fd_ = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    int error = 0;
    ok_ = setupterm(name, fd_, &error) == OK;
  }
  ~Described() {
    if (ok_) del_curterm(cur_term);
    if (fd_ >= 0) ::close(fd_);
  }
  Described(const Described&) = delete;
  Described& operator=(const Described&) = delete;
  bool ok() const { return ok_; }

 private:
  int fd_ = -1;
  bool ok_ = false;
};

TEST(TerminalCodes, EveryAttributeHasItsOwnLookAndSetsItWhole) {
  Described xterm("xterm-256color");
  ASSERT_TRUE(xterm.ok());
  for (ColourDepth depth : {ColourDepth::sixteen, ColourDepth::eight}) {
    TerminalCodes c = TerminalCodes::from_terminfo(depth);
    // 16 foregrounds (bright as bold with eight) x 8 backgrounds x blink: 256 looks.
    std::set<std::string> looks(c.attr.begin(), c.attr.end());
    EXPECT_EQ(looks.size(), 256u);
    for (const std::string& a : c.attr) EXPECT_TRUE(a.starts_with(c.reset)) << a.substr(1);
  }
  TerminalCodes c = TerminalCodes::from_terminfo(ColourDepth::sixteen);
  EXPECT_EQ(c.reset, "\x1b(B\x1b[m");
  EXPECT_EQ(c.attr[0x1F], c.reset + "\x1b[97m\x1b[44m");         // white on blue
  EXPECT_EQ(c.attr[0xCE], c.reset + "\x1b[5m\x1b[93m\x1b[41m");  // blinking yellow on red
  // From one look to another only what differs, while bold, blink and reverse stay.
  EXPECT_EQ(c.change(0x1F, 0x1E), "\x1b[93m");    // to yellow, still on blue
  EXPECT_EQ(c.change(0x1F, 0x4F), "\x1b[41m");    // to red behind
  EXPECT_EQ(c.change(0x1F, 0x9F), c.attr[0x9F]);  // blink comes on: all of it
  EXPECT_EQ(c.change(0x9F, 0x1F), c.attr[0x1F]);  // and goes off
  EXPECT_EQ(c.change(-1, 0x1F), c.attr[0x1F]);    // after a clear
  EXPECT_EQ(c.cursor_to(12, 40), "\x1b[13;41H");
  EXPECT_EQ(c.region(25), "\x1b[1;25r");
  EXPECT_FALSE(c.last_cell_scrolls);
}

TEST(TerminalCodes, MonochromeTerminalsGetAttributesOnly) {
  Described vt100("vt100");
  ASSERT_TRUE(vt100.ok());
  TerminalCodes c = TerminalCodes::from_terminfo(ColourDepth::none);
  // Its strings ask for padding; none is sent.
  EXPECT_EQ(c.clear, "\x1b[H\x1b[J");
  EXPECT_EQ(c.reset, "\x1b[m\x0f");
  EXPECT_EQ(c.attr[0x70], c.reset + "\x1b[7m");         // black on grey: reverse
  EXPECT_EQ(c.attr[0x8F], c.reset + "\x1b[1m\x1b[5m");  // blinking white: bold, blink
  EXPECT_EQ(c.attr[0x07], c.reset);
  EXPECT_EQ(c.change(0x07, 0x17), "");  // grey on blue looks as grey on black
}

TEST(TerminalCodes, PaddingIsLeftOut) {
  EXPECT_EQ(without_padding("\x1b[H\x1b[J$<50>"), "\x1b[H\x1b[J");
  EXPECT_EQ(without_padding("a$<5*/>b$<2>c"), "abc");
  EXPECT_EQ(without_padding("cost $5"), "cost $5");
  EXPECT_EQ(without_padding(nullptr), "");
}

}  // namespace
}  // namespace reelix
