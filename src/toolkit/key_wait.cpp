#include "toolkit/key_wait.h"

#include <optional>
#include <string>
#include <utility>

#include "platform/key_codes.h"
#include "services/procedures.h"
#include "services/runtime.h"
#include "toolkit/modal_loop.h"

namespace reelix {

namespace {

// The wait as a widget: nothing to draw, and the first key or click is its answer.
// With `page_keys` the four page keys answer for themselves.
class KeyWait {
 public:
  KeyWait(std::string topic, bool page_keys) : topic_(std::move(topic)), page_keys_(page_keys) {}

  void draw(Canvas& /*canvas*/) const {}
  std::string help_topic() const { return topic_; }
  PageKey answer() const { return answer_; }

  Handled handle(const Event& event) {
    if (const std::optional<PageKey> k = answer_for(event)) {
      answer_ = *k;
      return Handled::done();
    }
    return Handled::nothing();
  }

 private:
  std::optional<PageKey> answer_for(const Event& event) const {
    if (event.click) return PageKey::other;
    if (event.right_click || event.key == 'Q' || event.key == 'q') return PageKey::quit;
    if (page_keys_) {
      switch (event.key) {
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
    if (event.key != 0) return PageKey::other;
    return std::nullopt;
  }

  const std::string topic_;
  const bool page_keys_;
  PageKey answer_ = PageKey::other;
};

PageKey wait_for_key(Runtime& rt, const std::string& topic, bool page_keys) {
  Proc guard(rt.procs, "WATE");
  // A mouse of its own: the public MOUSE stays as the menus set it.
  ModalLoop loop(rt, "WATE");
  KeyWait wait(topic, page_keys);
  loop.run(wait);
  return wait.answer();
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
