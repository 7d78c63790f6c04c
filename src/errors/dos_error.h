// The DOS error number the open-error box shows for a failed system call: errno is
// mapped to the number DOS gives for the same failure where there is one (ENOENT 2,
// EACCES 5 ...); an errno with no DOS counterpart is shown as it is.
#pragma once

namespace reelix {

int dos_error_number(int errno_value);

}  // namespace reelix
