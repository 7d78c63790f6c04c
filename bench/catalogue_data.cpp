/*
 * Generates a repeatable film catalogue and stores the same rows as a table file with four indexes
 * and as an SQLite database. Each row is computed from its record number alone, so a smaller
 * catalogue equals the start of a larger one and both stores can be filled separately.
 * Constructing a catalogue reuses a folder whose marker matches; otherwise it empties the folder,
 * builds everything and writes the marker last. Copies are adopted as they stand, without that
 * check. The SQLite wrappers turn failures to open, prepare, execute or step into exceptions, and
 * their statements must be gone before the connection closes.
 */
#include "catalogue_data.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <numeric>
#include <sstream>
#include <stdexcept>

#include "storage/work/work_area.h"

namespace reelix::bench {

namespace fs = std::filesystem;

// Position matters: entry k-1 is the key of the file index(k) names. The tape key turns numbers
// into right-justified text, so tape 9 sorts before tape 10, which plain text would put first.
const std::vector<const char*> kIndexKeys = {"uppe(title)",
                                             "str(val(tape_id),10)+str(val(start_no),5)",
                                             "upper(type)+upper(title)", "year+upper(title)"};

// SQLite uses an index on an expression only for queries that write the same expression, so a
// query on the title must also say upper(title).
const std::vector<const char*> kSqliteIndexes = {
    "CREATE INDEX d1 ON movie(upper(title))",
    "CREATE INDEX d2 ON movie(CAST(tape_id AS INTEGER), CAST(start_no AS INTEGER))",
    "CREATE INDEX d3 ON movie(upper(type), upper(title))",
    "CREATE INDEX d4 ON movie(year, upper(title))"};

namespace {

// Each step can be undone (an addition, xors with a shifted copy, products with odd constants), so
// different inputs give different results and no two records start from the same state.
std::uint64_t mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ULL;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
  return x ^ (x >> 31);
}

// Draws from one record's own stream of numbers.
class Draw {
 public:
  explicit Draw(std::uint32_t record) : state_(mix(record)) {}
  // The number handed out is also the next state, so every draw depends on how many came before
  // it. Adding, dropping or moving a draw changes all later values of that record.
  std::uint64_t next() { return state_ = mix(state_); }
  template <std::size_t N>
  const char* pick(const std::array<const char*, N>& from) {
    // The remainder is always a valid position: with N = 40, a draw of 83 picks entry 3.
    const std::size_t at = next() % N;
    return from.at(at);
  }
  // Uses up one draw whether or not it succeeds. With 35, remainders 0 to 34 succeed.
  bool chance(unsigned percent) { return next() % 100 < percent; }

