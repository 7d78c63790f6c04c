#include "toolkit/key_wait.h"

#include <string>

#include "platform/key_codes.h"
#include "services/procedures.h"
#include "services/runtime.h"
#include "toolkit/input_step.h"

namespace reelix {

namespace {

// The wait of both: with `page_keys` the four page keys answer for themselves.
PageKey wait_for_key(Runtime& rt, const std::string& topic, bool page_keys) {
  Proc guard(rt.procs, "WATE");
  // A mouse of its own: the public MOUSE stays as the menus set it.
  InputStep input(rt, "WATE");
  for (;;) {
    const InputPass in = input.next(topic);
    if (in.help) continue;
    if (in.click) return PageKey::other;
    if (in.right_click || in.key == 'Q' || in.key == 'q') return PageKey::quit;
    if (page_keys) {
      switch (in.key) {
        case key::pgdn:
          return PageKey::next;
        case key::pgup:
          return PageKey::previous;
        case key::home:
          return PageKey::first;
        case key::end:
          return PageKey::last;
        default:
          break;
      }
    }
    if (in.key != 0) return PageKey::other;
    rt.keyboard.idle();
  }
}

}  // namespace

bool WATE(Runtime& rt, int W_KEY) {
  return wait_with_help(rt, W_KEY == 1 ? "ANYKEY" : "ONEKEY");
}

bool wait_with_help(Runtime& rt, const std::string& topic) {
  return wait_for_key(rt, topic, false) != PageKey::quit;
}

PageKey page_wait(Runtime& rt, bool last_page) {
  return wait_for_key(rt, last_page ? "LASTPAGE" : "ANYKEY", true);
}

}  // namespace reelix
