#include "cli/run_texts.hpp"

#include <filesystem>

#include "documents/probability_plot.hpp"
#include "documents/run_details.hpp"
#include "documents/run_document.hpp"
#include "documents/short_summary.hpp"
#include "documents/sn_diagram.hpp"
#include "inference/design_analysis.hpp"
#include "inference/run_analysis.hpp"

namespace sncurve {
namespace {

// The result file the run wrote or read; empty when it wrote none.
std::string WrittenResultPath(const RunRequest& r) {
    return r.search == RunRequest::Search::kRun && !r.resultFile ? std::string() : r.resultPath;
}

// What the short summary says about the files, the search and the units.
SummaryContext Context(const RunRequest& r, std::optional<int> iterations) {
    SummaryContext c;
    c.dataPath = r.dataPath;
    c.resultPath = WrittenResultPath(r);
    c.iterations = iterations;
    c.units = r.units;
    if (!r.jsonPath.empty() && r.jsonPath != "-") c.outputs.push_back("JSON: " + r.jsonPath);
    // sncurve-report names its diagram on standard error.
    if (r.search == RunRequest::Search::kRun && !r.svgPath.empty() && r.svgPath != "-") {
        c.outputs.push_back("S-N diagram: " + r.svgPath);
    }
    if (!r.probabilityPlotPath.empty() && r.probabilityPlotPath != "-") {
        c.outputs.push_back("Probability plot: " + r.probabilityPlotPath);
    }
    if (!r.details) c.outputs.push_back("--details adds the full tables.");
    return c;
}

}  // namespace

TextSet TextsOf(const RunRequest& r) {
    return {.json = !r.jsonPath.empty(),
            .svg = !r.svgPath.empty(),
            .probabilityPlot = !r.probabilityPlotPath.empty(),
            .summary = !r.quiet};
}

RunTexts ComposeRunTexts(const RunRequest& r, const TextSet& wanted,
                         std::span<const TestRecord> records, const RunAnalysis& analysis,
                         const DesignAnalysis* design) {
    const std::optional<int> iterations =
        r.search == RunRequest::Search::kRun ? std::optional<int>(r.iterations) : std::nullopt;
    RunTexts texts;
    if (wanted.json) {
        texts.json =
            RunDocumentText(analysis, {r.dataPath, WrittenResultPath(r), iterations, r.units},
                            r.probabilities, design);
    }
    if (wanted.svg) {
        const std::string source = std::filesystem::path(r.dataPath).filename().string();
        texts.svg =
            DrawSnDiagram(records, analysis, {r.probabilities, source, r.units, r.title, design});
    }
    if (wanted.probabilityPlot && design != nullptr) {
        texts.probabilityPlot =
            DrawProbabilityPlot(*design, std::filesystem::path(r.dataPath).filename().string());
    }
    if (wanted.summary) {
        texts.summary = FormatShortSummary(analysis, design, Context(r, iterations));
        if (r.details) {
            *texts.summary +=
                FormatDetails(analysis, design, {iterations, r.probabilities, r.units});
        }
    }
    return texts;
}

}  // namespace sncurve
