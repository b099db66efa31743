/*
 * Chooses the phrase that explains an absent lower bound, of a life or of a strength. Both
 * functions test the causes in a fixed order and return at the first that applies, so an infinite
 * life or a NaN strength outranks a failure of the method, and a general phrase at the end takes
 * what remains.
 */
#include "documents/missing_bound_text.hpp"

#include <cmath>

#include "base/text_format.hpp"
#include "inference/profile_likelihood.hpp"

namespace sncurve {

std::string MissingLifeBound(const QuantileBounds& b, DesignBasis basis) {
    if (std::isinf(b.life)) return "fewer than that share ever fail at this Sa";
    if (basis == DesignBasis::kBootstrap) return "the bootstrap-t gave none at this Sa";
    // The two profile flags are read for every basis but the bootstrap, so under kLowest a stopped
    // profile search is named before the general phrase.
    if (b.profile.outOfBudget) {
        return FormatText("its profile search stopped after %d evaluations", kProfileEvaluations);
    }
    if (b.profile.searchFailed) return "its profile search found no maximum with the bound held";
    return basis == DesignBasis::kLowest ? "no method gave one at this Sa"
                                         : "the profile likelihood gave none at this Sa";
}

std::string MissingStrengthBound(const StrengthAtLife& s, DesignBasis basis) {
    if (std::isnan(s.Sa)) return "the strength itself lies beyond the numbers of a double";
    // kLowest, too, is explained by the gap of the profile likelihood.
    const StrengthGap gap = basis == DesignBasis::kBootstrap ? s.bootstrapGap : s.profileGap;
    const char* method = basis == DesignBasis::kBootstrap ? "bootstrap-t" : "profile likelihood";
    switch (gap) {
        case StrengthGap::kOutOfBudget:
            return FormatText("its profile search stopped after %d evaluations",
                              kProfileEvaluations);
        case StrengthGap::kNotReached:
            return FormatText(
                "the %s bound reaches this life nowhere within a factor 1000 below "
                "the strength",
                method);
        case StrengthGap::kUndefined:
            return FormatText(
                "the %s gives no bound of the life at some Sa below the "
                "strength (too few specimens ever fail there, or its search failed)",
                method);
        // With no gap recorded, the range of a double is the remaining explanation.
        case StrengthGap::kNone:
            break;
    }
    return "the bound lies beyond the numbers of a double";
}

}  // namespace sncurve
