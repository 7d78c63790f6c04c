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
      words.push_back(arg.substr(pos, end - pos));
      pos = end;
    }
  }
  return words;
}

}  // namespace

CommandLineCheck check_command_line(Runtime& rt, const std::vector<std::string>& args) {
  const std::vector<std::string> words = split_at_blanks(args);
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
  if (bad_drive) check.message = kDrive;
  return check;
}

}  // namespace reelix
