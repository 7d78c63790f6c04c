// Calls that run against the layers: the lower layer owns the slot, the layer above
// fills it when the program starts. Empty slots do nothing.
#pragma once

#include <functional>
#include <string>

namespace reelix {

struct Runtime;

struct Hooks {
  // F1 everywhere: HELP(calling procedure, line, topic or input variable).
  std::function<void(Runtime&, const std::string&, int, const std::string&)> help;
  // The printer is not ready: PRINT_ERROR; true means try the output again.
  std::function<bool(Runtime&)> printer_not_ready;
  // A typed character that no text input can take, having nothing in code page 437 to
  // stand for it: the refusal beep, BEEP(2).
  std::function<void(Runtime&)> refused_character;
};

}  // namespace reelix
