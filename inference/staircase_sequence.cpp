#include "inference/staircase_sequence.hpp"

#include <algorithm>
#include <cmath>

namespace sncurve {
namespace {

// How a sequence of levels keeps the rule on one scale.
struct RuleCheck {
    double step = 0.0;
    int firstBreak = 0;           // 1-based, 0: none
    double expected = 0.0;        // the coordinate the breaking test should have had
    double largestDeviation = 0;  // of a kept test from its expected coordinate, in steps
};

RuleCheck Check(std::span<const PassFailOutcome> outcomes, StepScale scale) {
    RuleCheck check;
    std::vector<double> changes;
    for (std::size_t i = 1; i < outcomes.size(); ++i) {
        const double change = std::abs(StepCoordinate(outcomes[i].level, scale) -
                                       StepCoordinate(outcomes[i - 1].level, scale));
        if (change > 0.0) changes.push_back(change);
    }
    if (!changes.empty()) {
        std::sort(changes.begin(), changes.end());
        const std::size_t half = changes.size() / 2;
        check.step =
            changes.size() % 2 == 1 ? changes[half] : 0.5 * (changes[half - 1] + changes[half]);
    }
    for (std::size_t i = 1; i < outcomes.size(); ++i) {
        const double before = StepCoordinate(outcomes[i - 1].level, scale);
        const double expected = before + (outcomes[i - 1].survived ? check.step : -check.step);
        const double deviation =
            std::abs(StepCoordinate(outcomes[i].level, scale) - expected) / check.step;
        if (!(deviation <= kStepTolerance)) {
            check.firstBreak = static_cast<int>(i) + 1;
            check.expected = expected;
            return check;
        }
        check.largestDeviation = std::max(check.largestDeviation, deviation);
    }
    return check;
}

// Whether check a describes the sequence better than check b.
bool Better(const RuleCheck& a, const RuleCheck& b) {
    const bool aKept = a.firstBreak == 0;
    const bool bKept = b.firstBreak == 0;
    if (aKept != bKept) return aKept;
    if (aKept) return a.largestDeviation <= b.largestDeviation;
    return a.firstBreak >= b.firstBreak;
}

}  // namespace

double StepCoordinate(double level, StepScale scale) {
    return scale == StepScale::kLogarithmic ? std::log10(level) : level;
}

double LevelOfCoordinate(double x, StepScale scale) {
    return scale == StepScale::kLogarithmic ? std::pow(10.0, x) : x;
}

StaircaseSequence ReadStaircase(std::span<const TestRecord> tests) {
    StaircaseSequence s;
    for (const TestRecord& r : tests) {
        const bool survived = !IsFailure(r);
        s.outcomes.push_back({r.Sa, survived});
        s.lives.push_back(r.N);
        if (survived) s.limitLife = std::max(s.limitLife, r.N);
    }
    const RuleCheck linear = Check(s.outcomes, StepScale::kLinear);
    const RuleCheck logarithmic = Check(s.outcomes, StepScale::kLogarithmic);
    const bool linearFits = Better(linear, logarithmic);
    const RuleCheck& chosen = linearFits ? linear : logarithmic;
    s.scale = linearFits ? StepScale::kLinear : StepScale::kLogarithmic;
    s.step = chosen.step;
    s.firstBreak = chosen.firstBreak;
    if (s.firstBreak > 0) {
        const auto i = static_cast<std::size_t>(s.firstBreak - 1);
        s.breakLevel = s.outcomes[i].level;
        s.previousLevel = s.outcomes[i - 1].level;
        s.expectedLevel = LevelOfCoordinate(chosen.expected, s.scale);
    }
    if (KeepsUpAndDown(s)) {
        double lowest = StepCoordinate(s.outcomes.front().level, s.scale);
        for (const PassFailOutcome& o : s.outcomes) {
            lowest = std::min(lowest, StepCoordinate(o.level, s.scale));
        }
        for (const PassFailOutcome& o : s.outcomes) {
            s.levelIndex.push_back(static_cast<int>(
                std::lround((StepCoordinate(o.level, s.scale) - lowest) / s.step)));
        }
    }
    return s;
}

}  // namespace sncurve
