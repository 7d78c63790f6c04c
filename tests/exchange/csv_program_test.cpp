// The built program's import and export as a shell user runs them, stopped from
// outside: a memory limit, a signal that asks it to stop, the file-size limit and
// SIGKILL. An import ends with the catalogue as it was, byte for byte, or with every
// row; a stop says so in one line with the shell's status for the signal; after a kill
// the next program to open the catalogue counts what dbfread counts; an export killed
// over an old one leaves the old one or the whole new one.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "exchange/folder_files.h"
#include "storage/file/folder_lock.h"
#include "support/peer_command.h"
#include "support/temp_dir.h"

namespace reelix {
namespace {

namespace fs = std::filesystem;

constexpr int kHeld = 30;
constexpr int kRows = 200000;

struct Ran {
  int status = -1;
  std::string err;
};

// Runs `shell` in `dir` with the program's path in $REELIX, no terminal and nothing on
// standard input; what the script sends to "$ERR" (the program's standard error, not
// the shell's job messages) is kept.
Ran run_in(const fs::path& dir, const std::string& shell) {
  const fs::path err = dir / ".." / (dir.filename().string() + ".err");
  const std::string cmd =
      "cd " + testing::shell_quoted(dir.string()) +
      " && REELIX='" REELIX_BINARY_DIR "/reelix' ERR=" + testing::shell_quoted(err.string()) +
      " bash -c " + testing::shell_quoted(": >\"$ERR\"; " + shell) +
      " </dev/null >/dev/null 2>/dev/null";
  const int st = std::system(cmd.c_str());  // NOLINT(cert-env33-c): the test is a shell script
  Ran r;
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  r.err = testing::read_file(err);
  fs::remove(err);
  return r;
}

std::string rows_csv(int from, int n) {
  std::string csv = "TITLE,YEAR,TAPE_ID,REMARK1\r\n";
  for (int i = from; i < from + n; ++i)
    csv += "Film " + std::to_string(i) + "," + std::to_string(1900 + i % 100) + "," +
           std::to_string(i) + ",a remark on tape " + std::to_string(i) + "\r\n";
  return csv;
}

// A folder holding a catalogue of kHeld entries as the program made it, and the large
// file to import beside it.
struct Folder {
  testing::TempDir dir;
  fs::path big;
  std::map<std::string, std::string> before;

  explicit Folder(const fs::path& big_csv) : big(big_csv) {
    testing::write_file(dir / "held.csv", rows_csv(0, kHeld));
    EXPECT_EQ(run_in(dir.path(), "exec \"$REELIX\" --import held.csv 2>\"$ERR\"").status, 0);
    fs::remove(dir / "held.csv");
    before = testing::folder_bytes(dir.path());
  }
  // The entries the program exports, which opens the catalogue as any start does.
  std::size_t exported() const {
    const std::string out = testing::run_peer(
        "cd " + testing::shell_quoted(dir.path().string()) +
        " && '" REELIX_BINARY_DIR "/reelix' --export - 2>/dev/null | tail -n +2 | wc -l");
    return std::stoul(out);
  }
  std::size_t dbfread_count() const {
    return std::stoul(testing::run_peer(
        std::string(REELIX_PEER_PYTHON) +
        " -c 'import sys; from dbfread import DBF; print(sum(1 for _ in DBF(sys.argv[1])))' " +
        testing::shell_quoted((dir / "MOVIE.DAT").string())));
  }
  // As it was, or with every row.
  void expect_whole_or_untouched(const Ran& r) const {
    if (r.status == 0) {
      EXPECT_EQ(exported(), static_cast<std::size_t>(kHeld + kRows)) << r.err;
    } else {
      testing::expect_same_files(before, testing::folder_bytes(dir.path()));
    }
  }
};

class CsvProgram : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    big_ = new testing::TempDir;
    testing::write_file(*big_ / "big.csv", rows_csv(kHeld, kRows));
  }
  static void TearDownTestSuite() {
    delete big_;
    big_ = nullptr;
  }
  static fs::path big() { return *big_ / "big.csv"; }

 private:
  static testing::TempDir* big_;
};
testing::TempDir* CsvProgram::big_ = nullptr;

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out = testing::split(text, '\n');
  if (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

TEST_F(CsvProgram, UnderAMemoryLimitEndsInWordsWithTheCatalogueAsItWas) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's shadow memory does not start under this limit";
#endif
  Folder f(big());
  const Ran r = run_in(f.dir.path(), "ulimit -v 150000; exec \"$REELIX\" --import " +
                                         testing::shell_quoted(big().string()) + " 2>\"$ERR\"");
  EXPECT_TRUE(r.status == 0 || r.status == 1) << r.status << "\n" << r.err;
  EXPECT_EQ(r.err.find("terminate"), std::string::npos) << r.err;
  for (const std::string& line : lines_of(r.err)) EXPECT_TRUE(line.starts_with("reelix: ")) << line;
  if (r.status == 1) {
    EXPECT_TRUE(r.err.ends_with("reelix: nothing imported from " + big().string() + "\n"));
  }
  f.expect_whole_or_untouched(r);
}

// The import started in the background and, once `until` holds (or it ended), sent
// `signal`; `until` is a shell test on the folder.
std::string import_then(const fs::path& csv, const std::string& until, const std::string& signal) {
  return "\"$REELIX\" --import " + testing::shell_quoted(csv.string()) +
         " 2>\"$ERR\" & p=$!; until " + until +
         " || ! kill -0 $p 2>/dev/null; do sleep 0.001; done; kill -" + signal +
         " $p 2>/dev/null; wait $p";
}

