/*
 * Holds the loop's parts that need the full Runtime, which the header, with run() a template,
 * merely declares.
 */
#include "toolkit/modal_loop.h"

#include <utility>

#include "services/runtime.h"

namespace reelix {

ModalLoop::ModalLoop(Runtime& rt, std::string help_caller, std::optional<Rect> click_area)
    : rt_(rt), input_(rt, std::move(help_caller), click_area) {}

Canvas ModalLoop::make_canvas() {
  return Canvas(rt_.screen.video());
}

void ModalLoop::idle() {
  rt_.keyboard.idle();
}

}  // namespace reelix
