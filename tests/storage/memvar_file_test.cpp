/*
 * Tests a small file of named, typed values that holds two user labels. Expected bytes come from
 * entry(), which lays them out without calling the writer, so a mistake in the writer can't hide
 * in the expectation. Reading a path or parsing bytes gives the variables by name, or nothing when
 * the layout is bad. user_labels takes that optional result as it is, so a failed parse passes
 * through as no labels. Bytes can also parse well and still hold no valid labels.
 */
#include "storage/memvar_file.h"

#include <gtest/gtest.h>

#include <string>

#include "support/temp_dir.h"

namespace reelix {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::write_file;

// One character entry laid out by hand: name zero-filled to 11 bytes, 0xC3, four
// unused bytes, the length with its ending 0, fourteen unused bytes, value, 0.
std::string entry(const std::string& name, const std::string& value, char unused = '\0') {
  // The name must not exceed 11 characters, or the unsigned subtraction wraps to a huge count and
  // the string constructor throws. The value starts at offset 32: 11 + 1 + 4 + 2 + 14.
  std::string e = name + std::string(11 - name.size(), '\0');
  e += '\xC3';
  e += std::string(4, unused);
  // Low byte first: a ten-character label gives n = 11, stored as 0x0B 0x00.
  const std::size_t n = value.size() + 1;
  e += static_cast<char>(n & 0xFF);
  e += static_cast<char>(n >> 8);
  e += std::string(14, unused);
  return e + value + '\0';
}

TEST(MemvarFile, WritesTheTwoLabelsInEightySevenBytes) {
  TempDir dir;
  write_user_labels(dir / "REELIX.SYS", "User Def 1", "User Def 2");
  const std::string bytes = read_file(dir / "REELIX.SYS");
  // One entry takes 32 + 10 + 1 = 43 bytes; two of them and the end byte make 87.
  ASSERT_EQ(bytes.size(), 87u);
  EXPECT_EQ(bytes, entry("USR_DEF1", "User Def 1") + entry("USR_DEF2", "User Def 2") + "\x1A");
  // The explicit length 9 keeps the zero after the name in the comparison; the bare literal would
  // stop at 8 characters.
  EXPECT_EQ(bytes.substr(0, 9), std::string("USR_DEF1\0", 9));
  EXPECT_EQ(bytes[11], '\xC3');
  EXPECT_EQ(bytes[16], 11);
  EXPECT_EQ(bytes[17], 0);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1)
      << "no temporary is left";

  auto labels = user_labels(read_memvar_file(dir / "REELIX.SYS"));
  ASSERT_TRUE(labels.has_value());
  EXPECT_EQ(labels->first, "User Def 1");
  EXPECT_EQ(labels->second, "User Def 2");
}

TEST(MemvarFile, ReadsEntriesByNameInAnyOrderIgnoringUnusedBytes) {
  const std::string bytes = entry("USR_DEF2", "Anime     ", '\x55') + entry("OTHER", "x") +
                            entry("USR_DEF1", "Cartoons  ", '\x7F') + "\x1A" +
                            "bytes after the end byte";
  auto vars = parse_memvar_bytes(bytes);
  ASSERT_TRUE(vars.has_value());
  EXPECT_EQ(vars->size(), 3u);
  EXPECT_EQ(vars->at("OTHER"), (MemVar{'C', "x"}));
  auto labels = user_labels(vars);
  ASSERT_TRUE(labels.has_value());
  EXPECT_EQ(labels->first, "Cartoons  ");
  EXPECT_EQ(labels->second, "Anime     ");
}

