// The reelix program: --help, --version, --export and --import run without the
// terminal; anything else builds the terminal platform and runs the entry procedure.
#include <fcntl.h>
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "platform/terminal/terminal_platform.h"
#include "startup/command_run.h"
#include "startup/reelix.h"

int main(int argc, char** argv) {
  std::vector<std::string> words(argv + 1, argv + argc);
  if (const auto run = reelix::find_command_run(words)) {
    // The CSV streams are read and written in blocks, not a character at a time.
    std::ios::sync_with_stdio(false);
    auto platform = reelix::make_command_platform(std::cerr);
    const bool in_closed = ::fcntl(STDIN_FILENO, F_GETFD) == -1;
    return reelix::run_command(*platform, *run, {std::cin, std::cout, std::cerr, in_closed});
  }
  auto platform = reelix::make_terminal_platform();
  return reelix::run_reelix(*platform, words);
}
