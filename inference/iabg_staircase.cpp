#include "inference/iabg_staircase.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace sncurve {

IabgEstimate EvaluateIabg(const StaircaseSequence& staircase) {
    IabgEstimate e;
    if (!KeepsUpAndDown(staircase) || staircase.outcomes.size() < 2) return e;
    const auto& outcomes = staircase.outcomes;
    const PassFailOutcome& last = outcomes.back();
    const double lastCoordinate = StepCoordinate(last.level, staircase.scale);
    e.fictitiousLevel = LevelOfCoordinate(
        lastCoordinate + (last.survived ? staircase.step : -staircase.step), staircase.scale);

    // The counted tests: the second to the last, then the fictitious one.
    std::vector<std::pair<int, double>> counted;  // level index, log10 Sa
    for (std::size_t t = 1; t < outcomes.size(); ++t) {
        counted.emplace_back(staircase.levelIndex[t], std::log10(outcomes[t].level));
    }
    counted.emplace_back(staircase.levelIndex.back() + (last.survived ? 1 : -1),
                         std::log10(e.fictitiousLevel));
    const auto [lowest, highest] =
        std::minmax_element(counted.begin(), counted.end(),
                            [](const auto& a, const auto& b) { return a.first < b.first; });
    double sumLog = 0.0;
    for (const auto& [index, logLevel] : counted) {
        const int i = index - lowest->first;
        e.sums.F += 1;
        e.sums.A += i;
        e.sums.B += i * i;
        sumLog += logLevel;
    }
    // Two tests in a row on one level break the rule, so the counted tests span two levels.
    e.logStep = (highest->second - lowest->second) / (highest->first - lowest->first);
    e.estimated = true;
    e.meanLog = sumLog / e.sums.F;
    e.sdLog = UpDownScatter(e.sums, e.logStep);
    e.fallback = e.sums.Spread() < kLeastSpreadForScatter;
    e.median = std::pow(10.0, e.meanLog);
    e.scatterRatio = ScatterRatio(e.meanLog, e.sdLog, StrengthScale::kLogNormal);
    return e;
}

}  // namespace sncurve
