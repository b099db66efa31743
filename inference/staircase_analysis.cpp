#include "inference/staircase_analysis.hpp"

namespace sncurve {

StaircaseAnalysis AnalyseStaircase(std::span<const TestRecord> tests,
                                   const StaircaseOptions& options) {
    StaircaseAnalysis a;
    a.sequence = ReadStaircase(tests);
    PassFailOptions likelihood;
    likelihood.scale = a.sequence.scale == StepScale::kLogarithmic ? StrengthScale::kLogNormal
                                                                   : StrengthScale::kNormal;
    likelihood.confidence = options.confidence;
    likelihood.failureProbabilities = {0.5};
    for (const double p : options.failureProbabilities) {
        if (p != 0.5) likelihood.failureProbabilities.push_back(p);
    }
    a.likelihood.scale = likelihood.scale;
    a.likelihood.confidence = options.confidence;
    a.likelihood.tests = static_cast<int>(tests.size());
    if (a.likelihood.tests < kLeastStaircaseTests) {
        a.tooFewTests = true;
        return a;
    }
    a.dixonMood = EvaluateDixonMood(a.sequence, options.confidence);
    a.iabg = EvaluateIabg(a.sequence);
    a.likelihood = FitPassFail(a.sequence.outcomes, likelihood);
    return a;
}

}  // namespace sncurve
