// A catalogue with its four indexes open is changed in a loop (append, edit, delete
// and pack) while it is killed at random moments, killed at chosen writes inside the
// changes to a deep catalogue, or has its n-th write, flush or rename fail. Afterwards
// the table must open with every confirmed change in it, every index, once checked
// and rebuilt when not sound, must agree with the table, and a record marked deleted
// must be hidden (in no index, passed over in record order). A delete killed after
// its mark reached the table is a delete done.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "storage/catalogue_fixture.h"
#include "storage/fault.h"
#include "storage/file/file.h"
#include "storage/index/index.h"
#include "storage/index/index_format.h"
#include "storage/table/table_format.h"
#include "storage/work/work_area.h"
#include "support/killed_child.h"
#include "support/temp_dir.h"

namespace reelix {
namespace {

using testing::catalogue_fields;
using testing::index_disagreement;
using testing::index_paths;
using testing::TempDir;

// The fields each record of the run is given. An edit changes field 1 + n, n = 0..3,
// each a key field of some index, of width kEditedWidth[n].
const char* const kFields[] = {"TITLE", "TYPE", "YEAR", "TAPE_ID", "START_NO", "REMARK1"};
const std::size_t kEditedWidth[] = {10, 4, 6, 5};
const char* edited_field(std::size_t n) {
  return kFields[1 + n];
}

// True when `got` (blanks trimmed) is the front of `now` over the rest of `before`,
// the whole of either included, as the fields stand padded to `width`.
bool torn_between(std::string before, std::string now, std::string got, std::size_t width) {
  before.resize(width, ' ');
  now.resize(width, ' ');
  got.resize(width, ' ');
  for (std::size_t k = 0; k <= width; ++k)
    if (got == now.substr(0, k) + before.substr(k)) return true;
  return false;
}

std::string title_of(std::uint32_t serial) {
  char buf[16];
  (void)std::snprintf(buf, sizeof buf, "R%07u", serial);
  return buf;
}

std::uint32_t serial_of(const std::string& title) {
  return static_cast<std::uint32_t>(std::stoul(title.substr(1)));
}

std::string edited_value(std::size_t field, std::uint32_t value) {
  switch (field) {
    case 0:
      return "T" + std::to_string(value % 13);
    case 1:
      return std::to_string(1900 + value % 120);
    case 2:
      return (value % 3 == 0 ? "A" : "") + std::to_string(value % 50);
    default:
      return std::to_string(value % 1000);
  }
}

using Fields = std::array<std::string, std::size(kFields)>;  // blanks trimmed

Fields fresh_record(std::uint32_t serial) {
  return {title_of(serial),        edited_value(0, serial), edited_value(1, serial),
          edited_value(2, serial), edited_value(3, serial), "serial " + std::to_string(serial)};
}

std::string trimmed(std::string_view s) {
  return std::string(s.substr(0, s.find_last_not_of(' ') + 1));
}

// One change, as announced before it starts and confirmed after it is done.
struct Op {
  char kind = 0;  // 'A' append, 'E' edit, 'D' delete and pack
  std::uint32_t serial = 0;
  std::uint32_t field = 0;
  std::uint32_t value = 0;
};

// What a child tells the parent: 'I' a change it starts, 'C' that change done, 'K' it
// dies now, at a write of the sort it aimed at (`aim`), inside the change in flight.
struct Message {
  char phase;
  Op op;
  std::uint32_t aim;
};

void send(int out, char phase, const Op& op, std::uint32_t aim = 0) {
  const Message m{phase, op, aim};
  if (::write(out, &m, sizeof m) != sizeof m) ::_exit(3);
}

void open_with_indexes(WorkArea& wa, const std::filesystem::path& dir) {
  wa.open_table(dir / "MOVIE.DAT");
  for (const auto& p : index_paths(dir)) wa.add_index(p);
  wa.go_top();
  wa.set_order(1);
}

// The serial of a record picked at random; the work area is left on it, in record order.
std::uint32_t serial_at_random(WorkArea& wa, std::mt19937& rng) {
  wa.set_order(0);
  wa.go_to(1 + static_cast<std::uint32_t>(rng() % wa.record_count()));
  return serial_of(trimmed(wa.read_field("TITLE")));
}

// Chooses the next change from what the table holds now.
Op choose(WorkArea& wa, std::mt19937& rng, std::uint32_t& next_serial) {
  const std::uint32_t count = wa.record_count();
  const unsigned roll = rng() % 100;
  const unsigned add_below = count < 8 ? 90 : count > 40 ? 25 : 50;
  if (count == 0 || roll < add_below) return Op{'A', next_serial++, 0, 0};
  const std::uint32_t serial = serial_at_random(wa, rng);
  wa.set_order(1 + rng() % 4);
  if (roll < 85)
    return Op{'E', serial, static_cast<std::uint32_t>(rng() % 4),
              static_cast<std::uint32_t>(rng() % 100000)};
  return Op{'D', serial, 0, 0};
}

void apply(WorkArea& wa, const Op& op) {
  switch (op.kind) {
    case 'A': {
      wa.append_blank();
      const Fields fields = fresh_record(op.serial);
      for (std::size_t i = 0; i < fields.size(); ++i) wa.store_field(kFields[i], fields[i]);
      break;
    }
    case 'E':
      wa.set_order(1);
      if (!wa.seek(title_of(op.serial))) throw std::runtime_error("edited record not found");
      wa.store_field(edited_field(op.field), edited_value(op.field, op.value));
      break;
    case 'D':
      wa.set_order(1);
      if (!wa.seek(title_of(op.serial))) throw std::runtime_error("deleted record not found");
      wa.mark_deleted();
      wa.pack();
      break;
    default:
      throw std::logic_error("unknown change");
  }
}

// What the parent knows: every confirmed record and every confirmed deletion.
struct Model {
  std::map<std::uint32_t, Fields> records;
  std::set<std::uint32_t> deleted;
  std::uint32_t next_serial = 1;

