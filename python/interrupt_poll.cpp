#include "python/interrupt_poll.hpp"

#include <pybind11/pybind11.h>

#include <atomic>
#include <thread>

#include "base/stop_request.hpp"

namespace py = pybind11;

namespace sncurve {
namespace {

// Python runs its signal handlers on its main thread alone; the computation's other threads
// learn of the stop from the core once this one has polled.
std::atomic<std::thread::id> gPollingThread;

}  // namespace

bool PollPythonSignals() {
    if (std::this_thread::get_id() != gPollingThread.load()) return false;
    const py::gil_scoped_acquire locked;
    return PyErr_CheckSignals() != 0;
}

void PrepareInterruptPoll() {
    gPollingThread.store(std::this_thread::get_id());
    ClearStopRequest();
}

}  // namespace sncurve
