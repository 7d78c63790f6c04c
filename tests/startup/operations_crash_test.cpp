// The record operations killed at random moments: a child runs add, edit and delete
// (with its pack) through their screens on a scripted keyboard and reports each one
// it starts and each one that returned; the parent kills it, runs the start-up check
// of the catalogue as the next start would, and then every confirmed entry must be in
// the table, every confirmed deletion gone, and every index sound and agreeing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "operations/add_entry.h"
#include "operations/delete_entry.h"
#include "operations/edit_entry.h"
#include "platform/headless/headless_platform.h"
#include "platform/key_codes.h"
#include "services/catalogue.h"
#include "services/runtime.h"
#include "services/settings.h"
#include "startup/catalogue_check.h"
#include "storage/text.h"
#include "stored_catalogue.h"
#include "support/killed_child.h"
#include "support/temp_dir.h"
#include "toolkit/palette.h"

namespace reelix {
namespace {

struct Message {
  char phase;  // 'I' started, 'C' returned
  char kind;   // 'A' add, 'E' rename, 'D' delete
  std::uint32_t serial;
};

std::string title_of(std::uint32_t serial, bool renamed) {
  char buf[16];
  (void)std::snprintf(buf, sizeof buf, "R%05u%s", serial, renamed ? "X" : "");  // 12 bytes at most
  return buf;
}

void prepare(Runtime& rt) {
  apply_global_settings(rt);
  rt.pub.COLAR = true;
  set_palette(rt);
}

// The form by Enter, the title typed over what it held, a type picked by its letter.
void form(ScriptedConsole& keys, const std::string& title) {
  keys.text(title).key(key::ctrl('Y')).keys({key::enter, key::enter, key::enter, 'd'});
  for (int field = 4; field <= 15; ++field) keys.key(key::enter);
}

[[noreturn]] void run_child(const std::filesystem::path& dir, int out, std::uint32_t seed,
                            std::uint32_t first_serial, std::vector<std::uint32_t> live,
                            std::set<std::uint32_t> renamed) {
  try {
    HeadlessRig rig(dir);
    Runtime rt(rig.platform());
    prepare(rt);
    ScriptedConsole& keys = rig.console();
    std::mt19937 rng(seed);
    auto report = [out](char phase, char kind, std::uint32_t serial) {
      const Message m{phase, kind, serial};
      if (::write(out, &m, sizeof m) != sizeof m) ::_exit(3);
    };
    for (std::uint32_t serial = first_serial;;) {
      const unsigned roll = rng() % 100;
      if (live.size() < 4 || roll < 50) {
        report('I', 'A', serial);
        form(keys, title_of(serial, false));
        keys.after(10'000).key(key::enter);  // all correct
        keys.after(10'000).key(key::enter);  // no other
        ADD_INFO(rt);
        report('C', 'A', serial);
        live.push_back(serial++);
        continue;
      }
      const std::size_t at = rng() % live.size();
      const std::uint32_t which = live[at];
      keys.after(10'000).text(title_of(which, renamed.count(which) != 0)).key(key::enter);
      if (roll < 80 && renamed.count(which) == 0) {
        report('I', 'E', which);
        form(keys, title_of(which, true));
        keys.after(10'000).key(key::enter);
        EDT_INFO(rt);
        report('C', 'E', which);
        renamed.insert(which);
      } else {
        report('I', 'D', which);
        keys.after(10'000).key(key::right).key(key::enter);
        DEL_INFO(rt);
        report('C', 'D', which);
        live.erase(live.begin() + static_cast<std::ptrdiff_t>(at));
      }
    }
  } catch (...) {
    ::_exit(2);
  }
}

TEST(OperationsCrash, KilledDuringAddsEditsAndDeletesKeepsEveryConfirmedEntry) {
  testing::TempDir dir;
  {
    HeadlessRig rig(dir.path());
    Runtime rt(rig.platform());
    prepare(rt);
    check_catalogue_files(rt);
  }
  std::map<std::uint32_t, bool> live;  // confirmed entries: renamed?
  std::set<std::uint32_t> deleted;
  std::uint32_t next_serial = 1;
  int inside = 0;
  std::mt19937 rng(20261221);
  constexpr int kKills = 40;
  for (int round = 0; round < kKills && !HasFatalFailure(); ++round) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    std::vector<std::uint32_t> serials;
    std::set<std::uint32_t> renamed;
    for (const auto& [serial, is_renamed] : live) {
      serials.push_back(serial);
      if (is_renamed) renamed.insert(serial);
    }
    const std::uint32_t seed = rng();
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      run_child(dir.path(), fds[1], seed, next_serial, serials, renamed);
    }
    ::close(fds[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(20'000 + rng() % 400'000));
    ASSERT_TRUE(testing::killed(pid));

    std::optional<Message> inflight;
    Message m{};
    while (::read(fds[0], &m, sizeof m) == sizeof m) {
      if (m.phase == 'I') {
        inflight = m;
        if (m.kind == 'A') next_serial = m.serial + 1;
        continue;
      }
      inflight.reset();
      if (m.kind == 'A') live[m.serial] = false;
      if (m.kind == 'E') live[m.serial] = true;
      if (m.kind == 'D') {
        live.erase(m.serial);
        deleted.insert(m.serial);
      }
    }
    ::close(fds[0]);
    inside += inflight.has_value();

    // The next start: the check rebuilds what a kill left dirty.
    HeadlessRig rig(dir.path());
    Runtime rt(rig.platform());
    prepare(rt);
    check_catalogue_files(rt);
    testing::expect_indexes_sound(dir.path());
    std::map<std::string, int> titles;
    for (const auto& [title, type] : testing::stored_titles_and_types(dir.path())) ++titles[title];
    for (const auto& [serial, is_renamed] : live) {
      // A rename under way when the kill came may or may not have reached the table.
      const bool ours = inflight && inflight->serial == serial;
      const bool either = ours && inflight->kind == 'E';
      const int found = titles[title_of(serial, is_renamed)] +
                        (either ? titles[title_of(serial, !is_renamed)] : 0);
      // A delete under way may have removed it already.
      if (ours && inflight->kind == 'D' && found == 0) continue;
      EXPECT_EQ(found, 1) << title_of(serial, is_renamed) << " after round " << round
                          << (inflight ? std::string(" during ") + inflight->kind + " of " +
                                             title_of(inflight->serial, false)
                                       : std::string());
    }
    for (std::uint32_t serial : deleted)
      EXPECT_EQ(titles[title_of(serial, false)] + titles[title_of(serial, true)], 0)
          << title_of(serial, false) << " came back after round " << round;
    // An add cut off before its title was confirmed leaves no entry, blank or not.
    EXPECT_EQ(titles[""], 0) << "a blank entry after round " << round;
    // An add cut short after its title was confirmed (its return not yet reported) has
    // made its entry: take it out, as a user would, so that the serials stay unique.
    if (inflight && inflight->kind == 'A') {
      open_catalogue(rt, true);
      for (rt.work.go_top(); !rt.work.eof();) {
        const std::string t = trim(rt.work.read_field("TITLE"));
        if (t.empty() || t == title_of(inflight->serial, false)) {
          rt.work.mark_deleted();
          rt.work.pack();
        } else {
          rt.work.skip(1);
        }
      }
      rt.work.close();
    }
    // A delete cut short may have removed its entry: the model follows the table.
    if (inflight && inflight->kind == 'D') {
      const std::uint32_t s = inflight->serial;
      if (titles[title_of(s, live[s])] == 0) {
        live.erase(s);
        deleted.insert(s);
      }
    }
    if (inflight && inflight->kind == 'E' && live.count(inflight->serial) != 0 &&
        titles[title_of(inflight->serial, true)] == 1)
      live[inflight->serial] = true;
  }
  EXPECT_GT(inside, kKills / 2) << "the kills must land inside operations";
  EXPECT_GT(deleted.size(), 0u);
  RecordProperty("kills_inside_an_operation", inside);
}

}  // namespace
}  // namespace reelix