  void confirm(const Op& op) {
    switch (op.kind) {
      case 'A':
        records[op.serial] = fresh_record(op.serial);
        break;
      case 'E':
        records.at(op.serial)[1 + op.field] = edited_value(op.field, op.value);
        break;
      case 'D':
        records.erase(op.serial);
        deleted.insert(op.serial);
        break;
      default:
        break;
    }
  }
};

struct Stats {
  int rounds = 0;
  int rebuilt_indexes = 0;
  int inflight = 0;
};

// Opens what the crash or fault left, repairs the indexes as start-up does, checks
// everything against the model, then settles the change that was in flight so that
// the table and the model agree exactly. `delete_marked`: the delete in flight had put
// its mark on the table before the kill, so its entry must be gone.
void check_and_settle(const std::filesystem::path& dir, Model& model,
                      const std::optional<Op>& inflight, Stats& stats, bool delete_marked = false) {
  const auto dat = dir / "MOVIE.DAT";
  const auto paths = index_paths(dir);
  WorkArea wa;
  ASSERT_NO_THROW(wa.open_table(dat)) << "the table does not open";
  // As the start-up check does: the indexes must have been closed with the table, or
  // all four are built anew, from one pass over the table. It trusts what it reads of
  // them (header and root), so whatever it lets through is checked whole below.
  const TableStamp table = wa.table_stamp();
  std::vector<WorkArea::IndexToBuild> all;
  int unsound = 0;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    unsound += IndexFile::trusted(paths[i], table) ? 0 : 1;
    all.push_back({std::string(catalogue_keys()[i].text), paths[i]});
  }
  if (unsound > 0) wa.build_indexes(all);
  stats.rebuilt_indexes += unsound;
  wa.close();
  // cppcheck-suppress useStlAlgorithm ; each index reports its own disagreement
  for (const auto& p : paths) ASSERT_EQ(index_disagreement(dat, p), "");
  wa.open_table(dat);
  for (wa.go_top(); !wa.eof(); wa.skip(1))
    ASSERT_FALSE(wa.deleted()) << "record " << wa.recno() << ", marked deleted, is passed by";
  wa.close();

