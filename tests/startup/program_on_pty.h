// The built program on a pty, as the real-terminal tests start and drive it: started
// by a shell that writes a line first, waited for at its main menu, a record form
// filled in by keys, a choice bar answered, a large catalogue written quickly.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "storage/catalogue_fixture.h"
#include "storage/table/table.h"
#include "support/pty_terminal.h"

namespace reelix::testing {

inline constexpr const char* kProgram = REELIX_BINARY_DIR "/reelix";

// The shell's line is on the normal screen before the program starts; with `then`,
// the shell runs that command after the program (as the next prompt would come).
inline PtyTerminal start(const std::filesystem::path& dir, int cols = 80, int rows = 25,
                         const std::string& term = "xterm-256color", const std::string& then = "") {
  PtyOptions o;
  o.env["TERM"] = term;
  if (term == "linux") {
    // ncurses keeps an allocation for the life of the process on this terminal type;
    // the sanitizer's fast unwinder cannot trace it to ncurses' library, where the
    // program's leak suppressions would match it.
    o.env["ASAN_OPTIONS"] = "fast_unwind_on_malloc=0";
    o.env["LSAN_OPTIONS"] = "print_suppressions=0";
  }
  o.cols = cols;
  o.rows = rows;
  o.working_dir = dir;
  o.args = {"-c",
            "echo SHELL LINE BEFORE; " + (then.empty() ? "exec " + std::string(kProgram)
                                                       : std::string(kProgram) + "; " + then)};
  o.env["REELIX_SOUND"] = "off";
  return PtyTerminal("/bin/sh", o);
}

inline bool menu_shown(PtyTerminal& t) {
  return t.wait_for_text("Quit to DOS", 30s);
}

// A MOVIE.DAT of `count` records and no index files: an empty table from the storage
// engine, the records appended behind its header in one write and the count patched.
inline void write_large_catalogue(const std::filesystem::path& dir, std::uint32_t count) {
  const auto path = dir / "MOVIE.DAT";
  Table::create(path, catalogue_fields(), Date{2026, 12, 20});
  std::size_t record_length = Table::open(path).record_length();
  // Drop the end byte, append the records and put it back after them.
  std::filesystem::resize_file(path, std::filesystem::file_size(path) - 1);
  std::string records;
  records.reserve(count * record_length + 1);
  for (std::uint32_t i = 0; i < count; ++i) {
    std::string r(record_length, ' ');
    std::string title = "TITLE " + std::to_string((i * 7919U) % count);
    r.replace(1, title.size(), title);
    records += r;
  }
  records += '\x1A';
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary | std::ios::ate);
  f.write(records.data(), static_cast<std::streamsize>(records.size()));
  f.seekp(4);
  for (int b = 0; b < 4; ++b) f.put(static_cast<char>((count >> (8 * b)) & 0xFF));
}

// The main menu is back when no operation's frame is on the screen.
inline bool menu_back(PtyTerminal& t) {
  return t.wait_until([&] { return t.contains("Quit to DOS") && !t.contains(" Option]"); }, 20s);
}

// Every field of the form by Enter: the title typed over what it held (Ctrl+Y clears
// the rest), `type` answering the types list.
inline std::string form(const std::string& title, const std::string& type) {
  std::string keys = title + "\x19\r\r\r" + type;
  for (int field = 4; field <= 15; ++field) keys += "\r";
  return keys;
}

// Answers the choice bar once its question is on the screen: it throws away keys
// typed before it asks.
inline void answer(PtyTerminal& t, const char* question, const std::string& keys) {
  ASSERT_TRUE(t.wait_for_text(question, 20s)) << t.screen_text();
  t.send(keys);
  ASSERT_TRUE(t.wait_until([&] { return !t.contains(question); }, 20s)) << t.screen_text();
}

}  // namespace reelix::testing
