#include "documents/run_summary.hpp"

#include <algorithm>
#include <climits>
#include <cstddef>

#include "base/printable_text.hpp"
#include "base/text_format.hpp"
#include "documents/run_summary_text.hpp"
#include "search/search_settings.hpp"

namespace sncurve {
namespace {

// 1-based like ParamVector, slot 0 unused.
constexpr const char* kParamNames[] = {"", "a1", "a0", "BETA"};

std::string ParameterLine(const RunAnalysis& a, std::size_t j) {
    const ParameterReport& p = a.parameters[j - 1];
    if (p.onBound) {
        return FormatText(text::kSummaryParameterAtBound, kParamNames[j], p.value,
                          p.onLowerBound ? "lower" : "upper");
    }
    if (!p.hasInterval) return FormatText(text::kSummaryParameterNoError, kParamNames[j], p.value);
    return FormatText(text::kSummaryParameter, kParamNames[j], p.value, p.standardError);
}

// The count to suggest for another run: twice this one, or the default after a run without
// search.
int LargerIterations(int iterations) {
    if (iterations <= 0) return kDefaultIterations;
    return static_cast<int>(std::min<long long>(2LL * iterations, INT_MAX));
}

}  // namespace

std::string FormatRunSummary(const RunAnalysis& a, const RunFiles& files) {
    const auto ending = [](int count) { return count == 1 ? "" : "s"; };
    // The names come from the command line: bytes a terminal should not receive show as \xHH.
    std::string s = FormatText(text::kSummaryData, a.data.n, ending(a.data.n), a.data.failures,
                               ending(a.data.failures), a.data.runouts, ending(a.data.runouts),
                               PrintableText(files.dataPath).c_str());
    s += text::kSummaryEstimateHeader;
    for (std::size_t j = 1; j <= 3; ++j) s += ParameterLine(a, j);
    s += FormatText(text::kSummaryLogLikelihood, a.logLikelihood);
    if (!a.refined.converged) {
        s += FormatText(text::kSummaryRefinementFailed, DescribeNewtonStop(a.refined.stop));
    }
    // The search only decides the result file's curve; the estimate above is the maximum itself.
    if (a.verdict == Verdict::kOutsideBounds) {
        s += FormatText(text::kSummarySearchOutside, settings::kRepetitions, files.iterations,
                        a.run.best, PrintableText(files.resultPath).c_str());
    } else if (files.resultPath.empty()) {
        s += FormatText(text::kSummarySearchNoFile, settings::kRepetitions, files.iterations,
                        a.run.best, a.gap);
    } else {
        s += FormatText(text::kSummarySearch, settings::kRepetitions, files.iterations, a.run.best,
                        a.gap, PrintableText(files.resultPath).c_str());
    }
    if (a.verdict == Verdict::kNotConverged || a.verdict == Verdict::kOutsideBounds) {
        s += FormatText(text::kSummarySearchAdvice, LargerIterations(files.iterations));
    }
    if (!files.jsonPath.empty() && files.jsonPath != "-") {
        s += FormatText(text::kSummaryJson, PrintableText(files.jsonPath).c_str());
    }
    if (!files.svgPath.empty()) {
        s += FormatText(text::kSummarySvg, PrintableText(files.svgPath).c_str());
    }
    return s;
}

}  // namespace sncurve