  // Every record of the table, by serial.
  std::map<std::uint32_t, std::pair<Fields, bool>> found;  // fields, deletion mark
  int strangers = 0;
  std::vector<std::string> twice;
  {
    Table t = Table::open(dat);
    std::array<std::size_t, std::size(kFields)> at{};
    for (std::size_t i = 0; i < at.size(); ++i) at[i] = *t.field_index(kFields[i]);
    testing::for_each_record(t, [&](std::string_view record, std::uint32_t) {
      Fields f;
      for (std::size_t i = 0; i < at.size(); ++i) f[i] = trimmed(t.field_of(record, at[i]));
      const std::string& title = f[0];
      if (title.size() != 8 || title[0] != 'R') {
        ++strangers;
        return;
      }
      const bool deleted = record[0] == dbf::deleted_mark;
      if (!found.emplace(serial_of(title), std::pair{f, deleted}).second) twice.push_back(title);
    });
  }
  ASSERT_EQ(twice, std::vector<std::string>{}) << "titles that appear twice";
  if (delete_marked) {
    auto it = found.find(inflight->serial);
    ASSERT_TRUE(it == found.end() || it->second.second)
        << title_of(inflight->serial) << " is an entry still after its delete was marked";
  }
  const bool appending = inflight && inflight->kind == 'A';
  for (const auto& [serial, fields] : model.records) {
    const bool deleting = inflight && inflight->kind == 'D' && inflight->serial == serial;
    auto it = found.find(serial);
    if (it == found.end()) {
      ASSERT_TRUE(deleting) << title_of(serial) << ", confirmed, is missing";
      continue;
    }
    if (!deleting) {
      ASSERT_FALSE(it->second.second) << title_of(serial) << " is marked deleted";
    }
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const std::string& value = fields[i];
      const std::string& got = it->second.first[i];
      const bool editing = inflight && inflight->kind == 'E' && inflight->serial == serial &&
                           i == 1 + inflight->field;
      // A torn write may have put down the front of the new value over the old.
      if (editing && torn_between(value, edited_value(inflight->field, inflight->value), got,
                                  kEditedWidth[inflight->field]))
        continue;
      ASSERT_EQ(got, value) << title_of(serial) << " " << kFields[i];
    }
  }
  for (const auto& [serial, unused] : found) {
    ASSERT_EQ(model.deleted.count(serial), 0u) << title_of(serial) << " came back after its pack";
    if (model.records.count(serial) == 0) {
      ASSERT_TRUE(appending && serial == inflight->serial) << title_of(serial) << " is unknown";
    }
  }
  ASSERT_LE(
      strangers + static_cast<int>(found.size() - std::min(found.size(), model.records.size())),
      appending ? 1 : 0);

  // Settle: keep what the model holds, with an edit in flight taken as it landed.
  if (inflight) ++stats.inflight;
  open_with_indexes(wa, dir);
  wa.set_order(0);
  // Records marked already are hidden from the walk below; the pack removes them.
  bool marked = std::ranges::any_of(found, [](const auto& f) { return f.second.second; });
  for (wa.go_top(); !wa.eof(); wa.skip(1)) {
    const std::string title = trimmed(wa.read_field("TITLE"));
    const bool known =
        title.size() == 8 && title[0] == 'R' && model.records.count(serial_of(title));
    const bool deleting = inflight && inflight->kind == 'D' && title == title_of(inflight->serial);
    if (!known || deleting) {
      if (!wa.deleted()) wa.mark_deleted();
      marked = true;
    } else if (inflight && inflight->kind == 'E' && title == title_of(inflight->serial)) {
      model.records[inflight->serial][1 + inflight->field] =
          trimmed(wa.read_field(edited_field(inflight->field)));
    }
  }
  if (marked) wa.pack();
  wa.close();
  if (inflight && inflight->kind == 'D') model.confirm(*inflight);
}

std::filesystem::path make_catalogue(const TempDir& dir) {
  WorkArea::create_table(dir / "MOVIE.DAT", catalogue_fields(), Date{2026, 1, 1});
  testing::open_catalogue(*std::make_unique<WorkArea>(), dir.path());
  return dir.path();
}

// Chooses each change a child makes; nothing once it has made all it was to make.
using NextChange = std::function<std::optional<Op>(WorkArea&)>;

