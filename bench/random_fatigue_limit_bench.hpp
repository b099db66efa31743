#pragma once

namespace sncurve::bench {

// Registers, on the laminate panel data of the examples (125 records):
// RandomFatigueLimit/fit/<model>, the start and the refinement of each form of the random
// fatigue-limit model, and RandomFatigueLimit/cost/<model>, one negative log-likelihood with its
// gradient and Hessian at the fit; wall time.
void RegisterRandomFatigueLimitBenchmarks();

}  // namespace sncurve::bench
