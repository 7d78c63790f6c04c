/*
 * Checks File against the real file system: reads and writes at offsets, the faults it throws,
 * replacement of whole files, copying, and removal of leftovers. Tests act through File inside a
 * TempDir of their own, and many then look at the outcome from outside, with read_file, stat or a
 * directory listing. Failures are provoked by a FaultPlan passed by pointer; its counters run on
 * across the files and calls that share it, so the order of operations in those tests is part of
 * what they check. Where a fault's fields matter, ADD_FAILURE follows the call and is reached only
 * if nothing was thrown.
 */
#include "storage/file/file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/fault.h"
#include "support/temp_dir.h"

namespace reelix {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::write_file;

TEST(File, WritesAndReadsAtOffsetsAndStopsAtTheEnd) {
  TempDir dir;
  File f(dir / "A.DAT", File::Mode::create);
  f.write(0, "hello");
  // Overlaps the last two bytes of the first write and runs on past the end: 3 + 8 gives the 11
  // bytes checked below, with "hel" left in front.
  f.write(3, "LO world");
  EXPECT_EQ(f.size(), 11u);
  // Asking for 100 bytes yields the 11 there are, and an offset past the end yields an empty
  // string, not a fault.
  EXPECT_EQ(f.read(0, 100), "helLO world");
  EXPECT_EQ(f.read(6, 3), "wor");
  EXPECT_EQ(f.read(20, 4), "");
  f.truncate(4);
  f.flush();
  f.close();
  EXPECT_FALSE(f.is_open());
  EXPECT_EQ(read_file(dir / "A.DAT"), "helL");
}

TEST(File, ReadCachedIntoGivesWhatTheCacheHoldsAndStopsAtTheEnd) {
  TempDir dir;
  std::string bytes(300000, '\0');
  // 251 does not divide a page size, so neighbouring pages differ (4096 % 251 is 80) and bytes
  // taken from the wrong page would show.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i % 251);
  write_file(dir / "T.DAT", bytes);
  const File f(dir / "T.DAT", File::Mode::read_only);
  (void)f.read(0, bytes.size());  // in the cache now
  std::string out(100000, '\0');
  // Starts inside a page (123457 is 30 * 4096 + 577) and spans many. A short count stops the test
  // here, since the comparison below needs the whole buffer.
  ASSERT_EQ(f.read_cached_into(123457, out.data(), out.size()), out.size());
  EXPECT_EQ(out, bytes.substr(123457, out.size()));
  // Only 300000 - 250000 bytes are left; the rest of out still holds the previous read, so just
  // the first 50000 are compared.
  EXPECT_EQ(f.read_cached_into(250000, out.data(), out.size()), 50000u);
  EXPECT_EQ(out.substr(0, 50000), bytes.substr(250000));
}

TEST(File, OpenFaultCarriesModelNameAndErrno) {
  TempDir dir;
  struct Case {
    std::filesystem::path path;
    File::Mode mode;
    int system_error;
    FaultCause cause;
  };
  std::filesystem::create_directory(dir / "SUB");
  const Case cases[] = {
      {dir / "MISSING.DAT", File::Mode::read_write, ENOENT, FaultCause::not_found},
      {dir / "NODIR" / "X.DAT", File::Mode::create, ENOENT, FaultCause::not_found},
      {dir / "SUB", File::Mode::read_only, EISDIR, FaultCause::unsupported},
      // Opened without waiting for a writer, then refused for not being a file (as a
      // folder is, so the box says access denied).
      {dir / "FIFO.D1X", File::Mode::read_write, EISDIR, FaultCause::unsupported},
      {dir / "FIFO.D1X", File::Mode::read_only, EISDIR, FaultCause::unsupported},
      {"/dev/null", File::Mode::read_write, EISDIR, FaultCause::unsupported},
      {dir / "LOST.DAT", File::Mode::read_write, ENOENT, FaultCause::not_found},
  };
  // The table above holds only paths; the FIFO and the link must exist before the loop opens them.
  ASSERT_EQ(::mkfifo((dir / "FIFO.D1X").c_str(), 0644), 0);
  // The link itself exists but the folder it points into does not, so opening it gives ENOENT like
  // a missing file.
  std::filesystem::create_symlink(dir / "UNMOUNTED" / "MOVIE.DAT", dir / "LOST.DAT");
  for (const Case& c : cases) {
    try {
      File f(c.path, c.mode, "SET INDEX");
      ADD_FAILURE() << c.path << " opened";
    } catch (const RuntimeFault& e) {
      EXPECT_EQ(e.kind, FaultKind::open);
      EXPECT_EQ(e.info, "open error");
      EXPECT_EQ(e.model, "SET INDEX");
      // The fault names the file without its folder: "X.DAT" for NODIR/X.DAT.
      EXPECT_EQ(e.operand, c.path.filename().string());
      EXPECT_EQ(e.system_error, c.system_error) << c.path;
      EXPECT_EQ(e.cause, c.cause) << c.path;
    }
  }
}

TEST(File, ReadOnlyFileRefusesWritesWithADatabaseFault) {
  TempDir dir;
  write_file(dir / "R.DAT", "abc");
  File f(dir / "R.DAT", File::Mode::read_only);
  EXPECT_EQ(f.read(1, 2), "bc");
  try {
    f.write(0, "x");
    ADD_FAILURE() << "write on a read-only file succeeded";
  } catch (const RuntimeFault& e) {
    EXPECT_EQ(e.kind, FaultKind::database);
    EXPECT_EQ(e.info, "read-only file");
    // No model was given at opening, and the fault carries the name of the operation instead.
    EXPECT_EQ(e.model, "write");
    EXPECT_EQ(e.file, "R.DAT");
  }
}

TEST(File, FaultPlanFailsTheNthCallOfEachKindAcrossTheFilesItIsHandedTo) {
  TempDir dir;
  // Declared before the files that use it, so it is destroyed after them.
  FaultPlan plan;
  plan.fail_write_at = 3;
  plan.fail_flush_at = 2;
  plan.fail_rename_at = 1;
  File a(dir / "A.DAT", File::Mode::create, "USE", &plan);
  File b(dir / "B.DAT", File::Mode::create, "USE", &plan);
  File unplanned(dir / "C.DAT", File::Mode::create);
  unplanned.write(0, "not counted");
  a.write(0, "1");
  b.write(0, "2");
  try {
    // Third write of the plan though only the second on this file: a and b each made one, and the
    // write on unplanned has no plan to count it.
    a.write(1, "3");
    ADD_FAILURE() << "third write succeeded";
  } catch (const RuntimeFault& e) {
    EXPECT_EQ(e.kind, FaultKind::database);
    EXPECT_EQ(e.cause, FaultCause::io);
    EXPECT_EQ(e.info, "disk full");
    EXPECT_EQ(e.file, "A.DAT");
  }
  EXPECT_EQ(read_file(dir / "A.DAT"), "1");  // nothing of the failed write landed
  a.write(1, "4");                           // only the n-th call fails
  a.flush();
  // The flush of a was the first, so this one is the second and fails.
  EXPECT_THROW(b.flush(), RuntimeFault);
  unplanned.flush();
  EXPECT_THROW(File::rename_over(dir / "A.DAT", dir / "B.DAT", &plan), RuntimeFault);
  // A failed rename leaves the source under its old name.
  EXPECT_TRUE(File::exists(dir / "A.DAT"));
  // The failed call counts too: writes 1, 2, the failing 3, and the one that succeeded after it.
  EXPECT_EQ(plan.writes, 4u);
  EXPECT_EQ(plan.flushes, 2u);
  EXPECT_EQ(plan.renames, 1u);
}

TEST(File, TornWritesAndAFillingDiskPutDownPartOfTheBytes) {
  TempDir dir;
  FaultPlan plan;
  plan.tear_write_at = 2;
  File f(dir / "T.DAT", File::Mode::create, "USE", &plan);
  f.write(0, "12345678");
  // Half of the torn write lands, 4 of 8 bytes, and the call still throws.
  EXPECT_THROW(f.write(8, "abcdefgh"), RuntimeFault);
  EXPECT_EQ(read_file(dir / "T.DAT"), "12345678abcd");
  // Set only now, with the file 12 bytes long, so that the earlier writes use up none of it.
  plan.space_left = 6;
  f.write(0, "ABCDEFGHIJKL");  // in place: takes no room
  // Extends the file by 3 of the 6 bytes left. The next write asks for 10, gets "012" down and
  // fails, which makes 12 + 3 + 3 = 18 bytes.
  f.write(12, "xyz");
  try {
    f.write(15, "0123456789");
    ADD_FAILURE() << "the disk did not fill";
  } catch (const RuntimeFault& e) {
    EXPECT_EQ(e.info, "disk full");
  }
  EXPECT_EQ(read_file(dir / "T.DAT"), "ABCDEFGHIJKLxyz012");
  EXPECT_EQ(plan.space_left, 0u);
}

// The child is killed by its own write; nothing of the program runs after it.
TEST(File, ACrashPlannedAtAWriteKillsTheProcessWithThePartOfTheBytesAskedFor) {
  TempDir dir;
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    FaultPlan plan;
    // The returned number is how many bytes of the write reach the file before the kill; nullopt
    // lets the write go through. Matching name, offset and bytes singles out the second write.
    plan.crash_at = [](std::string_view name, std::uint64_t offset,
                       std::string_view bytes) -> std::optional<std::size_t> {
      if (name == "K.DAT" && offset == 8 && bytes == "abcdefgh") return 3;
      return std::nullopt;
    };
    // An exception must not leave this block, or the child would go on running the test program
    // beside its parent. Ending with _exit also runs no destructors, so dir is left to the parent.
    try {
      File f(dir / "K.DAT", File::Mode::create, "USE", &plan);
      f.write(0, "12345678");
      f.write(8, "abcdefgh");
      f.write(16, "after");
    } catch (...) {  // NOLINT(bugprone-empty-catch): the exit status tells
    }
    ::_exit(0);
  }
  int status = 0;
  // The file may be read only once the child is gone; waiting also yields the status that tells a
  // kill from a normal exit.
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
  EXPECT_EQ(read_file(dir / "K.DAT"), "12345678abc");
}

