// File: the one class all catalogue file I/O goes through. Reads and writes at
// offsets, flushes to disk, renames over. Every failure throws a RuntimeFault with a
// cause; a FaultPlan handed to the files of one owner makes its n-th write, flush or
// rename fail like a full disk, or kills the process at a chosen write.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace reelix {

// Counts the writes, flushes and renames of every File it is handed to; when a count
// reaches its trigger the call fails as if the disk were full. Tests hand one to a
// work area, table or index, which passes it on to each file it opens; the program
// never does.
struct FaultPlan {
  std::uint64_t fail_write_at = 0;  // 1-based; 0 = never
  std::uint64_t fail_flush_at = 0;
  std::uint64_t fail_rename_at = 0;
  std::uint64_t tear_write_at = 0;  // this write puts down half its bytes, then fails
  // Bytes the files may still grow by; the write that would pass it puts down what
  // fits, then fails. Nothing: no limit.
  std::optional<std::uint64_t> space_left;
  // When set, every counted call is noted: "write MOVIE.D1X@0", "flush MOVIE.DAT" ...
  std::vector<std::string>* journal = nullptr;
  // Crash tests: asked before each write with the file's name, the offset and the bytes.
  // A number returned is how many of the bytes go down before the process is killed
  // (SIGKILL) as a crash in the middle of that write would leave it; nothing: the
  // write goes on.
  std::function<std::optional<std::size_t>(std::string_view name, std::uint64_t offset,
                                           std::string_view bytes)>
      crash_at;
  // Copies inside the kernel (File::copy_from), counted among the writes as well: the
  // n-th is refused as by a file system that cannot copy (and goes on by reads and
  // writes), or copies only part of what it was asked at first, as the kernel may.
  std::uint64_t refuse_copy_at = 0;
  std::uint64_t short_copy_at = 0;
  std::uint64_t writes = 0;
  std::uint64_t flushes = 0;
  std::uint64_t renames = 0;
  std::uint64_t copies = 0;
};

struct FileStatus {
  std::uint64_t size = 0;
  std::int64_t mtime_ns = 0;
  std::uint64_t inode = 0;
};

class File {
 public:
  enum class Mode { read_only, read_write, create };  // create truncates or makes a new file

  File() = default;
  // Throws RuntimeFault(open, "open error", model, path) with the errno; anything but
  // a regular file (a folder, a FIFO, a device) is refused without waiting on it.
  File(const std::filesystem::path& path, Mode mode, std::string_view model = "USE",
       FaultPlan* faults = nullptr);
  ~File();
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  bool is_open() const { return fd_ >= 0; }
  const std::filesystem::path& path() const { return path_; }
  FaultPlan* faults() const { return faults_; }
  std::uint64_t size() const;
  FileStatus status() const;

  // Reads up to n bytes at offset; returns fewer only at the end of the file.
  std::string read(std::uint64_t offset, std::size_t n) const;
  std::size_t read_into(std::uint64_t offset, char* out, std::size_t n) const;
  // As read_into, but only what the page cache holds now, without waiting on the disk:
  // fewer bytes (none, where the system cannot tell) when the rest is not there.
  std::size_t read_cached_into(std::uint64_t offset, char* out, std::size_t n) const;
  void write(std::uint64_t offset, std::string_view bytes);
  // Puts the n bytes at `from_offset` of `from` at `offset` of this file, copied inside
  // the kernel (copy_file_range) as cp copies where they keep their place within a
  // page, else, or where the file system refuses, by reads and writes. A fault plan
  // sees one write of those bytes.
  void copy_from(const File& from, std::uint64_t from_offset, std::uint64_t offset,
                 std::uint64_t n);
  void truncate(std::uint64_t size);
  void flush();  // fdatasync
  // Advice to the system, which may take it or not (neither is a fault). The file is
  // read a page or a record at a time, here and there: nothing is read ahead, and what
  // is read stays in the page cache in pages of its own. A large piece of the cache
  // (what reading ahead makes) costs a walk over all its blocks on every write into
  // it, however small: a store into a table read ahead costs many times its bytes.
  void expect_random_access() const;
  // The bytes at offset are what a pass in order reads next: they may be read now.
  void will_read(std::uint64_t offset, std::size_t n) const;
  // Starts writing the n bytes at offset to disk and does not wait for them, so that a
  // long write and the disk work side by side and the flush that ends it has little
  // left to wait for. Only a flush says the bytes are on disk, and reports a failure.
  void start_writeback(std::uint64_t offset, std::uint64_t n) const;
  void close();

