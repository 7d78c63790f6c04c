// The file helpers the layers above reach through the work area: existence, erasing,
// left-over temporaries, free space.
#include "platform/drive_letters.h"
#include "storage/file/file.h"
#include "storage/work/work_area.h"

namespace reelix {

namespace fs = std::filesystem;

bool WorkArea::file_exists(const fs::path& path) {
  return File::exists(path);
}

bool WorkArea::erase_file(const fs::path& path) {
  return File::erase(path);
}

std::size_t WorkArea::remove_stale_temporaries(const fs::path& path) {
  return File::remove_stale_temporaries(path);
}

std::optional<std::uint64_t> WorkArea::free_disk_space(const Drives& drives, int drive_number) {
  return drives.free_bytes(drive_number);
}

}  // namespace reelix
