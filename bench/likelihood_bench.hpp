#pragma once

namespace sncurve::bench {

// Registers, for the example data and a synthetic set of 10,000 records:
// LogLikelihood/plain/<set>, LogLikelihood/prepared/<set> and Floor/<set>,
// each timed per evaluation with a per-record counter.
void RegisterLikelihoodBenchmarks();

}  // namespace sncurve::bench