 private:
  std::uint64_t state_;
};

// The sizes of these lists are written out, and an array with fewer strings than its size still
// compiles, with null pointers in the remaining places that pick could return. Changing a list
// also changes the generated data, so the stamp in CatalogueFiles must change with it.
constexpr std::array<const char*, 40> kAdjectives = {
    "Last",    "Dark",     "Silent",  "Golden",  "Lost",    "Wild",    "Secret",  "Broken",
    "Final",   "Hidden",   "Red",     "Black",   "Eternal", "Savage",  "Crimson", "Forgotten",
    "Big",     "Little",   "Deadly",  "Endless", "Frozen",  "Burning", "Lonely",  "Midnight",
    "Distant", "Iron",     "Sweet",   "Bitter",  "Blue",    "Fatal",   "Great",   "Naked",
    "Magic",   "Electric", "Perfect", "Second",  "Strange", "Hard",    "Silver",  "Young"};
constexpr std::array<const char*, 48> kNouns = {
    "Love",    "River",   "Night",  "City",    "Dragon",   "Empire", "Mountain", "Storm",
    "Heart",   "Island",  "Road",   "Sky",     "Shadow",   "Summer", "Train",    "Kingdom",
    "Desert",  "Legend",  "Star",   "Ocean",   "Garden",   "Fire",   "Warrior",  "Stranger",
    "Horizon", "Knight",  "Hunter", "Dream",   "Frontier", "Bridge", "Planet",   "Moon",
    "Angel",   "Gun",     "Wind",   "Witness", "Prince",   "Voyage", "Eagle",    "Valley",
    "Rain",    "Thunder", "Game",   "Circus",  "Affair",   "Harbor", "Castle",   "Machine"};
constexpr std::array<const char*, 8> kSequels = {" II",     " III",     " 2",     " Returns",
                                                 " Part 2", " Forever", " Again", " IV"};
constexpr std::array<const char*, 14> kTypes = {
    "Adventure", "Adult", "Comedy", "Classic", "Drama",     "Family", "General",
    "Horror",    "Music", "Sci-Fi", "Sports",  "Self-help", "War",    "Western"};
constexpr std::array<const char*, 16> kPublishers = {
    "Paramount", "Warner Bros", "Columbia", "Universal", "MGM/UA",  "20th Century Fox",
    "Disney",    "Orion",       "Tri-Star", "RKO",       "Vestron", "HBO Video",
    "Embassy",   "Thorn EMI",   "Media",    "Republic"};
constexpr std::array<const char*, 24> kFirstNames = {
    "John",  "James", "Robert", "Michael",  "William", "David", "Richard", "Charles",
    "Paul",  "Mark",  "Steve",  "Harrison", "Clint",   "Gary",  "Kevin",   "Tom",
    "Henry", "Burt",  "Gene",   "Cary",     "Jack",    "Sean",  "Peter",   "Dustin"};
// Must stay the same length as kFirstNames, because people accepts only arrays of 24 names.
constexpr std::array<const char*, 24> kWomenNames = {
    "Mary",  "Patricia", "Linda",  "Barbara",   "Elizabeth", "Jennifer", "Susan", "Margaret",
    "Grace", "Audrey",   "Meryl",  "Sigourney", "Katharine", "Bette",    "Doris", "Sally",
    "Jane",  "Diane",    "Goldie", "Jessica",   "Kathleen",  "Debra",    "Julie", "Faye"};
constexpr std::array<const char*, 32> kSurnames = {
    "Smith",    "Johnson", "Williams", "Brown", "Jones",  "Miller",  "Davis",    "Wilson",
    "Anderson", "Taylor",  "Thomas",   "Moore", "Martin", "Jackson", "White",    "Harris",
    "Clark",    "Lewis",   "Walker",   "Hall",  "Allen",  "Young",   "King",     "Wright",
    "Scott",    "Green",   "Baker",    "Adams", "Nelson", "Hill",    "Campbell", "Mitchell"};
constexpr std::array<const char*, 5> kSpeeds = {"SP", "LP", "EP", "EL", "LD"};
constexpr std::array<const char*, 7> kRatings = {"N/R", "G", "PG", "PG-13", "R", "NC-17", "X"};
constexpr std::array<const char*, 6> kRemarks = {
    "Recorded from TV, commercials cut", "Widescreen edition", "Love this one",
    "Tracking poor at the start",        "Borrowed by Dad",    "Director's cut"};

// Cuts as well as pads. The longest title, such as "The Forgotten Mountain of the Stranger
// Returns", has 46 characters and keeps its first 30.
std::string fit(std::string text, int width) {
  text.resize(static_cast<std::size_t>(width), ' ');
  return text;
}

std::string people(Draw& d, const std::array<const char*, 24>& first) {
  std::string out;
  // One or two names: an even draw gives one, an odd draw two, joined by a comma.
  for (std::uint64_t k = 1 + d.next() % 2; k > 0; --k) {
    if (!out.empty()) out += ", ";
    out += std::string(d.pick(first)) + " " + d.pick(kSurnames);
  }
  return out;
}

// Only the noun is certain; the other parts appear by chance. A part that is left out skips its
// pick, so the number of draws varies from title to title.
std::string title_text(Draw& d) {
  std::string t;
  if (d.chance(35)) t += "The ";
  if (d.chance(60)) t += std::string(d.pick(kAdjectives)) + " ";
  t += d.pick(kNouns);
  if (d.chance(30)) t += std::string(" of the ") + d.pick(kNouns);
  if (d.chance(8)) t += d.pick(kSequels);
  return t;
}

// Writes a dBASE III table: a 32-byte header, a 32-byte descriptor for each field, a terminator,
// then fixed-width records with no separators. Readers find fields by width alone, so
// generated_record must pad each value to exactly its schema width.
void write_table(const fs::path& path, std::uint32_t n) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  const std::size_t fields = kCatalogueFields.size();
  std::string header(32 * (fields + 1) + 2, '\0');
  header[0] = 3;
  header[1] = 95;  // 1995-06-01
  header[2] = 6;
  header[3] = 1;
  // Lowest byte first: 100000 is 0x186A0 and is stored as A0 86 01 00.
  for (int b = 0; b < 4; ++b) header[4 + b] = static_cast<char>((n >> (8 * b)) & 0xFF);
  const std::size_t header_length = header.size();
  // The sum starts at 1 for the deletion mark in front of each record. The widths used in
  // generated_record add up to 351, which makes 352 bytes per record.
  const std::size_t record_length =
      std::accumulate(kCatalogueFields.begin(), kCatalogueFields.end(), std::size_t{1},
                      [](std::size_t sum, const CatalogueField& f) {
                        return sum + static_cast<std::size_t>(f.width);
                      });
  // Also lowest byte first. Fifteen fields give 32 * 16 + 2 = 514 bytes, stored as 2 and 2.
  header[8] = static_cast<char>(header_length & 0xFF);
  header[9] = static_cast<char>(header_length >> 8);
  header[10] = static_cast<char>(record_length & 0xFF);
  header[11] = static_cast<char>(record_length >> 8);
  for (std::size_t i = 0; i < fields; ++i) {
    char* d = header.data() + 32 * (i + 1);
    std::string name(kCatalogueFields[i].name);
    // The header was filled with zeros, so the rest of the name's 11-byte place is already padded
    // and the name ends in a zero.
    name.copy(d, name.size());
    d[11] = 'C';
    d[16] = static_cast<char>(kCatalogueFields[i].width);
  }
  // The terminator follows the last descriptor directly; the byte after it stays zero and is
  // counted in the header length.
  header[header_length - 2] = 13;
  out.write(header.data(), static_cast<std::streamsize>(header.size()));
  std::string block;
  for (std::uint32_t i = 0; i < n; ++i) {
    // A blank marks the record as not deleted.
    block += ' ';
    for (const std::string& v : generated_record(i)) block += v;
    // Writes in pieces of about 1 MiB so that memory use does not grow with n. At 352 bytes a
    // record, that is every 2979 records.
    if (block.size() > (1U << 20)) {
      out.write(block.data(), static_cast<std::streamsize>(block.size()));
      block.clear();
    }
  }
  // The end-of-file mark dBASE puts after the last record. It is written even when n is 0.
  block += '\x1A';
  out.write(block.data(), static_cast<std::streamsize>(block.size()));
  // A stream that has failed stays failed, so this one check also covers the opening and the
  // earlier writes.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

void write_sqlite(const fs::path& path, std::uint32_t n) {
  fs::remove(path);
  SqliteDb db(path);
  std::string columns;
  std::string marks;
  for (const auto& f : kCatalogueFields) {
    columns += std::string(columns.empty() ? "" : ", ") + std::string(f.name) + " TEXT";
    marks += marks.empty() ? "?" : ", ?";
  }
  db.exec("CREATE TABLE movie(" + columns + ")");
  // One transaction around all the inserts; otherwise each row would be a commit of its own.
  db.exec("BEGIN");
  // Declared after db, so it is destroyed first, as closing the connection requires.
  Statement insert(db, "INSERT INTO movie VALUES (" + marks + ")");
  for (std::uint32_t i = 0; i < n; ++i) {
    auto values = generated_record(i);
    // SQLite numbers parameters from 1, the vector from 0.
    for (std::size_t k = 0; k < values.size(); ++k) insert.bind(static_cast<int>(k + 1), values[k]);
    insert.run();
  }
  db.exec("COMMIT");
  // Indexes are created once the rows are in, so each is built in one sort instead of being
  // updated on every insert.
  for (const char* sql : kSqliteIndexes) db.exec(sql);
  // Gathers the statistics SQLite's planner uses to choose between the indexes.
  db.exec("ANALYZE");
}

}  // namespace

