/*
 * Reads the arguments at two levels. find_command_run looks at whole arguments for the long
 * options and collects the rest as switches, while check_command_line splits arguments into words
 * and stores the slash switches in the runtime's public variables. Both report a problem as text
 * in their result.
 */
#include "startup/command_line.h"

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
      // For the last word end is npos: substr then takes the rest, and the next search from npos
      // ends the loop.
      words.push_back(arg.substr(pos, end - pos));
      pos = end;
    }
  }
  return words;
}

struct NamedWord {
  const char* name;
  CommandWord word;
};
constexpr NamedWord kWords[] = {{"--help", CommandWord::help},
                                {"--version", CommandWord::version},
                                {"--export", CommandWord::export_csv},
                                {"--import", CommandWord::import_csv}};

bool takes_file(CommandWord w) {
  return w == CommandWord::export_csv || w == CommandWord::import_csv;
}

// The word an argument is, with the file given after "=" ("--export=FILE").
std::optional<std::pair<CommandWord, std::optional<std::string>>> word_of(const std::string& arg) {
  const std::string t = trim(arg);
  const std::string l = lower(t);
  for (const NamedWord& w : kWords) {
    const std::string_view name = w.name;
    if (l == name) return std::pair{w.word, std::nullopt};
    // The name is matched in lower case but the file is cut from the unlowered text, so
    // "--EXPORT=My.csv" gives "My.csv".
    if (takes_file(w.word) && l.starts_with(name) && l.size() > name.size() &&
        l[name.size()] == '=')
      return std::pair{w.word, std::optional<std::string>(t.substr(name.size() + 1))};
  }
  return std::nullopt;
}

}  // namespace

std::optional<CommandRun> find_command_run(const std::vector<std::string>& args) {
  std::optional<CommandRun> csv;
  std::vector<std::string> switches;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const auto found = word_of(args[i]);
    if (!found) {
      switches.push_back(args[i]);
      continue;
    }
    const auto& [word, given] = *found;
    // Help and version win at once, even after an earlier --export, and drop the switches
    // collected so far. In "--export --help", though, the second word has already been taken as
    // the file name.
    if (!takes_file(word)) return CommandRun{word, {}, {}, {}};
    const std::string name = word == CommandWord::export_csv ? "--export" : "--import";
    CommandRun run{word, {}, {}, {}};
    // An empty name after "=" does not fall back to the next argument; it is reported as missing
    // below.
    if (given) {
      run.file = *given;
    } else if (i + 1 < args.size()) {
      run.file = args[++i];  // whatever it looks like, as a shell's option parser takes it
    }
    if (run.file.empty())
      run.problem = name + " needs a file name (\"-\" for standard " +
                    (word == CommandWord::export_csv ? "output)" : "input)");
    // The first option's word and file stay; only its problem text is replaced.
    if (csv) {
      csv->problem = "--export and --import go alone: one of them, once";
    } else {
      csv = std::move(run);
    }
  }
  // Attached after the loop, because switches may also follow the option.
  if (csv) csv->switches = std::move(switches);
  return csv;
}

CommandLineCheck check_command_line(Runtime& rt, const std::vector<std::string>& args) {
  const std::vector<std::string> words = split_at_blanks(args);
  // Too many words are refused before any switch is applied. With five or fewer, the good switches
  // take effect even when another word is bad.
  if (words.size() > 5) return {false, kUnknown};
  // The message is filled in from the start and matters only once ok is false.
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
      // The word is already in capitals, so "/drive=d:" stores "D:". The value is stored before it
      // is checked and stays there when the check fails.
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
  // Set after the loop, so a bad drive outranks an unknown word whichever came first.
  if (bad_drive) check.message = kDrive;
  return check;
}

}  // namespace reelix
