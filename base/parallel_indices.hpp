#pragma once

#include <cstddef>
#include <functional>

namespace sncurve {

// Calls body(i) once for every i in [0, count) on `threads` threads (0: one
// per core, never more than count), each thread taking the next index not yet
// taken. Whatever a call computes must depend on its index alone for the
// result to be the same on every number of threads. An exception thrown by a
// call stops the handing out of indices and is rethrown here once every
// thread has ended.
void ForEachIndexInParallel(std::size_t count, int threads,
                            const std::function<void(std::size_t)>& body);

}  // namespace sncurve