// The child: makes the changes `next` chooses, announcing each before it starts and
// confirming it once done, until it is killed; after its last change it kills itself,
// the catalogue still open. `plan`, when given, goes to every file it writes. Never
// returns.
[[noreturn]] void run_child(const std::filesystem::path& dir, int out, FaultPlan* plan,
                            const NextChange& next) {
  try {
    WorkArea wa({}, plan);
    open_with_indexes(wa, dir);
    while (const std::optional<Op> op = next(wa)) {
      send(out, 'I', *op);
      apply(wa, *op);
      send(out, 'C', *op);
    }
    (void)::raise(SIGKILL);
  } catch (...) {  // NOLINT(bugprone-empty-catch): the parent sees the exit status
  }
  ::_exit(2);
}

// What the parent heard from a child before it died.
struct Life {
  std::optional<Op> inflight;        // announced and never confirmed
  std::optional<std::uint32_t> aim;  // the sort of write it died at, when it aimed
};

// Forks a child that runs `child`, handing it the pipe for its messages; kills it after
// `lifetime`, or, given none, waits for it to kill itself. Every change it confirmed
// goes into the model; the change it left in flight is in `life`.
void live_and_die(const std::function<void(int out)>& child,
                  std::optional<std::chrono::microseconds> lifetime, Model& model, Life& life) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::close(fds[0]);
    try {
      child(fds[1]);
    } catch (...) {  // NOLINT(bugprone-empty-catch): the parent sees the exit status
    }
    ::_exit(2);
  }
  ::close(fds[1]);
  ::testing::AssertionResult died = ::testing::AssertionSuccess();
  if (lifetime) {
    std::this_thread::sleep_for(*lifetime);
    died = testing::killed(pid);
  }
  // Read while it lives: a long life says more than the pipe holds.
  life = {};
  Message m{};
  while (::read(fds[0], &m, sizeof m) == sizeof m) {
    if (m.phase == 'I') {
      life.inflight = m.op;
      if (m.op.kind == 'A') model.next_serial = m.op.serial + 1;
    } else if (m.phase == 'C') {
      model.confirm(m.op);
      life.inflight.reset();
    } else {
      life.aim = m.aim;
    }
  }
  ::close(fds[0]);
  if (!lifetime) died = testing::killed(pid);
  ASSERT_TRUE(died);
}

TEST(CrashSafety, KilledAtRandomMomentsKeepsEveryConfirmedChange) {
  TempDir dir;
  make_catalogue(dir);
  Model model;
  Stats stats;
  std::mt19937 rng(20261220);
  constexpr int kKills = 220;
  for (int round = 0; round < kKills && !HasFatalFailure(); ++round) {
    const std::uint32_t seed = rng();
    // Mostly short lives, so kills land in opening and first changes too.
    const auto lifetime = std::chrono::microseconds(round % 4 == 0 ? rng() % 2000 : rng() % 40000);
    Life life;
    ASSERT_NO_FATAL_FAILURE(live_and_die(
        [&](int out) {
          std::mt19937 child_rng(seed);
          std::uint32_t next_serial = model.next_serial;
          run_child(dir.path(), out, nullptr, [&](WorkArea& wa) -> std::optional<Op> {
            return choose(wa, child_rng, next_serial);
          });
        },
        lifetime, model, life));
    ++stats.rounds;
    check_and_settle(dir.path(), model, life.inflight, stats);
  }
  EXPECT_EQ(stats.rounds, kKills);
  // The kills must have landed inside changes, not only between them.
  EXPECT_GT(stats.inflight, kKills / 2);
  EXPECT_GT(stats.rebuilt_indexes, 0);
  RecordProperty("rebuilt_indexes", stats.rebuilt_indexes);
  RecordProperty("kills_inside_a_change", stats.inflight);
}