// The values must come in the order of kCatalogueFields: the table joins them without names and
// SQLite binds them by position. The order of the draws is part of the data too.
std::vector<std::string> generated_record(std::uint32_t i) {
  Draw d(i);
  std::vector<std::string> v;
  v.reserve(kCatalogueFields.size());
  const std::uint32_t tape = i / 6 + 1;
  // Six recordings share a tape, 1100 counts apart. Record 13 is on tape 3 and starts between 1100
  // and 1149.
  const std::uint32_t start = (i % 6) * 1100 + static_cast<std::uint32_t>(d.next() % 50);
  const std::uint32_t minutes = 75 + static_cast<std::uint32_t>(d.next() % 110);
  v.push_back(generated_title(i));
  v.push_back(fit(d.pick(kPublishers), 30));
  v.push_back(fit(people(d, kFirstNames), 50));
  v.push_back(fit(people(d, kWomenNames), 50));
  v.push_back(fit(std::to_string(1930 + d.next() % 66), 4));
  v.push_back(fit(d.pick(kTypes), 10));
  // A few tapes are labelled with a letter first; they sort as tape 0.
  v.push_back(fit(d.chance(3) ? "A" + std::to_string(tape % 100) : std::to_string(tape), 6));
  v.push_back(fit(d.pick(kSpeeds), 2));
  v.push_back(fit(d.pick(kRatings), 5));
  v.push_back(fit(std::to_string(start), 5));
  // The tape counter runs nine counts a minute here. The highest possible end is 5549 + 184 * 9 =
  // 7205, which fits the five characters.
  v.push_back(fit(std::to_string(start + minutes * 9), 5));
  v.push_back(fit(std::to_string(minutes), 4));
  v.push_back(fit(d.chance(20) ? d.pick(kRemarks) : "", 50));
  v.push_back(fit("", 50));
  v.push_back(fit("", 50));
  return v;
}

