#include "inference/dixon_mood.hpp"

#include <algorithm>
#include <cmath>

#include "inference/student_t.hpp"

namespace sncurve {

double LevelSums::Spread() const {
    const double f = F;
    return (f * B - static_cast<double>(A) * A) / (f * f);
}

double UpDownScatter(const LevelSums& sums, double step) {
    const double spread = sums.Spread();
    return spread >= kLeastSpreadForScatter ? 1.62 * step * (spread + 0.029) : 0.53 * step;
}

DixonMoodEstimate EvaluateDixonMood(const StaircaseSequence& staircase, double confidence) {
    DixonMoodEstimate e;
    if (!KeepsUpAndDown(staircase)) return e;
    const auto& outcomes = staircase.outcomes;
    const auto survivals = static_cast<int>(std::count_if(
        outcomes.begin(), outcomes.end(), [](const PassFailOutcome& o) { return o.survived; }));
    const int failures = static_cast<int>(outcomes.size()) - survivals;
    if (failures == 0 || survivals == 0) return e;
    e.failuresCounted = failures <= survivals;
    const bool countSurvivals = !e.failuresCounted;

    int lowestIndex = std::numeric_limits<int>::max();
    for (std::size_t t = 0; t < outcomes.size(); ++t) {
        if (outcomes[t].survived != countSurvivals) continue;
        if (staircase.levelIndex[t] < lowestIndex) {
            lowestIndex = staircase.levelIndex[t];
            e.lowestLevel = outcomes[t].level;
        }
    }
    for (std::size_t t = 0; t < outcomes.size(); ++t) {
        if (outcomes[t].survived != countSurvivals) continue;
        const int i = staircase.levelIndex[t] - lowestIndex;
        e.sums.F += 1;
        e.sums.A += i;
        e.sums.B += i * i;
    }
    const double d = staircase.step;
    const double s0 = StepCoordinate(e.lowestLevel, staircase.scale);
    e.estimated = true;
    e.mean = s0 + d * (static_cast<double>(e.sums.A) / e.sums.F + (countSurvivals ? 0.5 : -0.5));
    e.sd = UpDownScatter(e.sums, d);
    e.fallback = e.sums.Spread() < kLeastSpreadForScatter;
    const StrengthScale scale = staircase.scale == StepScale::kLogarithmic
                                    ? StrengthScale::kLogNormal
                                    : StrengthScale::kNormal;
    e.median = LevelOfCoordinate(e.mean, staircase.scale);
    e.scatterRatio = ScatterRatio(e.mean, e.sd, scale);
    if (e.sums.F >= 2) {
        const double degrees = e.sums.F - 1;
        const double error = e.sd / std::sqrt(static_cast<double>(e.sums.F));
        const double twoSided = StudentTQuantile(0.5 + 0.5 * confidence, degrees) * error;
        const double oneSided = StudentTQuantile(confidence, degrees) * error;
        e.medianBounds.available = true;
        e.medianBounds.lower = LevelOfCoordinate(e.mean - twoSided, staircase.scale);
        e.medianBounds.upper = LevelOfCoordinate(e.mean + twoSided, staircase.scale);
        e.medianBounds.oneSidedLower = LevelOfCoordinate(e.mean - oneSided, staircase.scale);
    }
    return e;
}

}  // namespace sncurve
