// The desktop menu entry as a launcher runs it: its Exec line read by the rules of the
// freedesktop.org desktop entry format and started on a terminal. The catalogue is made in
// $XDG_DATA_HOME/reelix, or ~/.local/share/reelix when that is unset, never in the
// folder the launcher happens to be in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/pty_terminal.h"
#include "support/started_program.h"
#include "support/temp_dir.h"

namespace reelix {
namespace {

namespace fs = std::filesystem;
using testing::expect_catalogue_in;
using testing::PtyOptions;
using testing::PtyTerminal;
using namespace std::chrono_literals;

// The value of the Exec key with the escapes of a string value undone (\s \n \t \r \\).
std::string exec_value(const fs::path& desktop_file) {
  std::ifstream in(desktop_file);
  std::string value;
  for (std::string line; std::getline(in, line);)
    if (line.starts_with("Exec=")) value = line.substr(5);
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\' || i + 1 == value.size()) {
      out += value[i];
      continue;
    }
    const char c = value[++i];
    out += c == 's' ? ' ' : c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
  }
  return out;
}

// The arguments of an Exec value: split at blanks, an argument in double quotes taken
// whole with \" \` \$ and \\ inside it standing for the character.
std::vector<std::string> exec_arguments(const std::string& exec) {
  std::vector<std::string> args;
  std::string arg;
  bool in_arg = false;
  for (std::size_t i = 0; i < exec.size(); ++i) {
    const char c = exec[i];
    if (c == ' ') {
      if (in_arg) args.push_back(arg);
      arg.clear();
      in_arg = false;
    } else if (c == '"') {
      in_arg = true;
      for (++i; i < exec.size() && exec[i] != '"'; ++i) {
        if (exec[i] == '\\' && i + 1 < exec.size()) ++i;
        arg += exec[i];
      }
    } else {
      in_arg = true;
      arg += c;
    }
  }
  if (in_arg) args.push_back(arg);
  return args;
}

// Starts the entry's command on a terminal as a launcher would, from `launcher_dir`,
// and quits once the main menu is up.
void start_from_the_menu(const std::map<std::string, std::string>& env,
                         const fs::path& launcher_dir) {
  const std::vector<std::string> args =
      exec_arguments(exec_value(fs::path(REELIX_SOURCE_DIR) / "packaging/reelix.desktop"));
  ASSERT_GE(args.size(), 2u);
  ASSERT_EQ(args[0], "sh");
  PtyOptions o;
  o.args.assign(args.begin() + 1, args.end());
  o.env = env;
  // The launcher finds the program on its PATH, as an installed one is found.
  o.env["PATH"] = std::string(REELIX_BINARY_DIR) + ":" + std::getenv("PATH");
  o.env["REELIX_SOUND"] = "off";
  o.working_dir = launcher_dir;
  PtyTerminal t("/bin/sh", o);
  ASSERT_TRUE(t.wait_for_text("Quit to DOS", 30s)) << t.screen_text();
  testing::quit_from_the_menu(t);
}

TEST(DesktopEntry, KeepsTheCatalogueInTheDataFolderOfTheUser) {
  testing::TempDir home;
  testing::TempDir launcher;
  const fs::path data = home / "data home";  // a blank in it, as a user's may have
  start_from_the_menu({{"HOME", home.path().string()}, {"XDG_DATA_HOME", data.string()}},
                      launcher.path());
  expect_catalogue_in(data / "reelix");
  EXPECT_TRUE(fs::is_empty(launcher.path()));

  // Unset, it is ~/.local/share, made on the way.
  start_from_the_menu({{"HOME", home.path().string()}, {"XDG_DATA_HOME", ""}}, launcher.path());
  expect_catalogue_in(home / ".local/share/reelix");
  EXPECT_TRUE(fs::is_empty(launcher.path()));
}

}  // namespace
}  // namespace reelix
