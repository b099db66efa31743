#pragma once

#include <signal.h>

#include <array>
#include <cstddef>

namespace sncurve {

// The signals that end the process from outside: hangup, interrupt, quit, terminate.
inline constexpr std::array<int, 4> kEndingSignals = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};

// While it lives, an ending signal first runs a cleanup and then acts as it did before the
// guard (by default it ends the process by that signal), and a write beyond the file-size limit
// fails with EFBIG instead of ending the process (SIGXFSZ is ignored), so it can be reported like
// a full disk. A signal the process was started to ignore (nohup) stays ignored. Guards nest: a
// signal runs the cleanups of all living guards, the newest first; they must end in the reverse
// order of their creation. Guards are made and ended on one thread, while no other thread relies
// on the signal actions.
class EndingSignalGuard {
  public:
    // Runs inside the signal handler, so it may only make async-signal-safe calls. `context` is
    // the pointer given to the constructor.
    using Cleanup = void (*)(const void* context);

    // `context` must stay valid while the guard lives.
    EndingSignalGuard(Cleanup cleanup, const void* context);
    // The outermost guard restores the signal actions it found.
    ~EndingSignalGuard();
    EndingSignalGuard(const EndingSignalGuard&) = delete;
    EndingSignalGuard& operator=(const EndingSignalGuard&) = delete;

  private:
    std::size_t level_;  // 0 for the outermost guard
};

// Holds the ending signals back while it lives; one that arrives meanwhile is delivered when it
// ends. Lets a resource and the guard that cleans it up come into being as one step.
class EndingSignalsBlocked {
  public:
    EndingSignalsBlocked();
    ~EndingSignalsBlocked();
    EndingSignalsBlocked(const EndingSignalsBlocked&) = delete;
    EndingSignalsBlocked& operator=(const EndingSignalsBlocked&) = delete;

  private:
    sigset_t previousMask_{};
};

}  // namespace sncurve
