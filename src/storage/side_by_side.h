// Work on several files at once: each job on a thread of its own, or one after
// another where a test's fault plan counts the calls of all the files in one sequence.
#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <vector>

namespace reelix {

// Runs `each` for 0 .. n-1 and says which ones finished; `first` gets the failure of
// the lowest that did not. Side by side, each in a thread of its own, all run to their
// end; in one sequence the first failure ends the run.
std::vector<bool> run_each(std::size_t n, bool side_by_side,
                           const std::function<void(std::size_t)>& each, std::exception_ptr& first);

}  // namespace reelix