TEST(File, ReplaceWritesThroughATemporaryNoOtherCopySharesAndNamesTheTarget) {
  TempDir dir;
  std::vector<std::string> seen;
  File::replace(dir / "MOVIE.D1X", ".new", "INDEX ON", [&](File& out) {
    seen.push_back(out.path().filename().string());
    out.write(0, "first");
  });
  File::replace(dir / "MOVIE.D1X", ".new", "INDEX ON", [&](File& out) {
    seen.push_back(out.path().filename().string());
    out.write(0, "second");
  });
  ASSERT_EQ(seen.size(), 2u);
  // Same target and same suffix, yet two names.
  EXPECT_NE(seen[0], seen[1]);
  for (const std::string& name : seen) {
    EXPECT_EQ(name.substr(0, 14), "MOVIE.D1X.new-") << name;
    EXPECT_TRUE(File::is_temporary_of(dir / name, dir / "MOVIE.D1X")) << name;
  }
  EXPECT_EQ(read_file(dir / "MOVIE.D1X"), "second");
  FaultPlan plan;
  plan.fail_write_at = 1;
  try {
    File::replace(
        dir / "MOVIE.D1X", ".new", "INDEX ON", [](File& out) { out.write(0, "third"); }, &plan);
    ADD_FAILURE() << "the write did not fail";
  } catch (const RuntimeFault& e) {
    EXPECT_EQ(e.info, "disk full");
    EXPECT_EQ(e.file, "MOVIE.D1X") << "never the temporary's name";
  }
  // Only MOVIE.D1X is left: the failed replacement took its temporary away as well.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// Follows links and drops the file type, keeping permission and special bits. 0 also stands for a
// path that cannot be examined.
mode_t mode_of(const std::filesystem::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Sorted because a directory iterator gives no particular order; links are listed by their own
// names.
std::vector<std::string> names_in(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::transform(std::filesystem::directory_iterator(folder), {}, std::back_inserter(names),
                 [](const auto& e) { return e.path().filename().string(); });
  std::sort(names.begin(), names.end());
  return names;
}

TEST(File, AReplacedFileKeepsItsModeAndANewOneIsNotWiderThanUsual) {
  TempDir dir;
  // 0400 comes last, so no later round has to write over a file without write permission.
  for (const mode_t mode : {0600, 0640, 0664, 0400}) {
    write_file(dir / "MOVIE.DAT", "old");
    ASSERT_EQ(::chmod((dir / "MOVIE.DAT").c_str(), mode), 0);
    mode_t while_written = 0;
    File::replace(dir / "MOVIE.DAT", ".pak", "PACK", [&](File& out) {
      // Taken inside the callback, while the temporary still has its own name.
      while_written = mode_of(out.path());
      out.write(0, "new");
    });
    EXPECT_EQ(mode_of(dir / "MOVIE.DAT"), mode) << std::oct << mode;
    EXPECT_EQ(while_written & 077, 0u) << "readable by others before it holds their mode";
    EXPECT_EQ(read_file(dir / "MOVIE.DAT"), "new");
  }
  // The umask belongs to the whole process. Fixing it makes the expected mode 0666 & ~022 = 0644
  // whatever the caller's setting, and it is put back afterwards.
  const mode_t mask = ::umask(022);
  File::replace(dir / "NEW.D1X", ".new", "INDEX ON", [](File& out) { out.write(0, "x"); });
  ::umask(mask);
  EXPECT_EQ(mode_of(dir / "NEW.D1X"), 0644u);
}

TEST(File, ALinkedFileIsRewrittenWhereItLeadsAndStaysALink) {
  TempDir dir;
  std::filesystem::create_directories(dir / "disk" / "films");
  write_file(dir / "disk" / "films" / "CATALOG.DAT", "old");
  ::chmod((dir / "disk" / "films" / "CATALOG.DAT").c_str(), 0600);
  std::filesystem::create_directory(dir / "here");
  // A relative link, as a user would make one, through a second link.
  std::filesystem::create_symlink("../disk/films/CATALOG.DAT", dir / "here" / "LINK.DAT");
  // MOVIE.DAT leads to LINK.DAT, and that to ../disk/films/CATALOG.DAT, each resolved from the
  // folder holding the link.
  std::filesystem::create_symlink("LINK.DAT", dir / "here" / "MOVIE.DAT");
  std::filesystem::path written;
  File::replace(dir / "here" / "MOVIE.DAT", ".pak", "PACK", [&](File& out) {
    written = out.path();
    out.write(0, "new");
  });
  // The temporary is written beside the final file, not beside the link, since a rename works only
  // within one file system. The expected side is canonical in case the temporary folder is itself
  // reached through a link.
  EXPECT_EQ(written.parent_path(), std::filesystem::canonical(dir / "disk" / "films"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "here" / "MOVIE.DAT"));
  EXPECT_EQ(std::filesystem::read_symlink(dir / "here" / "MOVIE.DAT"), "LINK.DAT");
  EXPECT_EQ(read_file(dir / "disk" / "films" / "CATALOG.DAT"), "new");
  EXPECT_EQ(mode_of(dir / "disk" / "films" / "CATALOG.DAT"), 0600u);
  EXPECT_EQ(names_in(dir / "here"), (std::vector<std::string>{"LINK.DAT", "MOVIE.DAT"}));
  EXPECT_EQ(names_in(dir / "disk" / "films"), std::vector<std::string>{"CATALOG.DAT"});
  // A temporary a killed copy left beside the linked file goes at the next start.
  write_file(dir / "disk" / "films" / "CATALOG.DAT.pak-Ab12Cd", "left by a kill");
  // Called with the link's name, yet it cleans the folder the link leads to.
  EXPECT_EQ(File::remove_stale_temporaries(dir / "here" / "MOVIE.DAT"), 1u);
  // A link leading nowhere is never replaced by a file of its own.
  std::filesystem::create_symlink(dir / "unmounted" / "MOVIE.D1X", dir / "here" / "MOVIE.D1X");
  try {
    File::replace(dir / "here" / "MOVIE.D1X", ".new", "INDEX ON", [](File&) {});
    ADD_FAILURE() << "a file took the place of a link leading nowhere";
  } catch (const RuntimeFault& e) {
    EXPECT_EQ(e.cause, FaultCause::not_found);
    EXPECT_EQ(e.file, "MOVIE.D1X");
  }
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "here" / "MOVIE.D1X"));
}