std::string table_grown_by(std::uint64_t bytes) {
  return "[ $(stat -c %s MOVIE.DAT) -gt " + std::to_string(11075 + bytes) + " ]";
}

// The points of an import a signal or a kill is sent at: while the rows are read (the
// file open, so the program is past its start), while the table is written, while the
// new index files are written, and after.
const std::vector<std::pair<const char*, std::string>> kPoints = {
    {"reading", "{ ls -l /proc/$p/fd 2>/dev/null | grep -q big.csv; }"},
    {"table written in part", table_grown_by(1 << 20)},
    {"table nearly written", table_grown_by(60u << 20)},
    {"index files being written", "ls MOVIE.D1X.new-* >/dev/null 2>&1"},
    {"after the end", "false"},
};

TEST_F(CsvProgram, ASignalStopsItWithOneLineAndNothingImported) {
  const struct {
    int signal;
    const char* name;
  } signals[] = {{SIGINT, "INT"}, {SIGTERM, "TERM"}, {SIGHUP, "HUP"}};
  int stopped = 0;
  for (const auto& s : signals) {
    for (const auto& [point, until] : kPoints) {
      SCOPED_TRACE(std::string(s.name) + ", " + point);
      Folder f(big());
      // A shell starts background jobs with SIGINT ignored; a terminal's Ctrl-C is not.
      const Ran r =
          run_in(f.dir.path(), std::string("set -m; ") + import_then(big(), until, s.name));
      if (r.status == 128 + s.signal) {
        ++stopped;
        EXPECT_EQ(r.err, "reelix: import stopped: nothing imported\n");
      } else {
        EXPECT_EQ(r.status, 0) << r.err;
      }
      f.expect_whole_or_untouched(r);
    }
  }
  EXPECT_GE(stopped, 6) << "few signals came while the import ran";
}

TEST_F(CsvProgram, TheFileSizeLimitStopsItAsASignalWould) {
  Folder f(big());
  const Ran r = run_in(f.dir.path(), "ulimit -f 4096; exec \"$REELIX\" --import " +
                                         testing::shell_quoted(big().string()) + " 2>\"$ERR\"");
  EXPECT_EQ(r.status, 128 + SIGXFSZ) << r.err;
  EXPECT_EQ(r.err, "reelix: import stopped: nothing imported\n");
  testing::expect_same_files(f.before, testing::folder_bytes(f.dir.path()));
}

// Killed at each point; the next program to open the catalogue cuts what was never
// counted, so a dBASE reader and Reelix agree on the entries.
TEST_F(CsvProgram, KilledAnywhereTheNextOpenCountsWhatDbfreadCounts) {
  for (const auto& [point, until] : kPoints) {
    SCOPED_TRACE(point);
    Folder f(big());
    run_in(f.dir.path(), import_then(big(), until, "KILL"));
    const std::size_t ours = f.exported();
    EXPECT_TRUE(ours == kHeld || ours == kHeld + kRows) << ours;
    EXPECT_EQ(f.dbfread_count(), ours);
  }
}

TEST_F(CsvProgram, AClosedStandardInputIsSaidInOneLine) {
  testing::TempDir dir;
  const Ran r = run_in(dir.path(), "exec \"$REELIX\" --import - <&- 2>\"$ERR\"");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "reelix: standard input is closed, so there is nothing to import\n");
  // Nothing but the lock file every run takes.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 1);
  EXPECT_TRUE(fs::exists(dir / std::string(FolderLock::file_name)));
}

// An export over an earlier one, killed at points of its writing: FILE is the old
// export or the whole new one, never a part of either.
TEST_F(CsvProgram, AnExportKilledOverAnOldOneLeavesItOldOrWhole) {
  Folder f(big());
  ASSERT_EQ(run_in(f.dir.path(), "exec \"$REELIX\" --import " +
                                     testing::shell_quoted(big().string()) + " 2>\"$ERR\"")
                .status,
            0);
  ASSERT_EQ(run_in(f.dir.path(), "exec \"$REELIX\" --export ../whole.csv 2>\"$ERR\"").status, 0);
  const std::string whole = testing::read_file(f.dir / ".." / "whole.csv");
  fs::remove(f.dir / ".." / "whole.csv");
  const std::string old = "TITLE\r\nthe old export\r\n";
  const std::vector<std::pair<const char*, std::string>> points = {
      {"reading", "sleep 0.02"},
      {"written in part", "[ $(stat -c %s tapes.csv.new-* 2>/dev/null || echo 0) -gt 4000000 ]"},
      {"after the end", "false"},
  };
  for (const auto& [point, until] : points) {
    SCOPED_TRACE(point);
    testing::write_file(f.dir / "tapes.csv", old);
    run_in(f.dir.path(), "\"$REELIX\" --export tapes.csv 2>\"$ERR\" & p=$!; until " + until +
                             " || ! kill -0 $p 2>/dev/null; do sleep 0.001; done; kill -KILL $p "
                             "2>/dev/null; wait $p");
    const std::string now = testing::read_file(f.dir / "tapes.csv");
    EXPECT_TRUE(now == old || now == whole) << now.size() << " bytes";
  }
}

}  // namespace
}  // namespace reelix
