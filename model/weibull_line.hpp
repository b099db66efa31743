#pragma once

namespace sncurve {

class Model;

// The Weibull line the search estimates: N is Weibull with shape BETA and scale
// ETA = 10^(a0 + a1 log10 Sa); parameters (a1, a0, BETA) at kA1, kA0, kBeta.
const Model& WeibullLine();

}  // namespace sncurve
