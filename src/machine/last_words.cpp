#include "machine/last_words.h"

#include <new>
#include <string>
#include <system_error>

namespace reelix {

namespace {

struct Words {
  std::string line;
  int status;
};

Words words_for(const std::exception_ptr& fault) {
  try {
    std::rethrow_exception(fault);
  } catch (const std::bad_alloc&) {
    return {"out of memory", 1};
  } catch (const std::system_error& e) {
    // A thread or another resource the system would not give (EAGAIN, ENOMEM ...).
    return {std::string("the system refused what the work needed: ") + e.what(), 1};
  } catch (const std::exception& e) {
    return {std::string("internal fault: ") + e.what(), kInternalFaultStatus};
  } catch (...) {
    return {"internal fault: an exception of no known type", kInternalFaultStatus};
  }
}

}  // namespace

int last_words(Platform* platform, const std::exception_ptr& fault, std::ostream& err) noexcept {
  try {
    // The terminal first, so that the line lands on the shell's screen.
    if (platform != nullptr && platform->display && platform->display->full_screen())
      platform->display->end_full_screen(nullptr);
  } catch (...) {  // NOLINT(bugprone-empty-catch): the line below matters more
  }
  const Words w = words_for(fault);
  try {
    err << "reelix: " << w.line << "\n" << std::flush;
  } catch (...) {  // NOLINT(bugprone-empty-catch): nowhere left to say it
  }
  return w.status;
}

}  // namespace reelix