// Bytes that keep their place within a page are copied in the kernel, shifted ones by
// reads and writes; a kernel that refuses or copies part of what it is asked, and a
// disk that fills, are what a plan can make of the n-th copy.
TEST(File, CopyFromPutsTheBytesWhereverAndHoweverTheyAreCopied) {
  TempDir dir;
  std::string bytes(3 * 1024 * 1024 + 777, '\0');
  // i * 7 alone repeats every 256 bytes and would make all pages alike; i / 4096 adds one per
  // page, so a page landing in its neighbour's place is noticed.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + i / 4096);
  write_file(dir / "FROM", bytes);
  const File from(dir / "FROM", File::Mode::read_only);
  struct Case {
    const char* what;
    std::uint64_t from_offset, offset;
    std::uint64_t refuse_copy_at, short_copy_at;
  };
  // The last two numbers pick the copy call to refuse or cut short, counted from 1, with 0 for
  // none. 514 to 514 and 8192 to 0 keep their place within a 4096-byte page; 866 to 514 does not.
  const Case cases[] = {{"in place", 514, 514, 0, 0},
                        {"whole pages on", 8192, 0, 0, 0},
                        {"shifted in its pages", 866, 514, 0, 0},
                        {"refused", 514, 514, 1, 0},
                        {"cut short", 4096, 4096, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FaultPlan plan;
    plan.refuse_copy_at = c.refuse_copy_at;
    plan.short_copy_at = c.short_copy_at;
    File to(dir / "TO", File::Mode::create, "PACK", &plan);
    // Stands in for what precedes the copied bytes. At offset 0 the write is empty but still
    // counts, so each case ends at two writes.
    to.write(0, std::string(c.offset, 'h'));
    const std::uint64_t n = bytes.size() - c.from_offset;
    to.copy_from(from, c.from_offset, c.offset, n);
    to.close();
    EXPECT_EQ(read_file(dir / "TO"), std::string(c.offset, 'h') + bytes.substr(c.from_offset));
    EXPECT_EQ(plan.writes, 2u) << "a copy is one write to the plan";
  }
  FaultPlan full;
  // This file has had no write before, so the copy itself is the first.
  full.fail_write_at = 1;
  File to(dir / "TO", File::Mode::create, "PACK", &full);
  try {
    to.copy_from(from, 0, 0, bytes.size());
    ADD_FAILURE() << "the copy did not fail";
  } catch (const RuntimeFault& e) {
    EXPECT_EQ(e.info, "disk full");
    EXPECT_EQ(e.file, "TO");
  }
}

TEST(File, StaleTemporariesOfATargetAreRemovedAndNothingElse) {
  TempDir dir;
  // A named sort scratch (where the file system has no nameless files) lives only
  // from its creation to its unlink, but a kill can fall between the two.
  const char* const ours[] = {"MOVIE.D4X.new", "MOVIE.D4X.new-a1B2c3", "MOVIE.D4X.pak-zzzzzz",
                              "MOVIE.D4X.srt-Q9x0Yz"};
  // Near misses: seven characters after the dash, a dot among them, another target, a longer name
  // ending alike, and a bare .srt.
  const char* const others[] = {
      "MOVIE.D4X",           "MOVIE.D4X.new-toolong", "MOVIE.D4X.old", "MOVIE.D3X.new-abcdef",
      "MOVIE.D4X.new-ab.cd", "XMOVIE.D4X.new",        "MOVIE.D4X.srt"};
  for (const char* name : ours) write_file(dir / name, "x");
  for (const char* name : others) write_file(dir / name, "x");
  std::filesystem::create_directory(dir / "MOVIE.D4X.pak");  // not a file: left alone
  // Counts the four files in ours; the folder is not among them.
  EXPECT_EQ(File::remove_stale_temporaries(dir / "MOVIE.D4X"), 4u);
  for (const char* name : ours) EXPECT_FALSE(File::exists(dir / name)) << name;
  EXPECT_TRUE(File::exists(dir / "MOVIE.D4X.pak"));
  for (const char* name : others) EXPECT_TRUE(File::exists(dir / name)) << name;
}

TEST(File, RenameOverReplacesTheTargetAndEraseReportsAbsence) {
  TempDir dir;
  write_file(dir / "NEW", "new");
  write_file(dir / "OLD", "old");
  File::rename_over(dir / "NEW", dir / "OLD");
  EXPECT_FALSE(File::exists(dir / "NEW"));
  EXPECT_EQ(read_file(dir / "OLD"), "new");
  // The source is gone after the first rename, which is a fault; erase below reports a missing
  // file by returning false.
  EXPECT_THROW(File::rename_over(dir / "NEW", dir / "OLD"), RuntimeFault);
  EXPECT_TRUE(File::erase(dir / "OLD"));
  EXPECT_FALSE(File::erase(dir / "OLD"));
  EXPECT_FALSE(File::exists(dir / "OLD"));
  // A link that leads nowhere is still a name in the folder.
  std::filesystem::create_symlink(dir / "GONE", dir / "LINK");
  EXPECT_TRUE(File::exists(dir / "LINK"));
}

TEST(File, MovedFileKeepsItsDescriptor) {
  TempDir dir;
  File a(dir / "M.DAT", File::Mode::create);
  a.write(0, "xy");
  File b(std::move(a));
  // The moved-from state is the point here.
  EXPECT_FALSE(a.is_open());  // NOLINT(bugprone-use-after-move,clang-analyzer-cplusplus.Move)
  // Reading through b shows that the move handed the open descriptor over and did not close it.
  EXPECT_EQ(b.read(0, 2), "xy");
  EXPECT_EQ(b.path().filename(), "M.DAT");
}

}  // namespace
}  // namespace reelix
