#pragma once

#include <limits>
#include <vector>

#include "inference/bootstrap.hpp"
#include "inference/refine.hpp"
#include "inference/uncertainty.hpp"

namespace sncurve {

// One point of a lower band of N_p.
struct BandPoint {
    double Sa = 0.0;
    double lower = std::numeric_limits<double>::quiet_NaN();
};

// A bootstrap simultaneous lower band of N_p over the tested range: with confidence C the true
// N_p lies above it at every stress amplitude of the range at once, where the pointwise bounds
// hold at each amplitude on its own. It is ln N_p - m se at each Sa, with se the Wald standard
// error and m the C-quantile over the bootstrap's fits of the largest studentised deviation
// (ln N_p* - ln N_p) / se* over the stress amplitudes.
struct SimultaneousBand {
    bool available = false;
    double critical = std::numeric_limits<double>::quiet_NaN();  // m
    std::vector<BandPoint> atLevels;  // at the tested levels, by decreasing Sa
    std::vector<BandPoint> onGrid;    // on the grid, by increasing Sa
};

// The band of N_prob over the stress amplitudes `levels` and `grid` (log10 Sa), the largest
// deviation taken over both. Not available without fits or without an invertible information.
SimultaneousBand BootstrapBand(const Refinement& fit, const Uncertainty& uncertainty,
                               const BootstrapResult& bootstrap, double prob, double confidence,
                               const std::vector<double>& levels, const std::vector<double>& grid);

}  // namespace sncurve
