#include "documents/run_summary.hpp"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>
#include <span>

#include "base/text_format.hpp"
#include "documents/analysed_estimate.hpp"
#include "documents/run_summary_text.hpp"
#include "search/search_settings.hpp"

namespace sncurve {
namespace {

// One parameter's line, its name in a column `width` wide.
std::string ParameterLine(const ParameterReport& p, int width, bool noSlope) {
    if (noSlope) return FormatText(text::kSummaryNoSlope, width, p.name);
    if (p.fixed) return FormatText(text::kSummaryParameterFixed, width, p.name, p.value);
    if (p.onBound) {
        return FormatText(text::kSummaryParameterAtBound, width, p.name, p.value,
                          p.onLowerBound ? "lower" : "upper");
    }
    if (!p.hasInterval) return FormatText(text::kSummaryParameterNoError, width, p.name, p.value);
    return FormatText(text::kSummaryParameter, width, p.name, p.value, p.standardError);
}

// The width of the names' column: the longest name, at least four characters.
int NameWidth(std::span<const ParameterReport> parameters) {
    std::size_t width = 4;
    for (const ParameterReport& p : parameters) width = std::max(width, std::strlen(p.name));
    return static_cast<int>(width);
}

// The count to suggest for another run: twice this one, or the default after a run without
// search.
int LargerIterations(int iterations) {
    if (iterations <= 0) return kDefaultIterations;
    return static_cast<int>(std::min<long long>(2LL * iterations, INT_MAX));
}

}  // namespace

std::string FormatRunSummary(const RunAnalysis& a, const DesignAnalysis* design, int iterations) {
    const AnalysedEstimate e = EstimateOf(a, design);
    std::string s = e.fromSearch ? std::string(text::kSummaryEstimateHeader)
                                 : FormatText(text::kSummaryModelEstimateHeader,
                                              std::string(e.fit->model->Name()).c_str());
    const int width = NameWidth(e.parameters);
    for (std::size_t j = 0; j < e.parameters.size(); ++j) {
        // Every model's slope comes first; one stress level fixes none.
        s += ParameterLine(e.parameters[j], width, j == 0 && a.data.levels.size() == 1);
    }
    s += FormatText(text::kSummaryLogLikelihood, e.logLikelihood);
    if (!e.fit->converged) {
        s += FormatText(text::kSummaryRefinementFailed, DescribeNewtonStop(e.fit->stop));
    }
    // The search only decides the result file's curve; the estimate above is the maximum itself.
    if (a.verdict == Verdict::kNotConverged || a.verdict == Verdict::kOutsideBounds) {
        s += FormatText(text::kSummarySearchAdvice, LargerIterations(iterations));
    }
    return s;
}

}  // namespace sncurve
