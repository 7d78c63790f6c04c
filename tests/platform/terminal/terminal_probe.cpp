// terminal_probe: a small program on the real terminal platform for the pty tests.
// It writes a console line, enters full screen, draws sample cells in chosen colours
// and then shows every input event it reads:
//   row 0  "PROBE READY"            row 2  "MOUSE YES" / "MOUSE NO"
//   row 1  the sample cells (kSamples in the tests)
//   row 3  "LAST <code> #<n>" for the n-th key, "M <row> <col> <left> <right>" at column 40
//   row 4+ "KEY <code>", one line per key ("PASTE <code>" for a pasted character),
//          wrapping after 18 lines
//   row 23 "RESIZES <n>"            row 24 col 79: '#' in yellow on blue
// Keys: 'Q' ends normally, 'K' ends keeping the final screen (with "FINAL SCREEN" on
// row 10), 'T' throws an exception that main() catches once the platform is gone
// (exit 3), 'U' throws one that nothing catches. With --measure, keys are not shown: 'x' flips the
// one cell at row 12, column 40, 's' changes every fifth cell of every row (a new letter,
// a colour of its row), and 'b' writes 1000 frames as fast as it can, unforced, then
// forces one.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/key_codes.h"
#include "platform/platform_error.h"
#include "platform/terminal/terminal_platform.h"

namespace {

using reelix::Cell;
using reelix::InputEvent;
using reelix::Platform;

struct Sample {
  std::uint8_t ch;
  std::uint8_t attr;
};

// Keep in step with the table in terminal_screen_test.cpp.
constexpr Sample kSamples[] = {
    {0xC9, 0x1F}, {0xCD, 0x4E}, {0xBB, 0x2A}, {0xB0, 0x70}, {0xB1, 0x3B},
    {0xB2, 0x5D}, {0xDB, 0x6C}, {0x18, 0x07}, {0x19, 0x08}, {0xF0, 0x09},
    {0x01, 0x8C}, {0x10, 0x71}, {0x82, 0x17}, {'A', 0x0F},  {0xFE, 0xF4},
};

void write(Platform& p, int row, int col, std::string_view text, std::uint8_t attr = 0x07) {
  for (char c : text) p.video.put(row, col++, Cell{static_cast<std::uint8_t>(c), attr});
}

void clear_row(Platform& p, int row) {
  write(p, row, 0, std::string(80, ' '));
}

void draw_start(Platform& p) {
  for (int r = 0; r < reelix::kRows; ++r) clear_row(p, r);
  write(p, 0, 0, "PROBE READY");
  int col = 0;
  for (const Sample& s : kSamples) p.video.put(1, col++, Cell{s.ch, s.attr});
  write(p, 2, 0, p.console->has_mouse() ? "MOUSE YES" : "MOUSE NO");
  write(p, 23, 0, "RESIZES 0");
  p.video.put(24, 79, Cell{'#', 0x1E});
  p.video.show_cursor(false);
}

std::string mouse_text(const reelix::MouseState& m) {
  return "M " + std::to_string(m.row) + " " + std::to_string(m.col) + " " +
         std::to_string(m.left ? 1 : 0) + " " + std::to_string(m.right ? 1 : 0) + "    ";
}

enum class End { normal, keep, terminate };

End run(Platform& p, bool measure) {
  int keys = 0;
  int resizes = 0;
  int scatters = 0;
  for (;;) {
    std::optional<InputEvent> e = p.console->next_event(-1);
    if (!e) continue;
    switch (e->kind) {
      case InputEvent::Kind::terminate:
        return End::terminate;
      case InputEvent::Kind::resize:
        write(p, 23, 0, "RESIZES " + std::to_string(++resizes));
        break;
      case InputEvent::Kind::mouse:
        write(p, 3, 40, mouse_text(e->mouse));
        break;
      case InputEvent::Kind::paste: {
        std::string code = std::to_string(e->key);
        clear_row(p, 4 + keys % 18);
        write(p, 4 + keys % 18, 0, "PASTE " + code);
        ++keys;
        break;
      }
      case InputEvent::Kind::key:
        if (e->key == 'Q') return End::normal;
        if (e->key == 'K') return End::keep;
        if (e->key == 'T') throw std::runtime_error("probe: thrown");
        if (e->key == 'U') throw std::logic_error("probe: not caught");
        if (measure) {
          if (e->key == 'x') {
            std::uint8_t now = p.video.at(12, 40).ch;
            p.video.put_char(12, 40, now == 'A' ? 'B' : 'A');
          } else if (e->key == 's') {
            ++scatters;
            for (int r = 0; r < reelix::kRows; ++r)
              for (int c = 0; c < reelix::kCols; c += 5)
                p.video.put(r, c,
                            Cell{static_cast<std::uint8_t>('a' + (r + scatters) % 26),
                                 static_cast<std::uint8_t>(0x10 * (r % 8) + 0x0F)});
          } else if (e->key == 'b') {
            for (int i = 0; i < 1000; ++i) {
              write(p, 12, 0, "FRAME " + std::to_string(i));
              p.display->present(p.video, false);
            }
            write(p, 13, 0, "BURST DONE");
          }
        } else {
          std::string code = std::to_string(e->key);
          int row = 4 + keys % 18;
          clear_row(p, row);
          write(p, row, 0, "KEY " + code);
          ++keys;
          write(p, 3, 0, "LAST " + code + " #" + std::to_string(keys) + "      ");
        }
        break;
    }
    p.display->present(p.video, true);
  }
}

}  // namespace

int probe(bool measure) {
  auto platform = reelix::make_terminal_platform();
  Platform& p = *platform;
  // Before the full screen: plain console output, code page 437 (the cent sign and
  // a double-line corner), left on the normal screen.
  p.display->write_console("probe: before full screen \x9B\xC9\r\n");
  try {
    p.display->start_full_screen();
  } catch (const reelix::PlatformError& e) {
    (void)std::fprintf(stderr, "probe: %s\n", e.what());  // the exit status tells
    return 2;
  }
  draw_start(p);
  p.display->present(p.video, true);
  End end = run(p, measure);
  if (end == End::keep) {
    write(p, 10, 30, "FINAL SCREEN", 0x4F);
    p.display->present(p.video, true);
    p.display->end_full_screen(&p.video);
  } else {
    p.display->end_full_screen(nullptr);
  }
  p.display->write_console(end == End::terminate ? "probe: terminated\r\n" : "probe: ended\r\n");
  return 0;
}

// 'U' lets its exception out of main on purpose: no destructor runs before abort().
int main(int argc, char** argv) {  // NOLINT(bugprone-exception-escape)
  bool measure = argc > 1 && std::string_view(argv[1]) == "--measure";
  std::set_terminate(std::abort);  // no message of the runtime's on the screen
  try {
    return probe(measure);
  } catch (const std::runtime_error&) {
    (void)std::fputs("probe: caught\r\n", stdout);  // the exit status tells
    return 3;
  }
}
