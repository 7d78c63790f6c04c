// IndexBuilder: the entries of one or more new index files, gathered in one pass in
// any order, then sorted and bulk-loaded file by file. Past a memory budget the keys
// are sorted into runs and spilled to unnamed scratch files beside the index files
// (on a thread of their own while the next runs fill), merged when each file is
// written; nothing of the scratch files outlives the builder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace reelix {

struct FaultPlan;

class IndexBuilder {
 public:
  struct Target {
    std::filesystem::path path;
    std::string key_text;
    std::size_t key_length = 0;
  };
  // The keys of all targets together stay within this many bytes, and the buffers
  // that read spilled runs back within a quarter of it.
  static constexpr std::size_t kDefaultMemory = std::size_t{32} << 20;

  // Checks each target as IndexFile::build does (a key length of 0, a key length or
  // text over 255 bytes). `expected` entries per target, when known, sizes the memory
  // at once.
  explicit IndexBuilder(std::vector<Target> targets, std::uint64_t expected = 0,
                        std::size_t memory = kDefaultMemory, FaultPlan* faults = nullptr);
  ~IndexBuilder();
  IndexBuilder(const IndexBuilder&) = delete;
  IndexBuilder& operator=(const IndexBuilder&) = delete;

  // The key is cut or blank-padded to the target's key length; a record number 0 is a
  // database fault.
  void add(std::size_t target, std::string_view key, std::uint32_t recno);
  // Once every key is in: sorts what every target holds in memory, the targets side
  // by side on threads of their own; write() sorts what is not sorted yet. Faults of
  // the sorts come out of write(); those of runs spilled meanwhile, out of add() or here.
  void sort_all();
  // Writes the target's file as IndexFile::build does (temporary file, flushed,
  // renamed over; the same (key, recno) twice is a database fault), then lets go of
  // its keys. Each target is written once.
  void write(std::size_t target);

 private:
  struct Stream;  // one target's keys
  struct Spiller;
  void finish_spills();

  std::vector<std::unique_ptr<Stream>> streams_;
  std::unique_ptr<Spiller> spiller_;  // after streams_: its thread stops before they go
  std::size_t memory_;
  FaultPlan* faults_;
};

}  // namespace reelix
