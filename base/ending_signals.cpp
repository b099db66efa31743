#include "base/ending_signals.hpp"

#include <pthread.h>

#include <atomic>
#include <cerrno>

#include "base/check.hpp"

namespace sncurve {
namespace {

// One living guard's cleanup.
struct LevelCleanup {
    EndingSignalGuard::Cleanup run = nullptr;
    const void* context = nullptr;
};

// The living guards, outermost first, and the actions found by the outermost. Global, since a
// signal handler reaches nothing else; the handler is installed only while a guard lives.
constexpr std::size_t kMaxLevels = 4;
std::array<LevelCleanup, kMaxLevels> gCleanups{};
// Atomic, so that a handler interrupting a guard's creation sees a complete cleanup below it.
std::atomic<std::size_t> gLevels{0};
static_assert(std::atomic<std::size_t>::is_always_lock_free, "read in a signal handler");
std::array<struct sigaction, kEndingSignals.size()> gFoundActions{};
struct sigaction gFoundFileSizeAction {};

sigset_t EndingSignalSet() {
    sigset_t set;
    ::sigemptyset(&set);
    for (const int signalNumber : kEndingSignals) ::sigaddset(&set, signalNumber);
    return set;
}

extern "C" void RunCleanupsAndResignal(int signalNumber) {
    const int savedErrno = errno;
    for (std::size_t level = gLevels.load(); level > 0; --level) {
        const LevelCleanup& cleanup = gCleanups[level - 1];
        cleanup.run(cleanup.context);
    }
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
        if (kEndingSignals[i] == signalNumber) {
            ::sigaction(signalNumber, &gFoundActions[i], nullptr);
        }
    }
    // Held back until the handler returns, then acts as before the guards.
    ::raise(signalNumber);
    errno = savedErrno;
}

// Installs the handler for every ending signal that is not ignored, and ignores SIGXFSZ.
void InstallActions() {
    struct sigaction run {};
    run.sa_handler = RunCleanupsAndResignal;
    // The other ending signals wait while the cleanups run, so they run once.
    run.sa_mask = EndingSignalSet();
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
        ::sigaction(kEndingSignals[i], nullptr, &gFoundActions[i]);
        if (gFoundActions[i].sa_handler != SIG_IGN) ::sigaction(kEndingSignals[i], &run, nullptr);
    }
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, &gFoundFileSizeAction);
}

void RestoreActions() {
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
        ::sigaction(kEndingSignals[i], &gFoundActions[i], nullptr);
    }
    ::sigaction(SIGXFSZ, &gFoundFileSizeAction, nullptr);
}

}  // namespace

EndingSignalGuard::EndingSignalGuard(Cleanup cleanup, const void* context)
    : level_(gLevels.load()) {
    SNCURVE_CHECK(level_ < kMaxLevels);
    gCleanups[level_] = {cleanup, context};
    gLevels.store(level_ + 1);
    if (level_ == 0) InstallActions();
}

EndingSignalGuard::~EndingSignalGuard() {
    SNCURVE_CHECK(gLevels.load() == level_ + 1);
    if (level_ == 0) RestoreActions();
    gLevels.store(level_);
}

EndingSignalsBlocked::EndingSignalsBlocked() {
    const sigset_t ending = EndingSignalSet();
    ::pthread_sigmask(SIG_BLOCK, &ending, &previousMask_);
}

EndingSignalsBlocked::~EndingSignalsBlocked() {
    ::pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
}

}  // namespace sncurve
