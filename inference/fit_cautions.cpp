#include "inference/fit_cautions.hpp"

#include <algorithm>

#include "base/text_format.hpp"

namespace sncurve {

double CoverageOf(const MeasuredCoverage& coverage, BoundMethod method) {
    switch (method) {
        case BoundMethod::kWald:
            return coverage.wald;
        case BoundMethod::kProfile:
            return coverage.profile;
        case BoundMethod::kBootstrap:
            return coverage.bootstrap;
    }
    return coverage.wald;
}

BoundMethod QuotedMethod(const DesignAnalysis& a) {
    return a.designBasis == DesignBasis::kBootstrap ? BoundMethod::kBootstrap
                                                    : BoundMethod::kProfile;
}

bool QuotesBoundsNearLimit(const DesignAnalysis& a) {
    return a.fitConverged && a.fit.model->HasFatigueLimit() && a.fit.model->LimitVaries() &&
           a.designBasis != DesignBasis::kNone;
}

std::optional<Caution> LackOfFitCaution(const LackOfFit& fit) {
    const auto outside = std::count_if(fit.levels.begin(), fit.levels.end(),
                                       [](const LevelFit& l) { return l.outside; });
    // The interval is of the fitted median and leaves out the observed median's own scatter, so
    // a right model misses a level or two; at two thirds of three levels or more it misses the
    // data.
    const std::size_t levels = fit.levels.size();
    if (levels < 3 || 3 * static_cast<std::size_t>(outside) < 2 * levels) return std::nullopt;
    return Caution{kLackOfFitCode,
                   FormatText("The model does not follow the data: at %td of %zu levels the "
                              "observed median life lies outside the model's interval (see "
                              "--details), so its curves and design line are not to be quoted; "
                              "try another --model.",
                              outside, levels),
                   false};
}

std::optional<Caution> LimitCoverageCaution(const DesignAnalysis& a) {
    if (!QuotesBoundsNearLimit(a)) return std::nullopt;
    const BoundMethod method = QuotedMethod(a);
    return Caution{
        kLimitCoverageCode,
        FormatText("Near a random fatigue limit the bounds cover less than they say: in a study "
                   "of 200 simulated data sets (75 specimens at five levels) the %s one-sided "
                   "%g %% lower bound held the truth in %.1f %% of them for N_10 at the lowest "
                   "tested Sa and in %.1f %% for the fatigue limit's median; read those bounds "
                   "as of about that confidence.",
                   MethodName(method), 100.0 * kCoverageStudyConfidence,
                   CoverageOf(kLowestLevelCoverage, method),
                   CoverageOf(kLimitMedianCoverage, method)),
        false};
}

}  // namespace sncurve
