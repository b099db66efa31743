#include "base/parallel_indices.hpp"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace sncurve {

void ForEachIndexInParallel(std::size_t count, int threads,
                            const std::function<void(std::size_t)>& body) {
    if (count == 0) return;
    const auto cores = static_cast<std::size_t>(std::max(1u, std::thread::hardware_concurrency()));
    const std::size_t workers =
        std::clamp<std::size_t>(threads > 0 ? static_cast<std::size_t>(threads) : cores, 1, count);
    std::atomic<std::size_t> next{0};
    std::mutex failureMutex;
    std::exception_ptr firstFailure;
    const auto worker = [&] {
        try {
            for (std::size_t i = next++; i < count; i = next++) body(i);
        } catch (...) {
            const std::lock_guard lock(failureMutex);
            if (!firstFailure) firstFailure = std::current_exception();
            // The others finish the call they are in and take no more.
            next = count;
        }
    };
    {
        // Declared after what the workers use, so every path out of this block joins them first.
        std::vector<std::jthread> helpers;
        helpers.reserve(workers - 1);
        for (std::size_t t = 1; t < workers; ++t) {
            try {
                helpers.emplace_back(worker);
            } catch (const std::system_error&) {
                // Under a limit of processes or memory: the threads already running share the
                // rest.
                break;
            }
        }
        worker();
    }
    if (firstFailure) std::rethrow_exception(firstFailure);
}

}  // namespace sncurve
