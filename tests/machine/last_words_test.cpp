/*
 * Checks that last_words turns a stored exception into an exit status and one line on the given
 * stream, and that it takes the display out of full screen. Each case is an exception pointer with
 * its expected line and status, run against a platform of its own. A last call passes no platform
 * at all.
 */
#include "machine/last_words.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>

#include "storage/fault.h"

namespace reelix {
namespace {

// A display that records whether the terminal was given back.
class FullScreen : public Display {
 public:
  void start_full_screen() override { on_ = true; }
  void end_full_screen(const VideoBuffer* /*keep*/) override { on_ = false; }
  bool full_screen() const override { return on_; }
  void present(const VideoBuffer& /*video*/, bool /*force*/) override {}
  void write_console(std::string_view /*text*/) override {}
  void bell() override {}
  bool colour() const override { return false; }

 private:
  // Starts true because the test never calls start_full_screen: the final check can pass only if
  // last_words itself called end_full_screen.
  bool on_ = true;
};

template <typename E>
std::exception_ptr thrown(E e) {
  // The pointer holds a copy of static type E, so an argument passed as a base class would lose
  // its derived type.
  return std::make_exception_ptr(std::move(e));
}

TEST(LastWords, EveryExceptionEndsInOneLineWithTheTerminalGivenBack) {
  struct Case {
    std::exception_ptr fault;
    std::string line;
    // 1 when memory or a system resource ran out, kInternalFaultStatus for the rest, even a thrown
    // int.
    int status;
  };
  const Case cases[] = {
      {thrown(std::bad_alloc()), "reelix: out of memory\n", 1},
      {thrown(std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again))),
       "reelix: the system refused what the work needed: Resource temporarily unavailable\n", 1},
      {thrown(std::logic_error("vector index past its end")),
       "reelix: internal fault: vector index past its end\n", kInternalFaultStatus},
      // A fault the layers should have handled still says what it was.
      {thrown(RuntimeFault(FaultKind::miscellaneous, "index file corrupted")),
       "reelix: internal fault: index file corrupted\n", kInternalFaultStatus},
      {thrown(42), "reelix: internal fault: an exception of no known type\n", kInternalFaultStatus},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Platform platform(Drives("."));
    platform.display = std::make_unique<FullScreen>();
    std::ostringstream err;
    EXPECT_EQ(last_words(&platform, c.fault, err), c.status);
    EXPECT_EQ(err.str(), c.line);
    EXPECT_FALSE(platform.display->full_screen());
  }
  std::ostringstream err;
  // With a null platform there is no display to restore, yet line and status match the first case.
  EXPECT_EQ(last_words(nullptr, thrown(std::bad_alloc()), err), 1) << "before any platform";
  EXPECT_EQ(err.str(), "reelix: out of memory\n");
}

}  // namespace
}  // namespace reelix