TEST(MemvarFile, SkipsEntriesOfOtherTypesBySize) {
  // The length bytes say 10 but 8 value bytes follow, so the size must come from the type. A
  // parser trusting the length would start the next entry two bytes late.
  std::string numeric = std::string("COUNT") + std::string(6, '\0') + '\xCE' +
                        std::string(4, '\0') + '\x0A' + '\x00' + std::string(14, '\0') +
                        std::string(8, '\x40');
  // Here the length bytes are zero and one value byte follows, so a zero length is bad only for
  // character entries.
  std::string logical =
      std::string("FLAG") + std::string(7, '\0') + '\xCC' + std::string(20, '\0') + 'T';
  auto vars = parse_memvar_bytes(numeric + logical + entry("USR_DEF1", "aaaaaaaaaa") +
                                 entry("USR_DEF2", "bbbbbbbbbb") + "\x1A");
  ASSERT_TRUE(vars.has_value());
  EXPECT_EQ(vars->at("COUNT").type, 'N');
  EXPECT_EQ(vars->at("FLAG"), (MemVar{'L', "T"}));
  EXPECT_TRUE(user_labels(vars).has_value());
}

TEST(MemvarFile, LabelsAreValidOnlyAsTwoTenCharacterTexts) {
  const std::string good1 = entry("USR_DEF1", "User Def 1");
  const std::string good2 = entry("USR_DEF2", "User Def 2");
  std::string numeric2 = good2;
  numeric2[11] = '\xCE';  // a numeric USR_DEF2: 8 value bytes follow
  // Cuts the 43-byte entry to 40 so that the end byte comes right after the eighth value byte.
  numeric2.resize(32 + 8);
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"second missing", good1 + "\x1A"},
      {"seven characters", entry("USR_DEF1", "Cartoon") + good2 + "\x1A"},
      {"eleven characters", good1 + entry("USR_DEF2", "User Def 22") + "\x1A"},
      {"numeric", good1 + numeric2 + "\x1A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The entries themselves parse, so the refusal below is user_labels' own.
    EXPECT_TRUE(parse_memvar_bytes(c.bytes).has_value());
    EXPECT_FALSE(user_labels(parse_memvar_bytes(c.bytes)).has_value());
  }
}

TEST(MemvarFile, DamagedFilesAreNotValidAndNeverReadPastTheirEnd) {
  const std::string good =
      entry("USR_DEF1", "User Def 1") + entry("USR_DEF2", "User Def 2") + "\x1A";
  std::string long_length = good;
  long_length[16] = '\xFF';  // a value running past the end of the file
  long_length[17] = '\xFF';
  // The length counts the ending 0, so even an empty text has length 1.
  std::string zero_length = good;
  zero_length[16] = 0;
  std::string no_terminator = good;
  no_terminator[42] = 'X';  // the first value's ending 0
  std::string plain_type = good;
  plain_type[11] = 'C';  // no high bit
  std::string unknown_type = good;
  unknown_type[11] = '\xC1';
  std::string unnamed = good;
  unnamed[0] = '\0';
  std::string long_name = good;
  // Eleven characters fill the name field and leave no zero to end it.
  long_name.replace(0, 11, "USR_DEF1XYZ");
  const std::string cases[] = {good.substr(0, 20), good.substr(0, 40), long_length,  zero_length,
                               no_terminator,      plain_type,         unknown_type, unnamed,
                               long_name};
  for (const std::string& bytes : cases) {
    EXPECT_FALSE(parse_memvar_bytes(bytes).has_value());
    EXPECT_FALSE(user_labels(parse_memvar_bytes(bytes)).has_value());
  }
  // A file that stops after a whole entry, without its end byte, still reads.
  EXPECT_TRUE(user_labels(parse_memvar_bytes(good.substr(0, 86))).has_value());
  // An empty file is valid with no entries, unlike a missing one, which gives nothing.
  EXPECT_TRUE(parse_memvar_bytes("").has_value());
}

TEST(MemvarFile, MissingOrUnreadableFileReadsAsNothing) {
  TempDir dir;
  EXPECT_FALSE(read_memvar_file(dir / "REELIX.SYS").has_value());
  // A directory exists at its path but can't be read as a file.
  std::filesystem::create_directory(dir / "DIR.SYS");
  EXPECT_FALSE(read_memvar_file(dir / "DIR.SYS").has_value());
  write_file(dir / "REELIX.SYS", entry("USR_DEF1", "User Def 1"));
  EXPECT_TRUE(read_memvar_file(dir / "REELIX.SYS").has_value());
}

}  // namespace
}  // namespace reelix
