// sncurve-report: the S-N diagram, the quantile curves and the exact
// maximum-likelihood check of a run of sncurve.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "estimation/data_file.hpp"
#include "estimation/data_summary.hpp"
#include "estimation/result_file_parse.hpp"
#include "estimation/run_analysis.hpp"
#include "estimation/run_document.hpp"
#include "report/load_error_message.hpp"
#include "report/report_options.hpp"
#include "report/sn_diagram.hpp"
#include "report/summary_text.hpp"

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "sncurve-report: %s\n", message.c_str());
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
    if (!loaded) return Fail(DescribeLoadError(loaded.Error()));
    const DataTable& table = *loaded;
    if (const std::string bad = CheckPositiveRecords(table); !bad.empty()) {
        return Fail(options.dataPath + ": " + bad);
    }
    const ResultFileContents run = ReadResultFile(options.resultPath);
    if (!run.ok) {
        return Fail(options.resultPath +
                    " is not a readable result file of sncurve: " + run.message);
    }

    const RunAnalysis analysis = AnalyseRun(table, run);
    // Standard output carries the JSON document when it goes there; the summary steps aside.
    const bool jsonToStdout = options.jsonPath == "-";
    std::FILE* const summaryOut = jsonToStdout ? stderr : stdout;
    if (!options.jsonPath.empty()) {
        const std::string json = RunDocumentText(RunDocument(
            analysis, {options.dataPath, options.resultPath, std::nullopt}, options.probabilities));
        if (jsonToStdout) {
            std::fputs(json.c_str(), stdout);
            std::fflush(stdout);
        } else {
            std::ofstream document(options.jsonPath, std::ios::binary);
            document << json;
            document.close();
            if (!document) return Fail("cannot write the JSON document to " + options.jsonPath);
        }
    }
    std::fputs(FormatSummary(analysis, options.probabilities, options.dataPath, options.resultPath)
                   .c_str(),
               summaryOut);

    const std::string source = std::filesystem::path(options.dataPath).filename().string();
    std::ofstream svg(options.svgPath, std::ios::binary);
    svg << DrawSnDiagram(table, analysis.refined.point, options.probabilities, source);
    svg.close();
    if (!svg) return Fail("cannot write the diagram to " + options.svgPath);
    std::fprintf(summaryOut, "\nS-N diagram written to %s\n", options.svgPath.c_str());
    return 0;
}
