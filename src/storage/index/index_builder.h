// IndexBuilder: the entries of one or more new index files, gathered in one pass in
// any order, then sorted and bulk-loaded file by file. Past a memory budget the keys
// are sorted into runs and spilled to unnamed scratch files beside the index files,
// merged when each file is written; nothing of the scratch files outlives the builder.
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
  // The keys of all targets together stay within this many bytes.
  static constexpr std::size_t kDefaultMemory = std::size_t{256} << 20;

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
  // Sorts what every target holds in memory, the targets side by side on threads of
  // their own; write() sorts what is not sorted yet. Faults come out of write().
  void sort_all();
  // Writes the target's file as IndexFile::build does (temporary file, flushed,
  // renamed over; the same (key, recno) twice is a database fault), then lets go of
  // its keys. Each target is written once.
  void write(std::size_t target);

 private:
  struct Stream;
  std::vector<std::unique_ptr<Stream>> streams_;
  FaultPlan* faults_;
};

}  // namespace reelix
