#include "inference/din50100_evaluation.hpp"

#include <algorithm>

namespace sncurve {

bool HasHorizons(std::span<const TestRecord> table) {
    return std::any_of(table.begin(), table.end(),
                       [](const TestRecord& r) { return !IsFailure(r); });
}

Din50100Evaluation EvaluateDin50100(std::span<const TestRecord> table) {
    Din50100Evaluation out;
    const HorizonSplit split = SplitAtHorizons(table);
    out.highestRunoutSa = split.highestRunoutSa;
    out.finiteLife = EvaluatePearlString(split.finiteFailures, split.finiteLevels, out.cautions);
    out.horizons = EvaluateHorizonProbit(split.horizons, out.cautions);
    if (out.finiteLife.line && out.horizons.fit) {
        out.ND = LifeOnLine(*out.finiteLife.line, out.horizons.fit->SD);
    }
    return out;
}

}  // namespace sncurve
