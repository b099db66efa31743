#pragma once

#include <cstddef>
#include <functional>

namespace sncurve {

// Calls body(i) once for every i in [0, count) on `threads` threads (0: one
// per core, never more than count), the calling thread among them, each thread
// taking the next index not yet taken. A thread the system cannot start leaves
// its share to the others; when none starts, the calling thread does it all.
// Whatever a call computes must depend on its index alone for the result to be
// the same on every number of threads. An exception thrown by a call stops the
// handing out of indices, and the first one caught is rethrown here once every
// thread has ended.
void ForEachIndexInParallel(std::size_t count, int threads,
                            const std::function<void(std::size_t)>& body);

}  // namespace sncurve
