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
  std::vector<int> opened;
  for (int i = 0; i < 4; ++i) {
    int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (fd < 0) break;
    opened.push_back(fd);
  }
  for (int fd : opened) ::close(fd);
  return opened.size() == 4;
}

}  // namespace reelix
