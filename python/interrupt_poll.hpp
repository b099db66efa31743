#pragma once

namespace sncurve {

// The stop poll (base/stop_request.hpp) of the Python module: runs Python's signal handlers on
// the thread that called into the module, under the interpreter's lock. True when one raised,
// such as Ctrl-C's KeyboardInterrupt, whose exception then stays set to be raised on return.
bool PollPythonSignals();

// Makes the calling thread the one that polls, and forgets an earlier stop; call before each
// computation, from the thread that entered the module.
void PrepareInterruptPoll();

}  // namespace sncurve
