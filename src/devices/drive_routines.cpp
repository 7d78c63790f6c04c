#include "devices/drive_routines.h"

#include "services/runtime.h"

namespace reelix {

int CUR_DRV(Runtime& rt) {
  return rt.platform.drives.current();
}

std::string DRIVE(Runtime& rt) {
  return std::string(1, static_cast<char>('A' + CUR_DRV(rt)));
}

bool ISDIR(Runtime& rt, std::string_view path) {
  // DOS refuses to change to an empty path; the drives seam would take it as "stay".
  if (path.empty()) return false;
  Drives& drives = rt.platform.drives;
  const int drive = drives.current();
  // The full path names the drive, so only the current drive's directory is put back.
  const std::string saved = DRIVE(rt) + ":\\" + drives.current_dir(drive);
  if (!drives.change_dir(path)) return false;
  drives.change_dir(saved);
  return true;
}

}  // namespace reelix
