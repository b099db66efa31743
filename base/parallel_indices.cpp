#include "base/parallel_indices.hpp"

#include <algorithm>
#include <atomic>
#include <exception>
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
    std::vector<std::exception_ptr> errors(workers);
    {
        std::vector<std::jthread> pool;
        for (std::exception_ptr& error : errors) {
            pool.emplace_back([&, &slot = error] {
                try {
                    for (std::size_t i = next++; i < count; i = next++) body(i);
                } catch (...) {
                    slot = std::current_exception();
                    next = count;
                }
            });
        }
    }
    for (const std::exception_ptr& error : errors) {
        if (error) std::rethrow_exception(error);
    }
}

}  // namespace sncurve
