#pragma once

#include <optional>
#include <span>
#include <vector>

#include "model/data_table.hpp"

namespace sncurve {

// The tests at one horizon: a stress level at or below the highest level at which a test ran out.
struct Horizon {
    double Sa = 0.0;
    int tests = 0;
    int failures = 0;
};

// A data table split at its highest run-out level: the horizons below it and the failures of the
// finite-life levels above it.
struct HorizonSplit {
    std::optional<double> highestRunoutSa;   // absent when no test ran out
    std::vector<Horizon> horizons;           // by decreasing Sa; empty when no test ran out
    std::vector<TestRecord> horizonTests;    // the tests at the horizons, in file order
    std::vector<TestRecord> finiteFailures;  // the failures above highestRunoutSa, in file order
    int finiteLevels = 0;                    // the distinct stress levels of finiteFailures
};

// Splits at least one record; levels are told apart by StressLevelKey, as everywhere else.
HorizonSplit SplitAtHorizons(std::span<const TestRecord> table);

}  // namespace sncurve
