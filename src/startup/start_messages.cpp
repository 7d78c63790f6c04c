#include "startup/start_messages.h"

#include <fcntl.h>
#include <unistd.h>

#include <vector>

#include "services/runtime.h"

namespace reelix {

void show_syntax_screen(Runtime& rt, const std::string& message) {
  static constexpr const char* kLines[] = {
      "Syntax: Reelix <parameters separated by space>     ",
      "                                                   ",
      "            /B = Black & white (color disabled)    ",
      "            /S = Sound effects disabled            ",
      "            /F = eliminate Flicker (snow)          ",
      "            /C = if screens not Clearing properly  ",
      "     /DRIVE=D: = Use Reelix database on drive D:   ",
      "                 [substitute drive letter for D]   ",
  };
  std::string out = "\a" + message + "\r\n";
  for (const char* line : kLines) out += std::string(line) + "\r\n";
  rt.platform.display->write_console(out);
}

void show_handle_message(Runtime& rt) {
  rt.platform.display->write_console(
      "\aReelix cannot open enough files  (4 are needed in addition to DOS).\r\n"
      "Check your config.sys file.\r\n");
}

bool enough_file_handles() {
  // What the program holds open at its peak beyond what is open already (the terminal
  // and the signal pipe): the table and its four indexes, the new file a pack or an
  // index rebuild writes, and the folder it flushes after renaming that file over the
  // old one. The message keeps the original's text.
  constexpr std::size_t kNeeded = 7;
  std::vector<int> opened;
  for (std::size_t i = 0; i < kNeeded; ++i) {
    int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (fd < 0) break;
    opened.push_back(fd);
  }
  for (int fd : opened) ::close(fd);
  return opened.size() == kNeeded;
}

}  // namespace reelix
