#include "storage/table/table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "storage/catalogue_schema.h"
#include "storage/dbf_fixture.h"
#include "storage/fault.h"
#include "support/temp_dir.h"

namespace reelix {
namespace {

using testing::DbfBytes;
using testing::DbfField;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

const Date kCreated{2026, 12, 20};
const Date kClosed{2027, 1, 2};

TodayFn fixed_today(Date d) {
  return [d] { return d; };
}

std::string zeros(std::size_t n) {
  return std::string(n, '\0');
}

// A two-field table: NAME C 5, YEAR C 4; header 98 bytes, records 10 bytes.
std::string two_field_header(char count, char y, char m, char d) {
  std::string h;
  h += '\x03';
  h += y;
  h += m;
  h += d;
  h += std::string{count, 0, 0, 0};
  h += std::string{98, 0, 10, 0};
  h += zeros(17) + '\x01' + zeros(2);  // code page 437
  h += std::string("NAME") + zeros(7) + "C" + zeros(4) + '\x05' + zeros(15);
  h += std::string("YEAR") + zeros(7) + "C" + zeros(4) + '\x04' + zeros(15);
  h += std::string{'\x0D', '\0'};
  return h;
}

TEST(Table, CreateWritesTheHeaderDescriptorsTerminatorAndEndByte) {
  TempDir dir;
  Table::create(dir / "T.DAT", {{"name", 'C', 5, 0}, {"YEAR", 'C', 4, 0}}, kCreated);
  EXPECT_EQ(read_file(dir / "T.DAT"), two_field_header(0, 126, 12, 20) + "\x1A");
}

TEST(Table, AppendStoreAndCloseWriteRecordsCountAndTodaysDate) {
  TempDir dir;
  Table::create(dir / "T.DAT", {{"NAME", 'C', 5, 0}, {"YEAR", 'C', 4, 0}}, kCreated);
  Table t = Table::open(dir / "T.DAT", fixed_today(kClosed));
  EXPECT_EQ(t.record_count(), 0u);
  EXPECT_EQ(t.append_blank(), 1u);
  // Append commits at once: record, end byte and count are on disk before close.
  std::string on_disk = read_file(dir / "T.DAT");
  EXPECT_EQ(on_disk, two_field_header(1, 126, 12, 20) + " " + std::string(9, ' ') + "\x1A");
  t.write_field(1, 0, "abcdefgh");  // cut to 5
  t.write_field(1, 1, "99");        // padded to 4
  EXPECT_EQ(t.append_blank(), 2u);
  t.set_deleted(2, true);
  EXPECT_EQ(read_file(dir / "T.DAT").substr(98, 10), " abcde99  ");
  EXPECT_EQ(t.read_field(1, 0), "abcde");
  EXPECT_TRUE(t.deleted(2));
  EXPECT_FALSE(t.deleted(1));
  t.close();
  EXPECT_EQ(read_file(dir / "T.DAT"),
            two_field_header(2, 127, 1, 2) + " abcde99  " + "*" + std::string(9, ' ') + "\x1A");
}

// Many records in one go: all are committed by the one count written after them, and
// text goes through the table's code page as a store's does.
TEST(Table, AppendedRecordsLandBeforeTheCountThatCommitsThemAll) {
  TempDir dir;
  Table::create(dir / "T.DAT", {{"NAME", 'C', 5, 0}, {"YEAR", 'C', 4, 0}}, kCreated);
  Table t = Table::open(dir / "T.DAT", fixed_today(kClosed));
  t.write_field(t.append_blank(), 0, "first");
  std::vector<std::string> journal;
  FaultPlan plan;
  plan.journal = &journal;
  t.close();
  t = Table::open(dir / "T.DAT", fixed_today(kClosed), File::Mode::read_write, &plan);
  EXPECT_EQ(t.append_records(" Am\x82le1999 abc  2000"), 2u);
  EXPECT_EQ(t.record_count(), 3u);
  EXPECT_EQ(t.read_field(2, 0), "Am\x82le");
  EXPECT_EQ(t.read_field(3, 1), "2000");
  // The records and the end byte first, the count last.
  ASSERT_EQ(journal.size(), 3u);
  EXPECT_EQ(journal[0], "write T.DAT@108");
  EXPECT_EQ(journal[1], "write T.DAT@128");
  EXPECT_EQ(journal[2], "write T.DAT@4");
  EXPECT_EQ(read_file(dir / "T.DAT"),
            two_field_header(3, 127, 1, 2) + " first    " + " Am\x82le1999 abc  2000" + "\x1A");
  EXPECT_THROW(t.append_records("too short"), RuntimeFault);
  EXPECT_EQ(t.record_count(), 3u);
  t.close();

  // A table of another code page gets the same text in its own bytes (1252: e-acute 0xE9).
  DbfBytes b;
  b.fields = {{"NAME", 'C', 5}};
  b.language_driver = 0x57;
  write_file(dir / "W.DAT", b.build());
  t = Table::open(dir / "W.DAT", fixed_today(kClosed));
  t.append_records(" Am\x82le");
  t.close();
  EXPECT_EQ(read_file(dir / "W.DAT").substr(b.build().size() - 1), " Am\xE9le\x1A");
}

TEST(Table, CatalogueStructureHasTheDocumentedLengths) {
  TempDir dir;
  Table::create(dir / "MOVIE.DAT", catalogue::field_specs(), kCreated);
  std::string b = read_file(dir / "MOVIE.DAT");
  ASSERT_EQ(b.size(), 515u);
  EXPECT_EQ(static_cast<unsigned char>(b[8]) | static_cast<unsigned char>(b[9]) << 8, 514);
  EXPECT_EQ(static_cast<unsigned char>(b[10]) | static_cast<unsigned char>(b[11]) << 8, 352);
  EXPECT_EQ(b.substr(32 + 9 * 32, 11), std::string("START_NO") + zeros(3));
  Table t = Table::open(dir / "MOVIE.DAT");
  EXPECT_EQ(t.field_count(), 15u);
  EXPECT_EQ(t.field(14).offset, 302u);
  EXPECT_EQ(t.field_index("tape_id"), 6u);
  EXPECT_EQ(t.field_index("Remark3"), 14u);
  EXPECT_EQ(t.field_index("REMARK4"), std::nullopt);
}

TEST(Table, RefusesBadStructuresWhenCreating) {
  TempDir dir;
  const std::vector<std::vector<FieldSpec>> bad = {
      {},
      {{"", 'C', 5, 0}},
      {{"ELEVENCHARS", 'C', 5, 0}},
      {{"NAME", 'C', 0, 0}},
      {{"NAME", 'C', 256, 0}},
  };
  for (const auto& fields : bad) {
    EXPECT_THROW(Table::create(dir / "T.DAT", fields, kCreated), RuntimeFault);
    EXPECT_FALSE(std::filesystem::exists(dir / "T.DAT"));
  }
}

DbfBytes two_fields() {
  DbfBytes b;
  b.fields = {{"NAME", 'C', 5}, {"YEAR", 'C', 4}};
  b.records = {" alpha1999", "*beta 2001"};
  return b;
}

TEST(Table, OpensWhatOtherWritersWrite) {
  struct Case {
    const char* what;
    DbfBytes bytes;
    int year;
  };
  std::vector<Case> cases;
  cases.push_back({"plain", two_fields(), 2026});
  {
    DbfBytes b = two_fields();
    b.terminator_zero = false;  // header length 32 * 3 + 1: records follow 0x0D at once
    cases.push_back({"header ending in 0x0D only", b, 2026});
  }
  {
    DbfBytes b = two_fields();
    b.fields[0].bytes_12_15 = 1;
    b.fields[1].bytes_12_15 = 6;
    b.language_driver = 0x57;
    cases.push_back({"offsets and a language driver", b, 2026});
  }
  {
    DbfBytes b = two_fields();
    b.fields[0].name = "name";
    b.fields[1].name = "year";
    b.year = 26;  // year mod 100
    cases.push_back({"lower-case names, short year", b, 2026});
  }
  {
    DbfBytes b = two_fields();
    b.year = 99;
    b.end_byte = false;
    cases.push_back({"no end byte", b, 1999});
  }
  {
    DbfBytes b = two_fields();
    b.version = 0x43;  // same family, no memo
    b.tail = "garbage after the end byte";
    cases.push_back({"dBASE IV, bytes after the end byte", b, 2026});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    write_file(dir / "O.DAT", c.bytes.build());
    Table t = Table::open(dir / "O.DAT");
    ASSERT_EQ(t.record_count(), 2u);
    ASSERT_EQ(t.field_count(), 2u);
    EXPECT_EQ(t.field_index("NAME"), 0u);
    EXPECT_EQ(t.field_index("year"), 1u);
    EXPECT_EQ(t.read_field(1, 0), "alpha");
    EXPECT_EQ(t.read_field(2, 1), "2001");
    EXPECT_FALSE(t.deleted(1));
    EXPECT_TRUE(t.deleted(2));
    EXPECT_EQ(t.last_update(), (Date{c.year, 12, 20}));
    EXPECT_EQ(t.clamped_from(), std::nullopt);
  }
}

TEST(Table, RefusesDamagedAndForeignTablesWithAClearFault) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* says;
  };
  auto with = [](auto change) {
    DbfBytes b = two_fields();
    change(b);
    return b.build();
  };
  const std::vector<Case> cases = {
      {"empty file", "", "shorter than a table header"},
      {"half a header", std::string("\x03\x7e\x0c\x14", 4) + zeros(10),
       "shorter than a table header"},
      {"memo", with([](DbfBytes& b) { b.version = 0x83; }), "memo fields (version 0x83)"},
      {"dBASE IV memo", with([](DbfBytes& b) { b.version = 0x8B; }), "memo fields"},
      {"Visual FoxPro", with([](DbfBytes& b) { b.version = 0x30; }),
       "not a dBASE III table (version 0x30)"},
      {"dBASE 7", with([](DbfBytes& b) { b.version = 0x04; }), "not a dBASE III table"},
      {"memo field", with([](DbfBytes& b) { b.fields[1].type = 'M'; }), "memo field YEAR"},
      {"unknown type", with([](DbfBytes& b) { b.fields[1].type = 'B'; }),
       "field YEAR has type 0x42"},
      {"zero width", with([](DbfBytes& b) { b.fields[0].width = 0; }), "field NAME has width 0"},
      {"short record length", with([](DbfBytes& b) { b.record_length = 9; }),
       "record length 9 is not 1 + the field widths (10)"},
      {"long record length", with([](DbfBytes& b) { b.record_length = 353; }),
       "record length 353 is not 1 + the field widths (10)"},
      {"header longer than its descriptors", with([](DbfBytes& b) { b.header_length = 160; }),
       "header length 160 does not fit 2 fields"},
      {"file shorter than its count", with([](DbfBytes& b) { b.count = 4; }),
       "file holds 2 of 4 records"},
      {"zero record length", with([](DbfBytes& b) { b.record_length = 0; }), "record length 0"},
      {"header too small", with([](DbfBytes& b) { b.header_length = 64; }),
       "leaves no room for a field"},
      {"header past the end",
       [] {
         std::string bytes = two_fields().build();
         bytes[8] = '\xA0';  // header length 4000: the file is far shorter
         bytes[9] = '\x0F';
         return bytes;
       }(),
       "is past the end of the file"},
      {"no terminator", with([](DbfBytes& b) {
         b.header_length = 97;
         b.terminator_zero = true;
         b.fields.push_back({"X", 'C', 1});
       }),
       "do not end with 0x0D"},
      {"no fields", with([](DbfBytes& b) {
         b.fields.clear();
         b.records = {};
         b.header_length = 65;
       }),
       "has no fields"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    write_file(dir / "BAD.DAT", c.bytes);
    try {
      Table t = Table::open(dir / "BAD.DAT");
      ADD_FAILURE() << "opened";
    } catch (const RuntimeFault& e) {
      EXPECT_EQ(e.kind, FaultKind::database);
      EXPECT_NE(e.info.find(c.says), std::string::npos) << e.info;
      EXPECT_EQ(e.operand, "BAD.DAT");
    }
  }
}

TEST(Table, CountPastTheEndIsClampedToWholeRecords) {
  TempDir dir;
  DbfBytes b = two_fields();
  b.count = 3;
  b.end_byte = false;
  b.tail = " half";  // a partial third record
  write_file(dir / "C.DAT", b.build());
  {
    Table t = Table::open(dir / "C.DAT", fixed_today(kClosed));
    EXPECT_EQ(t.record_count(), 2u);
    EXPECT_EQ(t.clamped_from(), 3u);
    EXPECT_THROW(t.read_field(3, 0), RuntimeFault);
    // The next record replaces the partial one.
    EXPECT_EQ(t.append_blank(), 3u);
    t.write_field(3, 0, "gamma");
    t.close();
  }
  std::string bytes = read_file(dir / "C.DAT");
  EXPECT_EQ(bytes.size(), 98u + 30u + 1u);
  EXPECT_EQ(bytes.substr(98 + 20), " gamma    \x1A");
  Table again = Table::open(dir / "C.DAT");
  EXPECT_EQ(again.record_count(), 3u);
  EXPECT_EQ(again.clamped_from(), std::nullopt);
}

TEST(Table, RecordsPastTheCountAreTakenInExceptOurOwnBlankCrashTail) {
  struct Case {
    const char* what;
    std::int64_t count;
    std::vector<std::string> records;
    std::uint32_t shown;  // the records the table opens with
  };
  const Case cases[] = {
      // A crash between writing an appended blank record and counting it.
      {"our blank crash tail", 2, {" alpha1999", "*beta 2001", std::string(10, ' ')}, 2},
      {"one counted short", 2, {" alpha1999", "*beta 2001", " gamma2002"}, 3},
      {"count patched from 4 to 1", 1, {" alpha1999", "*beta 2001", " gamma2002", " delta2003"}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    DbfBytes b = two_fields();
    b.records = c.records;
    b.count = c.count;
    write_file(dir / "U.DAT", b.build());
    const std::string before = read_file(dir / "U.DAT");
    {
      Table t = Table::open(dir / "U.DAT", fixed_today(kClosed));
      ASSERT_EQ(t.record_count(), c.shown);
      for (std::uint32_t r = 1; r <= c.shown; ++r) EXPECT_EQ(t.read_record(r), c.records[r - 1]);
      EXPECT_EQ(t.append_blank(), c.shown + 1);
      t.write_field(c.shown + 1, 0, "new");
      t.close();
    }
    // Every record the file held is still there, the new one after them.
    const std::string after = read_file(dir / "U.DAT");
    const std::size_t kept = 98 + 10 * std::size_t{c.shown};
    EXPECT_EQ(after.substr(98, kept - 98), before.substr(98, kept - 98));
    EXPECT_EQ(after.substr(kept), " new      \x1A");
    EXPECT_EQ(static_cast<unsigned char>(after[4]), c.shown + 1);
  }
}

TEST(Table, TakenInRecordsAreCountedOnCloseWithoutANewDate) {
  TempDir dir;
  DbfBytes b = two_fields();
  b.count = 0;
  write_file(dir / "A.DAT", b.build());
  std::string expected = b.build();
  expected[4] = 2;
  expected[29] = 1;  // said nothing of its code page
  {
    Table t = Table::open(dir / "A.DAT", fixed_today(kClosed));
    EXPECT_EQ(t.record_count(), 2u);
    EXPECT_EQ(t.adopted_from(), 0u);
  }
  EXPECT_EQ(read_file(dir / "A.DAT"), expected);
}

TEST(Table, ReadingATableWithRecordsTakenInCutsNothingAfterThem) {
  TempDir dir;
  DbfBytes b = two_fields();
  b.count = 1;
  b.end_byte = false;
  b.tail = "\x1A not a record";  // another program's bytes after the last whole record
  b.year = 12;                   // a two-digit year, as some writers put it
  const std::string original = b.build();
  write_file(dir / "K.DAT", original);
  {
    Table t = Table::open(dir / "K.DAT", fixed_today(kClosed));
    EXPECT_EQ(t.record_count(), 2u);
  }
  std::string expected = original;
  expected[4] = 2;
  expected[29] = 1;
  EXPECT_EQ(read_file(dir / "K.DAT"), expected);
}

TEST(Table, ReadingAndClosingAnUnchangedTableLeavesItsBytes) {
  TempDir dir;
  DbfBytes b = two_fields();
  b.end_byte = false;
  b.year = 26;
  b.tail = "xyz";
  const std::string original = b.build();
  write_file(dir / "R.DAT", original);
  Table t = Table::open(dir / "R.DAT", fixed_today(kClosed));
  EXPECT_EQ(t.read_record(1), " alpha1999");
  t.close();
  EXPECT_EQ(read_file(dir / "R.DAT"), original);
}

TEST(Table, PackKeepsLiveRecordsInOrderAndStaysOpen) {
  TempDir dir;
  DbfBytes b = two_fields();
  b.records = {"*one  1001", " two  1002", "*three1003", " four 1004", "*five 1005"};
  b.language_driver = 0x57;
  write_file(dir / "P.DAT", b.build());
  Table t = Table::open(dir / "P.DAT", fixed_today(kClosed));
  t.pack();
  EXPECT_EQ(t.record_count(), 2u);
  EXPECT_EQ(t.read_record(1), " two  1002");
  EXPECT_EQ(t.read_record(2), " four 1004");
  EXPECT_EQ(t.last_update(), kClosed);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1)
      << "no temporary is left";
  t.write_field(2, 0, "FOUR");
  EXPECT_EQ(t.append_blank(), 3u);
  t.close();
  DbfBytes expected = two_fields();
  expected.records = {" two  1002", " FOUR 1004", std::string(10, ' ')};
  expected.year = 127;
  expected.month = 1;
  expected.day = 2;
  expected.language_driver = 0x57;  // the other writer's header bytes survive the pack
  EXPECT_EQ(read_file(dir / "P.DAT"), expected.build());
}

// A table of `n` records of one field 100 wide, record r holding r's number; the
// records in `deleted` are marked deleted.
DbfBytes numbered_records(std::uint32_t n, const std::set<std::uint32_t>& deleted = {}) {
  DbfBytes b;
  b.fields = {{"N", 'C', 100}};
  for (std::uint32_t r = 1; r <= n; ++r) {
    std::string text = std::to_string(r);
    text.resize(100, ' ');
    b.records.push_back((deleted.count(r) > 0 ? "*" : " ") + text);
  }
  return b;
}

TEST(Table, PackAcrossBlocksKeepsEveryLiveRecordInOrder) {
  TempDir dir;
  // 30,000 records of 101 bytes, three megabytes: deletions at the first and last
  // record, side by side at a megabyte's edge, and a run of them.
  std::set<std::uint32_t> deleted = {1, 10381, 10382, 10383, 20000, 30000};
  for (std::uint32_t r = 15000; r < 15700; ++r) deleted.insert(r);
  const std::string before = numbered_records(30000, deleted).build();
  DbfBytes expected = numbered_records(0);
  for (const std::string& r : numbered_records(30000).records)
    if (deleted.count(static_cast<std::uint32_t>(std::stoul(r.substr(1)))) == 0)
      expected.records.push_back(r);
  expected.year = 127;
  expected.month = 1;
  expected.day = 2;
  expected.language_driver = 0x01;  // a header that named no page is marked 437
  // Each run of records kept is one copy; a disk full at one (the plan's second write
  // is the first run's copy, the third the second's) leaves the table as it was.
  for (const std::uint64_t fail_at : {0, 2, 3}) {
    SCOPED_TRACE(fail_at);
    write_file(dir / "B.DAT", before);
    FaultPlan plan;
    plan.fail_write_at = fail_at;
    Table t = Table::open(dir / "B.DAT", fixed_today(kClosed), File::Mode::read_write, &plan);
    if (fail_at != 0) {
      EXPECT_THROW(t.pack(), RuntimeFault);
      t.close();
      EXPECT_EQ(read_file(dir / "B.DAT"), before);
    } else {
      t.pack();
      t.close();
      EXPECT_EQ(read_file(dir / "B.DAT"), expected.build());
      EXPECT_EQ(plan.copies, 4u) << "each run kept is one copy";
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  }
}

// The program's text is code page 437; a table marked with another page is read and
// written through it, and a mark it cannot translate gets no byte it does not mean.
TEST(Table, TextGoesThroughTheCodePageTheTableIsMarkedWith) {
  struct Case {
    const char* what;
    std::uint8_t mark;
    std::string stored;   // NAME as the file holds it
    std::string shown;    // as read here
    std::string typed;    // as stored from here
    std::string written;  // the bytes that reach the file
  };
  // CP437: é 0x82, ê 0x88, ¢ 0x9B, a box line 0xC4. CP1252: é 0xE9, ê 0xEA.
  // CP850: ø 0x9B (no CP437 glyph), ¢ 0xBD, the box line 0xC4 as in 437.
  const Case cases[] = {
      {"437", 0x01, "Am\x82lie ", "Am\x82lie ", "Cr\x88me\xC4", "Cr\x88me\xC4  "},
      {"unmarked, taken as 437", 0x00, "Am\x82lie ", "Am\x82lie ", "\xC4", "\xC4       "},
      {"1252 (GDAL)", 0x57, "Am\xE9lie ", "Am\x82lie ", "Cr\x88me\xC4", "Cr\xEAme?  "},
      {"1252 (Windows ANSI)", 0x03, "\xE9t\xE9", "\x82t\x82     ", "\x88", "\xEA       "},
      {"850", 0x02, "\x9B\xC4", "?\xC4      ", "\x9B\xC4", "\xBD\xC4      "},
      {"932, not translated", 0x7B, "Am\xE9lie ", "Am\xE9lie ", "Cr\x88me", "Cr?me   "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    DbfBytes b;
    b.fields = {{"NAME", 'C', 8}};
    std::string stored = c.stored;
    stored.resize(8, ' ');
    b.records = {" " + stored, "*" + stored};
    b.language_driver = c.mark;
    write_file(dir / "C.DAT", b.build());
    Table t = Table::open(dir / "C.DAT", fixed_today(kClosed));
    std::string shown = c.shown;
    shown.resize(8, ' ');
    EXPECT_EQ(t.read_field(1, 0), shown);
    EXPECT_EQ(t.read_records(1, 1), " " + shown);
    t.write_field(2, 0, c.typed);
    // What is read back is what a fresh open reads: the stored bytes, translated.
    const std::string kept = t.read_field(2, 0);
    EXPECT_EQ(kept, t.code_page().as_stored(c.typed + std::string(8 - c.typed.size(), ' ')));
    t.pack();  // the record left moves byte for byte
    t.close();
    const std::string bytes = read_file(dir / "C.DAT");
    EXPECT_EQ(bytes.substr(bytes.size() - 10, 9), " " + stored) << "the record packed";
    EXPECT_EQ(static_cast<unsigned char>(bytes[29]), c.mark == 0 ? 0x01 : c.mark);

    write_file(dir / "C.DAT", b.build());
    t = Table::open(dir / "C.DAT", fixed_today(kClosed));
    t.write_field(2, 0, c.typed);
    t.close();
    EXPECT_EQ(read_file(dir / "C.DAT").substr(b.build().size() - 10, 9), "*" + c.written);
    t = Table::open(dir / "C.DAT");
    EXPECT_EQ(t.read_field(2, 0), kept);
  }
}

TEST(Table, PackOfTheOnlyRecordLeavesAnEmptyTable) {
  TempDir dir;
  Table::create(dir / "E.DAT", {{"NAME", 'C', 5, 0}, {"YEAR", 'C', 4, 0}}, kCreated);
  Table t = Table::open(dir / "E.DAT", fixed_today(kClosed));
  t.append_blank();
  t.set_deleted(1, true);
  t.pack();
  EXPECT_EQ(t.record_count(), 0u);
  t.close();
  EXPECT_EQ(read_file(dir / "E.DAT"), two_field_header(0, 127, 1, 2) + "\x1A");
}

TEST(Table, RecordNumbersOutsideTheTableAreFaults) {
  TempDir dir;
  Table::create(dir / "E.DAT", {{"NAME", 'C', 5, 0}}, kCreated);
  Table t = Table::open(dir / "E.DAT");
  for (std::uint32_t recno : {0u, 1u, 4000000000u}) {
    EXPECT_THROW(t.read_record(recno), RuntimeFault);
    EXPECT_THROW(t.write_field(recno, 0, "x"), RuntimeFault);
    EXPECT_THROW(t.set_deleted(recno, true), RuntimeFault);
  }
  t.append_blank();
  EXPECT_THROW(t.write_field(1, 1, "x"), std::out_of_range);
}

}  // namespace
}  // namespace reelix

namespace reelix {
namespace {

// A scan reads records a block at a time: what is written while the block is held
// must read back as written, and the bytes on disk must be the same.
TEST(TableReadAhead, WritesDuringAScanReadBackAsWritten) {
  testing::TempDir dir;
  Table::create(dir / "T.DAT", {{"NAME", 'C', 5, 0}, {"YEAR", 'C', 4, 0}}, Date{2026, 12, 20});
  Table t = Table::open(dir / "T.DAT");
  for (int i = 0; i < 500; ++i) t.write_field(t.append_blank(), 0, "n" + std::to_string(i));
  // Records 1, 2, 3 in order: the third read takes in a block ahead.
  EXPECT_EQ(t.read_field(1, 0), "n0   ");
  EXPECT_EQ(t.read_field(2, 0), "n1   ");
  EXPECT_EQ(t.read_field(3, 0), "n2   ");
  t.write_field(10, 0, "TEN");
  t.set_deleted(11, true);
  EXPECT_EQ(t.read_field(10, 0), "TEN  ");
  EXPECT_TRUE(t.deleted(11));
  EXPECT_EQ(t.read_record(11), "*n10      ");
  // A read out of order, then on in order across the end of a block.
  EXPECT_EQ(t.read_field(400, 0), "n399 ");
  for (std::uint32_t r = 4; r <= 500; ++r) {
    const std::string want = r == 10 ? "TEN  " : "n" + std::to_string(r - 1);
    ASSERT_EQ(t.read_field(r, 0).substr(0, want.size()), want) << r;
  }
  t.close();
  Table again = Table::open(dir / "T.DAT");
  EXPECT_EQ(again.read_field(10, 0), "TEN  ");
  EXPECT_TRUE(again.deleted(11));
}

// A scan in record order takes in ever larger blocks, and the last block is short:
// every record reads back as it stands, however the blocks fall.
TEST(TableReadAhead, AScanInRecordOrderReadsEveryRecordAcrossItsBlocks) {
  testing::TempDir dir;
  testing::write_file(dir / "S.DAT", numbered_records(30000).build());
  Table t = Table::open(dir / "S.DAT");
  for (std::uint32_t r = 1; r <= t.record_count(); ++r)
    ASSERT_EQ(t.field_view(r, 0).substr(0, 6), (std::to_string(r) + "      ").substr(0, 6)) << r;
}

}  // namespace
}  // namespace reelix
