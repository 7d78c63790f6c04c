#include "storage/index/index_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "storage/catalogue_fixture.h"
#include "storage/fault.h"
#include "storage/file/file.h"
#include "support/temp_dir.h"

namespace reelix {
namespace {

using testing::catalogue_fields;
using testing::index_disagreement;
using testing::index_paths;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

const Date kToday{2027, 3, 4};

std::set<std::string> names_in(const std::filesystem::path& dir) {
  std::set<std::string> out;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    out.insert(entry.path().filename().string());
  return out;
}

std::size_t open_descriptors() {
  return static_cast<std::size_t>(
      std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}));
}

std::vector<WorkArea::IndexToBuild> catalogue_indexes(const std::filesystem::path& dir) {
  std::vector<WorkArea::IndexToBuild> out;
  const auto paths = index_paths(dir);
  for (std::size_t i = 0; i < paths.size(); ++i)
    out.push_back({std::string(catalogue_keys()[i].text), paths[i]});
  return out;
}

// A table of 3000 records whose titles repeat (so equal keys are told apart by their
// record numbers across runs) and come in no order.
class SpillingBuild : public ::testing::Test {
 protected:
  void SetUp() override {
    WorkArea::create_table(dir_ / "MOVIE.DAT", catalogue_fields(), kToday);
    wa_.open_table(dir_ / "MOVIE.DAT");
    for (std::uint32_t r = 1; r <= 3000; ++r) {
      wa_.append_blank();
      wa_.store_field("TITLE", "Title " + std::to_string(r * 7919 % 1009));
      wa_.store_field("TYPE", r % 3 == 0 ? "Drama" : "comedy");
      wa_.store_field("YEAR", std::to_string(1950 + r % 61));
      wa_.store_field("TAPE_ID", std::to_string(r % 97));
      wa_.store_field("START_NO", std::to_string(r * 31 % 500));
    }
  }

  // Builds the four indexes with the given memory; the files' bytes, and the writes.
  // Under a fault plan the files are written one after another, without one side by
  // side (and the writes go uncounted).
  std::pair<std::vector<std::string>, std::uint64_t> build(std::size_t memory,
                                                           bool counted = true) {
    FaultPlan plan;
    WorkArea wa(nullptr, counted ? &plan : nullptr);
    wa.open_table(dir_ / "MOVIE.DAT");
    wa.set_build_memory(memory);
    wa.build_indexes(catalogue_indexes(dir_.path()));
    wa.close();
    std::vector<std::string> bytes;
    std::ranges::transform(index_paths(dir_.path()), std::back_inserter(bytes),
                           [](const auto& p) { return read_file(p); });
    return {bytes, plan.writes};
  }

  // Builds the indexes, then adds an entry they do not hold, so that a new build
  // differs from the files returned.
  std::vector<std::string> files_before_a_late_entry() {
    wa_.close();
    std::vector<std::string> before = build(IndexBuilder::kDefaultMemory).first;
    wa_.open_table(dir_ / "MOVIE.DAT");
    wa_.append_blank();
    wa_.store_field("TITLE", "Late entry");
    wa_.close();
    return before;
  }

  // After a failed build: the old files as they were, no scratch or temporary file
  // left in the folder or open.
  void expect_left_as(const std::vector<std::string>& before, const std::set<std::string>& names,
                      std::size_t descriptors, const std::string& what) {
    for (std::size_t i = 0; i < 4; ++i)
      EXPECT_EQ(read_file(index_paths(dir_.path())[i]), before[i]) << what << ", index " << i;
    EXPECT_EQ(names_in(dir_.path()), names) << what;
    EXPECT_EQ(open_descriptors(), descriptors) << what;
  }

  TempDir dir_;
  WorkArea wa_{[] { return kToday; }};
};

TEST_F(SpillingBuild, ATinyMemoryGivesTheSameFilesAndLeavesNoScratchBehind) {
  wa_.close();
  const auto [whole, whole_writes] = build(IndexBuilder::kDefaultMemory);
  const auto expected_names = names_in(dir_.path());
  const std::size_t descriptors = open_descriptors();
  const auto [spilled, spilled_writes] = build(4096);  // runs of 13 keys each

  EXPECT_GT(spilled_writes, whole_writes);  // the runs went to scratch files
  EXPECT_EQ(spilled, whole);
  EXPECT_EQ(build(4096, false).first, whole);
  for (const auto& p : index_paths(dir_.path()))
    EXPECT_EQ(index_disagreement(dir_ / "MOVIE.DAT", p), "");
  EXPECT_EQ(names_in(dir_.path()), expected_names);
  EXPECT_EQ(open_descriptors(), descriptors);
}

TEST_F(SpillingBuild, AFailureWhileSpillingOrMergingLeavesTheOldFilesAndNoScratch) {
  const std::vector<std::string> before = files_before_a_late_entry();
  const auto [spilled, spilled_writes] = build(4096);
  const auto [whole, writes] = build(IndexBuilder::kDefaultMemory);
  ASSERT_NE(whole, before);
  for (std::size_t i = 0; i < 4; ++i) write_file(index_paths(dir_.path())[i], before[i]);
  const auto expected_names = names_in(dir_.path());
  const std::size_t descriptors = open_descriptors();

  // The first write is a spill during the pass over the table; the first one after
  // all the spills is the title index's first page, merged from the scratch runs.
  for (std::uint64_t at : {std::uint64_t{1}, spilled_writes - writes + 1}) {
    FaultPlan plan;
    plan.fail_write_at = at;
    WorkArea wa(nullptr, &plan);
    wa.open_table(dir_ / "MOVIE.DAT");
    wa.set_build_memory(4096);
    EXPECT_THROW(wa.build_indexes(catalogue_indexes(dir_.path())), RuntimeFault) << "write " << at;
    wa.close();
    expect_left_as(before, expected_names, descriptors, "write " + std::to_string(at));
  }
}

TEST_F(SpillingBuild, ATargetThatCannotBeWrittenLeavesEveryOldFile) {
  const std::vector<std::string> before = files_before_a_late_entry();
  const auto expected_names = names_in(dir_.path());
  const std::size_t descriptors = open_descriptors();

  // The others are written side by side with the one whose folder is missing.
  for (std::size_t missing : {std::size_t{0}, std::size_t{3}}) {
    auto wanted = catalogue_indexes(dir_.path());
    wanted[missing].path = dir_ / "gone" / "MOVIE.D9X";
    WorkArea wa;
    wa.open_table(dir_ / "MOVIE.DAT");
    try {
      wa.build_indexes(wanted);
      ADD_FAILURE() << "the build into a missing folder went through";
    } catch (const RuntimeFault& e) {
      EXPECT_EQ(e.cause, FaultCause::io);
      EXPECT_EQ(e.file, "MOVIE.D9X");
    }
    wa.close();
    expect_left_as(before, expected_names, descriptors, "missing " + std::to_string(missing));
  }
}

}  // namespace
}  // namespace reelix