// The sorts of write a kill in the deep catalogue is aimed at.
enum class Aim : std::uint32_t {
  leaf_split,    // a leaf page its index did not have
  branch_split,  // a branch page its index did not have: a branch split or a new root
  merge,         // a page given back to the free list: two pages became one
  reuse,         // a page taken back from the free list by a split
  mark,          // the deletion mark of a delete
  unindex,       // an index letting go of the record a delete has just marked
  copy,          // the new table a pack writes
  renumber,      // an index, after a pack's new table took the old one's place
};
constexpr std::size_t kAims = 8;
const char* const kAimNames[kAims] = {"leaf_split", "branch_split", "merge", "reuse",
                                      "mark",       "unindex",      "copy",  "renumber"};

// The child's watch over its own writes: it tells their sorts apart as they come and
// kills the child at the (skip + 1)-th write of the aimed sort, after putting down none,
// half or all of its bytes (`keep` 0, 1, 2).
class Aimer {
 public:
  Aimer(const std::filesystem::path& dir, int out, const FaultPlan& plan, Aim aim,
        std::uint32_t skip, std::uint32_t keep)
      : out_(out), plan_(plan), aim_(aim), skip_(skip), keep_(keep) {
    for (const auto& p : index_paths(dir))
      pages_[p.filename().string()].count = std::filesystem::file_size(p) / kIndexPageSize;
  }

  void start(const Op& op) {
    op_ = op;
    renames_ = plan_.renames;
    marked_ = false;
  }

  std::optional<std::size_t> operator()(std::string_view name, std::uint64_t offset,
                                        std::string_view bytes) {
    if (sort_of(name, offset, bytes) != aim_) return std::nullopt;
    if (skip_ > 0) {
      --skip_;
      return std::nullopt;
    }
    send(out_, 'K', op_, static_cast<std::uint32_t>(aim_));
    return keep_ == 0 ? 0 : keep_ == 1 ? bytes.size() / 2 : bytes.size();
  }

 private:
  struct Pages {
    std::uint64_t count = 0;  // the pages the file has
    std::set<std::uint64_t> freed;
  };

  std::optional<Aim> sort_of(std::string_view name, std::uint64_t offset, std::string_view bytes) {
    // A pack renames its new table over the old one, then brings the indexes along.
    const bool renamed = plan_.renames != renames_;
    if (name == "MOVIE.DAT") {
      if (op_.kind != 'D' || renamed) return std::nullopt;
      if (bytes == "*") {
        marked_ = true;
        return Aim::mark;
      }
      return bytes.size() > 1 ? std::optional(Aim::copy) : std::nullopt;
    }
    if (op_.kind == 'D') {
      if (renamed) return Aim::renumber;
      return marked_ && offset != 0 ? std::optional(Aim::unindex) : std::nullopt;
    }
    if (offset == 0 || bytes.size() != kIndexPageSize) return std::nullopt;
    Pages& pages = pages_[std::string(name)];
    const std::uint64_t page = offset / kIndexPageSize;
    const char kind = bytes[index_offset::kind];
    if (page >= pages.count) {
      pages.count = page + 1;
      return kind == kBranchPage ? Aim::branch_split : Aim::leaf_split;
    }
    if (kind == kFreePage) {
      pages.freed.insert(page);
      return Aim::merge;
    }
    if (pages.freed.erase(page) > 0) return Aim::reuse;
    return std::nullopt;
  }

  int out_;
  const FaultPlan& plan_;
  Aim aim_;
  std::uint32_t skip_;
  std::uint32_t keep_;
  Op op_;
  std::uint64_t renames_ = 0;
  bool marked_ = false;  // the delete in flight has written its mark
  std::map<std::string, Pages, std::less<>> pages_;
};

// An edit of the first record in the order of the field's index to the value that
// sorts last: the front leaves of that index drain (borrowing, then merging) while the
// leaves taking the entries split, taking freed pages back.
Op drain_front(WorkArea& wa, std::uint32_t field) {
  static constexpr std::size_t kOrder[] = {3, 4, 2};      // of TYPE, YEAR, TAPE_ID
  static constexpr std::uint32_t kLast[] = {9, 119, 49};  // "T9", "2019", "49"
  wa.set_order(kOrder[field]);
  wa.go_top();
  return Op{'E', serial_of(trimmed(wa.read_field("TITLE"))), field, kLast[field]};
}

