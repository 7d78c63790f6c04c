#include "services/hot_key_binding.h"

#include <algorithm>
#include <iterator>

namespace reelix {

HotKeyBinding::HotKeyBinding(Keyboard& keyboard, std::initializer_list<int> codes,
                             const std::string& name, const HotKeyProc& proc)
    : keyboard_(keyboard) {
  before_.reserve(codes.size());
  try {
    std::transform(codes.begin(), codes.end(), std::back_inserter(before_), [&](int code) {
      return std::pair{code, keyboard_.rebind(code, name, proc)};
    });
  } catch (...) {
    give_back();  // no destructor runs for a guard that was never made
    throw;
  }
}

HotKeyBinding::~HotKeyBinding() {
  give_back();
}

void HotKeyBinding::give_back() noexcept {
  // Given back last first, so a key named twice ends with the binding it had before.
  for (auto it = before_.rbegin(); it != before_.rend(); ++it)
    keyboard_.restore(it->first, std::move(it->second));
  before_.clear();
}

}  // namespace reelix
