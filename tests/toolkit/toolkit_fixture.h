// A headless run with the palette set, for the toolkit's screen tests: helpers to
// cover the screen with a known pattern and to record the help calls the loops make.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/headless_runtime.h"
#include "toolkit/palette.h"

namespace reelix::testing {

struct HelpCall {
  std::string caller;
  int line;
  std::string topic;
  bool operator==(const HelpCall&) const = default;
};

class ToolkitTest : public ::testing::Test {
 protected:
  explicit ToolkitTest(bool colar = true) {
    rt().pub.COLAR = colar;
    set_palette(rt());
  }

  Runtime& rt() { return h.rt; }
  ScriptedConsole& console() { return h.console(); }
  const Cell& cell(int row, int col) { return h.video().at(row, col); }
  std::uint8_t attr(int row, int col) { return h.attr(row, col); }
  std::uint8_t ch(int row, int col) { return cell(row, col).ch; }
  std::string text(int row, int first, int last) { return h.text(row, first, last); }

  // Every cell becomes `c` in `attribute`, so tests can see what a procedure left alone.
  void fill_screen(char c, std::uint8_t attribute) {
    for (int r = 0; r < kRows; ++r)
      for (int col = 0; col < kCols; ++col)
        h.video().put(r, col, Cell{static_cast<std::uint8_t>(c), attribute});
  }

  void record_help() {
    rt().hooks.help = [this](Runtime&, const std::string& caller, int line,
                             const std::string& topic) {
      helps.push_back({caller, line, topic});
    };
  }

  HeadlessRuntime h;
  std::vector<HelpCall> helps;
};

}  // namespace reelix::testing
