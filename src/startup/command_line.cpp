/*
 * Reads the program's arguments in two separate passes. The first looks each argument up in a
 * table of words that run without the full screen, gathers the operands that follow, and leaves
 * what it does not know as switches. The second takes switches, stores each good one in the
 * runtime's public variables and says whether all were good. The first pass changes no runtime
 * state and reports misuse as text in the run's `problem`, which has to be looked at before the
 * word is acted on.
 */
#include "startup/command_line.h"

#include <algorithm>

#include "devices/drive_routines.h"
#include "services/runtime.h"
#include "storage/text.h"

namespace reelix {

namespace {
constexpr const char* kUnknown = "Reelix Parameter Unknown!";
constexpr const char* kDrive = "Drive Parameter Not Accesible!";

// The command tail as DOS splits it, at blanks: a shell's quoted "/B /S" is two words,
// and an argument of blanks is none.
std::vector<std::string> split_at_blanks(const std::vector<std::string>& args) {
  std::vector<std::string> words;
  for (const std::string& arg : args) {
    std::size_t pos = 0;
    while ((pos = arg.find_first_not_of(' ', pos)) != std::string::npos) {
      std::size_t end = arg.find(' ', pos);
      // At the last word `end` is npos: substr cuts the oversized count to what is left, and the
      // next search, starting from npos, finds nothing and ends the loop.
      words.push_back(arg.substr(pos, end - pos));
      pos = end;
    }
  }
  return words;
}

struct NamedWord {
  const char* name;
  CommandWord word;
  int operands;       // the arguments after it that belong to it
  const char* needs;  // what a missing operand is called
};
constexpr NamedWord kWords[] = {
    {"--help", CommandWord::help, 0, ""},
    {"--version", CommandWord::version, 0, ""},
    {"--export", CommandWord::export_csv, 1, "a file name (\"-\" for standard output)"},
    {"--import", CommandWord::import_csv, 1, "a file name (\"-\" for standard input)"},
    {"--loans", CommandWord::loans, 0, ""},
    {"--lend", CommandWord::lend, 2, "a tape and the name of who borrows it"},
    {"--return", CommandWord::give_back, 1, "a tape"},
    {"--summary", CommandWord::summary, 0, ""}};

bool takes_file(CommandWord w) {
  return w == CommandWord::export_csv || w == CommandWord::import_csv;
}

// The word an argument is, with the file given after "=" ("--export=FILE").
std::optional<std::pair<const NamedWord*, std::optional<std::string>>> word_of(
    const std::string& arg) {
  const std::string t = trim(arg);
  const std::string l = lower(t);
  for (const NamedWord& w : kWords) {
    const std::string_view name = w.name;
    if (l == name) return std::pair{&w, std::nullopt};
    // The match is made on the lowered copy but the file is cut from `t`, so "--EXPORT=My.csv"
    // gives "My.csv". "--export=" gives an empty string, not nullopt: it counts as the operand,
    // takes no following argument, and is reported as missing.
    if (takes_file(w.word) && l.starts_with(name) && l.size() > name.size() &&
        l[name.size()] == '=')
      return std::pair{&w, std::optional<std::string>(t.substr(name.size() + 1))};
  }
  return std::nullopt;
}

}  // namespace

std::optional<CommandRun> find_command_run(const std::vector<std::string>& args) {
  std::optional<CommandRun> work;
  std::vector<std::string> switches;
  bool replace = false;
  const auto is_replace = [](const std::string& arg) { return lower(trim(arg)) == "--replace"; };
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (is_replace(args[i])) {
      replace = true;
      continue;
    }
    const auto found = word_of(args[i]);
    if (!found) {
      switches.push_back(args[i]);
      continue;
    }
    const auto& [named, given] = *found;
    // Drops whatever was gathered so far, problems included. A "--help" that was taken as an
    // operand never gets here: "--export --help" names a file.
    if (named->word == CommandWord::help || named->word == CommandWord::version)
      return CommandRun{named->word, {}, {}, {}, {}, {}};
    CommandRun run{named->word, {}, {}, {}, {}, {}};
    // Each operand is the next argument, whatever it looks like, as a shell's option
    // parser takes it.
    std::vector<std::string> operands;
    if (given) operands.push_back(*given);
    // "--import --replace FILE": the modifier comes before the import's operand.
    if (!given && run.word == CommandWord::import_csv && i + 1 < args.size() &&
        is_replace(args[i + 1])) {
      replace = true;
      ++i;
    }
    while (operands.size() < static_cast<std::size_t>(named->operands) && i + 1 < args.size())
      operands.push_back(args[++i]);
    // Pads missing operands with empty strings, so the indexing below stays in range and one test
    // finds both a missing and a blank one: "--lend 12" becomes {"12", ""} and gets a problem.
    operands.resize(static_cast<std::size_t>(named->operands));
    if (std::ranges::any_of(operands, [](const std::string& o) { return trim(o).empty(); }))
      run.problem = std::string(named->name) + " needs " + named->needs;
    if (takes_file(run.word)) {
      run.file = operands[0];
    } else if (!operands.empty()) {
      run.tape = operands[0];
      if (operands.size() > 1) run.borrower = operands[1];
    }
    if (work) {
      // The first run is kept and only its problem replaced; the later word's operands are already
      // consumed, so they do not turn up among the switches.
      work->problem =
          "--export, --import, --loans, --lend, --return and --summary go alone: one of them, "
          "once";
    } else {
      work = std::move(run);
    }
  }
  if (!work) {
    // A lone --replace becomes an import that cannot run, so that the user is told, where nullopt
    // would start the full screen.
    if (!replace) return work;
    work = CommandRun{CommandWord::import_csv, {}, {}, {}, {}, {}};
    work->problem = "--replace goes with --import: reelix --import --replace FILE";
  }
  work->replace = replace;
  // An earlier problem is kept, since only one line is shown.
  if (replace && work->word != CommandWord::import_csv && work->problem.empty())
    work->problem = "--replace goes with --import: reelix --import --replace FILE";
  work->switches = std::move(switches);
  return work;
}

CommandLineCheck check_command_line(Runtime& rt, const std::vector<std::string>& args) {
  const std::vector<std::string> words = split_at_blanks(args);
  // Checked before the loop, so too many words change no public variable. Further down, a bad word
  // does not stop the others from being applied.
  if (words.size() > 5) return {false, kUnknown};
  CommandLineCheck check{true, kUnknown};
  bool bad_drive = false;
  for (const std::string& raw : words) {
    std::string word = upper(trim(raw));
    if (word == "/B") {
      rt.pub.COLAR = false;
    } else if (word == "/S") {
      rt.pub.WHOOSH = false;
    } else if (word == "/F") {
      rt.pub.FLICKER = true;
    } else if (word == "/C") {
      rt.pub.IBM = false;
    } else if (word.starts_with("/DRIVE=")) {
      rt.pub.DRIVE = word.substr(7);
      const std::string& d = rt.pub.DRIVE;
      // The check of the root also leaves that drive's current directory there,
      // which is where the catalogue then lives.
      if (!(d.size() == 2 && d[1] == ':' && ISDIR(rt, d + "\\"))) {
        check.ok = false;
        bad_drive = true;
      }
    } else {
      check.ok = false;
    }
  }
  // A bad drive outranks an unknown word, whichever came first.
  if (bad_drive) check.message = kDrive;
  return check;
}

}  // namespace reelix