void write_generated_table(const fs::path& path, std::uint32_t n) {
  write_table(path, n);
}

const CatalogueFiles& PristineCatalogues::pristine(std::uint32_t n) {
  // A new size gets an empty slot first. If building throws, the slot stays empty and the next
  // call tries again. Slots are never removed, so the returned reference lasts as long as this
  // object.
  auto& slot = pristine_[n];
  if (!slot) slot = std::make_unique<CatalogueFiles>(root_ / std::to_string(n), n);
  return *slot;
}

// Text that is not a number, or an empty item between two commas, makes stoul throw. A variable
// that is set but empty gives no sizes at all.
std::vector<std::uint32_t> bench_sizes() {
  const char* env = std::getenv("REELIX_BENCH_SIZES");
  std::stringstream in(env != nullptr ? env : "10000,100000,1000000");
  std::vector<std::uint32_t> out;
  for (std::string item; std::getline(in, item, ',');)
    out.push_back(static_cast<std::uint32_t>(std::stoul(item)));
  return out;
}

fs::path bench_folder() {
  const char* dir = std::getenv("REELIX_BENCH_DIR");
  return dir != nullptr ? fs::path(dir) : fs::temp_directory_path() / "reelix-bench";
}

std::string generated_title(std::uint32_t i) {
  // Draws of its own, so a title depends on nothing but i; one record in fifty is a
  // second copy of an earlier one's title.
  Draw d(i ^ 0x5bd1e995U);
  // The remainder is below i, so the recursion always moves to an earlier record and ends, at the
  // latest at record 0. The test for i > 0 also prevents a division by zero. A copy may itself
  // lead to another copy.
  if (i > 0 && d.chance(2)) return generated_title(static_cast<std::uint32_t>(d.next() % i));
  return fit(title_text(d), 30);
}

CatalogueFiles::CatalogueFiles(const fs::path& folder, std::uint32_t n) : folder_(folder), n_(n) {
  const fs::path marker = folder_ / "complete";
  // v3: the index files are built with room left in their leaves, as the program
  // builds them now; catalogues kept from before are made again.
  const std::string stamp = "catalogue v3 " + std::to_string(n) + "\n";
  {
    // The inner block closes the marker before the folder is deleted. A missing marker fails the
    // read and leads to a rebuild.
    std::ifstream in(marker);
    std::string seen;
    std::getline(in, seen);
    if (in && seen + "\n" == stamp) return;
  }
  // Everything in the folder goes, so it must be one that holds nothing but the catalogue.
  fs::remove_all(folder_);
  fs::create_directories(folder_);
  make();
  // Written last: a build that throws or is interrupted leaves no marker and is started afresh
  // next time.
  std::ofstream(marker) << stamp;
}

// The unnamed bool only selects this constructor, which takes the folder as it is. A partial copy
// has no marker, so the public constructor would wipe and rebuild it.
CatalogueFiles::CatalogueFiles(fs::path folder, std::uint32_t n, bool)
    : folder_(std::move(folder)), n_(n) {}

