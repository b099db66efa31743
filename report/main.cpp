// sncurve-report: the S-N diagram, the quantile curves and the exact
// maximum-likelihood check of a run of sncurve.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/printable_text.hpp"
#include "base/replacing_file.hpp"
#include "base/same_file.hpp"
#include "cli/analysis_error_message.hpp"
#include "cli/load_error_text.hpp"
#include "cli/report_options.hpp"
#include "documents/design_text.hpp"
#include "documents/report_summary.hpp"
#include "documents/run_document.hpp"
#include "documents/sn_diagram.hpp"
#include "formats/data_file.hpp"
#include "formats/result_file_parse.hpp"
#include "inference/data_summary.hpp"
#include "inference/design_analysis.hpp"
#include "inference/run_analysis.hpp"

namespace {

// A message on standard error. Names and excerpts come from files and the command line, so every
// byte a terminal should not receive is shown as \xHH.
void Say(const std::string& message) {
    std::fprintf(stderr, "sncurve-report: %s\n", sncurve::PrintableText(message).c_str());
}

int Fail(const std::string& message) {
    Say(message);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace sncurve;
    const ReportOptions options =
        ParseReportOptions(std::vector<std::string>(argv + 1, argv + argc));
    switch (options.action) {
        case ReportOptions::Action::kPrint:
            std::fputs(options.text.c_str(), stdout);
            return 0;
        case ReportOptions::Action::kUsageError:
            std::fputs(options.text.c_str(), stderr);
            return 2;
        case ReportOptions::Action::kRun:
            break;
    }

    const LoadResult loaded = LoadDataFile(options.dataPath, options.data);
    if (!loaded) return Fail(LoadErrorLine(loaded.Error()));
    const DataTable& table = *loaded;
    if (const std::string bad = CheckPositiveRecords(table); !bad.empty()) {
        return Fail(options.dataPath + ": " + bad);
    }
    const Result<SearchOutcome, std::string> run = ReadResultFile(options.resultPath);
    if (!run) {
        return Fail(options.resultPath +
                    " is not a readable result file of sncurve: " + run.Error());
    }

    // The outputs must not replace an input, and an output that cannot be written is reported
    // before the work.
    std::vector<std::string> outputs = {options.svgPath};
    if (!options.jsonPath.empty() && options.jsonPath != "-") outputs.push_back(options.jsonPath);
    for (const std::string& output : outputs) {
        for (const std::string& input : {options.dataPath, options.resultPath}) {
            if (IsSameFile(output, input)) {
                return Fail("the output " + output + " would replace the input file " + input +
                            "; choose another name");
            }
        }
        if (!ReplacingFile::CanOpen(output)) return Fail("cannot create the file " + output);
    }

    const auto analysed = AnalyseRun(table, *run);
    if (!analysed) return Fail(DescribeAnalysisError(analysed.Error(), options.dataPath));
    const RunAnalysis& analysis = *analysed;
    std::optional<DesignAnalysis> design;
    if (options.design) {
        design = AnalyseDesign(ToCensoredSample(table), analysis.refined, *options.design);
    }
    const DesignAnalysis* designOrNull = design ? &*design : nullptr;
    // Standard output carries the JSON document when it goes there; the summary steps aside.
    const bool jsonToStdout = options.jsonPath == "-";
    std::FILE* const summaryOut = jsonToStdout ? stderr : stdout;
    if (!options.jsonPath.empty()) {
        const std::string json =
            RunDocumentText(analysis, {options.dataPath, options.resultPath, std::nullopt},
                            options.probabilities, designOrNull);
        if (jsonToStdout) {
            std::fputs(json.c_str(), stdout);
            std::fflush(stdout);
        } else {
            std::optional<ReplacingFile> document = ReplacingFile::Open(options.jsonPath);
            if (!document || std::fputs(json.c_str(), document->Stream()) == EOF ||
                !document->Commit()) {
                return Fail("the JSON document could not be written completely to " +
                            options.jsonPath + "; an earlier file of that name is unchanged");
            }
        }
    }
    std::fputs(
        (FormatSummary(analysis, options.probabilities, options.dataPath, options.resultPath) +
         (design ? FormatDesignAnalysis(*design) : std::string()))
            .c_str(),
        summaryOut);
    std::fflush(summaryOut);

    const std::string source = std::filesystem::path(options.dataPath).filename().string();
    // Written beside the target and renamed over it once complete: a full disk leaves an earlier
    // diagram as it was.
    std::optional<ReplacingFile> svg = ReplacingFile::Open(options.svgPath);
    if (!svg) return Fail("cannot create the diagram file " + options.svgPath);
    const std::string document = DrawSnDiagram(
        table, analysis, {options.probabilities, source, options.stressUnit, designOrNull});
    if (std::fputs(document.c_str(), svg->Stream()) == EOF || !svg->Commit()) {
        return Fail("the diagram could not be written completely to " + options.svgPath +
                    "; an earlier file of that name is unchanged");
    }
    Say("S-N diagram written to " + options.svgPath);
    return 0;
}
