#pragma once
// One generator for the whole test process, as a program without repetitions in parallel would
// draw from: the plain sequence that the parallel search must reproduce.

#include "numeric/ran1.hpp"

namespace sncurve::testing {

// The process-wide generator.
Ran1State& ProcessGenerator();

// The next number of the process-wide generator (see Ran1State::Next).
double Ran1(int& seed);

}  // namespace sncurve::testing
