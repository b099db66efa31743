#include "base/work_meter.hpp"

namespace sncurve {
namespace {

// The newest living meter of each thread.
thread_local WorkMeter* tInnermost = nullptr;

}  // namespace

WorkMeter::WorkMeter() : outer_(tInnermost) {
    tInnermost = this;
}

WorkMeter::~WorkMeter() {
    tInnermost = outer_;
}

void CountWork(std::int64_t units) {
    for (WorkMeter* meter = tInnermost; meter != nullptr; meter = meter->outer_) {
        meter->units_ += units;
    }
}

}  // namespace sncurve
