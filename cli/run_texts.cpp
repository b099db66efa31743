#include "cli/run_texts.hpp"

#include <filesystem>

#include "documents/design_text.hpp"
#include "documents/probability_plot.hpp"
#include "documents/report_summary.hpp"
#include "documents/run_document.hpp"
#include "documents/run_summary.hpp"
#include "documents/short_summary.hpp"
#include "documents/sn_diagram.hpp"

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

// The full tables of today after the short summary: the search's or the report's account and
// the design analysis.
std::string Details(const RunRequest& r, const RunAnalysis& analysis,
                    const DesignAnalysis* design) {
    std::string s = "\n";
    s += r.search == RunRequest::Search::kRun
             ? FormatRunSummary(analysis, design, r.iterations)
             : FormatSummary(analysis, r.probabilities, r.dataPath, r.resultPath);
    if (design != nullptr) s += FormatDesignAnalysis(*design, r.units);
    return s;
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
        if (r.details) *texts.summary += Details(r, analysis, design);
    }
    return texts;
}

}  // namespace sncurve
