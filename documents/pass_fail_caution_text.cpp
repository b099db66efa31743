/*
 * Turns a caution about a pass-fail likelihood into a sentence for readers and into a short code
 * for documents. Two of the sentences are completed with facts drawn from the outcomes; the others
 * are fixed constants. Both switches list the same cautions and have no default, so a new
 * enumerator needs a case in each.
 */
#include "documents/pass_fail_caution_text.hpp"

#include <algorithm>
#include <limits>

#include "base/text_format.hpp"
#include "documents/quantity_text.hpp"
#include "documents/staircase_text.hpp"

namespace sncurve {

std::string PassFailCautionSentence(PassFailCaution caution,
                                    std::span<const PassFailOutcome> outcomes,
                                    const std::string& unit) {
    switch (caution) {
        case PassFailCaution::kOneOutcome: {
            // The first outcome speaks for all of them. The test for an empty span must come
            // first, because front() needs an element; an empty span reads as "failed".
            const bool survived = !outcomes.empty() && outcomes.front().survived;
            return FormatText(text::kPassFailOneOutcome, survived ? "survived" : "failed");
        }
        case PassFailCaution::kOneLevel:
            return text::kPassFailOneLevel;
        case PassFailCaution::kNoOverlap: {
            // Both start values give way to the first level of their kind. Failures at 300 and 320
            // with survivals at 250 and 280 yield 300 and 280.
            double lowestFailure = std::numeric_limits<double>::infinity();
            double highestSurvival = 0.0;
            for (const PassFailOutcome& o : outcomes) {
                if (o.survived) {
                    highestSurvival = std::max(highestSurvival, o.level);
                } else {
                    lowestFailure = std::min(lowestFailure, o.level);
                }
            }
            return FormatText(text::kPassFailNoOverlap, StressText(lowestFailure).c_str(),
                              unit.c_str(), StressText(highestSurvival).c_str(), unit.c_str());
        }
        case PassFailCaution::kNoMixedLevel:
            return text::kPassFailNoMixedLevel;
        case PassFailCaution::kScatterAtLowerBound:
            return text::kPassFailScatterLow;
        case PassFailCaution::kScatterAtUpperBound:
            return text::kPassFailScatterHigh;
        case PassFailCaution::kNotConverged:
            return text::kPassFailNotConverged;
    }
    // Reached only by a value that matches none of the cases above.
    return {};
}

const char* PassFailCautionCode(PassFailCaution caution) {
    switch (caution) {
        case PassFailCaution::kOneOutcome:
            return "one_outcome";
        case PassFailCaution::kOneLevel:
            return "one_level";
        case PassFailCaution::kNoOverlap:
            return "no_overlap";
        case PassFailCaution::kNoMixedLevel:
            return "no_mixed_level";
        case PassFailCaution::kScatterAtLowerBound:
            return "scatter_at_lower_bound";
        case PassFailCaution::kScatterAtUpperBound:
            return "scatter_at_upper_bound";
        case PassFailCaution::kNotConverged:
            return "not_converged";
    }
    return "";
}

}  // namespace sncurve
