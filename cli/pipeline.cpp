#include "cli/pipeline.hpp"

#include <cstdio>
#include <filesystem>
#include <utility>

#include "base/output_file.hpp"
#include "base/printable_text.hpp"
#include "base/same_file.hpp"
#include "base/text_format.hpp"
#include "cli/analysis_error_message.hpp"
#include "cli/load_error_text.hpp"
#include "cli/pipeline_text.hpp"
#include "cli/search_text.hpp"
#include "documents/design_text.hpp"
#include "documents/probability_plot.hpp"
#include "documents/report_summary.hpp"
#include "documents/run_document.hpp"
#include "documents/run_summary.hpp"
#include "documents/short_summary.hpp"
#include "documents/sn_diagram.hpp"
#include "formats/result_file.hpp"
#include "formats/result_file_parse.hpp"
#include "inference/data_summary.hpp"
#include "inference/run_analysis.hpp"

namespace sncurve {
namespace {

// A file the run reads or writes, with the name the user gave it on the command line.
struct NamedPath {
    const char* option;
    std::string path;
};

// The result file the run wrote or read; empty when it wrote none.
std::string WrittenResultPath(const PipelineRequest& r) {
    return r.search == PipelineRequest::Search::kRun && !r.resultFile ? std::string()
                                                                      : r.resultPath;
}

// What the short summary says about the files, the search and the units.
SummaryContext Context(const PipelineRequest& r, std::optional<int> iterations) {
    SummaryContext c;
    c.dataPath = r.dataPath;
    c.resultPath = WrittenResultPath(r);
    c.iterations = iterations;
    c.units = r.units;
    if (!r.jsonPath.empty() && r.jsonPath != "-") c.outputs.push_back("JSON: " + r.jsonPath);
    // sncurve-report names its diagram on standard error.
    if (r.search == PipelineRequest::Search::kRun && !r.svgPath.empty() && r.svgPath != "-") {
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
std::string Details(const PipelineRequest& r, const RunAnalysis& analysis,
                    const DesignAnalysis* design) {
    std::string s = "\n";
    s += r.search == PipelineRequest::Search::kRun
             ? FormatRunSummary(analysis, design, r.iterations)
             : FormatSummary(analysis, r.probabilities, r.dataPath, r.resultPath);
    if (design != nullptr) s += FormatDesignAnalysis(*design, r.units);
    return s;
}

class Run {
  public:
    explicit Run(const PipelineRequest& request) : r_(request) {}

    int Execute();

  private:
    // Prints `message` with the program's name; names and excerpts come from files and the
    // command line, so every byte a terminal should not receive is shown as \xHH.
    int Fail(const std::string& message) const {
        std::fprintf(stderr, "%s: %s\n", r_.program, PrintableText(message).c_str());
        return 1;
    }

    std::vector<NamedPath> Inputs() const;
    std::vector<NamedPath> Outputs() const;
    std::string CheckCollisions() const;
    std::string CheckWritable() const;
    std::string Write(const NamedPath& output, const char* what, const std::string& text) const;

    const PipelineRequest& r_;
};

std::vector<NamedPath> Run::Inputs() const {
    std::vector<NamedPath> inputs = {{"DATA", r_.dataPath}};
    if (r_.search == PipelineRequest::Search::kReadResultFile) {
        inputs.push_back({"RESULT", r_.resultPath});
    }
    return inputs;
}

std::vector<NamedPath> Run::Outputs() const {
    std::vector<NamedPath> outputs;
    if (r_.search == PipelineRequest::Search::kRun && r_.resultFile) {
        outputs.push_back({"the result file", r_.resultPath});
    }
    if (!r_.jsonPath.empty()) outputs.push_back({"--json", r_.jsonPath});
    if (!r_.svgPath.empty()) outputs.push_back({"the diagram", r_.svgPath});
    if (!r_.probabilityPlotPath.empty()) {
        outputs.push_back({"--probability-plot", r_.probabilityPlotPath});
    }
    return outputs;
}

// Empty when no output would replace an input or another output, else the message. Files are
// compared by what they are, not by how they are named.
std::string Run::CheckCollisions() const {
    const std::vector<NamedPath> outputs = Outputs();
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const NamedPath& out = outputs[i];
        for (std::size_t j = 0; j < i; ++j) {
            const NamedPath& earlier = outputs[j];
            if (out.path == "-" && earlier.path == "-") {
                return FormatText(text::kTwoOnStandardOutput, earlier.option, out.option);
            }
            // A device such as /dev/null may take any number of outputs.
            if (out.path != "-" && !IsSpecialFile(out.path) && IsSameFile(out.path, earlier.path)) {
                return FormatText(text::kOutputsCoincide, earlier.option, out.option,
                                  out.path.c_str());
            }
        }
        if (out.path == "-") continue;
        for (const NamedPath& in : Inputs()) {
            if (IsSameFile(out.path, in.path)) {
                return FormatText(text::kOutputReplacesInput, out.option, out.path.c_str(),
                                  in.path.c_str());
            }
        }
    }
    return {};
}

// Empty when every output can be created now, else the message.
std::string Run::CheckWritable() const {
    for (const NamedPath& out : Outputs()) {
        if (const std::string reason = CheckOutput(out.path); !reason.empty()) {
            return FormatText(text::kCannotCreate, out.path.c_str(), reason.c_str());
        }
    }
    return {};
}

// Writes one output; empty when it is whole, else the message.
std::string Run::Write(const NamedPath& output, const char* what, const std::string& text) const {
    const std::string reason = WriteOutput(output.path, text);
    if (reason.empty()) return {};
    if (output.path == "-") {
        return FormatText(text::kCannotWriteStandardOutput, what, reason.c_str());
    }
    return FormatText(text::kCannotWrite, output.path.c_str(), reason.c_str());
}

int Run::Execute() {
    const LoadResult loaded = LoadDataFile(r_.dataPath, r_.data);
    if (!loaded) return Fail(LoadErrorLine(loaded.Error()));
    const DataTable& table = *loaded;
    if (const std::string bad = CheckPositiveRecords(table); !bad.empty()) {
        return Fail(r_.dataPath + ": " + bad);
    }

    Result<SearchOutcome, std::string> run = Failure{std::string()};
    if (r_.search == PipelineRequest::Search::kReadResultFile) {
        run = ReadResultFile(r_.resultPath);
        if (!run) {
            return Fail(
                FormatText(text::kBadResultFile, r_.resultPath.c_str(), run.Error().c_str()));
        }
    }
    // Checked before the long search, so a wrong name is reported at once. Outputs that collide
    // are a fault of the command line, with its status.
    if (const std::string fault = CheckCollisions(); !fault.empty()) {
        Fail(fault);
        return 2;
    }
    if (const std::string fault = CheckWritable(); !fault.empty()) return Fail(fault);

    const std::vector<NamedPath> outputs = Outputs();
    std::size_t next = 0;
    if (r_.search == PipelineRequest::Search::kRun) {
        const std::string resultText = SearchResultText(table, r_.iterations, r_.threads);
        if (r_.resultFile) {
            if (const std::string fault = Write(outputs[next++], "result file", resultText);
                !fault.empty()) {
                return Fail(fault);
            }
        }
        // The analysis reads the result file's text, as sncurve-report does, so both agree.
        run = ParseResultFile(resultText);
        if (!run) return Fail(FormatText(text::kResultNotAnalysable, run.Error().c_str()));
    }

    const Result<RunAnalysis, AnalysisError> analysed = AnalyseRun(table, *run);
    if (!analysed) return Fail(DescribeAnalysisError(analysed.Error(), r_.dataPath));
    const RunAnalysis& analysis = *analysed;
    // The design analysis serves the summary, the document and the diagram; with none of them
    // wanted its bootstrap is not worth the wait.
    std::optional<DesignAnalysis> design;
    if (r_.design && (!r_.quiet || !r_.jsonPath.empty() || !r_.svgPath.empty() ||
                      !r_.probabilityPlotPath.empty())) {
        design = AnalyseDesign(ToCensoredSample(table), analysis.refined, *r_.design);
    }
    const DesignAnalysis* designOrNull = design ? &*design : nullptr;

    const RunTexts texts = ComposeRunTexts(r_, table, analysis, designOrNull);
    if (!r_.jsonPath.empty()) {
        if (const std::string fault = Write(outputs[next++], "JSON document", texts.json);
            !fault.empty()) {
            return Fail(fault);
        }
    }
    if (!r_.svgPath.empty()) {
        if (const std::string fault = Write(outputs[next++], "diagram", texts.svg);
            !fault.empty()) {
            return Fail(fault);
        }
    }
    if (!r_.probabilityPlotPath.empty() && design) {
        if (const std::string fault =
                Write(outputs[next++], "probability plot", texts.probabilityPlot);
            !fault.empty()) {
            return Fail(fault);
        }
    }
    if (!r_.quiet) {
        // Standard output carries an output when one goes there; the summary steps aside.
        bool outputOnStandardOutput = false;
        for (const NamedPath& output : outputs) outputOnStandardOutput |= output.path == "-";
        std::FILE* out = outputOnStandardOutput ? stderr : stdout;
        std::fputs(texts.summary.c_str(), out);
        std::fflush(out);
    }
    if (r_.search == PipelineRequest::Search::kReadResultFile && !r_.svgPath.empty() &&
        r_.svgPath != "-") {
        std::fprintf(stderr, "%s: %s\n", r_.program,
                     PrintableText(FormatText(text::kDiagramWritten, r_.svgPath.c_str())).c_str());
    }
    return 0;
}

}  // namespace

RunTexts ComposeRunTexts(const PipelineRequest& r, std::span<const TestRecord> records,
                         const RunAnalysis& analysis, const DesignAnalysis* design) {
    const std::optional<int> iterations =
        r.search == PipelineRequest::Search::kRun ? std::optional<int>(r.iterations) : std::nullopt;
    RunTexts texts;
    if (!r.jsonPath.empty()) {
        texts.json =
            RunDocumentText(analysis, {r.dataPath, WrittenResultPath(r), iterations, r.units},
                            r.probabilities, design);
    }
    if (!r.svgPath.empty()) {
        const std::string source = std::filesystem::path(r.dataPath).filename().string();
        texts.svg =
            DrawSnDiagram(records, analysis, {r.probabilities, source, r.units, r.title, design});
    }
    if (!r.probabilityPlotPath.empty() && design != nullptr) {
        texts.probabilityPlot =
            DrawProbabilityPlot(*design, std::filesystem::path(r.dataPath).filename().string());
    }
    if (!r.quiet) {
        texts.summary = FormatShortSummary(analysis, design, Context(r, iterations));
        if (r.details) texts.summary += Details(r, analysis, design);
    }
    return texts;
}

int RunPipeline(const PipelineRequest& request) {
    return Run(request).Execute();
}

}  // namespace sncurve
