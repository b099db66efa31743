#include "cli/argument_mode.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

#include "base/check.hpp"
#include "base/replacing_file.hpp"
#include "base/text_format.hpp"
#include "cli/argument_text.hpp"
#include "cli/command_line.hpp"
#include "cli/load_error_text.hpp"
#include "documents/design_text.hpp"
#include "documents/run_document.hpp"
#include "documents/run_summary.hpp"
#include "documents/run_summary_text.hpp"
#include "documents/sn_diagram.hpp"
#include "formats/result_file.hpp"
#include "formats/result_file_parse.hpp"
#include "inference/design_analysis.hpp"
#include "inference/run_analysis.hpp"
#include "search/driver.hpp"

namespace sncurve {
namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, text::kRunError, text::kProgramName, message.c_str());
    return 1;
}

// The bytes WriteResults writes, so that the file and the analysis see the same text.
std::string ResultText(const EstimationResults& results) {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* stream = ::open_memstream(&buffer, &size);
    SNCURVE_CHECK(stream != nullptr);
    WriteResults(stream, results);
    SNCURVE_CHECK(std::fclose(stream) == 0);
    const std::unique_ptr<char, decltype(&std::free)> owned(buffer, &std::free);
    return std::string(buffer, size);
}

// Writes `text` to `path` through a temporary file, so that a failure leaves an earlier file.
bool WriteWhole(const std::string& path, const std::string& text) {
    std::optional<ReplacingFile> file = ReplacingFile::Open(path);
    if (!file) return false;
    if (std::fwrite(text.data(), 1, text.size(), file->Stream()) != text.size()) return false;
    return file->Commit();
}

int Run(const ArgumentOptions& o) {
    const LoadResult loaded = LoadDataFile(o.dataPath, o.data);
    if (!loaded) return Fail(LoadErrorLine(loaded.Error()));
    const DataTable& table = *loaded;

    // Checked before the long search, so a wrong name is reported at once.
    const bool jsonToFile = !o.jsonPath.empty() && o.jsonPath != "-";
    for (const std::string& path :
         {o.resultPath, jsonToFile ? o.jsonPath : std::string(), o.svgPath}) {
        if (!path.empty() && !ReplacingFile::CanOpen(path)) {
            return Fail(FormatText(text::kCannotCreate, path.c_str()));
        }
    }

    const LeastSquaresFit fit = FitStart(table);
    const EstimationResults results =
        RunEstimation(table, o.iterations, fit, o.threads > 0 ? o.threads : EstimationThreads());
    const std::string resultText = ResultText(results);
    if (!WriteWhole(o.resultPath, resultText)) {
        return Fail(FormatText(text::kCannotWrite, o.resultPath.c_str()));
    }

    // The analysis reads the result file's text, as sncurve-report does, so both agree.
    const Result<SearchOutcome, std::string> run = ParseResultFile(resultText);
    if (!run) return Fail("Error: the result file cannot be analysed: " + run.Error() + ".");
    const Result<RunAnalysis, AnalysisError> analysed = AnalyseRun(table, *run);
    if (!analysed) return Fail(FormatText(text::kSummaryNoFailures, o.dataPath.c_str()));
    const RunAnalysis& analysis = *analysed;
    // The design analysis serves the summary, the document and the diagram; with none of them
    // wanted its bootstrap is not worth the wait.
    std::optional<DesignAnalysis> design;
    if (o.design && (!o.quiet || !o.jsonPath.empty() || !o.svgPath.empty())) {
        design = AnalyseDesign(ToCensoredSample(table), analysis.refined, *o.design);
    }
    const DesignAnalysis* designOrNull = design ? &*design : nullptr;

    if (!o.jsonPath.empty()) {
        const std::string json = RunDocumentText(analysis, {o.dataPath, o.resultPath, o.iterations},
                                                 o.probabilities, designOrNull);
        if (jsonToFile) {
            if (!WriteWhole(o.jsonPath, json)) {
                return Fail(FormatText(text::kCannotWrite, o.jsonPath.c_str()));
            }
        } else if (std::fputs(json.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
            return Fail(FormatText(text::kCannotWrite, "standard output"));
        }
    }

    if (!o.svgPath.empty()) {
        const std::string source = std::filesystem::path(o.dataPath).filename().string();
        const std::string svg =
            DrawSnDiagram(table, analysis, {o.probabilities, source, o.stressUnit, designOrNull});
        if (!WriteWhole(o.svgPath, svg)) {
            return Fail(FormatText(text::kCannotWrite, o.svgPath.c_str()));
        }
    }

    if (!o.quiet) {
        // Standard output carries the document when it goes there; the summary steps aside.
        std::FILE* out = jsonToFile || o.jsonPath.empty() ? stdout : stderr;
        const std::string summary =
            FormatRunSummary(analysis,
                             {o.dataPath, o.resultPath, o.jsonPath, o.iterations, o.svgPath}) +
            (design ? FormatDesignAnalysis(*design) : std::string());
        std::fputs(summary.c_str(), out);
        std::fflush(out);
    }
    return 0;
}

}  // namespace

int ArgumentMain(const std::vector<std::string>& args) {
    const CommandLine line = ParseCommandLine(args);
    switch (line.action) {
        case CommandLine::Action::kPrint:
            std::fputs(line.text.c_str(), stdout);
            return 0;
        case CommandLine::Action::kUsageError:
            std::fputs(line.text.c_str(), stderr);
            return 2;
        case CommandLine::Action::kRun:
            break;
    }
    return Run(line.options);
}

}  // namespace sncurve
