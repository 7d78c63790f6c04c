// The reelix program: --help, --version, --export and --import run without the
// terminal; anything else builds the terminal platform and runs the entry procedure.
// Whatever exception no layer handles ends here in one line (last_words.h).
#include <fcntl.h>
#include <unistd.h>

#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "machine/command_platform.h"
#include "machine/last_words.h"
#include "platform/terminal/terminal_platform.h"
#include "startup/command_run.h"
#include "startup/reelix.h"

int main(int argc, char** argv) {
  std::unique_ptr<reelix::Platform> platform;
  try {
    std::vector<std::string> words(argv + 1, argv + argc);
    if (const auto run = reelix::find_command_run(words)) {
      // The CSV streams are read and written in blocks, not a character at a time.
      std::ios::sync_with_stdio(false);
      platform = reelix::make_command_platform(std::cerr);
      const bool in_closed = ::fcntl(STDIN_FILENO, F_GETFD) == -1;
      return reelix::run_command(*platform, *run, {std::cin, std::cout, std::cerr, in_closed});
    }
    platform = reelix::make_terminal_platform();
    return reelix::run_reelix(*platform, words);
  } catch (...) {
    return reelix::last_words(platform.get(), std::current_exception(), std::cerr);
  }
}