fs::path CatalogueFiles::index(int k) const {
  return folder_ / ("MOVIE.D" + std::to_string(k) + "X");
}

// The table must be complete before the area opens it to build the indexes. The SQLite rows are
// generated again from the record numbers, not read back from the table.
void CatalogueFiles::make() const {
  write_table(table(), n_);
  WorkArea area;
  area.open_table(table());
  build_catalogue_indexes(area, *this);
  area.close();
  write_sqlite(sqlite(), n_);
}

void build_catalogue_indexes(WorkArea& area, const CatalogueFiles& files) {
  std::vector<WorkArea::IndexToBuild> wanted;
  for (int k = 1; k <= 4; ++k)
    wanted.push_back({kIndexKeys[static_cast<std::size_t>(k - 1)], files.index(k)});
  area.build_indexes(wanted);
}

CatalogueFiles CatalogueFiles::copy_to(const fs::path& to, Copy which) const {
  // Deletes the target first, so it must be neither this catalogue's own folder nor a parent of
  // it.
  fs::remove_all(to);
  fs::create_directories(to);
  std::vector<fs::path> files;
  if (which == Copy::ours) files = {table(), index(1), index(2), index(3), index(4)};
  if (which == Copy::sqlite) files = {sqlite()};
  if (which == Copy::all)
    std::transform(fs::directory_iterator(folder_), fs::directory_iterator(),
                   std::back_inserter(files),
                   [](const fs::directory_entry& e) { return e.path(); });
  for (const fs::path& p : files) fs::copy_file(p, to / p.filename());
  // The result names all the usual paths, even those of files that were not copied. It does not
  // delete the folder when it is destroyed.
  return CatalogueFiles(to, n_, true);
}

SqliteDb::SqliteDb(const fs::path& path) {
  if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK)
    throw std::runtime_error("sqlite open: " + path.string());
  exec("PRAGMA journal_mode=WAL");
  // Unlike WAL mode, which the database file remembers, this setting belongs to the connection and
  // must be made at each opening.
  exec("PRAGMA synchronous=OFF");
}

SqliteDb::~SqliteDb() {
  // SQLite refuses to close while prepared statements remain, so every Statement must be destroyed
  // before its SqliteDb.
  sqlite3_close(db_);
}

void SqliteDb::exec(const std::string& sql) const {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    // The message belongs to SQLite, so it is copied before being freed. Rows that the SQL returns
    // are dropped, as no callback is given.
    std::string what = message != nullptr ? message : "?";
    sqlite3_free(message);
    throw std::runtime_error("sqlite: " + sql + ": " + what);
  }
}

// Keeps the bare connection for error messages, so the SqliteDb must outlive it. Only the first
// statement in the text is compiled.
Statement::Statement(const SqliteDb& db, const std::string& sql) : db_(db.get()) {
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt_, nullptr) != SQLITE_OK)
    throw std::runtime_error("sqlite prepare: " + sql + ": " + sqlite3_errmsg(db_));
}

Statement::~Statement() {
  sqlite3_finalize(stmt_);
}

Statement& Statement::bind(int i, const std::string& text) {
  // SQLITE_TRANSIENT makes SQLite take its own copy, so the caller's string may change or vanish
  // before the step.
  sqlite3_bind_text(stmt_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  return *this;
}

Statement& Statement::bind(int i, std::int64_t value) {
  sqlite3_bind_int64(stmt_, i, value);
  return *this;
}

// Anything other than a row or the end throws, including a locked database.
bool Statement::step() {
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  throw std::runtime_error(std::string("sqlite step: ") + sqlite3_errmsg(db_));
}

// Columns count from 0, unlike the parameters of bind. NULL comes back as an empty string. The
// length is asked for after the text, so it is that of the converted text.
std::string Statement::text(int column) const {
  const auto* p = sqlite3_column_text(stmt_, column);
  return p == nullptr ? std::string()
                      : std::string(reinterpret_cast<const char*>(p),
                                    static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
}

std::int64_t Statement::integer(int column) const {
  // Text is converted by its leading digits: "75  " gives 75, while "A5" and NULL give 0.
  return sqlite3_column_int64(stmt_, column);
}

void Statement::reset() {
  // Bound values survive a reset; a parameter not bound again keeps its last value.
  sqlite3_reset(stmt_);
}

void Statement::run() {
  while (step()) {
  }
  reset();
}

}  // namespace reelix::bench