  // Gives the file the group (where the user may) and the mode bits given; a
  // rewritten file takes those of the one it replaces.
  void take_owner_of(unsigned group, unsigned mode);

  // Renames `from` over `to` and flushes the folder, so the new name survives a power
  // cut.
  static void rename_over(const std::filesystem::path& from, const std::filesystem::path& to,
                          FaultPlan* faults = nullptr);
  // Writes a new `target` whole: `fill` writes a temporary file beside it (the target's
  // name + `suffix` + "-" and six characters no other copy shares), which is flushed
  // and renamed over the target. On any failure the temporary file is removed and the
  // target is left as it was; faults name the target, never the temporary. The new
  // file keeps the old one's mode and group; a target that is a symbolic link stays
  // one, and the file it leads to is the one rewritten (beside itself).
  static void replace(const std::filesystem::path& target, std::string_view suffix,
                      std::string_view model, const std::function<void(File&)>& fill,
                      FaultPlan* faults = nullptr);
  class Replacement;
  // The file a rewrite of `target` replaces: `target`, or the file a link of that name
  // leads to, so that the link still leads to the catalogue afterwards. A link leading
  // nowhere is a fault: a new file must not take the place of a catalogue on a missing disk.
  static std::filesystem::path followed(const std::filesystem::path& target,
                                        std::string_view model = "USE");
  // A second name for the file `target` names, beside it and named as replace()'s
  // temporaries are (so the start after a kill removes it): renamed back over `target`,
  // it undoes a replacement made since. Nothing when there is no such file.
  static std::optional<std::filesystem::path> keep_beside(const std::filesystem::path& target);
  // A scratch file in the folder of `beside`, with no name from the start (or from
  // just after it is made, where the file system cannot do that), so nothing of it
  // outlives the object or the program, however either ends. Faults name `beside`.
  static File scratch_beside(const std::filesystem::path& beside, std::string_view model,
                             FaultPlan* faults = nullptr);
  // True for the temporaries replace() and a named scratch_beside() make for `target`,
  // and for the fixed names (".new", ".pak") earlier versions used.
  static bool is_temporary_of(const std::filesystem::path& candidate,
                              const std::filesystem::path& target);
  // Removes the regular files beside `target` that are its temporaries, left by a
  // copy of the program that was killed; returns how many went.
  static std::size_t remove_stale_temporaries(const std::filesystem::path& target);
  // True when a directory entry of that name exists, a link leading nowhere too.
  static bool exists(const std::filesystem::path& path);
  static bool erase(const std::filesystem::path& path);
  // A new empty file beside `target`, named as replace()'s temporaries are (so the
  // start after a kill removes it), never one that exists already; it has the group
  // and mode of `target` where that is a file, to take its place.
  static File fresh_beside(const std::filesystem::path& target, std::string_view suffix,
                           std::string_view model, FaultPlan* faults = nullptr);

 private:
  File(int fd, std::filesystem::path path, std::string shown, FaultPlan* faults);
  static File temporary_beside(const std::filesystem::path& target, std::string_view suffix,
                               std::string_view model, const std::string& name, int mode,
                               FaultPlan* faults);
  static void rename_over(const std::filesystem::path& from, const std::filesystem::path& to,
                          const std::string& name, FaultPlan* faults);
  static std::size_t remove_stale_temporaries_beside(const std::filesystem::path& target);
  void adopt_regular(std::string_view model);
  void put(std::uint64_t offset, std::string_view bytes);
  // What the fault plan makes of a write already counted: the bytes go down, a part
  // of them before a fault, or a part before the process is killed.
  void put_as_planned(std::uint64_t offset, std::string_view bytes);
  void copy_by_reading(const File& from, std::uint64_t from_offset, std::uint64_t offset,
                       std::uint64_t n);

  int fd_ = -1;
  std::filesystem::path path_;
  std::string shown_;  // the name faults give: the file's own, or its target's
  FaultPlan* faults_ = nullptr;
};

// replace() in two steps: the new target is written whole under its temporary name,
// flushed and closed, and put in place only by commit(); one never committed is
// removed when it goes. So several new files can be written side by side, and none of
// them kept unless every one was written.
class File::Replacement {
 public:
  Replacement(const std::filesystem::path& target, std::string_view suffix, std::string_view model,
              const std::function<void(File&)>& fill, FaultPlan* faults = nullptr);
  ~Replacement();
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;
  void commit();  // renames it over the target, as replace() does; once

 private:
  std::string name_;                 // the target's name, as faults give it
  std::filesystem::path target_;     // the file replaced: where a link of that name leads
  std::filesystem::path temporary_;  // empty once committed
  FaultPlan* faults_;
};

}  // namespace reelix
