#pragma once

namespace sncurve {

// The distribution function P(T <= t) of the noncentral t distribution with df > 0 degrees of
// freedom and noncentrality delta, by the series of incomplete beta functions of Lenth (1989),
// summed to an absolute error below 1e-14; |delta| up to about 37.
double NoncentralTCdf(double t, double df, double delta);

// The t at which NoncentralTCdf(t, df, delta) = p, 0 < p < 1.
double NoncentralTQuantile(double p, double df, double delta);

}  // namespace sncurve
