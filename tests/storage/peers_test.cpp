// Other dBASE programs from Debian read the tables we write and write tables we open:
// python3-dbfread and dbview read a catalogue written here, field by field and with
// its deletion marks; tables from python3-dbf and GDAL's ogr2ogr open and read here.
// A missing peer fails the test: CI installs them.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "storage/catalogue_fixture.h"
#include "storage/work/work_area.h"
#include "support/peer_command.h"
#include "support/temp_dir.h"

#ifndef REELIX_PEER_PYTHON
#define REELIX_PEER_PYTHON "python3"
#endif

namespace reelix {
namespace {

using testing::catalogue_fields;
using testing::run_peer;
using testing::shell_quoted;
using testing::split;
using testing::TempDir;
using testing::write_file;

const std::string kPeers = std::string(REELIX_SOURCE_DIR) + "/tests/storage/peers/";

std::string rtrim(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

std::string trim(std::string s) {
  s = rtrim(s);
  s.erase(0, s.find_first_not_of(' '));
  return s;
}

struct Row {
  bool deleted;
  std::vector<std::string> values;  // one per catalogue field, as stored (blank-padded)
};

// Three catalogue records with every field different; the second is marked deleted.
std::vector<Row> sample_rows() {
  std::vector<Row> rows;
  const auto fields = catalogue_fields();
  for (int r = 1; r <= 3; ++r) {
    Row row{r == 2, {}};
    for (const FieldSpec& f : fields) {
      std::string v = f.name.substr(0, 3) + std::to_string(r);
      if (f.name == "TITLE")
        v = r == 1 ? "Caf\x82 Society" : r == 2 ? "Alien, the" : std::string(30, 'W');
      if (f.name == "TAPE_ID") v = std::to_string(r * 7);
      if (f.name == "REMARK3") v = "  leading blanks kept";
      v.resize(static_cast<std::size_t>(f.width), ' ');
      row.values.push_back(v);
    }
    rows.push_back(row);
  }
  return rows;
}

std::filesystem::path write_sample(const TempDir& dir) {
  auto path = dir / "MOVIE.DAT";
  WorkArea wa;
  WorkArea::create_table(path, catalogue_fields(), Date{2026, 12, 20});
  wa.open_table(path);
  const auto fields = catalogue_fields();
  for (const Row& row : sample_rows()) {
    wa.append_blank();
    for (std::size_t i = 0; i < fields.size(); ++i) wa.store_field(fields[i].name, row.values[i]);
    if (row.deleted) wa.mark_deleted();
  }
  wa.close();
  return path;
}

TEST(Peers, DbfreadReadsOurTableFieldByField) {
  TempDir dir;
  const auto path = write_sample(dir);
  const auto lines =
      split(run_peer(std::string(REELIX_PEER_PYTHON) + " " +
                     shell_quoted(kPeers + "dbfread_dump.py") + " " + shell_quoted(path.string())),
            '\n');
  std::vector<std::string> expected;
  std::ranges::transform(catalogue_fields(), std::back_inserter(expected), [](const FieldSpec& f) {
    return "F\t" + f.name + "\tC\t" + std::to_string(f.width) + "\t0";
  });
  // dbfread gives live records first, then the deleted ones; it drops trailing blanks.
  for (bool deleted : {false, true})
    for (const Row& row : sample_rows()) {
      if (row.deleted != deleted) continue;
      std::string line = deleted ? "D" : "L";
      for (const std::string& v : row.values) line += "\t" + rtrim(v);
      expected.push_back(line);
    }
  expected.emplace_back();  // the output ends with a newline
  EXPECT_EQ(lines, expected);
}

TEST(Peers, DbviewReadsOurTableWithItsDeletionMarks) {
  TempDir dir;
  const auto path = write_sample(dir);
  const auto lines = split(run_peer("dbview -b -t -D -d '|' " + shell_quoted(path.string())), '\n');
  std::vector<std::string> expected;
  for (const Row& row : sample_rows()) {
    std::string line = row.deleted ? "*|" : " |";
    for (const std::string& v : row.values) line += trim(v) + "|";
    expected.push_back(line);
  }
  expected.emplace_back();
  EXPECT_EQ(lines, expected);
}

// Our tables say they are in code page 437, so readers that follow the mark need no
// hint to show an accented title.
TEST(Peers, ReadersFollowTheCodePageMarkOfOurTable) {
  TempDir dir;
  const auto path = write_sample(dir);
  const std::string dbfread =
      run_peer(std::string(REELIX_PEER_PYTHON) +
               " -c 'import sys; from dbfread import DBF; "
               "print(DBF(sys.argv[1]).encoding, next(iter(DBF(sys.argv[1])))"
               "[\"TITLE\"])' " +
               shell_quoted(path.string()));
  EXPECT_EQ(dbfread, "cp437 Caf\u00e9 Society\n");
  // GDAL knows a table by its .dbf ending.
  std::filesystem::copy_file(path, dir / "movie.dbf");
  const std::string ogrinfo =
      run_peer("ogrinfo -al -q " + shell_quoted((dir / "movie.dbf").string()));
  EXPECT_NE(ogrinfo.find("TITLE (String) = Caf\u00e9 Society\n"), std::string::npos) << ogrinfo;
}

// Opens a table another program wrote, reads it back against `rows`, then uses it as
// the catalogue: four indexes built, a seek, an append and a pack.
void expect_catalogue_reads(const std::filesystem::path& path, const std::vector<Row>& rows) {
  WorkArea wa;
  wa.open_table(path);
  ASSERT_EQ(wa.field_count(), 15u);
  ASSERT_EQ(wa.record_count(), rows.size());
  const auto fields = catalogue_fields();
  for (std::uint32_t r = 1; r <= rows.size(); ++r) {
    wa.go_to(r);
    EXPECT_EQ(wa.deleted(), rows[r - 1].deleted) << r;
    for (std::size_t i = 0; i < fields.size(); ++i)
      EXPECT_EQ(wa.read_field(fields[i].name), rows[r - 1].values[i]) << r << " " << fields[i].name;
  }
  const auto dir = path.parent_path();
  for (std::size_t i = 0; i < 4; ++i)
    wa.build_index(catalogue_keys()[i].text, dir / ("MOVIE.D" + std::to_string(i + 1) + "X"));
  wa.set_order(1);
  EXPECT_EQ(wa.seek("ALIEN, THE"), !rows[1].deleted) << "a record marked deleted is not found";
  wa.pack();
  wa.append_blank();
  wa.store_field("TITLE", "Zardoz");
  wa.close();
  wa.open_table(path);
  const auto live = static_cast<std::size_t>(std::ranges::count(rows, false, &Row::deleted));
  EXPECT_EQ(wa.record_count(), live + 1);
  wa.go_bottom();
  EXPECT_EQ(rtrim(wa.read_field("TITLE")), "Zardoz");
}

// Writes `rows` as a catalogue table with python3-dbf, which marks the deleted ones
// itself; returns its path.
std::filesystem::path write_with_python_dbf(const TempDir& dir, const std::vector<Row>& rows) {
  std::string structure;
  for (const FieldSpec& f : catalogue_fields())
    structure += (structure.empty() ? "" : "; ") + f.name + " C(" + std::to_string(f.width) + ")";
  std::string input;
  for (const Row& row : rows) {
    input += row.deleted ? "D" : "L";
    for (const std::string& v : row.values) input += "\t" + v;
    input += "\n";
  }
  write_file(dir / "records.txt", input);
  auto path = dir / "movie.dbf";  // python-dbf adds .dbf to any other name
  run_peer(std::string(REELIX_PEER_PYTHON) + " " + shell_quoted(kPeers + "dbf_write.py") + " " +
           shell_quoted(path.string()) + " " + shell_quoted(structure) + " < " +
           shell_quoted((dir / "records.txt").string()));
  return path;
}

// The rows as python-dbf stores them: it drops leading blanks of a character value.
std::vector<Row> as_python_dbf_stores(std::vector<Row> stored) {
  for (Row& row : stored)
    for (std::string& v : row.values) {
      const std::size_t width = v.size();
      v = trim(v);
      v.resize(width, ' ');
    }
  return stored;
}

TEST(Peers, TablesWrittenByPythonDbfOpenHere) {
  TempDir dir;
  const auto path = write_with_python_dbf(dir, sample_rows());
  expect_catalogue_reads(path, as_python_dbf_stores(sample_rows()));
}

// A record python3-dbf marked deleted is no entry here: not counted, found or passed
// over, in any order, and reading the table leaves its bytes as they were. After a
// delete here, its pack takes that record too, and the peers read only live ones.
TEST(Peers, RecordsMarkedByPythonDbfAreHiddenAndGoWithOurNextPack) {
  TempDir dir;
  const auto path = write_with_python_dbf(dir, sample_rows());
  const std::string before = testing::read_file(path);
  const auto indexes = testing::index_paths(dir.path());
  WorkArea wa;
  wa.open_table(path);
  std::vector<WorkArea::IndexToBuild> all;
  for (std::size_t i = 0; i < 4; ++i)
    all.push_back({std::string(catalogue_keys()[i].text), indexes[i]});
  wa.build_indexes(all);  // as the start-up check does for a table changed elsewhere
  EXPECT_EQ(wa.record_count(), 3u);
  EXPECT_EQ(wa.live_count(), 2u);
  for (std::size_t order = 0; order <= 4; ++order) {
    wa.set_order(order);
    std::vector<std::uint32_t> seen;
    for (wa.go_top(); !wa.eof(); wa.skip(1)) seen.push_back(wa.recno());
    std::ranges::sort(seen);
    EXPECT_EQ(seen, (std::vector<std::uint32_t>{1, 3})) << "order " << order;
  }
  wa.set_order(1);
  EXPECT_FALSE(wa.seek("ALIEN, THE"));
  wa.close();
  EXPECT_EQ(testing::read_file(path), before) << "opening and reading changed the table";

  wa.open_table(path);
  for (const auto& p : indexes) wa.add_index(p);
  wa.set_order(1);
  ASSERT_TRUE(wa.seek(std::string(30, 'W')));
  wa.mark_deleted();
  wa.pack();
  wa.close();
  const std::vector<Row> kept = {as_python_dbf_stores(sample_rows())[0]};
  const auto lines =
      split(run_peer(std::string(REELIX_PEER_PYTHON) + " " +
                     shell_quoted(kPeers + "dbfread_dump.py") + " " + shell_quoted(path.string())),
            '\n');
  std::string live = "L";
  for (const std::string& v : kept[0].values) live += "\t" + rtrim(v);
  ASSERT_EQ(lines.size(), 15u + 2u) << "the fields, one live record, no deleted one";
  EXPECT_EQ(lines[15], live);
  const std::string ogrinfo = run_peer("ogrinfo -al -so " + shell_quoted(path.string()));
  EXPECT_NE(ogrinfo.find("Feature Count: 1\n"), std::string::npos) << ogrinfo;
  const std::string features = run_peer("ogrinfo -al -q " + shell_quoted(path.string()));
  EXPECT_NE(features.find("TITLE (String) = Caf\u00e9 Society\n"), std::string::npos) << features;
  EXPECT_EQ(features.find("Alien"), std::string::npos) << features;
}

// GDAL marks its tables as code page 1252 (0x57): the accented title is read here in
// code page 437, and one typed here reaches GDAL and dbfread in their page.
TEST(Peers, TablesWrittenByOgr2ogrOpenHere) {
  TempDir dir;
  std::string header, types, body;
  for (const FieldSpec& f : catalogue_fields()) {
    header += (header.empty() ? "" : ",") + f.name;
    types += std::string(types.empty() ? "" : ",") + "\"String(" + std::to_string(f.width) + ")\"";
  }
  // A CSV has no deletion marks: every record is live. Its text is UTF-8.
  std::vector<Row> rows = sample_rows();
  for (Row& row : rows) {
    row.deleted = false;
    std::string line;
    for (const std::string& v : row.values) line += (line.empty() ? "\"" : ",\"") + rtrim(v) + "\"";
    const std::size_t e = line.find('\x82');
    if (e != std::string::npos) line.replace(e, 1, "\u00e9");
    body += line + "\n";
  }
  write_file(dir / "movie.csv", header + "\n" + body);
  write_file(dir / "movie.csvt", types + "\n");
  run_peer("ogr2ogr -f 'ESRI Shapefile' " + shell_quoted((dir / "out").string()) + " " +
           shell_quoted((dir / "movie.csv").string()));
  const auto path = dir / "out" / "movie.dbf";
  ASSERT_EQ(testing::read_file(path)[29], '\x57');
  expect_catalogue_reads(path, rows);

  WorkArea wa;
  wa.open_table(path);
  wa.go_bottom();
  wa.store_field("TITLE", "Am\x82lie");
  wa.close();
  const std::string ogrinfo = run_peer("ogrinfo -al -q " + shell_quoted(path.string()));
  EXPECT_NE(ogrinfo.find("TITLE (String) = Am\u00e9lie\n"), std::string::npos) << ogrinfo;
  const std::string dbfread = run_peer(std::string(REELIX_PEER_PYTHON) +
                                       " -c 'import sys; from dbfread import DBF; "
                                       "print([r[\"TITLE\"] for r in DBF(sys.argv[1])][-1])' " +
                                       shell_quoted(path.string()));
  EXPECT_EQ(dbfread, "Am\u00e9lie\n");
}

}  // namespace
}  // namespace reelix
