// The runtime error handlers. Five draw the error box and end the program;
// PRINT_ERROR asks "Retry? (Y/N)" and returns true on yes, so the printer output
// that failed is tried again. handle_fault picks the handler of a RuntimeFault.
#pragma once

#include <string>

#include "storage/fault.h"

namespace reelix {

struct Runtime;

[[noreturn]] void EXPR_ERROR(Runtime& rt, const std::string& NAME, int LINE,
                             const std::string& INFO, const std::string& MODEL,
                             const std::string& _1);
[[noreturn]] void UNDEF_ERROR(Runtime& rt, const std::string& NAME, int LINE,
                              const std::string& INFO, const std::string& MODEL,
                              const std::string& _1);
[[noreturn]] void MISC_ERROR(Runtime& rt, const std::string& NAME, int LINE,
                             const std::string& INFO, const std::string& MODEL);
// `dos_error` is the error number of the failed call, shown after INFO.
[[noreturn]] void OPEN_ERROR(Runtime& rt, const std::string& NAME, int LINE,
                             const std::string& INFO, const std::string& MODEL,
                             const std::string& _1, int dos_error);
[[noreturn]] void DB_ERROR(Runtime& rt, const std::string& NAME, int LINE, const std::string& INFO);
bool PRINT_ERROR(Runtime& rt, const std::string& NAME, int LINE);

// `procedure` names where the fault arose ("<startup>" when no procedure ran).
[[noreturn]] void handle_fault(Runtime& rt, const RuntimeFault& fault,
                               const std::string& procedure);

// Fills the printer's not-ready hook with PRINT_ERROR.
void install_error_hooks(Runtime& rt);

}  // namespace reelix
