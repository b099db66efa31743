#include "cli/run_computation.hpp"

#include <memory>
#include <utility>

#include "base/file_digest.hpp"
#include "base/text_format.hpp"
#include "cli/analysis_error_message.hpp"
#include "cli/load_error_text.hpp"
#include "cli/pipeline_text.hpp"
#include "cli/search_text.hpp"
#include "cli/staircase_run.hpp"
#include "formats/data_file.hpp"
#include "formats/result_file_parse.hpp"
#include "formats/table_data.hpp"
#include "inference/data_summary.hpp"
#include "inference/design_analysis.hpp"
#include "inference/din50100_comparison.hpp"
#include "inference/din50100_evaluation.hpp"
#include "inference/failed_fit.hpp"
#include "inference/run_analysis.hpp"
#include "inference/standard_comparison.hpp"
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

// The unit of Sa that the header of a table names, its text's or its file's; empty for records
// in memory and for a plain file.
std::string HeaderStressUnit(const RunRequest& r, const DataSource& source) {
    if (source.records) return {};
    if (source.csvText) {
        const Result<OrderedTable, LoadError> read = ReadOrderedTableData(
            *source.csvText, r.dataPath, TableDialect{.delimiter = ','}, r.data.columns);
        return read ? read->units[0] : std::string();
    }
    return DataFileStressUnit(r.dataPath, r.data);
}

// The DIN 50100 evaluation beside the analysed model's fit (the Weibull line's without a design
// analysis), its likelihood bounded at the design's confidence.
Din50100Report ReportDin50100(std::span<const TestRecord> records, const RunAnalysis& analysis,
                              const DesignAnalysis* design) {
    const Refinement& fit = design != nullptr ? design->fit : analysis.refined;
    Din50100Report report;
    report.evaluation = design != nullptr
                            ? EvaluateDin50100(records, design->options.designConfidence)
                            : EvaluateDin50100(records);
    // A model that could not be fitted has no figures to set beside the evaluation's.
    if (design != nullptr && FitFailed(design->fit)) {
        report.fit.model = std::string(fit.model->Name());
    } else {
        report.fit = CompareWithFit(report.evaluation, *fit.model, fit.estimate);
    }
    return report;
}

}  // namespace

RunProducts ComputeRun(const RunRequest& r, const DataSource& source, const RunSteps& steps) {
    if (r.staircase) return ComputeStaircaseRun(r, source, steps);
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
    p.analysis = std::make_shared<const RunAnalysis>(std::move(*analysed));
    // The design analysis serves the texts; with none of them wanted its bootstrap is not worth
    // the wait.
    if (r.design && steps.texts.Any()) {
        p.design = std::make_shared<const DesignAnalysis>(AnalyseDesign(
            ToCensoredSample(p.records), p.analysis->refined, *r.design, steps.progress));
        p.nothingFitted = NothingFitted(*p.design);
    }
    if (steps.texts.Any() && HasHorizons(p.records)) {
        p.din50100 = std::make_shared<const Din50100Report>(
            ReportDin50100(p.records, *p.analysis, p.design.get()));
    }
    if (!r.standards.names.empty() && steps.texts.Any()) {
        const CensoredSample sample = ToCensoredSample(p.records);
        // The din50100 recipe reads the evaluation reported above, so it is computed once.
        p.standards = ComputeStandards(
            {sample, p.din50100 != nullptr ? &p.din50100->evaluation : nullptr}, r.standards);
        if (p.design) CompareWithDesign(p.standards, sample, *p.design);
    }
    // The HTML report names the bytes it describes; records held in memory have none.
    std::string digest;
    if (steps.texts.html) {
        if (source.csvText) {
            digest = Sha256Hex(*source.csvText);
        } else if (source.IsFile()) {
            digest = FileSha256(r.dataPath).value_or("");
        }
    }
    // Without --unit, the unit a table's Sa header names is the texts' unit of Sa.
    RunRequest named = r;
    if (named.units.stress.empty()) named.units.stress = HeaderStressUnit(r, source);
    p.texts = ComposeRunTexts(named, steps.texts, p.records, *p.analysis, p.design.get(),
                              {p.din50100.get(), &p.standards, digest});
    return p;
}

}  // namespace sncurve
