// IndexBuilder: the entries of one or more new index files, gathered in one pass in
// any order, then sorted and bulk-loaded into the new files side by side. Past a
// memory budget the keys are sorted into runs and spilled to unnamed scratch files
// beside the index files (on a thread of their own while the next runs fill), merged
// when each file is written; nothing of the scratch files outlives the builder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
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
  // Once every key is in: writes each target's new file beside its old one (sorted,
  // merged, bulk-loaded and flushed, under a temporary name), the targets side by side
  // on threads of their own. Faults of runs spilled meanwhile come out of add() or
  // here; those of a target's new file, out of its write().
  void write_all();
  // The first target whose new file write_all() could not write, if any.
  std::optional<std::size_t> failed_target() const;
  // Puts the target's new file in place of the old one, as IndexFile::build does
  // (renamed over; the same (key, recno) twice is a database fault), writing it first
  // if write_all() did not. Each target is written once. New files never put in place
  // go with the builder: after a failed target, the others keep their old files.
  void write(std::size_t target);

 private:
  struct Stream;  // one target's keys
  struct Spiller;
  void finish_spills();
  // Writes the stream's new file under its temporary name, with `streams` written at
  // once sharing the read-back memory; lets go of its keys.
  void prepare(Stream& s, std::size_t streams);

  std::vector<std::unique_ptr<Stream>> streams_;
  std::unique_ptr<Spiller> spiller_;  // after streams_: its thread stops before they go
  std::size_t memory_;
  FaultPlan* faults_;
};

}  // namespace reelix
