#include "cli/run_texts.hpp"

#include <filesystem>

#include "documents/din50100_text.hpp"
#include "documents/html_report.hpp"
#include "documents/probability_plot.hpp"
#include "documents/run_details.hpp"
#include "documents/run_document.hpp"
#include "documents/short_summary.hpp"
#include "documents/sn_diagram.hpp"
#include "documents/standards_text.hpp"
#include "inference/design_analysis.hpp"
#include "inference/din50100_comparison.hpp"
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
            .summary = !r.quiet,
            .html = !r.htmlPath.empty()};
}

RunTexts ComposeRunTexts(const RunRequest& r, const TextSet& wanted,
                         std::span<const TestRecord> records, const RunAnalysis& analysis,
                         const DesignAnalysis* design, const RunEvaluations& evaluations) {
    const std::optional<int> iterations =
        r.search == RunRequest::Search::kRun ? std::optional<int>(r.iterations) : std::nullopt;
    static const std::vector<StandardResult> kNoStandards;
    const std::vector<StandardResult>& standards =
        evaluations.standards != nullptr ? *evaluations.standards : kNoStandards;
    const Din50100Report* din50100 = evaluations.din50100;
    // The short summary, with the evaluations' lines.
    const auto summary = [&] {
        SummaryContext context = Context(r, iterations);
        if (din50100 != nullptr) {
            context.evaluations =
                FormatDin50100Summary(din50100->evaluation, din50100->fit, r.units);
        }
        return FormatShortSummary(analysis, design, context) +
               FormatStandardsSummary(standards, r.units);
    };
    RunTexts texts;
    if (wanted.json || wanted.html) {
        texts.json = RunDocumentText(
            analysis, {r.dataPath, WrittenResultPath(r), iterations, r.units, &standards},
            r.probabilities, design, din50100);
    }
    if (wanted.svg || wanted.html) {
        const std::string source = std::filesystem::path(r.dataPath).filename().string();
        texts.svg = DrawSnDiagram(records, analysis,
                                  {r.probabilities, source, r.units, r.title, design, &standards,
                                   din50100 != nullptr ? &din50100->evaluation : nullptr});
    }
    if ((wanted.probabilityPlot || wanted.html) && design != nullptr) {
        texts.probabilityPlot =
            DrawProbabilityPlot(*design, std::filesystem::path(r.dataPath).filename().string());
    }
    if (wanted.html) {
        HtmlReportParts html;
        html.title = r.title;
        html.dataName = r.dataPath;
        html.dataSha256 = evaluations.dataDigest;
        html.version = std::string(r.program) + " " SNCURVE_VERSION;
        html.arguments = r.arguments;
        html.date = r.htmlDate;
        html.summary = summary();
        html.json = *texts.json;
        html.diagramSvg = *texts.svg;
        html.probabilityPlotSvg = texts.probabilityPlot.value_or("");
        texts.html = FormatHtmlReport(html);
        // The report holds the other products; each stays a text of its own only where asked.
        if (!wanted.json) texts.json.reset();
        if (!wanted.svg) texts.svg.reset();
        if (!wanted.probabilityPlot) texts.probabilityPlot.reset();
    }
    if (wanted.summary) {
        texts.summary = summary();
        if (r.details) {
            *texts.summary +=
                FormatDetails(analysis, design, {iterations, r.probabilities, r.units}) +
                FormatStandardsDetails(standards, r.units);
        }
        if (r.details && din50100 != nullptr) {
            *texts.summary += "\n" + FormatDin50100Details(din50100->evaluation, r.units);
        }
    }
    return texts;
}

}  // namespace sncurve
