#pragma once

#include "model/censored_sample.hpp"

namespace sncurve {

// The least-squares line of y = log10 N on x = log10 Sa over the failures of a sample, the
// run-outs left out: y = intercept + slope x.
struct LogLifeRegression {
    int failures = 0;  // n
    int runOuts = 0;   // tests left out
    int levels = 0;    // distinct stress levels among the failures
    double xMean = 0.0;
    double yMean = 0.0;
    double sxx = 0.0;  // sum of (x - xMean)^2
    double sxy = 0.0;  // sum of (x - xMean)(y - yMean)
    double slope = 0.0;
    double intercept = 0.0;
    double residualSquares = 0.0;  // sum of (y - intercept - slope x)^2
};

// The regression of the sample's failures; slope, intercept and residualSquares are NaN with
// fewer than two failures or a single level.
LogLifeRegression RegressLogLife(const CensoredSample& sample);

// The mean and the standard deviation (n - 1 in the denominator) of log10 C_i = log10 N_i +
// m log10 Sa_i over the failures of a sample: the line of fixed slope m through them. The
// deviation is NaN with fewer than two failures.
struct LogConstant {
    double mean = 0.0;
    double sd = 0.0;
};
LogConstant FixedSlopeConstant(const CensoredSample& sample, double m);

// log10 N of a test, from its ln N.
double Log10Life(const CensoredLife& test);

}  // namespace sncurve
