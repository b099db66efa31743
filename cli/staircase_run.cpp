#include "cli/staircase_run.hpp"

#include <algorithm>
#include <utility>

#include "cli/load_error_text.hpp"
#include "documents/staircase_diagram.hpp"
#include "documents/staircase_document.hpp"
#include "documents/staircase_summary.hpp"
#include "formats/data_file.hpp"
#include "formats/table_data.hpp"
#include "inference/staircase_analysis.hpp"

namespace sncurve {
namespace {

bool IsFileError(const LoadError& error) {
    return error.kind == LoadError::Kind::kOpenFailure ||
           error.kind == LoadError::Kind::kReadFailure || error.kind == LoadError::Kind::kTooLarge;
}

// The records of `source` in test order, checked as those of a file are.
LoadResult ReadInTestOrder(const RunRequest& r, const DataSource& source) {
    if (source.records) {
        if (std::optional<LoadError> outside = CheckDomain(*source.records, r.dataPath)) {
            return Failure{std::move(*outside)};
        }
        return *source.records;
    }
    if (source.csvText) {
        Result<OrderedTable, LoadError> read = ReadOrderedTableData(
            *source.csvText, r.dataPath, TableDialect{.delimiter = ','}, r.data.columns);
        if (!read) return Failure{read.Error()};
        return InTestOrder(std::move(*read));
    }
    return LoadDataFileInTestOrder(r.dataPath, r.data);
}

// The strengths the exact likelihood bounds: S_10 and S_1, the design's S_P, then those of the
// probabilities, each once.
std::vector<double> FailureProbabilities(const RunRequest& r, double designProbability) {
    std::vector<double> list = {0.1, 0.01};
    const auto add = [&list](double p) {
        if (p != 0.5 && std::find(list.begin(), list.end(), p) == list.end()) list.push_back(p);
    };
    add(designProbability);
    for (const double p : r.probabilities) add(p);
    return list;
}

}  // namespace

RunProducts ComputeStaircaseRun(const RunRequest& r, const DataSource& source,
                                const RunSteps& steps) {
    RunProducts p;
    LoadResult loaded = ReadInTestOrder(r, source);
    if (!loaded) {
        p.fault =
            RunFault{IsFileError(loaded.Error()) ? RunFault::Kind::kFile : RunFault::Kind::kData,
                     LoadErrorLine(loaded.Error())};
        return p;
    }
    p.records = std::move(*loaded);
    if (steps.outputs != nullptr) {
        if (const std::optional<OutputFault> fault = CheckRunFiles(*steps.outputs)) {
            p.fault = ToRunFault(*fault);
            return p;
        }
    }
    const DesignOptions design = r.design.value_or(DesignOptions{});
    StaircaseOptions options;
    options.confidence = design.designConfidence;
    options.failureProbabilities = FailureProbabilities(r, design.designProbability);
    const StaircaseAnalysis analysis = AnalyseStaircase(p.records, options);

    StaircaseContext context;
    context.dataPath = r.dataPath;
    context.units = r.units;
    context.designProbability = design.designProbability;
    if (!r.jsonPath.empty() && r.jsonPath != "-") context.outputs.push_back("JSON: " + r.jsonPath);
    if (!r.svgPath.empty() && r.svgPath != "-") {
        context.outputs.push_back("Staircase diagram: " + r.svgPath);
    }
    if (steps.texts.summary) {
        std::string summary = FormatStaircaseSummary(analysis, context);
        if (r.details) summary += "\n" + FormatStaircaseDetails(analysis, context);
        p.texts.summary = std::move(summary);
    }
    if (steps.texts.json) p.texts.json = StaircaseDocumentText(analysis, context);
    if (steps.texts.svg) {
        p.texts.svg = DrawStaircaseDiagram(
            analysis, r.units.stress, r.title.empty() ? "Staircase of " + r.dataPath : r.title);
    }
    return p;
}

}  // namespace sncurve
