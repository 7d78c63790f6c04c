// An import killed at each of its writes in turn, half of that write put down: the
// next start's check then finds the catalogue as it was or with every new row, in the
// order they came, and indexes that agree with it; dbfread counts what Reelix counts,
// before that start and after it. Rows many for the catalogue and a few are killed,
// and an import replacing every entry; no temporary file outlives the next start.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "startup/catalogue_check.h"
#include "startup/command_words.h"
#include "startup/stored_catalogue.h"
#include "support/headless_catalogue.h"
#include "support/headless_runtime.h"
#include "support/import_fixture.h"
#include "support/killed_child.h"
#include "support/peer_command.h"
#include "toolkit/palette.h"

namespace reelix {
namespace {

using Records = std::vector<std::vector<std::string>>;

struct Kill {
  int held;      // entries in the catalogue before
  int imported;  // rows in the file
  bool replace = false;

  std::vector<std::string> words() const {
    if (replace) return {"--import", "--replace", "-"};
    return {"--import", "-"};
  }
};

// The live records a dBASE reader finds in the table.
std::size_t dbfread_count(const std::filesystem::path& table) {
  const std::string out = testing::run_peer(
      std::string(REELIX_PEER_PYTHON) +
      " -c 'import sys; from dbfread import DBF; print(sum(1 for _ in DBF(sys.argv[1])))' " +
      testing::shell_quoted(table.string()));
  return std::stoul(out);
}

void copy_held(const testing::HeadlessRuntime& from, const testing::HeadlessRuntime& to) {
  for (const auto& entry : std::filesystem::directory_iterator(from.dir.path()))
    std::filesystem::copy_file(entry.path(), to.dir / entry.path().filename().string());
}

// The writes a whole import makes, counted in a run that is not killed.
std::uint64_t writes_of(const Kill& k, const testing::HeadlessRuntime& held, Records& after) {
  testing::HeadlessRuntime h;
  copy_held(held, h);
  FaultPlan plan;
  EXPECT_EQ(testing::run_words(h.rig.platform(), k.words(), testing::import_rows(k.imported), &plan)
                .status,
            0);
  after = testing::stored_records(h.dir.path());
  return plan.writes;
}

class ImportKilled : public ::testing::TestWithParam<Kill> {};

TEST_P(ImportKilled, LosesNothingThatWasThere) {
  const Kill& k = GetParam();
  testing::HeadlessRuntime held;
  testing::make_numbered_catalogue(held, k.held);  // made once, copied for every run
  Records complete;
  const std::uint64_t writes = writes_of(k, held, complete);
  ASSERT_EQ(complete.size(),
            static_cast<std::size_t>(k.replace ? k.imported : k.held + k.imported));
  const Records before = testing::stored_records(held.dir.path());
  ASSERT_GT(writes, 3u);
  for (std::uint64_t at = 1; at <= writes; ++at) {
    SCOPED_TRACE("killed at write " + std::to_string(at) + " of " + std::to_string(writes));
    testing::HeadlessRuntime h;
    copy_held(held, h);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      FaultPlan plan = testing::killed_in_write(at);
      testing::run_words(h.rig.platform(), k.words(), testing::import_rows(k.imported), &plan);
      ::_exit(2);  // not killed: the count of writes was wrong
    }
    ASSERT_TRUE(testing::killed(pid));
    const std::size_t read_before = dbfread_count(h.dir / "MOVIE.DAT");

    Runtime next(h.rig.platform());
    set_palette(next);
    check_catalogue_files(next);
    const Records found = testing::stored_records(h.dir.path());
    ASSERT_TRUE(found == complete || found == before) << found.size();
    EXPECT_EQ(read_before, found.size());
    for (const auto& entry : std::filesystem::directory_iterator(h.dir.path()))
      EXPECT_FALSE(entry.path().filename().string().find(".new") != std::string::npos)
          << "the start removes what the kill left: " << entry.path().filename();
    EXPECT_EQ(dbfread_count(h.dir / "MOVIE.DAT"), found.size());
    testing::expect_indexes_sound(h.dir.path());
  }
}

INSTANTIATE_TEST_SUITE_P(Imports, ImportKilled,
                         ::testing::Values(Kill{20, 60}, Kill{300, 2}, Kill{40, 30, true}));

}  // namespace
}  // namespace reelix
