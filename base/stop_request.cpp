#include "base/stop_request.hpp"

#include <atomic>
#include <chrono>

namespace sncurve {
namespace {

// Process-wide by nature: a stop request comes from outside the computation, to every thread
// of it at once.
std::atomic<StopPoll> gPoll{nullptr};
std::atomic<bool> gStopped{false};
// When the poll may be called next, in steady-clock ticks.
std::atomic<std::chrono::steady_clock::rep> gNextPoll{0};

}  // namespace

void SetStopPoll(StopPoll poll) {
    gPoll.store(poll);
}

void ThrowIfStopRequested() {
    if (gStopped.load(std::memory_order_relaxed)) throw StopRequested();
    const StopPoll poll = gPoll.load(std::memory_order_relaxed);
    if (poll == nullptr) return;
    using Clock = std::chrono::steady_clock;
    const Clock::rep now = Clock::now().time_since_epoch().count();
    Clock::rep next = gNextPoll.load(std::memory_order_relaxed);
    // One thread at a time polls, the one that moves the next time on.
    if (now < next || !gNextPoll.compare_exchange_strong(
                          next, now + std::chrono::duration_cast<Clock::duration>(
                                          std::chrono::duration<double>(kStopPollIntervalSeconds))
                                          .count())) {
        return;
    }
    if (poll()) {
        gStopped.store(true);
        throw StopRequested();
    }
}

void ClearStopRequest() {
    gStopped.store(false);
    gNextPoll.store(0);
}

}  // namespace sncurve
