// The words that run without the full screen, run in-process as main() runs them: the
// arguments parsed, standard input given as text, standard output and error kept; and
// a catalogue's records read back as the table holds them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "startup/command_line.h"
#include "startup/command_run.h"
#include "storage/table/table.h"
#include "storage/text.h"

namespace reelix::testing {

struct WordsRan {
  int status = -1;
  std::string out;
  std::string err;
};

inline WordsRan run_words(Platform& platform, const std::vector<std::string>& args,
                          const std::string& input = {}, FaultPlan* faults = nullptr) {
  WordsRan r;
  const std::optional<CommandRun> run = find_command_run(args);
  EXPECT_TRUE(run.has_value()) << "not words that run without the screen";
  if (!run) return r;
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  r.status = run_command(platform, *run, {in, out, err}, faults);
  r.out = out.str();
  r.err = err.str();
  return r;
}

// Every record of MOVIE.DAT in record order, each field without its padding blanks
// (code page 437).
inline std::vector<std::vector<std::string>> stored_records(const std::filesystem::path& dir) {
  const Table t = Table::open(dir / "MOVIE.DAT", {}, File::Mode::read_only);
  std::vector<std::vector<std::string>> out;
  for (std::uint32_t r = 1; r <= t.record_count(); ++r) {
    std::vector<std::string> fields;
    for (std::size_t i = 0; i < t.field_count(); ++i) fields.push_back(rtrim(t.read_field(r, i)));
    out.push_back(std::move(fields));
  }
  return out;
}

}  // namespace reelix::testing
