#pragma once

#include <cstdint>

namespace sncurve {

// Counts the units of work (such as the pieces of an adaptive integral) done on its thread while
// it lives, so that a search can bound its effort by what it computed: a bound in time would make
// the result depend on the machine and its load. Meters nest, each counting all the work of its
// thread; they must end in the reverse order of their creation, on the thread that made them.
class WorkMeter {
  public:
    WorkMeter();
    ~WorkMeter();
    WorkMeter(const WorkMeter&) = delete;
    WorkMeter& operator=(const WorkMeter&) = delete;

    std::int64_t Units() const { return units_; }

  private:
    friend void CountWork(std::int64_t units);
    std::int64_t units_ = 0;
    WorkMeter* outer_;
};

// Adds `units` to every living meter of this thread; nothing without one.
void CountWork(std::int64_t units);

}  // namespace sncurve
