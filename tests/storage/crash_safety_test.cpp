// A catalogue with its four indexes open is changed in a loop (append, edit, delete
// and pack) while it is killed at random moments or has its n-th write, flush or
// rename fail. Afterwards the table must open with every confirmed change in it, and
// every index, once checked and rebuilt when not sound, must agree with the table.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "catalogue_fixture.h"
#include "storage/fault.h"
#include "storage/file.h"
#include "storage/index.h"
#include "storage/work_area.h"
#include "support/killed_child.h"
#include "support/temp_dir.h"

namespace reelix {
namespace {

using testing::catalogue_fields;
using testing::index_disagreement;
using testing::index_paths;
using testing::TempDir;

// The fields an edit changes, each a key field of some index, and their widths.
const char* const kEdited[] = {"TYPE", "YEAR", "TAPE_ID", "START_NO"};
const std::size_t kEditedWidth[] = {10, 4, 6, 5};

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
  std::snprintf(buf, sizeof buf, "R%07u", serial);
  return buf;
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

using Fields = std::map<std::string, std::string>;  // name -> value, blanks trimmed

Fields fresh_record(std::uint32_t serial) {
  return {{"TITLE", title_of(serial)},           {"TYPE", edited_value(0, serial)},
          {"YEAR", edited_value(1, serial)},     {"TAPE_ID", edited_value(2, serial)},
          {"START_NO", edited_value(3, serial)}, {"REMARK1", "serial " + std::to_string(serial)}};
}

std::string trimmed(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// One change, as announced before it starts and confirmed after it is done.
struct Op {
  char kind = 0;  // 'A' append, 'E' edit, 'D' delete and pack
  std::uint32_t serial = 0;
  std::uint32_t field = 0;
  std::uint32_t value = 0;
};

struct Message {
  char phase;  // 'I' intent, 'C' confirmed
  Op op;
};

void open_with_indexes(WorkArea& wa, const std::filesystem::path& dir) {
  wa.open_table(dir / "MOVIE.DAT");
  for (const auto& p : index_paths(dir)) wa.add_index(p);
  wa.go_top();
  wa.set_order(1);
}

// Chooses the next change from what the table holds now.
Op choose(WorkArea& wa, std::mt19937& rng, std::uint32_t& next_serial) {
  const std::uint32_t count = wa.record_count();
  const unsigned roll = rng() % 100;
  const unsigned add_below = count < 8 ? 90 : count > 40 ? 25 : 50;
  if (count == 0 || roll < add_below) return Op{'A', next_serial++, 0, 0};
  wa.set_order(0);
  wa.go_to(1 + static_cast<std::uint32_t>(rng() % count));
  const std::string title = trimmed(wa.read_field("TITLE"));
  wa.set_order(1 + rng() % 4);
  const auto serial = static_cast<std::uint32_t>(std::stoul(title.substr(1)));
  if (roll < 85)
    return Op{'E', serial, static_cast<std::uint32_t>(rng() % 4),
              static_cast<std::uint32_t>(rng() % 100000)};
  return Op{'D', serial, 0, 0};
}

void apply(WorkArea& wa, const Op& op) {
  switch (op.kind) {
    case 'A':
      wa.append_blank();
      for (const auto& [name, value] : fresh_record(op.serial)) wa.store_field(name, value);
      break;
    case 'E':
      wa.set_order(1);
      if (!wa.seek(title_of(op.serial))) throw std::runtime_error("edited record not found");
      wa.store_field(kEdited[op.field], edited_value(op.field, op.value));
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
        records.at(op.serial)[kEdited[op.field]] = edited_value(op.field, op.value);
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
// the table and the model agree exactly.
void check_and_settle(const std::filesystem::path& dir, Model& model,
                      const std::optional<Op>& inflight, Stats& stats) {
  const auto dat = dir / "MOVIE.DAT";
  const auto paths = index_paths(dir);
  WorkArea wa;
  ASSERT_NO_THROW(wa.open_table(dat)) << "the table does not open";
  // As the start-up check does: the indexes must have been closed with the table.
  const TableStamp table = wa.table_stamp();
  for (std::size_t i = 0; i < paths.size(); ++i) {
    if (IndexFile::sound(paths[i], table.count, &table)) continue;
    ++stats.rebuilt_indexes;
    wa.build_index(catalogue_keys()[i].text, paths[i]);
  }
  wa.close();
  for (const auto& p : paths) ASSERT_EQ(index_disagreement(dat, p), "");

  // Every record of the table, by serial.
  std::map<std::uint32_t, std::pair<Fields, bool>> found;  // fields, deletion mark
  int strangers = 0;
  {
    Table t = Table::open(dat);
    for (std::uint32_t r = 1; r <= t.record_count(); ++r) {
      Fields f;
      for (const auto& [name, unused] : fresh_record(0))
        f[name] = trimmed(t.read_field(r, *t.field_index(name)));
      const std::string& title = f["TITLE"];
      if (title.size() != 8 || title[0] != 'R') {
        ++strangers;
        continue;
      }
      const auto serial = static_cast<std::uint32_t>(std::stoul(title.substr(1)));
      ASSERT_TRUE(found.emplace(serial, std::pair{f, t.deleted(r)}).second)
          << title << " appears twice";
    }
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
    for (const auto& [name, value] : fields) {
      const std::string& got = it->second.first.at(name);
      const bool editing = inflight && inflight->kind == 'E' && inflight->serial == serial &&
                           kEdited[inflight->field] == name;
      // A torn write may have put down the front of the new value over the old.
      if (editing && torn_between(value, edited_value(inflight->field, inflight->value), got,
                                  kEditedWidth[inflight->field]))
        continue;
      ASSERT_EQ(got, value) << title_of(serial) << " " << name;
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
  bool marked = false;
  for (wa.go_top(); !wa.eof(); wa.skip(1)) {
    const std::string title = trimmed(wa.read_field("TITLE"));
    const bool known = title.size() == 8 && title[0] == 'R' &&
                       model.records.count(static_cast<std::uint32_t>(std::stoul(title.substr(1))));
    const bool deleting = inflight && inflight->kind == 'D' && title == title_of(inflight->serial);
    if (!known || deleting) {
      if (!wa.deleted()) wa.mark_deleted();
      marked = true;
    } else if (inflight && inflight->kind == 'E' && title == title_of(inflight->serial)) {
      model.records[inflight->serial][kEdited[inflight->field]] =
          trimmed(wa.read_field(kEdited[inflight->field]));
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

// The child: changes the catalogue until it is killed, announcing each change before
// it starts and confirming it once done. Never returns.
[[noreturn]] void run_child(const std::filesystem::path& dir, int out, std::uint32_t seed,
                            std::uint32_t next_serial) {
  try {
    std::mt19937 rng(seed);
    WorkArea wa;
    open_with_indexes(wa, dir);
    for (;;) {
      Op op = choose(wa, rng, next_serial);
      Message m{'I', op};
      if (::write(out, &m, sizeof m) != sizeof m) ::_exit(3);
      apply(wa, op);
      m.phase = 'C';
      if (::write(out, &m, sizeof m) != sizeof m) ::_exit(3);
    }
  } catch (...) {
    ::_exit(2);
  }
}

TEST(CrashSafety, KilledAtRandomMomentsKeepsEveryConfirmedChange) {
  TempDir dir;
  make_catalogue(dir);
  Model model;
  Stats stats;
  std::mt19937 rng(20261220);
  constexpr int kKills = 220;
  for (int round = 0; round < kKills && !HasFatalFailure(); ++round) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const std::uint32_t seed = rng();
    const std::uint32_t first_serial = model.next_serial;
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      run_child(dir.path(), fds[1], seed, first_serial);
    }
    ::close(fds[1]);
    // Mostly short lives, so kills land in opening and first changes too.
    const int wait_us =
        round % 4 == 0 ? static_cast<int>(rng() % 2000) : static_cast<int>(rng() % 40000);
    std::this_thread::sleep_for(std::chrono::microseconds(wait_us));
    ASSERT_TRUE(testing::killed(pid));

    std::optional<Op> inflight;
    Message m{};
    while (::read(fds[0], &m, sizeof m) == sizeof m) {
      if (m.phase == 'I') {
        inflight = m.op;
        if (m.op.kind == 'A') model.next_serial = m.op.serial + 1;
      } else {
        model.confirm(m.op);
        inflight.reset();
      }
    }
    ::close(fds[0]);
    ++stats.rounds;
    check_and_settle(dir.path(), model, inflight, stats);
  }
  EXPECT_EQ(stats.rounds, kKills);
  // The kills must have landed inside changes, not only between them.
  EXPECT_GT(stats.inflight, kKills / 2);
  EXPECT_GT(stats.rebuilt_indexes, 0);
  RecordProperty("rebuilt_indexes", stats.rebuilt_indexes);
  RecordProperty("kills_inside_a_change", stats.inflight);
}

// Kills in a catalogue of 15,000 records, enough for indexes three levels deep, so that
// splits and merges of branch pages, free-page reuse and long packs are cut off part-way.
TEST(CrashSafety, KilledDuringChangesToADeepCatalogueKeepsEveryConfirmedChange) {
  TempDir dir;
  Model model;
  constexpr std::uint32_t kRecords = 15000;
  WorkArea::create_table(dir / "MOVIE.DAT", catalogue_fields(), Date{2026, 1, 1});
  {
    Table t = Table::open(dir / "MOVIE.DAT");
    for (std::uint32_t serial = 1; serial <= kRecords; ++serial) {
      const std::uint32_t r = t.append_blank();
      for (const auto& [name, value] : fresh_record(serial))
        t.write_field(r, *t.field_index(name), value);
      model.confirm(Op{'A', serial, 0, 0});
    }
    t.close();
  }
  model.next_serial = kRecords + 1;
  testing::open_catalogue(*std::make_unique<WorkArea>(), dir.path());
  const std::string title_index = testing::read_file(dir / "MOVIE.D1X");
  ASSERT_GE(static_cast<unsigned char>(title_index[21]), 3) << "the title index's height";

  Stats stats;
  std::mt19937 rng(30000);
  constexpr int kKills = 8;
  for (int round = 0; round < kKills && !HasFatalFailure(); ++round) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const std::uint32_t seed = rng();
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      run_child(dir.path(), fds[1], seed, model.next_serial);
    }
    ::close(fds[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(2000 + rng() % 150000));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself with status " << status;
    std::optional<Op> inflight;
    Message m{};
    while (::read(fds[0], &m, sizeof m) == sizeof m) {
      if (m.phase == 'I') {
        inflight = m.op;
        if (m.op.kind == 'A') model.next_serial = m.op.serial + 1;
      } else {
        model.confirm(m.op);
        inflight.reset();
      }
    }
    ::close(fds[0]);
    ++stats.rounds;
    check_and_settle(dir.path(), model, inflight, stats);
  }
  EXPECT_EQ(stats.rounds, kKills);
  EXPECT_GT(stats.inflight, kKills / 2);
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
