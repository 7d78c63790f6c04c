// The reelix program: builds the terminal platform and runs the entry procedure.
#include <string>
#include <vector>

#include "platform/terminal/terminal_platform.h"
#include "startup/reelix.h"

int main(int argc, char** argv) {
  std::vector<std::string> words(argv + 1, argv + argc);
  auto platform = reelix::make_terminal_platform();
  return reelix::run_reelix(*platform, words);
}
