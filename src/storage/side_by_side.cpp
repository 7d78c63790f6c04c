/*
 * Runs numbered jobs in threads or in sequence, keeps what each one throws in its own slot, and
 * works out the results from those slots once all running has stopped.
 */
#include "storage/side_by_side.h"

#include <algorithm>
#include <system_error>
#include <thread>

namespace reelix {

std::vector<bool> run_each(std::size_t n, bool side_by_side,
                           const std::function<void(std::size_t)>& each,
                           std::exception_ptr& first) {
  // One slot each, written by one thread each.
  std::vector<std::exception_ptr> failed(n);
  // Lowered only when a sequence stops early: a failure in job 1 of 4 gives 2, so jobs 2 and 3
  // count as unfinished despite their empty slots.
  std::size_t attempted = n;
  auto attempt = [&](std::size_t i) {
    try {
      each(i);
    } catch (...) {
      // An exception leaving a thread's function would end the program.
      failed[i] = std::current_exception();
    }
  };
  if (side_by_side && n > 1) {
    std::vector<std::thread> threads;
    threads.reserve(n);
    std::size_t started = 0;
    try {
      for (; started < n; ++started) threads.emplace_back(attempt, started);
    } catch (const std::system_error&) {  // NOLINT(bugprone-empty-catch)
      // No thread to be had: what has none runs here, beside those that have one.
    }
    for (std::size_t i = started; i < n; ++i) attempt(i);
    // The threads use locals by reference, so they must end before the slots are read.
    for (std::thread& t : threads) t.join();
  } else {
    for (std::size_t i = 0; i < n; ++i) {
      attempt(i);
      if (failed[i]) {
        attempted = i + 1;
        break;
      }
    }
  }
  const auto lowest = std::find_if(failed.begin(), failed.end(),
                                   [](const std::exception_ptr& e) { return e != nullptr; });
  if (lowest != failed.end()) first = *lowest;
  std::vector<bool> finished(n, false);
  for (std::size_t i = 0; i < attempted; ++i) finished[i] = !failed[i];
  return finished;
}

}  // namespace reelix
