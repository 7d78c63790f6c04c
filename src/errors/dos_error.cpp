#include "errors/dos_error.h"

#include <cerrno>

namespace reelix {

int dos_error_number(int errno_value) {
  switch (errno_value) {
    case ENOENT:
      return 2;  // file not found
    case ENOTDIR:
      return 3;  // path not found
    case EMFILE:
    case ENFILE:
      return 4;  // too many open files
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return 5;  // access denied
    case ENOSPC:
      return 39;  // disk full
    default:
      return errno_value;
  }
}

}  // namespace reelix
