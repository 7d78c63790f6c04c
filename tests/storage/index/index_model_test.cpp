// The index against a std::multimap model: random inserts, erases, seeks and cursor
// walks over duplicate-heavy keys, compared step by step, then again after reopening.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "storage/index/index.h"
#include "support/temp_dir.h"

namespace reelix {
namespace {

using testing::TempDir;

// Equal keys are kept in record-number order, as the index keeps them.
class Model {
 public:
  using Map = std::multimap<std::string, std::uint32_t>;

  bool contains(const std::string& key, std::uint32_t recno) const {
    auto [b, e] = map_.equal_range(key);
    for (auto it = b; it != e; ++it)
      if (it->second == recno) return true;
    return false;
  }
  void insert(const std::string& key, std::uint32_t recno) {
    if (contains(key, recno)) return;
    auto [b, e] = map_.equal_range(key);
    auto at = b;
    while (at != e && at->second < recno) ++at;
    map_.emplace_hint(at, key, recno);
  }
  void erase(const std::string& key, std::uint32_t recno) {
    auto [b, e] = map_.equal_range(key);
    for (auto it = b; it != e; ++it) {
      if (it->second == recno) {
        map_.erase(it);
        return;
      }
    }
  }
  // The first entry after (key, recno), which need not be present.
  Map::const_iterator after(const std::string& key, std::uint32_t recno) const {
    auto it = map_.lower_bound(key);
    while (it != map_.end() && it->first == key && it->second <= recno) ++it;
    return it;
  }
  const Map& map() const { return map_; }

 private:
  Map map_;
};

struct Case {
  const char* name;
  std::size_t key_length;
  int operations;
  std::uint32_t max_recno;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class IndexModel : public ::testing::TestWithParam<Case> {};

std::string padded(const std::string& key, std::size_t length) {
  std::string k = key.substr(0, length);
  k.resize(length, ' ');
  return k;
}

void expect_at(const IndexFile::Cursor& c, Model::Map::const_iterator it, const Model::Map& map,
               const std::string& where) {
  if (it == map.end()) {
    EXPECT_FALSE(c.valid()) << where;
    return;
  }
  ASSERT_TRUE(c.valid()) << where;
  EXPECT_EQ(c.entry().key, it->first) << where;
  EXPECT_EQ(c.entry().recno, it->second) << where;
}

void expect_same_walks(const IndexFile& index, const Model& model) {
  const auto& map = model.map();
  ASSERT_EQ(index.size(), map.size());
  auto c = index.first();
  for (auto it = map.begin(); it != map.end(); ++it, c.next()) expect_at(c, it, map, "forward");
  EXPECT_FALSE(c.valid());
  c = index.last();
  for (auto it = map.rbegin(); it != map.rend(); ++it, c.prev())
    expect_at(c, std::prev(it.base()), map, "backward");
  EXPECT_FALSE(c.valid());
}

TEST_P(IndexModel, FollowsTheModelThroughRandomChangesAndAReopen) {
  const Case& param = GetParam();
  TempDir dir;
  const auto path = dir / "MODEL.D1X";
  IndexFile::build(path, "upper(type)+upper(title)", param.key_length, {});

  // Few distinct keys, so most keys come many times; some bytes above 127 check that
  // keys order as unsigned bytes.
  std::vector<std::string> pool = {"",   "A", "AB",       "ABC",  "ABD", "B",
                                   "BA", "Z", "\xC4LIEN", "\x80", "ZZZZ"};
  for (int i = 0; i < 140; i += 7) pool.push_back("K" + std::to_string(i));
  std::transform(pool.begin(), pool.end(), pool.begin(),
                 [&](const std::string& k) { return padded(k, param.key_length); });

  std::mt19937 rng(20240601U + static_cast<unsigned>(param.key_length));
  auto pick = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
  };

  Model model;
  auto index = IndexFile::open(path, param.max_recno);
  // A cursor held across changes moves on from the entry it holds.
  IndexFile::Cursor held = index.first();

