/*
 * Checks two readers of the program's arguments: check_command_line, which applies the slash
 * switches to a runtime, and find_command_run, which picks out the long words that run without the
 * screen. Each has a table of cases run by one parameterised test, and two single tests look at
 * what accepted switches leave behind. Every switch check starts with a new runtime, so variables
 * and drives set by one case cannot reach the next.
 */
#include "startup/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "support/headless_runtime.h"

namespace reelix {
namespace {

// The message is compared only when ok is false; accepted rows leave it empty.
struct Case {
  std::vector<std::string> words;
  bool ok;
  std::string message;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
// The brackets make blanks inside a word visible in a failure.
void PrintTo(const Case& c, std::ostream* os) {
  for (const std::string& w : c.words) *os << '[' << w << ']';
}

class CommandLine : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLine, AcceptsOrNamesTheFault) {
  testing::HeadlessRuntime h;
  std::filesystem::create_directory(h.dir / "a");
  // Gives the rows naming A: a folder to succeed on. Q: is not mapped here, and the rows naming it
  // expect the drive message.
  h.rig.platform().drives.map('A', h.dir / "a");
  const Case& c = GetParam();
  CommandLineCheck check = check_command_line(h.rt, c.words);
  EXPECT_EQ(check.ok, c.ok);
  if (!c.ok) {
    EXPECT_EQ(check.message, c.message);
  }
}

const std::string kUnknown = "Reelix Parameter Unknown!";
const std::string kDrive = "Drive Parameter Not Accesible!";

// A drive is one letter and a colon: "A", "A:\" and nothing at all are refused. A bad drive is
// reported ahead of an unknown word, whichever comes first. Words are counted after the split at
// blanks: five pass, but "/B /S /F" with "/C /B /S" makes six and is refused, though each word is
// known.
INSTANTIATE_TEST_SUITE_P(
    Words, CommandLine,
    ::testing::Values(Case{{}, true, ""}, Case{{"/b", "/s", "/F", "/c"}, true, ""},
                      Case{{" /B "}, true, ""}, Case{{"/Drive=a:"}, true, ""},
                      Case{{"/DRIVE=C:", "/DRIVE=A:"}, true, ""},
                      Case{{"/DRIVE=A:\\"}, false, kDrive}, Case{{"/DRIVE=A"}, false, kDrive},
                      Case{{"/DRIVE="}, false, kDrive}, Case{{"/DRIVE=Q:"}, false, kDrive},
                      Case{{"/X"}, false, kUnknown}, Case{{"/X", "/DRIVE=A:"}, false, kUnknown},
                      Case{{"/DRIVE=A:", "/X"}, false, kUnknown},
                      Case{{"/DRIVE=Q:", "/X"}, false, kDrive},
                      Case{{"/X", "/DRIVE=Q:"}, false, kDrive},
                      Case{{"/B", "/B", "/B", "/B", "/B", "/B"}, false, kUnknown},
                      Case{{"/B", "/S", "/F", "/C", "/B"}, true, ""},
                      // Each argument is split at blanks, as the DOS command tail is.
                      Case{{"/B /S", "  "}, true, ""}, Case{{"/B /X"}, false, kUnknown},
                      Case{{"/B /S /F", "/C /B /S"}, false, kUnknown}));

TEST(CommandLineSwitches, SetTheirPublicVariables) {
  testing::HeadlessRuntime h;
  ASSERT_TRUE(check_command_line(h.rt, {"/b /s", "/f", "/c"}).ok);
  EXPECT_FALSE(h.rt.pub.COLAR);
  EXPECT_FALSE(h.rt.pub.WHOOSH);
  EXPECT_TRUE(h.rt.pub.FLICKER);
  EXPECT_FALSE(h.rt.pub.IBM);
}

TEST(CommandLineSwitches, AnotherDriveIsCheckedAtItsRootAndLeftThere) {
  testing::HeadlessRuntime h;
  std::filesystem::create_directories(h.dir / "a" / "sub");
  Drives& drives = h.rig.platform().drives;
  drives.map('A', h.dir / "a");
  // Moves drive A below its root first, so the empty current directory expected afterwards shows
  // that the check went to the root. Drives count from A as 0, so current() being 2 means C: is
  // still the current drive.
  ASSERT_TRUE(drives.change_dir("A:\\SUB"));
  ASSERT_TRUE(check_command_line(h.rt, {"/DRIVE=A:"}).ok);
  EXPECT_EQ(h.rt.pub.DRIVE, "A:");
  EXPECT_EQ(drives.current_dir(0), "");
  EXPECT_EQ(drives.current(), 2);
}

// With no word expected, the remaining fields are not compared.
struct RunCase {
  std::vector<std::string> args;
  std::optional<CommandWord> word;  // nothing: the program starts as ever
  std::string file;
  std::vector<std::string> switches;
  std::string problem;
  bool replace = false;
};

void PrintTo(const RunCase& c, std::ostream* os) {
  for (const std::string& w : c.args) *os << '[' << w << ']';
}

class CommandRuns : public ::testing::TestWithParam<RunCase> {};

TEST_P(CommandRuns, AreFoundAmongTheArguments) {
  const RunCase& c = GetParam();
  const std::optional<CommandRun> run = find_command_run(c.args);
  // Has to be an ASSERT: going on after a mismatch could dereference an empty optional below.
  ASSERT_EQ(run.has_value(), c.word.has_value());
  if (!run) return;
  EXPECT_EQ(run->word, *c.word);
  EXPECT_EQ(run->file, c.file);
  EXPECT_EQ(run->switches, c.switches);
  EXPECT_EQ(run->problem, c.problem);
  EXPECT_EQ(run->replace, c.replace);
}

const std::string kAlone =
    "--export, --import, --loans, --lend, --return and --summary go alone: one of them, once";
const std::string kNoOutput = "--export needs a file name (\"-\" for standard output)";
const std::string kReplaceAlone = "--replace goes with --import: reelix --import --replace FILE";

// Long words match in any case, while a file name keeps its own. --help and --version win over
// other words, the first of the two counting, and drop the file and switches, unless they stand
// where --import expects its file. When two words clash, the first is kept with its file and the
// problem is set: "--import a --export b" gives import_csv and "a". A stray --replace is reported
// as import_csv even when --import was not given.
INSTANTIATE_TEST_SUITE_P(
    Words, CommandRuns,
    ::testing::Values(
        RunCase{{}, std::nullopt, "", {}, ""}, RunCase{{"/B", "/S"}, std::nullopt, "", {}, ""},
        // Unknown long words are left to the switch check and its syntax screen.
        RunCase{{"--foo"}, std::nullopt, "", {}, ""},
        RunCase{{"--exports", "x.csv"}, std::nullopt, "", {}, ""},
        RunCase{{"--help"}, CommandWord::help, "", {}, ""},
        RunCase{{"--Version"}, CommandWord::version, "", {}, ""},
        RunCase{{"/X", "--help", "--version"}, CommandWord::help, "", {}, ""},
        RunCase{{"--export", "a.csv", "--version"}, CommandWord::version, "", {}, ""},
        RunCase{{"--export", "My Tapes.CSV", "/drive=a:"},
                CommandWord::export_csv,
                "My Tapes.CSV",
                {"/drive=a:"},
                ""},
        RunCase{{"/B", "--IMPORT=-"}, CommandWord::import_csv, "-", {"/B"}, ""},
        // The file is the next argument, whatever it looks like.
        RunCase{{"--import", "--help"}, CommandWord::import_csv, "--help", {}, ""},
        RunCase{{"--export"}, CommandWord::export_csv, "", {}, kNoOutput},
        RunCase{{"--export="}, CommandWord::export_csv, "", {}, kNoOutput},
        RunCase{{"--import", "a", "--export", "b"}, CommandWord::import_csv, "a", {}, kAlone},
        RunCase{{"--loans", "--summary"}, CommandWord::loans, "", {}, kAlone},
        // --replace right after --import comes before its file; elsewhere it is a word.
        RunCase{{"--import", "--Replace", "a.csv"}, CommandWord::import_csv, "a.csv", {}, "", true},
        RunCase{{"--import=-", "/B", "--replace"}, CommandWord::import_csv, "-", {"/B"}, "", true},
        RunCase{{"--import", "--replace"},
                CommandWord::import_csv,
                "",
                {},
                "--import needs a file name (\"-\" for standard input)",
                true},
        RunCase{
            {"--export", "x", "--replace"}, CommandWord::export_csv, "x", {}, kReplaceAlone, true},
        RunCase{{"--replace", "/B"}, CommandWord::import_csv, "", {"/B"}, kReplaceAlone, true}));

}  // namespace
}  // namespace reelix
