#include "python/module_request.hpp"

#include <utility>

#include "base/output_file.hpp"
#include "base/same_file.hpp"
#include "base/text_format.hpp"
#include "cli/analysis_error_message.hpp"
#include "cli/argument_mode.hpp"
#include "cli/argument_text.hpp"
#include "cli/load_error_text.hpp"
#include "cli/pipeline.hpp"
#include "cli/pipeline_text.hpp"
#include "cli/search_text.hpp"
#include "formats/data_file.hpp"
#include "formats/result_file_parse.hpp"
#include "formats/table_data.hpp"
#include "inference/data_summary.hpp"
#include "inference/run_analysis.hpp"
#include "model/censored_sample.hpp"

namespace sncurve {
namespace {

using Fault = Failure<ModuleFault>;

Fault ValueFault(std::string message) {
    return Fault{{ModuleFault::Kind::kValue, std::move(message)}};
}

Fault FileFault(std::string message) {
    return Fault{{ModuleFault::Kind::kFile, std::move(message)}};
}

// The options of the command line; a usage error gives its message, the program's name and the
// usage left out.
Result<RunRequest, ModuleFault> ParseOptions(const ModuleRequest& request) {
    const CommandLine line = ParseArgumentMode(request.args);
    if (line.action != CommandLine::Action::kRun) {
        std::string message = line.text.substr(0, line.text.find('\n'));
        const std::string name = std::string(text::kProgramName) + ": ";
        if (message.starts_with(name)) message.erase(0, name.size());
        return ValueFault(std::move(message));
    }
    RunRequest options = line.request;
    if (request.output) options.resultPath = *request.output;
    return options;
}

bool IsFileError(const LoadError& error) {
    return error.kind == LoadError::Kind::kOpenFailure ||
           error.kind == LoadError::Kind::kReadFailure || error.kind == LoadError::Kind::kTooLarge;
}

// The records of the request, checked as the command line checks those of a file.
Result<DataTable, ModuleFault> LoadRecords(const ModuleRequest& request, const RunRequest& o) {
    LoadResult loaded = Failure{LoadError{}};
    if (request.records) {
        if (std::optional<LoadError> outside = CheckDomain(*request.records, o.dataPath)) {
            loaded = Failure{std::move(*outside)};
        } else {
            loaded = *request.records;
        }
    } else if (request.table) {
        loaded = ReadTableData(*request.table, o.dataPath, TableDialect{.delimiter = ','},
                               o.data.columns);
    } else {
        loaded = LoadDataFile(o.dataPath, o.data);
    }
    if (!loaded) {
        std::string message = LoadErrorLine(loaded.Error());
        return IsFileError(loaded.Error()) ? FileFault(std::move(message))
                                           : ValueFault(std::move(message));
    }
    if (const std::string bad = CheckPositiveRecords(*loaded); !bad.empty()) {
        return ValueFault(o.dataPath + ": " + bad);
    }
    return std::move(*loaded);
}

// The search's result file, written to the request's output when there is one.
Result<std::string, ModuleFault> SearchText(const ModuleRequest& request, const RunRequest& o,
                                            const DataTable& table) {
    if (request.output) {
        if (!request.records && !request.table && IsSameFile(o.resultPath, o.dataPath)) {
            return ValueFault(FormatText(text::kOutputReplacesInput, "the result file",
                                         o.resultPath.c_str(), o.dataPath.c_str()));
        }
        if (const std::string reason = CheckOutput(o.resultPath); !reason.empty()) {
            return FileFault(FormatText(text::kCannotCreate, o.resultPath.c_str(), reason.c_str()));
        }
    }
    std::string resultText = SearchResultText(table, o.iterations, o.threads);
    if (request.output) {
        if (const std::string reason = WriteOutput(o.resultPath, resultText); !reason.empty()) {
            return FileFault(FormatText(text::kCannotWrite, o.resultPath.c_str(), reason.c_str()));
        }
    }
    return resultText;
}

}  // namespace

Result<ModuleSearch, ModuleFault> RunModuleSearch(const ModuleRequest& request) {
    const Result<RunRequest, ModuleFault> options = ParseOptions(request);
    if (!options) return Fault{options.Error()};
    const Result<DataTable, ModuleFault> table = LoadRecords(request, *options);
    if (!table) return Fault{table.Error()};
    Result<std::string, ModuleFault> text = SearchText(request, *options, *table);
    if (!text) return Fault{text.Error()};
    Result<SearchOutcome, std::string> outcome = ParseResultFile(*text);
    if (!outcome)
        return ValueFault(FormatText(text::kResultNotAnalysable, outcome.Error().c_str()));
    return ModuleSearch{std::move(*text), std::move(*outcome)};
}

Result<ModuleAnalysis, ModuleFault> RunModuleAnalysis(const ModuleRequest& request) {
    const Result<RunRequest, ModuleFault> parsed = ParseOptions(request);
    if (!parsed) return Fault{parsed.Error()};
    const RunRequest& o = *parsed;
    const Result<DataTable, ModuleFault> loaded = LoadRecords(request, o);
    if (!loaded) return Fault{loaded.Error()};
    const DataTable& table = *loaded;
    Result<std::string, ModuleFault> resultText = SearchText(request, o, table);
    if (!resultText) return Fault{resultText.Error()};
    // The analysis reads the result file's text, as the command line does.
    const Result<SearchOutcome, std::string> run = ParseResultFile(*resultText);
    if (!run) return ValueFault(FormatText(text::kResultNotAnalysable, run.Error().c_str()));

    const Result<RunAnalysis, AnalysisError> analysed = AnalyseRun(table, *run);
    if (!analysed) return ValueFault(DescribeAnalysisError(analysed.Error(), o.dataPath));
    const RunAnalysis& analysis = *analysed;
    std::optional<DesignAnalysis> design;
    if (o.design) design = AnalyseDesign(ToCensoredSample(table), analysis.refined, *o.design);

    // The texts as the command line composes them, none written: the document and the diagram
    // as --json and --svg give them, the summary as a run that names neither file prints it.
    const DesignAnalysis* designOrNull = design ? &*design : nullptr;
    RunRequest composed = o;
    composed.resultFile = request.output.has_value();
    // "-", assigned as one character: g++ 12 warns wrongly (-Wrestrict) of a literal's copy here.
    composed.jsonPath.assign(1, '-');
    composed.svgPath.assign(1, '-');
    composed.quiet = true;
    RunTexts files = ComposeRunTexts(composed, table, analysis, designOrNull);
    composed.jsonPath.clear();
    composed.svgPath.clear();
    composed.quiet = false;
    RunTexts summary = ComposeRunTexts(composed, table, analysis, designOrNull);
    ModuleAnalysis module{std::move(*resultText), std::move(files.json), std::move(files.svg),
                          std::move(summary.summary)};
    return module;
}

}  // namespace sncurve
