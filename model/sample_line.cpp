/*
 * Fits log10 N on log10 Sa in two passes over the records, the means first and then the sums
 * centred on them.
 */
#include "model/sample_line.hpp"

#include <numbers>

namespace sncurve {

SampleLine FitSampleLine(const CensoredSample& sample, double flatSlope) {
    const double n = static_cast<double>(sample.size());
    double sx = 0.0, sy = 0.0;
    for (const CensoredLife& r : sample) {
        sx += r.log10Sa;
        sy += r.lnN / std::numbers::ln10;
    }
    const double mx = sx / n;
    const double my = sy / n;
    double sxx = 0.0, sxy = 0.0;
    for (const CensoredLife& r : sample) {
        sxx += (r.log10Sa - mx) * (r.log10Sa - mx);
        sxy += (r.log10Sa - mx) * (r.lnN / std::numbers::ln10 - my);
    }
    // A single record gives sxx = 0, where the division would be 0/0.
    const double slope = sxx > 0.0 ? sxy / sxx : flatSlope;
    return {n, sx, sy, slope};
}

}  // namespace sncurve
