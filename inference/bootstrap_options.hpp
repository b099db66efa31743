#pragma once

#include <cstdint>

namespace sncurve {

// Bootstrap replicates unless asked otherwise.
inline constexpr int kDefaultReplicates = 2000;

// How the parametric bootstrap runs.
struct BootstrapOptions {
    int replicates = kDefaultReplicates;  // data sets simulated; 0: no bootstrap
    std::uint64_t seed = 1;               // with the replicate's index, fixes its data
    int threads = 0;                      // worker threads; 0: one per core
};

}  // namespace sncurve
