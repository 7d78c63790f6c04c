// The built program, started as a user starts it: the endings before the full-screen
// interface work without a terminal and touch no file.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace reelix {
namespace {

struct Outcome {
  int status;
  std::string output;
};

// Runs `shell` in `dir` with the program's path in $REELIX and no terminal; what it
// writes to standard output.
Outcome run_in(const std::filesystem::path& dir, const std::string& shell) {
  std::string cmd = "cd '" + dir.string() + "' && REELIX='" REELIX_BINARY_DIR "/reelix' " +
                    "bash -c '" + shell + "' </dev/null 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");  // NOLINT(cert-env33-c): the test is a shell script
  Outcome r{-1, {}};
  if (p == nullptr) return r;
  char buf[512];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

// A long word the program does not know is an unknown switch as well.
TEST(ProgramBinary, AnUnknownSwitchPrintsTheSyntaxScreenAndCreatesNoFile) {
  for (const char* word : {"/X", "--foo"}) {
    testing::TempDir dir;
    Outcome r = run_in(dir.path(), std::string("exec \"$REELIX\" ") + word);
    EXPECT_EQ(r.status, 1) << word;
    EXPECT_EQ(r.output.rfind("\aReelix Parameter Unknown!\r\nSyntax: Reelix <parameters", 0), 0u)
        << r.output;
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << word;
  }
}

TEST(ProgramBinary, HelpAndVersionPrintOnStandardOutputWithoutATerminal) {
  testing::TempDir dir;
  Outcome help = run_in(dir.path(), "exec \"$REELIX\" --help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.output.rfind("Usage: reelix [/B] [/S] [/F] [/C] [/DRIVE=D:]\n", 0), 0u)
      << help.output;
  for (const char* word :
       {"/B ", "/S ", "/F ", "/C ", "/DRIVE=D: ", "--export FILE ", "--import FILE ", "--help ",
        "--version ", "REELIX_DRIVES ", "REELIX_SOUND ", "REELIX_PRINTER "})
    EXPECT_NE(help.output.find(std::string("\n  ") + word), std::string::npos) << word;
  EXPECT_EQ(run_in(dir.path(), "exec \"$REELIX\" --version").output, "reelix 3.2\n");
  EXPECT_EQ(run_in(dir.path(), "exec \"$REELIX\" --VERSION /X").status, 0);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// The CSV words through pipes, as a script uses them: the summary on standard error,
// the rows alone on standard output, /DRIVE= choosing the catalogue.
TEST(ProgramBinary, ImportAndExportWorkThroughPipesWithoutATerminal) {
  testing::TempDir dir;
  std::filesystem::create_directory(dir / "tapes");
  Outcome r =
      run_in(dir.path(),
             "export REELIX_DRIVES=D=$PWD/tapes; "
             "printf \"TITLE,YEAR\\r\\nAlien,1979\\r\\n\" | \"$REELIX\" --import - /drive=d: 2>&1; "
             "\"$REELIX\" --export - /DRIVE=D: 2>&1; "
             "XDG_DATA_HOME=$PWD/none \"$REELIX\" --export - 2>&1; echo \" $?\"; "
             "\"$REELIX\" --export - /DRIVE=Q: 2>/dev/null; echo \" $?\"");
  EXPECT_EQ(r.output,
            "reelix: 1 entry imported from standard input into D:MOVIE.DAT\n"
            "TITLE,PUBLISHER,ACTOR,ACTRESS,YEAR,TYPE,TAPE_ID,SPEED,RATING,START_NO,END_NO,"
            "MINUTES,REMARK1,REMARK2,REMARK3\r\n"
            "Alien,,,,1979,,,,,,,,,,\r\n"
            "reelix: 1 entry exported to standard output\n"
            "reelix: C:MOVIE.DAT: no catalogue in " +
                dir.path().string() +
                ", so nothing to export\n 1\n"
                " 1\n");
  EXPECT_TRUE(std::filesystem::is_regular_file(dir / "tapes" / "MOVIE.D1X"));
  EXPECT_FALSE(std::filesystem::exists(dir / "MOVIE.DAT"));
}

TEST(ProgramBinary, ThreeFreeFileHandlesGiveTheHandleMessageAndTouchNothing) {
  testing::TempDir dir;
  Outcome r = run_in(dir.path(), "ulimit -n 6; exec \"$REELIX\"");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.output,
            "\aReelix cannot open enough files  (4 are needed in addition to DOS).\r\n"
            "Check your config.sys file.\r\n");
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// A stack limit of 80 GB leaves no room to map a thread's stack: the import still ends
// in one line, never in "terminate called" and a core, and the catalogue has every row
// or is as it was.
TEST(ProgramBinary, AnImportWithoutThreadsEndsInOneLineAndAllOrNothing) {
  testing::TempDir dir;
  const std::string import = "printf \"TITLE\\r\\n%s\\r\\n\" ";
  ASSERT_EQ(run_in(dir.path(), import + "Alien | \"$REELIX\" --import -").status, 0);
  Outcome r = run_in(dir.path(), "ulimit -s 80000000; " + import +
                                     "Brazil | \"$REELIX\" --import - 2>&1; echo \" $?\"");
  ASSERT_EQ(r.output.rfind("reelix: ", 0), 0U) << r.output;
  EXPECT_EQ(r.output.find('\n'), r.output.rfind('\n', r.output.size() - 2)) << r.output;
  const bool imported = r.output.ends_with(" 0\n");
  EXPECT_TRUE(imported || r.output.ends_with(" 1\n")) << r.output;
  Outcome after = run_in(dir.path(), "exec \"$REELIX\" --export - 2>&1");
  EXPECT_EQ(after.status, 0);
  EXPECT_NE(after.output.find("\r\nAlien,"), std::string::npos) << after.output;
  EXPECT_EQ(after.output.find("\r\nBrazil,") != std::string::npos, imported) << after.output;
}

TEST(ProgramBinary, WithoutATerminalTheFullScreenPartEndsWithOneLine) {
  testing::TempDir dir;
  Outcome r = run_in(dir.path(), "exec \"$REELIX\" 2>&1");
  EXPECT_EQ(r.status, 1);
  ASSERT_FALSE(r.output.empty());
  EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << r.output;
  EXPECT_EQ(r.output.rfind("reelix: ", 0), 0u) << r.output;
}

}  // namespace
}  // namespace reelix
