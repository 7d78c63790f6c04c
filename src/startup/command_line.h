// The command-line check: up to five words, /B /S /F /C and /DRIVE=d: in any case,
// each argument split at blanks as the DOS command tail is. Each good word sets its
// public variable; the result says whether the check passed and which message the
// syntax screen shows.
//
// Beside them, the words that run without the full screen, each a whole argument as
// the shell passes it, in any case: --help, --version, --export FILE or --import FILE
// (or --export=FILE), FILE taken as it is ("-": standard output or input), --loans,
// --lend TAPE NAME, --return TAPE and --summary; what follows a word is its operand,
// whatever it looks like, but for --replace right after --import, which makes the
// import replace the catalogue's entries.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace reelix {

struct Runtime;

struct CommandLineCheck {
  bool ok = true;
  std::string message;  // "Reelix Parameter Unknown!" or "Drive Parameter Not Accesible!"
};

CommandLineCheck check_command_line(Runtime& rt, const std::vector<std::string>& args);

enum class CommandWord : std::uint8_t {
  help,
  version,
  export_csv,
  import_csv,
  loans,
  lend,
  give_back,
  summary
};

struct CommandRun {
  CommandWord word = CommandWord::help;
  std::string file;                   // --export and --import
  std::vector<std::string> switches;  // the other arguments, for check_command_line
  std::string problem;                // the words cannot run: why, in one line
  std::string tape;                   // --lend and --return
  std::string borrower;               // --lend
  bool replace = false;               // --import --replace: the file's rows, and no others
};

// Nothing when no argument is one of these words, and the program starts as ever.
// --help or --version anywhere decides, the first of them, whatever else is given.
std::optional<CommandRun> find_command_run(const std::vector<std::string>& args);

}  // namespace reelix
