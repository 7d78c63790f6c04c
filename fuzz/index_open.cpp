// Fuzz target for index files: any bytes, opened, checked, walked, sought and changed,
// must either work or fail with RuntimeFault, never crash, hang or read out of
// bounds. A file the full check passes must also work in use, and stay sound after
// changes and a close.
//
// Input: one flag byte (bit 0: reseal every page's checksum first, so the fuzzer gets
// past the checksums to the structure; bit 1: make changes), four bytes of the table's
// record count (little-endian), then the file.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "storage/fault.h"
#include "storage/index/index.h"
#include "storage/index/index_format.h"

namespace {

using fuzz::broken_promise;

using reelix::IndexFile;

constexpr std::size_t kMaxSteps = 1 << 20;

// Walks the whole index both ways and seeks a few prefixes; returns the entry count
// met going forward. Damage that only the full check can see may make the two walks
// differ, so they must agree only on a sound file.
std::uint64_t use(const IndexFile& index, std::string_view seeds, bool sound) {
  std::uint64_t forward = 0;
  for (auto c = index.first(); c.valid() && forward < kMaxSteps; c.next()) ++forward;
  std::size_t backward = 0;
  for (auto c = index.last(); c.valid() && backward < kMaxSteps; c.prev()) ++backward;
  if (sound && forward != backward) broken_promise();
  for (std::size_t i = 0; i + 4 <= seeds.size() && i < 64; i += 4) {
    auto c = index.lower_bound(seeds.substr(i, 1 + static_cast<unsigned char>(seeds[i]) % 8));
    if (c.valid()) c.next();
  }
  return forward;
}

// Inserts and erases record numbers up to `limit`.
void change(IndexFile& index, std::string_view seeds, std::uint32_t limit) {
  for (std::size_t i = 0; i + 3 <= seeds.size() && i < 96; i += 3) {
    std::string key(seeds.substr(i, 2));
    std::uint32_t recno = 1 + static_cast<unsigned char>(seeds[i + 2]) % limit;
    if ((seeds[i + 2] & 1) != 0) {
      index.erase(key, recno);
    } else {
      index.insert(key, recno);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5) return 0;
  const unsigned flags = data[0];
  const std::uint32_t max_recno = reelix::get32(reinterpret_cast<const char*>(data + 1));
  std::string file(reinterpret_cast<const char*>(data + 5), size - 5);
  if ((flags & 1U) != 0) {
    for (std::size_t at = 0; at + reelix::kIndexPageSize <= file.size();
         at += reelix::kIndexPageSize) {
      reelix::IndexPage page;
      file.copy(page.bytes.data(), reelix::kIndexPageSize, at);
      reelix::seal_page(page);
      file.replace(at, reelix::kIndexPageSize, page.bytes.data(), reelix::kIndexPageSize);
    }
  }

  // An anonymous in-memory file, reached by a path like any index file.
  int fd = memfd_create("index", 0);
  if (fd < 0) return 0;
  if (write(fd, file.data(), file.size()) != static_cast<ssize_t>(file.size())) {
    close(fd);
    return 0;
  }
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  const std::string_view seeds(file.data() + file.size() / 2, file.size() - file.size() / 2);

  const bool sound = IndexFile::sound(path, max_recno);
  try {
    auto index = IndexFile::open(path, max_recno);
    std::uint64_t met = use(index, seeds, sound);
    if (sound && met != index.size()) broken_promise();
    if ((flags & 2U) != 0) {
      const std::uint32_t limit = max_recno == 0 ? 1 : max_recno;
      change(index, seeds, limit);
      use(index, seeds, sound);
      index.close();
      if (sound && !IndexFile::sound(path, limit)) broken_promise();
    }
  } catch (const reelix::RuntimeFault&) {
    if (sound) broken_promise();
  }
  close(fd);
  return 0;
}
