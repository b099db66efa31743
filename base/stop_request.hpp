#pragma once

#include <exception>

namespace sncurve {

// Thrown from inside a long computation when its front end asks it to stop (Ctrl-C in the
// Python module); it unwinds the computation, which leaves nothing half written.
class StopRequested : public std::exception {
  public:
    const char* what() const noexcept override { return "stopped on request"; }
};

// Asks the front end whether the user wants the computation stopped; true once is enough. May
// be called from any thread the computation uses, at most every kStopPollInterval.
using StopPoll = bool (*)();

// The least time between two calls of the poll: a call may have to wait for a lock of the front
// end, while a stop within a tenth of a second is as quick as a user can tell.
inline constexpr double kStopPollIntervalSeconds = 0.1;

// Installs the poll a front end offers (null: none, the default). Install before the
// computation starts and keep it until it ends; a program ended by its signals needs none.
void SetStopPoll(StopPoll poll);

// Throws StopRequested when the poll asked for a stop, now or earlier in the computation; cheap
// enough for every evaluation of a cost. The long loops of the computation call it.
void ThrowIfStopRequested();

// Forgets an earlier stop, for the next computation.
void ClearStopRequest();

}  // namespace sncurve
