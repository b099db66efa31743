#include "cli/run_computation.hpp"

#include <utility>

#include "base/text_format.hpp"
#include "cli/analysis_error_message.hpp"
#include "cli/load_error_text.hpp"
#include "cli/pipeline_text.hpp"
#include "cli/search_text.hpp"
#include "formats/data_file.hpp"
#include "formats/result_file_parse.hpp"
#include "formats/table_data.hpp"
#include "inference/data_summary.hpp"
#include "model/censored_sample.hpp"

namespace sncurve {
namespace {

RunFault DataFault(std::string message) {
    return {RunFault::Kind::kData, std::move(message)};
}

bool IsFileError(const LoadError& error) {
    return error.kind == LoadError::Kind::kOpenFailure ||
           error.kind == LoadError::Kind::kReadFailure || error.kind == LoadError::Kind::kTooLarge;
}

// The records of `source`, checked as those of a file are.
Result<DataTable, RunFault> ReadRecords(const RunRequest& r, const DataSource& source) {
    LoadResult loaded = Failure{LoadError{}};
    if (source.records) {
        if (std::optional<LoadError> outside = CheckDomain(*source.records, r.dataPath)) {
            loaded = Failure{std::move(*outside)};
        } else {
            loaded = *source.records;
        }
    } else if (source.csvText) {
        loaded = ReadTableData(*source.csvText, r.dataPath, TableDialect{.delimiter = ','},
                               r.data.columns);
    } else {
        loaded = LoadDataFile(r.dataPath, r.data);
    }
    if (!loaded) {
        return Failure{
            RunFault{IsFileError(loaded.Error()) ? RunFault::Kind::kFile : RunFault::Kind::kData,
                     LoadErrorLine(loaded.Error())}};
    }
    if (const std::string bad = CheckPositiveRecords(*loaded); !bad.empty()) {
        return Failure{DataFault(r.dataPath + ": " + bad)};
    }
    return std::move(*loaded);
}

}  // namespace

RunProducts ComputeRun(const RunRequest& r, const DataSource& source, const RunSteps& steps) {
    RunProducts p;
    Result<DataTable, RunFault> records = ReadRecords(r, source);
    if (!records) {
        p.fault = records.Error();
        return p;
    }
    p.records = std::move(*records);
    if (r.search == RunRequest::Search::kReadResultFile) {
        Result<SearchOutcome, std::string> read = ReadResultFile(r.resultPath);
        if (!read) {
            p.fault = DataFault(
                FormatText(text::kBadResultFile, r.resultPath.c_str(), read.Error().c_str()));
            return p;
        }
        p.outcome = std::move(*read);
    }
    if (steps.outputs != nullptr) {
        if (const std::optional<OutputFault> fault = CheckRunFiles(*steps.outputs)) {
            p.fault = ToRunFault(*fault);
            return p;
        }
    }
    if (r.search == RunRequest::Search::kRun) {
        p.resultText = SearchResultText(p.records, r.iterations, r.threads, steps.progress);
        // The analysis reads the result file's text, as sncurve-report does, so both agree.
        Result<SearchOutcome, std::string> searched = ParseResultFile(*p.resultText);
        if (!searched) {
            p.fault = DataFault(FormatText(text::kResultNotAnalysable, searched.Error().c_str()));
            return p;
        }
        p.outcome = std::move(*searched);
    }
    if (!steps.analyse) return p;

    Result<RunAnalysis, AnalysisError> analysed = AnalyseRun(p.records, *p.outcome);
    if (!analysed) {
        p.fault = DataFault(DescribeAnalysisError(analysed.Error(), r.dataPath));
        return p;
    }
    p.analysis = std::move(*analysed);
    // The design analysis serves the texts; with none of them wanted its bootstrap is not worth
    // the wait.
    if (r.design && steps.texts.Any()) {
        p.design = AnalyseDesign(ToCensoredSample(p.records), p.analysis->refined, *r.design);
    }
    p.texts =
        ComposeRunTexts(r, steps.texts, p.records, *p.analysis, p.design ? &*p.design : nullptr);
    return p;
}

}  // namespace sncurve
