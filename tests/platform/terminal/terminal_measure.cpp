// terminal_measure: measures the terminal backend through the probe on a pty and
// prints the figures: CPU time used while waiting for a key, and the bytes sent to the
// terminal when one cell changes. Usage: terminal_measure [idle seconds, default 10]
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "support/pty_terminal.h"

namespace {

using reelix::testing::PtyTerminal;
using namespace std::chrono_literals;

std::string visible(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c == 0x1b) {
      out += "\\e";
    } else if (c < 0x20 || c >= 0x7f) {
      char buf[8];
      (void)std::snprintf(buf, sizeof buf, "\\x%02x", c);  // five bytes always fit
      out += buf;
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

int measure_idle(int seconds) {
  PtyTerminal t(REELIX_TERMINAL_PROBE);
  if (!t.wait_for_text("PROBE READY") || !t.wait_stable()) {
    (void)std::fprintf(stderr, "the probe did not start\n");
    return 1;
  }
  double before = t.cpu_seconds();
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < end) t.pump(100ms);
  double after = t.cpu_seconds();
  t.send("Q");
  t.wait_exit();
  (void)std::printf("CPU time while waiting %d s for a key: %.3f s (target < 0.05 s)\n", seconds,
                    after - before);
  return 0;
}

int measure_one_cell() {
  reelix::testing::PtyOptions options;
  options.args = {"--measure"};
  PtyTerminal t(REELIX_TERMINAL_PROBE, options);
  if (!t.wait_for_text("PROBE READY") || !t.wait_stable()) {
    (void)std::fprintf(stderr, "the probe did not start\n");
    return 1;
  }
  std::size_t largest = 0;
  std::string sample;
  for (int i = 0; i < 10; ++i) {
    std::size_t before = t.output().size();
    std::string want = i % 2 == 0 ? "A" : "B";
    t.send("x");
    if (!t.wait_until([&] { return t.cell(12, 40).text == want; }) || !t.wait_stable(100ms)) {
      (void)std::fprintf(stderr, "the cell did not change\n");
      return 1;
    }
    std::string sent = t.output().substr(before);
    if (sent.size() > largest) largest = sent.size();
    sample = sent;
  }
  t.send("Q");
  t.wait_exit();
  (void)std::printf("bytes sent for one changed cell: %zu at most over 10 changes (last: \"%s\")\n",
                    largest, visible(sample).c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  int seconds = 0;
  // Anything but a positive number of seconds stands for the default.
  if (argc > 1) (void)std::from_chars(argv[1], argv[1] + std::strlen(argv[1]), seconds);
  if (seconds <= 0) seconds = 10;
  int rc = measure_one_cell();
  return rc != 0 ? rc : measure_idle(seconds);
}