// One round of the deep run: the one kind of change the child makes, the sort of write
// it dies at, and how many of those it may pass first.
struct DeepRound {
  char kind;
  Aim aim;
  std::uint32_t skip_below;
  std::uint32_t field = 0;  // edits: TYPE, YEAR or TAPE_ID
};

// Kills aimed at the writes inside the changes to a catalogue of 30,000 records, its
// title, type and year indexes three levels deep: appends splitting leaves and branches, edits of
// key fields merging pages and taking freed ones back, deletes marking a record and taking it out
// of the indexes, packs copying the table and renumbering the indexes. Each kill is at one exact
// write, so it lands inside a change of the kind aimed at, however loaded the machine.
TEST(CrashSafety, KilledInsideChangesToADeepCatalogueKeepsEveryConfirmedChange) {
  TempDir dir;
  Model model;
  constexpr std::uint32_t kRecords = 30000;
  WorkArea::create_table(dir / "MOVIE.DAT", catalogue_fields(), Date{2026, 1, 1});
  {
    Table t = Table::open(dir / "MOVIE.DAT");
    for (std::uint32_t serial = 1; serial <= kRecords; ++serial) {
      const std::uint32_t r = t.append_blank();
      const Fields fields = fresh_record(serial);
      for (std::size_t i = 0; i < fields.size(); ++i)
        t.write_field(r, *t.field_index(kFields[i]), fields[i]);
      model.confirm(Op{'A', serial, 0, 0});
    }
    t.close();
  }
  model.next_serial = kRecords + 1;
  testing::open_catalogue(*std::make_unique<WorkArea>(), dir.path());
  std::vector<int> heights;  // of the four indexes, in order
  std::string heights_text;
  for (const auto& p : index_paths(dir.path())) {
    heights.push_back(static_cast<unsigned char>(testing::read_file(p).at(index_offset::height)));
    heights_text += (heights_text.empty() ? "" : ",") + std::to_string(heights.back());
  }
  ASSERT_GE(heights[0], 3) << "the title index's height";

  const DeepRound kRounds[] = {
      {'A', Aim::leaf_split, 200}, {'A', Aim::branch_split, 2}, {'E', Aim::merge, 3, 0},
      {'E', Aim::reuse, 2, 1},     {'D', Aim::copy, 2},         {'D', Aim::renumber, 12},
      {'D', Aim::mark, 2},         {'D', Aim::unindex, 8},      {'A', Aim::branch_split, 2},
      {'E', Aim::merge, 3, 2},     {'D', Aim::copy, 2},         {'E', Aim::reuse, 2, 0},
      {'D', Aim::mark, 2},         {'A', Aim::leaf_split, 200}, {'D', Aim::renumber, 12},
      {'D', Aim::unindex, 8},
  };
  Stats stats;
  std::map<char, int> kills;
  std::map<char, int> inside;
  int aimed[kAims] = {};
  std::mt19937 rng(30000);
  for (const DeepRound& round : kRounds) {
    const std::uint32_t seed = rng();
    const std::uint32_t skip = rng() % (round.skip_below + 1);
    const std::uint32_t keep = rng() % 3;
    Life life;
    ASSERT_NO_FATAL_FAILURE(live_and_die(
        [&](int out) {
          FaultPlan plan;
          Aimer aimer(dir.path(), out, plan, round.aim, skip, keep);
          plan.crash_at = [&aimer](std::string_view name, std::uint64_t offset,
                                   std::string_view bytes) { return aimer(name, offset, bytes); };
          std::mt19937 child_rng(seed);
          std::uint32_t next_serial = model.next_serial;
          int left = round.kind == 'D' ? 3 : 3000;  // a miss ends between two changes
          run_child(dir.path(), out, &plan, [&](WorkArea& wa) -> std::optional<Op> {
            if (left-- == 0) return std::nullopt;
            Op op;
            if (round.kind == 'A')
              op = Op{'A', next_serial++, 0, 0};
            else if (round.kind == 'E')
              op = drain_front(wa, round.field);
            else
              op = Op{'D', serial_at_random(wa, child_rng), 0, 0};
            aimer.start(op);
            return op;
          });
        },
        std::nullopt, model, life));
    ++stats.rounds;
    ++kills[round.kind];
    const bool in_kind = life.inflight && life.inflight->kind == round.kind;
    inside[round.kind] += in_kind ? 1 : 0;
    const bool at_aim = in_kind && life.aim == static_cast<std::uint32_t>(round.aim);
    aimed[static_cast<std::size_t>(round.aim)] += at_aim ? 1 : 0;
    // Every write the delete aims at but its mark comes after the mark; the mark
    // itself is on the table when the kill let all of its one byte through.
    const bool marked = at_aim && round.kind == 'D' && (round.aim != Aim::mark || keep == 2);
    check_and_settle(dir.path(), model, life.inflight, stats, marked);
    if (HasFatalFailure()) break;
  }
  EXPECT_EQ(stats.rounds, static_cast<int>(std::size(kRounds)));
  for (const auto& [kind, n] : kills) {
    EXPECT_GT(inside[kind], n / 2) << "kills inside a change of kind " << kind;
    RecordProperty(std::string("kills_") + kind, n);
    RecordProperty(std::string("inside_") + kind, inside[kind]);
  }
  for (std::size_t a = 0; a < kAims; ++a) {
    EXPECT_GT(aimed[a], 0) << "no kill at a write of sort " << kAimNames[a];
    RecordProperty(std::string("aimed_") + kAimNames[a], aimed[a]);
  }
  RecordProperty("records", static_cast<int>(kRecords));
  RecordProperty("index_heights", heights_text);
  RecordProperty("rebuilt_indexes", stats.rebuilt_indexes);
}