  for (int op = 0; op < param.operations; ++op) {
    std::string where = "operation " + std::to_string(op);
    // The first half mostly grows the tree, the second mostly shrinks it, so that
    // splits and then borrows and merges happen on every level.
    std::size_t roll = pick(100);
    std::size_t inserts = op < param.operations / 2 ? 55 : 20;
    if (roll < inserts) {
      const std::string& key = pool[pick(pool.size())];
      auto recno = static_cast<std::uint32_t>(1 + pick(param.max_recno));
      index.insert(key, recno);
      model.insert(key, recno);
    } else if (roll < 80 && !model.map().empty()) {
      auto it =
          std::next(model.map().begin(), static_cast<std::ptrdiff_t>(pick(model.map().size())));
      auto [key, recno] = *it;
      index.erase(key, recno);
      model.erase(key, recno);
    } else if (roll < 83) {
      // Absent pairs change nothing.
      index.erase(pool[pick(pool.size())], param.max_recno + 1);
    } else if (roll < 88) {
      if (held.valid()) {
        IndexEntry was = held.entry();
        bool forward = pick(2) == 0;
        if (forward) {
          held.next();
          expect_at(held, model.after(was.key, was.recno), model.map(), where + " held next");
        } else {
          held.prev();
          auto it = model.map().lower_bound(was.key);
          while (it != model.map().end() && it->first == was.key && it->second < was.recno) ++it;
          if (it == model.map().begin()) {
            EXPECT_FALSE(held.valid()) << where;
          } else {
            expect_at(held, std::prev(it), model.map(), where + " held prev");
          }
        }
      }
      if (!held.valid()) held = pick(2) == 0 ? index.first() : index.last();
    } else {
      // A seek by a prefix of 0 to 4 bytes or the whole key, then a short walk.
      std::string prefix =
          pool[pick(pool.size())].substr(0, pick(2) == 0 ? pick(5) : param.key_length);
      auto c = index.lower_bound(prefix);
      auto it = model.map().lower_bound(prefix);
      expect_at(c, it, model.map(), where + " seek");
      bool forward = pick(2) == 0;
      for (std::size_t s = pick(40); s > 0 && c.valid(); --s) {
        if (forward) {
          c.next();
          ++it;
        } else {
          c.prev();
          if (it == model.map().begin()) {
            EXPECT_FALSE(c.valid()) << where;
            break;
          }
          --it;
        }
        expect_at(c, it, model.map(), where + " walk");
      }
    }
    ASSERT_EQ(index.size(), model.map().size()) << where;
    if (op % 1000 == 999) expect_same_walks(index, model);
  }
  expect_same_walks(index, model);

  // Every present pair is found; absent ones are not.
  for (const auto& [key, recno] : model.map()) {
    auto f = index.find(key, recno);
    ASSERT_TRUE(f.valid());
    EXPECT_EQ(f.entry().recno, recno);
  }
  EXPECT_FALSE(index.find(pool[0], param.max_recno + 1).valid());

  EXPECT_FALSE(IndexFile::sound(path, param.max_recno)) << "changed and still open: dirty";
  index.close();
  EXPECT_TRUE(IndexFile::sound(path, param.max_recno));
  auto reopened = IndexFile::open(path, param.max_recno);
  EXPECT_EQ(reopened.key_text(), "upper(type)+upper(title)");
  expect_same_walks(reopened, model);

  // Emptying the whole tree, in random order, collapses it back to a single leaf
  // that still works.
  std::vector<std::pair<std::string, std::uint32_t>> left(model.map().begin(), model.map().end());
  std::shuffle(left.begin(), left.end(), rng);
  for (std::size_t i = 0; i < left.size(); ++i) {
    reopened.erase(left[i].first, left[i].second);
    model.erase(left[i].first, left[i].second);
    if (i % 500 == 0) expect_same_walks(reopened, model);
  }
  EXPECT_EQ(reopened.size(), 0u);
  EXPECT_FALSE(reopened.first().valid());
  EXPECT_FALSE(reopened.last().valid());
  reopened.insert("ONE", 1);
  EXPECT_EQ(reopened.first().entry().recno, 1u);
  reopened.close();
  EXPECT_TRUE(IndexFile::sound(path, param.max_recno));
}

// Long keys give few entries a page, so the tree grows several levels deep and the
// splits, borrows and merges of every level are exercised.
INSTANTIATE_TEST_SUITE_P(Trees, IndexModel,
                         ::testing::Values(Case{"DeepTreeOfLongKeys", 255, 16000, 3000},
                                           Case{"TitleKeys", 30, 12000, 20000},
                                           Case{"ShortKeys", 3, 6000, 100000}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace reelix
