#include "startup/command_line.h"

#include "devices/drives.h"
#include "services/runtime.h"
#include "storage/text.h"

namespace reelix {

namespace {
constexpr const char* kUnknown = "Reelix Parameter Unknown!";
constexpr const char* kDrive = "Drive Parameter Not Accesible!";
}  // namespace

CommandLineCheck check_command_line(Runtime& rt, const std::vector<std::string>& words) {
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
