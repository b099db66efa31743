#include "inference/din50100_evaluation.hpp"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "inference/din50100_cautions.hpp"

namespace sncurve {

bool HasHorizons(std::span<const TestRecord> table) {
    const HorizonSplit split = SplitAtHorizons(table);
    return std::count_if(split.horizons.begin(), split.horizons.end(),
                         [](const Horizon& h) { return h.tests >= 2; }) >= 2;
}

Din50100Evaluation EvaluateDin50100(std::span<const TestRecord> table, double confidence) {
    Din50100Evaluation out;
    const HorizonSplit split = SplitAtHorizons(table);
    out.highestRunoutSa = split.highestRunoutSa;
    out.finiteLife = EvaluatePearlString(split.finiteFailures, split.finiteLevels, out.cautions);
    out.horizons = EvaluateHorizonProbit(split.horizons, out.cautions);
    // The probit line's cautions (no horizons, one horizon, one outcome) already say why the
    // likelihood could give no estimate either.
    const bool probitHadData =
        !split.horizons.empty() && split.horizons.size() > 1 &&
        std::none_of(out.cautions.begin(), out.cautions.end(), [](const Caution& c) {
            return std::string_view(c.code) == "horizons_one_outcome";
        });
    if (probitHadData) {
        std::vector<PassFailOutcome> outcomes;
        for (const TestRecord& r : split.horizonTests) outcomes.push_back({r.Sa, !IsFailure(r)});
        PassFailOptions options;
        options.scale = StrengthScale::kLogNormal;
        options.confidence = confidence;
        options.failureProbabilities.assign(std::begin(kHorizonStrengthProbabilities),
                                            std::end(kHorizonStrengthProbabilities));
        out.likelihood = FitPassFail(outcomes, options);
        for (const PassFailCaution c : out.likelihood->cautions) {
            out.cautions.push_back(HorizonLikelihoodCaution(c));
        }
    }
    if (out.finiteLife.line && out.horizons.fit) {
        out.ND = LifeOnLine(*out.finiteLife.line, out.horizons.fit->SD);
    }
    return out;
}

}  // namespace sncurve