TEST(CrashSafety, FailedWritesFlushesAndRenamesAreRaisedAndLoseNothingConfirmed) {
  TempDir dir;
  make_catalogue(dir);
  Model model;
  Stats stats;
  std::mt19937 rng(7);
  struct Kind {
    const char* what;
    std::uint64_t FaultPlan::*trigger;
    std::uint64_t FaultPlan::*count;
    std::uint64_t up_to;
  };
  // A null trigger: the disk fills after n kilobytes more.
  const Kind kinds[] = {{"write", &FaultPlan::fail_write_at, &FaultPlan::writes, 120},
                        {"torn write", &FaultPlan::tear_write_at, &FaultPlan::writes, 120},
                        {"flush", &FaultPlan::fail_flush_at, &FaultPlan::flushes, 30},
                        {"rename", &FaultPlan::fail_rename_at, &FaultPlan::renames, 12},
                        {"full disk", nullptr, nullptr, 40}};
  for (const Kind& kind : kinds) {
    for (std::uint64_t n = 1; n <= kind.up_to && !HasFatalFailure(); ++n) {
      SCOPED_TRACE(std::string(kind.what) + " " + std::to_string(n));
      std::optional<Op> inflight;
      bool raised = false;
      {
        FaultPlan plan;
        WorkArea wa({}, &plan);
        open_with_indexes(wa, dir.path());
        if (kind.trigger != nullptr)
          plan.*kind.trigger = n + plan.*kind.count;
        else
          plan.space_left = 1024 * n;
        try {
          // Enough changes that the n-th call is reached.
          for (int step = 0; step < 400; ++step) {
            Op op = choose(wa, rng, model.next_serial);
            inflight = op;
            apply(wa, op);
            model.confirm(op);
            inflight.reset();
          }
        } catch (const RuntimeFault& e) {
          raised = true;
          EXPECT_EQ(e.kind, FaultKind::database);
          EXPECT_EQ(e.cause, FaultCause::io);
          EXPECT_NE(e.info.find("disk full"), std::string::npos) << e.info;
        }
        // As after the error box: the program ends and its files are closed.
        try {
          wa.close();
        } catch (const RuntimeFault&) {  // NOLINT(bugprone-empty-catch)
          // A close after the failure may fail again; what is on disk is checked below.
        }
      }
      ASSERT_TRUE(raised) << "the " << kind.what << " never failed";
      ++stats.rounds;
      check_and_settle(dir.path(), model, inflight, stats);
    }
  }
}

}  // namespace
}  // namespace reelix
