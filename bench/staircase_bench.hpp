#pragma once

namespace sncurve::bench {

// Registers Staircase/analysis/30: the whole evaluation of a staircase of 30 tests (Dixon-Mood,
// the IABG variant and the exact likelihood with the profile bounds of its mean, scatter and
// three strengths); processor time. The counter "bounded" is 1 when every bound was found.
void RegisterStaircaseBenchmarks();

}  // namespace sncurve::bench
