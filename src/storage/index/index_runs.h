// Sorted runs of full index keys, for the index build: a Run holds keys in memory and
// is sorted in place; a RunCursor reads one back in order, from memory or from its
// stretch of a scratch file; a Merge gives the keys of many runs as one ascending
// stream and refuses the same full key twice. Private to the index build.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace reelix {

class File;

[[noreturn]] void duplicate_entry();  // RuntimeFault(database, "duplicate index entry")

// One run of full keys held in memory: filled, sorted, read back in order, emptied
// for the next run (its memory kept).
class Run {
 public:
  Run() = default;
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;
  virtual ~Run() = default;
  virtual void reserve(std::size_t n) = 0;
  virtual void add(const char* full) = 0;
  virtual std::size_t size() const = 0;
  virtual void sort() = 0;
  virtual void copy_key(std::size_t i, char* out) const = 0;  // the i-th in sorted order
  virtual void clear() = 0;
  virtual void release() = 0;  // as clear(), and gives the memory back
};

// A new run for full keys of e bytes, and the memory it takes per key.
std::pair<std::unique_ptr<Run>, std::size_t> run_for(std::size_t e);

// A sorted run being read back: from memory, or from its stretch of a scratch file
// through a buffer of about `buffer_bytes`.
struct RunCursor {
  const Run* run = nullptr;
  std::size_t at = 0;
  const File* file = nullptr;
  std::uint64_t offset = 0;
  std::uint64_t left = 0;  // keys still in the file
  std::size_t buffer_bytes = std::size_t{1} << 20;
  std::string buffer;
  std::size_t pos = 0;
  std::string key;  // the current key

  bool advance(std::size_t e);
};

// The keys of all runs in one ascending stream; the same full key twice throws. The
// runs meet in a tournament of losers: a key costs one comparison a level of the
// tree, most of them decided by the first sixteen bytes of the keys, held as numbers.
class Merge {
 public:
  Merge(std::vector<RunCursor> cursors, std::size_t e);
  const char* next();  // the next key, valid until the next call

 private:
  bool before(std::size_t a, std::size_t b) const;  // run a's key first; an ended run last
  void step(std::size_t run);                       // run's next key, or its end

  std::vector<RunCursor> cursors_;
  std::size_t e_;
  static constexpr std::size_t kHead = 16;
  using Head = std::array<std::uint64_t, 2>;  // a key's first kHead bytes, big-endian
  std::vector<Head> heads_;                   // each run's current key's
  std::vector<char> ended_;
  std::vector<std::size_t> losers_;  // [0]: the winner; [n]: the loser at node n
  std::string previous_;
  Head previous_head_{};
  bool started_ = false;
};

}  // namespace reelix
