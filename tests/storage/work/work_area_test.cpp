#include "storage/work/work_area.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/drive_letters.h"
#include "storage/catalogue_fixture.h"
#include "storage/fault.h"
#include "storage/index/index_format.h"
#include "storage/text.h"
#include "support/cp437_text.h"
#include "support/temp_dir.h"

namespace reelix {
namespace {

using testing::catalogue_fields;
using testing::cp437;
using testing::index_disagreement;
using testing::index_paths;
using testing::open_catalogue;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

const Date kToday{2027, 3, 4};

std::string pad(std::string s, std::size_t w) {
  s.resize(w, ' ');
  return s;
}

// The file's inode: a rebuilt index is a new file renamed over the old one.
ino_t fs_inode(const std::filesystem::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

struct Movie {
  const char* title;
  const char* type = "";
  const char* year = "";
  const char* tape = "";
  const char* start = "";
};

// A skip of `n` from where `start` puts the pointer in `order`. The end flags are checked
// with the record number: at either end the pointer still stands on a record (the first,
// or the one past the last), and only the flag tells that the skip ran out.
struct SkipCase {
  const char* what;
  std::size_t order;
  std::function<void(WorkArea&)> start;
  std::int64_t n;
  std::uint32_t recno;
  bool bof, eof;
};

class Catalogue : public ::testing::Test {
 protected:
  Catalogue() : wa_([] { return kToday; }) {}

  // Writes the records through a bare work area, then opens the catalogue with its
  // four indexes built from them.
  void make(const std::vector<Movie>& movies) {
    WorkArea::create_table(dat(), catalogue_fields(), Date{2026, 1, 1});
    wa_.open_table(dat());
    for (const Movie& m : movies) add(m);
    wa_.close();
    open_catalogue(wa_, dir_.path());
  }

  void add(const Movie& m) {
    wa_.append_blank();
    wa_.store_field("TITLE", m.title);
    wa_.store_field("type", m.type);
    wa_.store_field("Year", m.year);
    wa_.store_field("TAPE_ID", m.tape);
    wa_.store_field("START_NO", m.start);
  }

  std::string title() const {
    std::string t = wa_.read_field("TITLE");
    return t.substr(0, t.find_last_not_of(' ') + 1);
  }

  // Titles in the controlling order, top to bottom.
  std::vector<std::string> walk() {
    std::vector<std::string> out;
    for (wa_.go_top(); !wa_.eof(); wa_.skip(1)) out.push_back(title());
    return out;
  }

  // One after another on the open catalogue: each case's start places the pointer, so
  // none depends on the one before.
  void expect_skips(std::span<const SkipCase> cases) {
    for (const SkipCase& c : cases) {
      SCOPED_TRACE(c.what);
      wa_.set_order(c.order);
      c.start(wa_);
      wa_.skip(c.n);
      EXPECT_EQ(wa_.recno(), c.recno);
      EXPECT_EQ(wa_.bof(), c.bof);
      EXPECT_EQ(wa_.eof(), c.eof);
    }
  }

  void expect_indexes_agree() {
    wa_.close();
    for (const auto& p : index_paths(dir_.path())) EXPECT_EQ(index_disagreement(dat(), p), "");
  }

  std::filesystem::path dat() const { return dir_ / "MOVIE.DAT"; }

  TempDir dir_;
  WorkArea wa_;
};

TEST_F(Catalogue, OpenTableIsOnRecordOneWithoutIndexes) {
  make({{"Cherry"}, {"apple"}});
  wa_.open_table(dat());
  EXPECT_EQ(wa_.index_count(), 0u);
  EXPECT_EQ(wa_.current_order(), 0u);
  EXPECT_EQ(wa_.recno(), 1u);
  EXPECT_FALSE(wa_.bof());
  EXPECT_FALSE(wa_.eof());
  EXPECT_EQ(wa_.field_count(), 15u);
  EXPECT_EQ(wa_.record_count(), 2u);
}

TEST_F(Catalogue, SkipAtBothEndsInRecordAndTitleOrder) {
  make({{"Cherry"}, {"apple"}, {"Banana"}});  // title order: 2, 3, 1
  auto top = [](WorkArea& w) { w.go_top(); };
  auto bottom = [](WorkArea& w) { w.go_bottom(); };
  auto past_end = [](WorkArea& w) {
    w.go_bottom();
    w.skip(1);
  };
  auto record3 = [](WorkArea& w) { w.go_to(3); };
  const SkipCase cases[] = {
      {"title: before the first", 1, top, -1, 2, true, false},
      {"title: past the last", 1, bottom, 1, 4, false, true},
      {"title: far past the last", 1, top, 5, 4, false, true},
      {"title: far before the first", 1, bottom, -5, 2, true, false},
      {"title: forward inside", 1, top, 2, 1, false, false},
      {"title: back from the end", 1, past_end, -1, 1, false, false},
      {"title: back two from the end", 1, past_end, -2, 3, false, false},
      {"title: stays at the end", 1, past_end, 1, 4, false, true},
      {"title: from a record gone to", 1, record3, 1, 1, false, false},
      {"title: back from a record gone to", 1, record3, -1, 2, false, false},
      {"records: before the first", 0, top, -1, 1, true, false},
      {"records: past the last", 0, bottom, 1, 4, false, true},
      {"records: back from the end", 0, past_end, -1, 3, false, false},
      {"records: forward inside", 0, top, 2, 3, false, false},
  };
  expect_skips(cases);
}

TEST_F(Catalogue, TopAndBottomFollowTheControllingOrder) {
  make({{"Cherry", "", "1990"}, {"apple", "", "2001"}, {"Banana", "", "1985"}});
  struct Case {
    std::size_t order;
    std::uint32_t top, bottom;
  };
  for (const Case& c : {Case{0, 1, 3}, Case{1, 2, 1}, Case{4, 3, 2}}) {
    wa_.set_order(c.order);
    EXPECT_EQ(wa_.current_order(), c.order);
    wa_.go_top();
    EXPECT_EQ(wa_.recno(), c.top) << c.order;
    wa_.go_bottom();
    EXPECT_EQ(wa_.recno(), c.bottom) << c.order;
  }
  wa_.go_to(2);
  wa_.set_order(1);
  EXPECT_EQ(wa_.recno(), 2u);  // set order keeps the record
  EXPECT_THROW(wa_.go_to(4), RuntimeFault);
  EXPECT_THROW(wa_.set_order(5), RuntimeFault);
}

TEST_F(Catalogue, EmptyTableSetsBothFlagsEverywhere) {
  make({});
  EXPECT_TRUE(wa_.bof());
  EXPECT_TRUE(wa_.eof());
  const std::vector<std::function<void()>> moves = {[&] { wa_.go_top(); }, [&] { wa_.go_bottom(); },
                                                    [&] { wa_.skip(1); }, [&] { wa_.skip(-1); }};
  for (std::size_t order : {0u, 1u}) {
    wa_.set_order(order);
    for (const auto& step : moves) {
      step();
      EXPECT_TRUE(wa_.bof());
      EXPECT_TRUE(wa_.eof());
      EXPECT_EQ(wa_.recno(), 1u);
    }
  }
  EXPECT_EQ(wa_.read_field("TITLE"), std::string(30, ' '));  // the phantom record is blank
  EXPECT_FALSE(wa_.deleted());
}

TEST_F(Catalogue, SeekComparesOverTheKeysOwnLength) {
  make({{"XYZ"}, {"ABD"}, {"abd"}, {"Mid"}});
  // The fields go in the order the table reads: what is sought, then what it finds.
  struct Case {  // NOLINT(clang-analyzer-optin.performance.Padding)
    std::string key;
    bool soft;
    bool found;
    std::uint32_t recno;  // 5: the phantom record
    bool eof;
  };
  const Case cases[] = {
      {"ABC", false, false, 5, true},    {"ABC", true, false, 2, false},
      {"ABD", false, true, 2, false},    {"AB", false, true, 2, false},  // first of equal keys
      {"XYZ", false, true, 1, false},    {"ZZZ", true, false, 5, true},
      {"N", true, false, 1, false},      {pad("MID", 30), false, true, 4, false},
      {"MIDDLE", false, false, 5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key + (c.soft ? " soft" : ""));
    EXPECT_EQ(wa_.seek(c.key, c.soft), c.found);
    EXPECT_EQ(wa_.found(), c.found);
    EXPECT_EQ(wa_.recno(), c.recno);
    EXPECT_EQ(wa_.eof(), c.eof);
    EXPECT_FALSE(wa_.bof());
  }
  wa_.set_order(0);
  EXPECT_THROW(wa_.seek("ABD"), RuntimeFault);
}

TEST_F(Catalogue, TapeOrderThroughTheKey) {
  make({{"twelve", "", "", "12"}, {"three", "", "", "3"}, {"a-seven", "", "", "A7"}});
  wa_.set_order(2);
  EXPECT_EQ(walk(), (std::vector<std::string>{"a-seven", "three", "twelve"}));
  EXPECT_TRUE(wa_.seek("         3"));
  EXPECT_EQ(title(), "three");
}

// Accented titles stand with their base letters in title, type and year order, and a
// seek finds a whole title apart from case only, a title's beginning by base letters.
TEST_F(Catalogue, AccentedTitlesInEveryTextOrderAndSeek) {
  // Title, type and year, in code page 437.
  const std::vector<std::array<std::string, 3>> rows = {
      {"Zorro", "Western", "1975"},         {cp437("Éclair"), cp437("Comédie"), "1990"},
      {"Eagle", "Comedie", "1990"},         {cp437("Über alles"), "Drama", "1990"},
      {"eclair", cp437("Comédie"), "1975"}, {"Ferris", "Comedie", "1975"},
      {cp437("éclair"), "Drama", "1990"},
  };
  std::vector<Movie> movies(rows.size());
  std::transform(rows.begin(), rows.end(), movies.begin(), [](const auto& r) {
    return Movie{r[0].c_str(), r[1].c_str(), r[2].c_str()};
  });
  make(movies);
  // The titles of records, by number from 1.
  auto titled = [&rows](std::initializer_list<std::size_t> recnos) {
    std::vector<std::string> out(recnos.size());
    std::transform(recnos.begin(), recnos.end(), out.begin(),
                   [&rows](std::size_t r) { return rows[r - 1][0]; });
    return out;
  };
  EXPECT_EQ(walk(), titled({3, 5, 2, 7, 6, 4, 1}));
  wa_.set_order(3);
  EXPECT_EQ(walk(), titled({3, 6, 5, 2, 7, 4, 1}));
  wa_.set_order(4);
  EXPECT_EQ(walk(), titled({5, 6, 1, 3, 2, 7, 4}));

  wa_.set_order(1);
  struct Case {
    std::string sought;
    bool found;
    std::uint32_t recno;  // 8: the phantom record
  };
  const Case cases[] = {
      {pad(cp437("ÉCLAIR"), 30), true, 2},         // the first of Éclair and éclair
      {pad(upper(cp437("éclair")), 30), true, 2},  // éclair in upper case is ÉCLAIR
      {pad("ECLAIR", 30), true, 5},
      {pad("UBER ALLES", 30), false, 8},  // a whole title keeps its accents
      {pad(cp437("ÜBER ALLES"), 30), true, 4},
      {"EC", true, 5},
      {cp437("ÉC"), true, 5},  // its beginning is sought by base letters
      {cp437("ÜB"), true, 4},
      {"EB", false, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sought);
    EXPECT_EQ(wa_.seek(c.sought), c.found);
    EXPECT_EQ(wa_.recno(), c.recno);
  }
  EXPECT_FALSE(wa_.seek("EE", true));
  EXPECT_EQ(title(), "Ferris") << "soft seek: the next title";
  expect_indexes_agree();
}

TEST_F(Catalogue, AppendedRecordIsFoundWithoutARebuild) {
  make({{"Alpha"}, {"Zulu"}});
  wa_.append_blank();
  EXPECT_EQ(wa_.recno(), 3u);
  EXPECT_EQ(wa_.record_count(), 3u);
  wa_.store_field("TITLE", "Middle");
  EXPECT_EQ(wa_.recno(), 3u);
  wa_.skip(1);  // the record has moved to its sorted place
  EXPECT_EQ(title(), "Zulu");
  EXPECT_TRUE(wa_.seek("MIDDLE"));
  EXPECT_EQ(wa_.recno(), 3u);
  EXPECT_EQ(walk(), (std::vector<std::string>{"Alpha", "Middle", "Zulu"}));
  expect_indexes_agree();
}

TEST_F(Catalogue, StoresFollowIntoEveryIndex) {
  make({{"Casablanca", "Drama", "1942", "7", "100"}, {"Alien", "Horror", "1979", "3", "5"}});
  wa_.seek("CASABLANCA");
  wa_.store_field("TYPE", "Comedy");
  wa_.store_field("YEAR", "1999");
  wa_.store_field("TAPE_ID", "1");
  wa_.store_field("TITLE", "Airplane");
  EXPECT_EQ(wa_.read_field("TITLE"), pad("Airplane", 30));
  wa_.store_field("REMARK1", std::string(80, 'r'));  // cut to 50
  EXPECT_EQ(wa_.read_field("REMARK1"), std::string(50, 'r'));
  struct Case {
    std::size_t order;
    std::vector<std::string> titles;
  };
  for (const Case& c : {Case{1, {"Airplane", "Alien"}}, Case{2, {"Airplane", "Alien"}},
                        Case{3, {"Airplane", "Alien"}}, Case{4, {"Alien", "Airplane"}}}) {
    wa_.set_order(c.order);
    EXPECT_EQ(walk(), c.titles) << c.order;
  }
  wa_.set_order(3);
  EXPECT_TRUE(wa_.seek("COMEDY    AIRPLANE"));
  expect_indexes_agree();
}

TEST_F(Catalogue, PackOfTheOnlyRecordLeavesNothing) {
  make({{"Only"}});
  wa_.mark_deleted();
  EXPECT_TRUE(wa_.deleted());
  wa_.pack();
  EXPECT_EQ(wa_.record_count(), 0u);
  wa_.go_top();
  EXPECT_TRUE(wa_.bof());
  EXPECT_TRUE(wa_.eof());
  EXPECT_FALSE(wa_.seek("ONLY"));
  expect_indexes_agree();
}

TEST_F(Catalogue, PackRenumbersAndRebuildsEveryIndex) {
  make({{"Echo", "", "", "5"},
        {"Delta", "", "", "4"},
        {"Charlie", "", "", "3"},
        {"Bravo", "", "", "2"},
        {"Alpha", "", "", "1"}});
  for (const char* t : {"DELTA", "BRAVO"}) {
    ASSERT_TRUE(wa_.seek(t));
    wa_.mark_deleted();
  }
  wa_.pack();
  EXPECT_EQ(wa_.record_count(), 3u);
  EXPECT_EQ(wa_.current_order(), 1u);
  EXPECT_EQ(wa_.recno(), 3u);  // at the top: Alpha is record 3 now
  EXPECT_EQ(walk(), (std::vector<std::string>{"Alpha", "Charlie", "Echo"}));
  wa_.set_order(0);
  EXPECT_EQ(walk(), (std::vector<std::string>{"Echo", "Charlie", "Alpha"}));
  expect_indexes_agree();
}

// Enough records for trees of several levels, with runs of equal keys across leaves and
// branches, so that separators carry record numbers that the renumbering must move.
TEST_F(Catalogue, PackRenumbersIndexesThatSpanManyPages) {
  constexpr std::uint32_t kRecords = 3000;
  static std::vector<std::string> texts;
  if (texts.empty()) {
    for (std::uint32_t i = 0; i < kRecords; ++i) {
      texts.push_back("Title " + std::to_string(i % 7));  // seven titles, many times over
      texts.push_back(std::to_string(i % 5));
      texts.push_back(std::to_string(1950 + i % 3));
    }
  }
  std::vector<Movie> movies;
  for (std::uint32_t i = 0; i < kRecords; ++i)
    movies.push_back({texts[3 * i].c_str(), "Drama", texts[3 * i + 2].c_str(),
                      texts[3 * i + 1].c_str(), texts[3 * i + 1].c_str()});
  struct Case {
    std::vector<std::uint32_t> removed;
    bool in_place;  // false: so many that the indexes are rebuilt
  };
  std::vector<std::uint32_t> every_tenth;
  for (std::uint32_t r = 1; r <= kRecords; r += 10) every_tenth.push_back(r);
  const Case cases[] = {{{1}, true},
                        {{1500}, true},
                        {{kRecords}, true},
                        {{7, 8, 9, 2000}, true},
                        {every_tenth, false}};
  for (const Case& c : cases) {
    make(movies);
    for (std::uint32_t r : c.removed) {
      wa_.go_to(r);
      wa_.mark_deleted();
    }
    const auto d1 = index_paths(dir_.path())[0];
    const auto inode_before = fs_inode(d1);
    wa_.pack();
    EXPECT_EQ(wa_.record_count(), kRecords - c.removed.size());
    EXPECT_EQ(fs_inode(d1) == inode_before, c.in_place) << c.removed.size() << " removed";
    // Title order, equal titles by record number: the walk sees each title's run in
    // the order the table now holds them.
    std::uint32_t last = 0;
    std::string last_title;
    for (wa_.go_top(); !wa_.eof(); wa_.skip(1)) {
      if (title() == last_title) {
        EXPECT_GT(wa_.recno(), last);
      }
      last = wa_.recno();
      last_title = title();
    }
    expect_indexes_agree();
    for (const auto& p : index_paths(dir_.path()))
      EXPECT_TRUE(IndexFile::sound(p, kRecords)) << p.filename() << ", " << c.removed.size();
    std::filesystem::remove(dat());
  }
}

// The indexes follow a pack side by side. One found damaged on the way is reported by
// name and removed, to be built anew at the next start-up; the others follow all the
// same and close clean with the new table.
TEST_F(Catalogue, APackThatMeetsADamagedIndexReportsItAndTheOthersFollow) {
  static std::vector<std::string> titles;
  if (titles.empty())
    for (int i = 0; i < 600; ++i) titles.push_back("Title " + std::to_string(i));
  std::vector<Movie> movies(titles.size());
  std::transform(titles.begin(), titles.end(), movies.begin(),
                 [](const std::string& t) { return Movie{t.c_str()}; });
  make(movies);
  wa_.close();
  // A leaf that neither opening nor the first record's entry reaches: a bulk load
  // writes the leaves first, in key order, and record 1 ("Title 0") is in the first.
  const auto damaged = dir_ / "MOVIE.D3X";
  std::string bytes = read_file(damaged);
  bytes[3 * kIndexPageSize + 100] = static_cast<char>(~bytes[3 * kIndexPageSize + 100]);
  write_file(damaged, bytes);
  wa_.open_table(dat());
  for (const auto& p : index_paths(dir_.path())) wa_.add_index(p);
  wa_.go_to(1);
  wa_.mark_deleted();
  try {
    wa_.pack();
    ADD_FAILURE() << "the damaged index went unnoticed";
  } catch (const RuntimeFault& e) {
    EXPECT_EQ(e.info, "index file corrupted");
    EXPECT_EQ(e.operand, "MOVIE.D3X");
  }
  wa_.close();
  EXPECT_FALSE(std::filesystem::exists(damaged));
  const TableStamp table = Table::open(dat()).stamp();
  EXPECT_EQ(table.count, 599u);
  for (const auto& p : index_paths(dir_.path())) {
    if (p == damaged) continue;
    EXPECT_EQ(index_disagreement(dat(), p), "") << p.filename();
    EXPECT_TRUE(IndexFile::sound(p, table.count, &table)) << p.filename();
  }
}

TEST_F(Catalogue, LocateTestsEachRecordOnceAndContinues) {
  make({{"Heat", "Crime"}, {"Alien", "Horror"}, {"Fargo", "Crime"}, {"Brazil", "Comedy"}});
  int tested = 0;
  auto crime = [&] {
    ++tested;
    return wa_.read_field("TYPE").starts_with("Crime");
  };
  EXPECT_TRUE(wa_.locate(crime));  // title order: Alien, Brazil, Fargo, Heat
  EXPECT_EQ(title(), "Fargo");
  EXPECT_EQ(tested, 3);
  EXPECT_TRUE(wa_.continue_locate());
  EXPECT_EQ(title(), "Heat");
  EXPECT_EQ(tested, 4);
  EXPECT_FALSE(wa_.continue_locate());
  EXPECT_TRUE(wa_.eof());
  EXPECT_FALSE(wa_.found());
  EXPECT_EQ(tested, 4);
  wa_.set_order(0);
  tested = 0;
  EXPECT_TRUE(wa_.locate(crime));  // record order
  EXPECT_EQ(title(), "Heat");
  EXPECT_EQ(tested, 1);
}

TEST_F(Catalogue, KeyTextIsReadBackAsStoredAndOrdersCountFromOne) {
  make({});
  for (std::size_t i = 0; i < 4; ++i) {
    wa_.set_order(i + 1);
    EXPECT_EQ(wa_.index_key_text(), catalogue_keys()[i].text);
  }
  wa_.set_order(0);
  EXPECT_EQ(wa_.index_key_text(), "");
  EXPECT_THROW(wa_.add_index(dir_ / "MOVIE.D1X"), RuntimeFault);  // a fifth index
}

TEST_F(Catalogue, BuildIndexReplacesTheFileAndControls) {
  make({{"b"}, {"a"}});
  wa_.set_order(0);
  wa_.build_index("year+upper(title)", dir_ / "MOVIE.D1X");  // over an open index
  EXPECT_EQ(wa_.index_count(), 4u);
  EXPECT_EQ(wa_.current_order(), 1u);
  EXPECT_EQ(wa_.index_key_text(), "year+upper(title)");
  EXPECT_EQ(wa_.recno(), 2u);
  wa_.close();
  wa_.open_table(dat());
  wa_.build_index("uppe(title)", dir_ / "EXTRA.NDX");  // a new file joins the open ones
  EXPECT_EQ(wa_.index_count(), 1u);
  EXPECT_THROW(wa_.build_index("upper(title)", dir_ / "BAD.NDX"), RuntimeFault);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "BAD.NDX"));
}

mode_t mode_of(const std::filesystem::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// A delete's pack renumbers the indexes in place, or past a share of the table builds
// them anew; a re-index builds them anew: each file keeps the mode its owner gave it.
TEST_F(Catalogue, FilesKeptPrivateStayPrivateThroughPacksAndRebuilds) {
  std::vector<std::string> titles(200);
  for (std::size_t n = 0; n < titles.size(); ++n) titles[n] = "Film " + std::to_string(1000 + n);
  std::vector<Movie> movies(titles.size());
  std::transform(titles.begin(), titles.end(), movies.begin(),
                 [](const std::string& t) { return Movie{t.c_str()}; });
  make(movies);
  std::vector<std::filesystem::path> files = index_paths(dir_.path());
  files.push_back(dat());
  for (const auto& f : files)
    std::filesystem::permissions(
        f, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  const ino_t indexed = fs_inode(files[0]);
  const auto expect_private = [&](const char* after) {
    for (const auto& f : files) EXPECT_EQ(mode_of(f), 0600u) << after << ": " << f;
  };
  ASSERT_TRUE(wa_.seek("FILM 1000"));
  wa_.mark_deleted();
  wa_.pack();
  expect_private("one entry deleted");
  wa_.set_order(0);
  for (wa_.go_to(1); !wa_.eof(); wa_.skip(2)) wa_.mark_deleted();
  wa_.pack();
  ASSERT_NE(fs_inode(files[0]), indexed) << "the indexes were not built anew";
  expect_private("half the entries deleted");
  wa_.build_indexes({{std::string(catalogue_keys()[0].text), files[0]},
                     {std::string(catalogue_keys()[3].text), files[3]}});
  expect_private("re-indexed");
  expect_indexes_agree();
}

TEST_F(Catalogue, ATableThatIsALinkIsPackedWhereItLeads) {
  make({{"Alpha"}, {"Bravo"}, {"Charlie"}});
  wa_.close();
  const std::filesystem::path disk = dir_ / "disk";
  std::filesystem::create_directory(disk);
  std::filesystem::rename(dat(), disk / "MOVIE.DAT");
  std::filesystem::create_symlink(disk / "MOVIE.DAT", dat());
  wa_.open_table(dat());
  for (const auto& p : index_paths(dir_.path())) wa_.add_index(p);
  wa_.set_order(1);
  ASSERT_TRUE(wa_.seek("BRAVO"));
  wa_.mark_deleted();
  wa_.pack();
  EXPECT_EQ(walk(), (std::vector<std::string>{"Alpha", "Charlie"}));
  wa_.close();
  EXPECT_TRUE(std::filesystem::is_symlink(dat()));
  EXPECT_EQ(std::filesystem::read_symlink(dat()), disk / "MOVIE.DAT");
  EXPECT_EQ(Table::open(disk / "MOVIE.DAT").record_count(), 2u) << "the catalogue holds the change";
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(disk), {}), 1) << "no temporary left";
  for (const auto& p : index_paths(dir_.path())) EXPECT_EQ(index_disagreement(dat(), p), "");
}

TEST_F(Catalogue, CloseWritesCountAndTodaysDate) {
  make({{"One"}});
  wa_.append_blank();
  wa_.close();
  const std::string head = read_file(dat()).substr(0, 8);
  EXPECT_EQ(head, std::string("\x03\x7F\x03\x04\x02\x00\x00\x00", 8));
  wa_.open_table(dat());
  EXPECT_EQ(wa_.last_update(), kToday);
}

TEST_F(Catalogue, OperationsWithoutATableAskForOne) {
  const std::vector<std::function<void()>> ops = {
      [&] { wa_.go_top(); },
      [&] { wa_.skip(1); },
      [&] { wa_.go_to(1); },
      [&] { wa_.seek("A"); },
      [&] { wa_.append_blank(); },
      [&] { wa_.store_field("TITLE", "x"); },
      [&] { (void)wa_.read_field("TITLE"); },
      [&] { wa_.mark_deleted(); },
      [&] { wa_.pack(); },
      [&] { wa_.add_index(dir_ / "MOVIE.D1X"); },
      [&] { wa_.build_index("uppe(title)", dir_ / "MOVIE.D1X"); },
      [&] { (void)wa_.record_count(); },
      [&] { (void)wa_.field_count(); },
      [&] { (void)wa_.last_update(); },
      [&] { wa_.locate([] { return true; }); },
  };
  for (std::size_t i = 0; i < ops.size(); ++i) {
    try {
      ops[i]();
      ADD_FAILURE() << "operation " << i << " ran without a table";
    } catch (const RuntimeFault& e) {
      EXPECT_EQ(e.kind, FaultKind::database) << i;
      EXPECT_EQ(e.info, "database required") << i;
    }
  }
  EXPECT_NO_THROW(wa_.close());
}

TEST_F(Catalogue, WritesNeedARecordAndAKnownField) {
  make({{"One"}});
  EXPECT_THROW(wa_.store_field("NOSUCH", "x"), RuntimeFault);
  wa_.go_bottom();
  wa_.skip(1);
  for (const auto& op : std::vector<std::function<void()>>{[&] { wa_.store_field("TITLE", "x"); },
                                                           [&] { wa_.mark_deleted(); }}) {
    try {
      op();
      ADD_FAILURE() << "wrote the phantom record";
    } catch (const RuntimeFault& e) {
      EXPECT_EQ(e.info, "no current record");
    }
  }
  EXPECT_EQ(wa_.record_count(), 1u);
}

TEST_F(Catalogue, DamagedIndexIsAnIndexFault) {
  make({{"One"}, {"Two"}});
  wa_.close();
  std::string bytes = read_file(dir_ / "MOVIE.D2X");
  for (std::size_t i = 64; i < bytes.size(); i += 97) bytes[i] = static_cast<char>(~bytes[i]);
  write_file(dir_ / "MOVIE.D2X", bytes);
  wa_.open_table(dat());
  wa_.add_index(dir_ / "MOVIE.D1X");
  try {
    wa_.add_index(dir_ / "MOVIE.D2X");
    wa_.set_order(2);
    wa_.go_top();
    ADD_FAILURE() << "damaged index used";
  } catch (const RuntimeFault& e) {
    EXPECT_EQ(e.kind, FaultKind::database);
    EXPECT_EQ(e.info, "index file corrupted");
  }
}

TEST_F(Catalogue, IndexMissingARecordIsAnIndexFault) {
  make({{"One"}});
  wa_.close();
  {
    Table t = Table::open(dat());
    t.append_blank();  // behind the indexes' back
  }
  wa_.open_table(dat());
  wa_.add_index(dir_ / "MOVIE.D1X");
  wa_.go_to(2);
  try {
    wa_.skip(1);
    ADD_FAILURE() << "skipped from a record its index lacks";
  } catch (const RuntimeFault& e) {
    EXPECT_EQ(e.info, "index file corrupted");
  }
  wa_.close();
  const TableStamp now = Table::open(dat(), {}, File::Mode::read_only).stamp();
  EXPECT_FALSE(IndexFile::trusted(dir_ / "MOVIE.D1X", now)) << "left for the next start-up";
}

TEST_F(Catalogue, IndexOfAnUnknownExpressionReadsButRefusesChanges) {
  make({{"One"}});
  wa_.close();
  IndexFile::build(dir_ / "ODD.NDX", "uppe(title)+publisher", 60, {{pad("ONE", 60), 1}});
  wa_.open_table(dat());
  wa_.add_index(dir_ / "ODD.NDX");
  EXPECT_EQ(wa_.index_key_text(), "uppe(title)+publisher");
  EXPECT_TRUE(wa_.seek("ONE"));
  try {
    wa_.append_blank();
    ADD_FAILURE() << "appended with an index it cannot key";
  } catch (const RuntimeFault& e) {
    EXPECT_EQ(e.kind, FaultKind::expression);
  }
  EXPECT_EQ(wa_.record_count(), 1u);  // nothing was written
}

// How many of the four indexes were closed with the table as it is now, as the
// start-up check asks.
int indexes_matching(const std::filesystem::path& dir) {
  const TableStamp now = Table::open(dir / "MOVIE.DAT", {}, File::Mode::read_only).stamp();
  return static_cast<int>(std::ranges::count_if(
      index_paths(dir), [&](const auto& p) { return IndexFile::trusted(p, now); }));
}

TEST_F(Catalogue, IndexesNoticeATableChangedBehindTheirBack) {
  make({{"Alien", "SF", "1979"}, {"Brazil", "SF", "1985"}});
  wa_.close();
  EXPECT_EQ(indexes_matching(dir_.path()), 4);
  // A change of our own that moves one index only leaves all four matching.
  open_catalogue(wa_, dir_.path());
  wa_.store_field("TYPE", "Drama");
  wa_.close();
  EXPECT_EQ(indexes_matching(dir_.path()), 4);
  // A record marked deleted has no entries, and the indexes closed with it still match.
  open_catalogue(wa_, dir_.path());
  wa_.go_bottom();
  wa_.mark_deleted();
  wa_.close();
  EXPECT_EQ(indexes_matching(dir_.path()), 4) << "a start after a delete cut off rebuilds";

  // Another program appends a record, as python3-dbf does.
  {
    Table t = Table::open(dat());
    t.write_field(t.append_blank(), 0, "Zardoz");
    t.close();
  }
  EXPECT_EQ(indexes_matching(dir_.path()), 0);

  // Another program retitles a record in place: same size, same count, and a time a
  // second after the one the indexes recorded. (Written at once, the change could fall
  // in the same tick of the file system's clock; other programs come later.)
  open_catalogue(wa_, dir_.path());
  wa_.close();
  ASSERT_EQ(indexes_matching(dir_.path()), 4);
  struct stat closed {};
  ASSERT_EQ(::stat(dat().c_str(), &closed), 0);
  {
    File f(dat(), File::Mode::read_write);
    f.write(514 + 1, "Aliens");
  }
  const timespec later[2] = {{0, UTIME_OMIT}, {closed.st_mtim.tv_sec + 1, closed.st_mtim.tv_nsec}};
  ASSERT_EQ(::utimensat(AT_FDCWD, dat().c_str(), later, 0), 0);
  EXPECT_EQ(indexes_matching(dir_.path()), 0);
}

// A catalogue in code page 1252 (as GDAL writes): a title with a character that page
// lacks is indexed as the table keeps it, so a rebuild finds the same keys.
TEST_F(Catalogue, IndexKeysOfAnotherCodePageAreTheTextAsStored) {
  make({{"Alien", "SF", "1979"}});
  wa_.close();
  {
    File f(dat(), File::Mode::read_write);
    f.write(29, "\x57");
  }
  open_catalogue(wa_, dir_.path());
  wa_.store_field("TITLE", "Caf\x82 \xC4\xC4");  // é, then two box lines
  EXPECT_EQ(wa_.read_field("TITLE"), pad("Caf\x82 ??", 30));
  wa_.append_blank();
  wa_.store_field("TITLE", "\xC4rsted");
  wa_.close();
  for (const auto& p : index_paths(dir_.path())) EXPECT_EQ(index_disagreement(dat(), p), "");
  EXPECT_EQ(read_file(dat()).substr(514 + 1, 7), "Caf\xE9 ??");
}

TEST_F(Catalogue, TheTableIsOnDiskBeforeAnyIndexIsMarkedClean) {
  make({{"Alien", "SF", "1979"}});
  wa_.close();
  std::vector<std::string> journal;
  FaultPlan plan;
  plan.journal = &journal;
  WorkArea wa([] { return kToday; }, &plan);
  wa.open_table(dat());
  for (const auto& p : index_paths(dir_.path())) wa.add_index(p);
  wa.store_field("TITLE", "Aliens");
  const std::size_t closing = journal.size();
  wa.close();
  std::size_t table_flush = 0;
  std::size_t first_clean_mark = journal.size();
  for (std::size_t i = closing; i < journal.size(); ++i) {
    if (journal[i] == "flush MOVIE.DAT") table_flush = i;
    if (journal[i].starts_with("write MOVIE.D") && journal[i].ends_with("X@0"))
      first_clean_mark = std::min(first_clean_mark, i);
  }
  ASSERT_NE(table_flush, 0u) << "the table was not flushed at close";
  EXPECT_LT(table_flush, first_clean_mark);

  // When the table cannot be flushed, no index says it matches it.
  WorkArea again([] { return kToday; }, &plan);
  again.open_table(dat());
  for (const auto& p : index_paths(dir_.path())) again.add_index(p);
  again.store_field("TITLE", "Alien 3");
  plan.fail_flush_at = plan.flushes + 1;
  EXPECT_THROW(again.close(), RuntimeFault);
  EXPECT_EQ(indexes_matching(dir_.path()), 0);
}

// A fault of the program met while an index changes (here thrown from under a write)
// says nothing of the file: it reaches the caller as it is, not as a corrupted index.
TEST_F(Catalogue, AProgramFaultInIndexUpkeepIsNotCalledACorruptedIndex) {
  make({{"Alien", "SF", "1979"}});
  wa_.close();
  FaultPlan plan;
  plan.crash_at = [](std::string_view name, std::uint64_t,
                     std::string_view) -> std::optional<std::size_t> {
    if (name == "MOVIE.D1X") throw std::logic_error("a fault of the program");
    return std::nullopt;
  };
  WorkArea wa([] { return kToday; }, &plan);
  wa.open_table(dat());
  for (const auto& p : index_paths(dir_.path())) wa.add_index(p);
  EXPECT_THROW(wa.store_field("TITLE", "Aliens"), std::logic_error);
}

// Records marked deleted by another program (as python3-dbf and GDAL mark them) before
// the indexes are built: counted, listed, sought and located nowhere, reached only by
// number, and the table's bytes untouched by reading it.
TEST_F(Catalogue, RecordsMarkedDeletedAreHiddenFromEveryMove) {
  make({{"Alpha"}, {"Bravo"}, {"Charlie"}, {"Delta"}, {"Echo"}});
  wa_.close();
  {
    Table t = Table::open(dat());
    for (std::uint32_t r : {1U, 3U, 5U}) t.set_deleted(r, true);
    t.close();
  }
  const std::string bytes = read_file(dat());
  open_catalogue(wa_, dir_.path());  // the indexes built anew, as after another program
  EXPECT_EQ(wa_.record_count(), 5u);
  EXPECT_EQ(wa_.live_count(), 2u);
  EXPECT_EQ(walk(), (std::vector<std::string>{"Bravo", "Delta"}));
  for (const char* t : {"ALPHA", "CHARLIE", "ECHO"}) EXPECT_FALSE(wa_.seek(t)) << t;
  EXPECT_TRUE(wa_.seek("DELTA"));

  auto top = [](WorkArea& w) { w.go_top(); };
  auto bottom = [](WorkArea& w) { w.go_bottom(); };
  auto to = [](std::uint32_t r) { return [r](WorkArea& w) { w.go_to(r); }; };
  const SkipCase cases[] = {
      {"records: top", 0, top, 0, 2, false, false},
      {"records: bottom", 0, bottom, 0, 4, false, false},
      {"records: forward over a marked one", 0, top, 1, 4, false, false},
      {"records: past the last live one", 0, bottom, 1, 6, false, true},
      {"records: back over a marked one", 0, bottom, -1, 2, false, false},
      {"records: before the first live one", 0, top, -1, 2, true, false},
      {"records: far back", 0, bottom, -5, 2, true, false},
      {"records: on from a marked one", 0, to(3), 1, 4, false, false},
      {"records: back from a marked one", 0, to(3), -1, 2, false, false},
      {"records: back from the marked first", 0, to(1), -1, 2, true, false},
      {"title: top", 1, top, 0, 2, false, false},
      {"title: bottom", 1, bottom, 0, 4, false, false},
      {"title: on from a marked one", 1, to(3), 1, 4, false, false},
      {"title: back from a marked one", 1, to(3), -1, 2, false, false},
      {"title: two on from a marked one", 1, to(1), 2, 4, false, false},
      {"title: back from the marked first", 1, to(1), -1, 2, true, false},
      {"title: on from the marked last", 1, to(5), 1, 6, false, true},
      {"title: back from the marked last", 1, to(5), -1, 4, false, false},
  };
  expect_skips(cases);
  wa_.go_to(3);
  EXPECT_TRUE(wa_.deleted());
  EXPECT_EQ(title(), "Charlie") << "a record reached by number reads as it stands";

  wa_.set_order(0);
  std::vector<std::string> tested;
  EXPECT_FALSE(wa_.locate([&] {
    tested.push_back(title());
    return false;
  }));
  EXPECT_EQ(tested, (std::vector<std::string>{"Bravo", "Delta"}));
  wa_.close();
  wa_.open_table(dat());
  EXPECT_EQ(wa_.live_count(), 2u) << "counted from the table when no index is open";
  wa_.close();
  EXPECT_EQ(read_file(dat()), bytes) << "reading changed the table";
  for (const auto& p : index_paths(dir_.path())) EXPECT_EQ(index_disagreement(dat(), p), "");

  // The next pack removes every marked record, whoever marked it.
  open_catalogue(wa_, dir_.path());
  ASSERT_TRUE(wa_.seek("DELTA"));
  wa_.mark_deleted();
  wa_.pack();
  EXPECT_EQ(wa_.record_count(), 1u);
  EXPECT_EQ(walk(), (std::vector<std::string>{"Bravo"}));
  expect_indexes_agree();
}

// A deletion mark made here takes the record out of every index at once; recall puts
// it back.
TEST_F(Catalogue, MarkingHidesAtOnceAndRecallRestores) {
  make({{"Alpha", "SF"}, {"Bravo", "Drama"}, {"Charlie", "SF"}});
  ASSERT_TRUE(wa_.seek("BRAVO"));
  wa_.mark_deleted();
  EXPECT_TRUE(wa_.deleted());
  wa_.skip(1);
  EXPECT_EQ(title(), "Charlie") << "the next entry after the one just marked";
  EXPECT_EQ(wa_.live_count(), 2u);
  EXPECT_EQ(walk(), (std::vector<std::string>{"Alpha", "Charlie"}));
  wa_.set_order(3);
  EXPECT_FALSE(wa_.seek("DRAMA"));
  wa_.set_order(1);
  wa_.go_to(2);
  wa_.recall();
  EXPECT_FALSE(wa_.deleted());
  EXPECT_EQ(walk(), (std::vector<std::string>{"Alpha", "Bravo", "Charlie"}));
  expect_indexes_agree();

  // A record added marked is no entry until it is recalled, whatever it holds by then.
  open_catalogue(wa_, dir_.path());
  wa_.append_deleted_blank();
  EXPECT_TRUE(wa_.deleted());
  wa_.store_field("TITLE", "Delta");
  EXPECT_EQ(wa_.record_count(), 4u);
  EXPECT_EQ(wa_.live_count(), 3u);
  EXPECT_FALSE(wa_.seek("DELTA"));
  expect_indexes_agree();
  open_catalogue(wa_, dir_.path());
  wa_.go_to(4);
  wa_.recall();
  EXPECT_TRUE(wa_.seek("DELTA"));
  EXPECT_EQ(wa_.recno(), 4u);

  expect_indexes_agree();
}

TEST(WorkAreaFiles, ExistsEraseAndFreeSpace) {
  TempDir dir;
  write_file(dir / "X.DAT", "x");
  EXPECT_TRUE(WorkArea::file_exists(dir / "X.DAT"));
  EXPECT_TRUE(WorkArea::erase_file(dir / "X.DAT"));
  EXPECT_FALSE(WorkArea::file_exists(dir / "X.DAT"));
  EXPECT_FALSE(WorkArea::erase_file(dir / "X.DAT"));
  Drives drives(dir.path());
  auto current = WorkArea::free_disk_space(drives, 0);
  ASSERT_TRUE(current.has_value());
  EXPECT_GT(*current, 0u);
  // C: is the current drive; other programs may write in between, so no exact match.
  auto c_drive = WorkArea::free_disk_space(drives, 3);
  ASSERT_TRUE(c_drive.has_value());
  EXPECT_GT(*c_drive, 0u);
  EXPECT_FALSE(WorkArea::free_disk_space(drives, 1).has_value());  // A: is not mapped
}

}  // namespace
}  // namespace reelix
