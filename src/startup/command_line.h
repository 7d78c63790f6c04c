// The command-line check: up to five words, /B /S /F /C and /DRIVE=d: in any case,
// each argument split at blanks as the DOS command tail is. Each good word sets its
// public variable; the result says whether the check passed and which message the
// syntax screen shows.
#pragma once

#include <string>
#include <vector>

namespace reelix {

struct Runtime;

struct CommandLineCheck {
  bool ok = true;
  std::string message;  // "Reelix Parameter Unknown!" or "Drive Parameter Not Accesible!"
};

CommandLineCheck check_command_line(Runtime& rt, const std::vector<std::string>& args);

}  // namespace reelix
