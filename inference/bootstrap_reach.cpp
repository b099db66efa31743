/*
 * Judges whether enough bootstrap replicates were fitted for the design confidence asked for, and
 * words a caution with the number needed where they were not.
 */
#include "inference/bootstrap_reach.hpp"

#include <cmath>

#include "base/text_format.hpp"

namespace sncurve {

// With 1999 fits, a confidence of 0.95 leaves 2000 * 0.05 = 100 replicates beyond the bound, but
// 0.999 leaves only 2, below the 10 required.
double ReplicatesBeyond(const DesignAnalysis& a) {
    return (static_cast<double>(a.bootstrap.fits.size()) + 1.0) *
           (1.0 - a.options.designConfidence);
}

std::optional<Caution> ReachCaution(const DesignAnalysis& a) {
    const auto fitted = static_cast<int>(a.bootstrap.fits.size());
    // A bootstrap that was not requested, or has too few fits at any confidence, gets no caution
    // about reach.
    if (a.bootstrap.requested == 0 || fitted < kLeastBootstrapFits ||
        ReplicatesBeyond(a) >= kLeastReplicatesBeyond) {
        return std::nullopt;
    }
    // Rounded: the quotient of a confidence read from text carries its last bits' noise.
    const double needed = std::round(kLeastReplicatesBeyond / (1.0 - a.options.designConfidence));
    Caution c;
    c.code = kBootstrapReachCode;
    c.sentence = FormatText(
        "A confidence of %.10g %% is beyond the bootstrap's reach: of its %d fitted replicates, "
        "(B + 1)(1 - C) = %.3g lie beyond the bound, fewer than %g; that confidence needs about "
        "%.0f fitted replicates (--bootstrap), so the design curve does not quote the "
        "bootstrap-t.",
        100.0 * a.options.designConfidence, fitted, ReplicatesBeyond(a), kLeastReplicatesBeyond,
        needed);
    return c;
}

}  // namespace sncurve
