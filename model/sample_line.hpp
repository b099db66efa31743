#pragma once

#include "model/censored_sample.hpp"

namespace sncurve {

// The least-squares line through (log10 Sa, log10 N) of every record of a sample, failures and
// run-outs alike: the start of the line models' refinements.
struct SampleLine {
    double n = 0.0;      // records
    double sumX = 0.0;   // of log10 Sa
    double sumY = 0.0;   // of log10 N
    double slope = 0.0;  // the fallback's when the records have a single Sa
};

// The line of `sample` (not empty); `flatSlope` is the slope taken when every record has one Sa.
SampleLine FitSampleLine(const CensoredSample& sample, double flatSlope);

}  // namespace sncurve
