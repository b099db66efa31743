#include "cli/comparison_run.hpp"

#include <cstdio>
#include <utility>
#include <vector>

#include "base/output_file.hpp"
#include "base/printable_text.hpp"
#include "base/same_file.hpp"
#include "base/text_format.hpp"
#include "cli/comparison_text.hpp"
#include "cli/load_error_text.hpp"
#include "cli/pipeline_text.hpp"
#include "documents/comparison_diagram.hpp"
#include "documents/comparison_document.hpp"
#include "documents/comparison_summary.hpp"
#include "formats/data_groups.hpp"
#include "inference/condition_comparison.hpp"
#include "inference/data_summary.hpp"
#include "model/model_catalogue.hpp"

namespace sncurve {
namespace {

ComparisonFault DataFault(std::string message) {
    return {1, std::move(message)};
}

std::string GroupErrorText(const GroupError& e) {
    switch (e.kind) {
        case GroupError::Kind::kLoad:
            return LoadErrorLine(e.load);
        case GroupError::Kind::kOneGroup:
            return e.name.empty() ? std::string(text::kNoGroup)
                                  : FormatText(text::kOneGroup, e.name.c_str());
        case GroupError::Kind::kEmptyName:
            return e.record > 0 ? FormatText(text::kEmptyGroupRecord, e.path.c_str(), e.record)
                                : FormatText(text::kEmptyGroupFile, e.path.c_str());
        case GroupError::Kind::kSameName:
            return FormatText(text::kSameGroupName, e.name.c_str(), e.path.c_str(),
                              e.otherPath.c_str());
        case GroupError::Kind::kNoFailure:
            return FormatText(text::kGroupWithoutFailure, e.name.c_str());
        case GroupError::Kind::kPlainFile:
            break;
    }
    return FormatText(text::kGroupOfPlainFile, e.path.c_str());
}

// The lines compared: the one named, or every comparable line of the catalogue.
std::vector<const Model*> ComparedModels(const std::string& name) {
    std::vector<const Model*> models;
    for (const Model* model : Models()) {
        if (!IsComparableLine(*model)) continue;
        if (name.empty() || name == "auto" || model->Name() == name) models.push_back(model);
    }
    return models;
}

}  // namespace

Result<ComparisonTexts, ComparisonFault> ComposeComparison(const ComparisonRequest& r) {
    const GroupsResult loaded =
        r.groupColumn.empty() ? LoadGroupsFromFiles(r.dataPaths, r.data)
                              : LoadGroupsFromColumn(r.dataPaths.front(), r.data, r.groupColumn);
    if (!loaded) return Failure{DataFault(GroupErrorText(loaded.Error()))};

    std::vector<TestGroup> groups;
    std::string names;
    int reference = r.reference.empty() ? 0 : -1;
    for (const DataGroup& group : *loaded) {
        if (const std::string bad = CheckPositiveRecords(group.records); !bad.empty()) {
            return Failure{
                DataFault(FormatText(text::kGroupRecords, group.name.c_str(), bad.c_str()))};
        }
        if (group.name == r.reference) reference = static_cast<int>(groups.size());
        names += (names.empty() ? "" : ", ") + group.name;
        groups.push_back({group.name, ToCensoredSample(group.records)});
    }
    if (reference < 0) {
        return Failure{ComparisonFault{
            2, FormatText(text::kUnknownReference, r.reference.c_str(), names.c_str())}};
    }

    const std::vector<const Model*> models = ComparedModels(r.model);
    const ConditionComparison comparison = CompareConditions(groups, reference, models);
    ComparisonTexts texts;
    if (!r.jsonPath.empty()) texts.json = ComparisonDocumentText(comparison);
    if (!r.svgPath.empty()) texts.svg = DrawComparisonDiagram(comparison, groups, r.units);
    if (!r.quiet) texts.summary = ComparisonSummaryText(comparison, r.details);
    return texts;
}

int RunComparison(const ComparisonRequest& r) {
    const auto fail = [&r](const std::string& message, int status) {
        std::fprintf(stderr, "%s: %s\n", r.program, PrintableText(message).c_str());
        return status;
    };
    struct Output {
        const char* option;
        const char* what;
        const std::string& path;
        std::string ComparisonTexts::*text;
    };
    std::vector<Output> outputs;
    if (!r.jsonPath.empty()) {
        outputs.push_back({"--json", "JSON document", r.jsonPath, &ComparisonTexts::json});
    }
    if (!r.svgPath.empty()) {
        outputs.push_back({"--svg", "diagram", r.svgPath, &ComparisonTexts::svg});
    }
    // Checked before the work: outputs that collide are a fault of the command line.
    if (outputs.size() == 2 &&
        (r.jsonPath == "-" ? r.svgPath == "-"
                           : r.svgPath != "-" && !IsSpecialFile(r.jsonPath) &&
                                 IsSameFile(r.jsonPath, r.svgPath))) {
        return fail(r.jsonPath == "-"
                        ? FormatText(text::kTwoOnStandardOutput, "--json", "--svg")
                        : FormatText(text::kOutputsCoincide, "--json", "--svg", r.svgPath.c_str()),
                    2);
    }
    for (const Output& out : outputs) {
        if (out.path == "-") continue;
        for (const std::string& in : r.dataPaths) {
            if (IsSameFile(out.path, in)) {
                return fail(FormatText(text::kOutputReplacesInput, out.option, out.path.c_str(),
                                       in.c_str()),
                            2);
            }
        }
        if (const std::string reason = CheckOutput(out.path); !reason.empty()) {
            return fail(FormatText(text::kCannotCreate, out.path.c_str(), reason.c_str()), 1);
        }
    }
    const Result<ComparisonTexts, ComparisonFault> texts = ComposeComparison(r);
    if (!texts) return fail(texts.Error().message, texts.Error().status);
    for (const Output& out : outputs) {
        if (const std::string reason = WriteOutput(out.path, (*texts).*out.text); !reason.empty()) {
            return fail(out.path == "-"
                            ? FormatText(text::kCannotWriteStandardOutput, out.what, reason.c_str())
                            : FormatText(text::kCannotWrite, out.path.c_str(), reason.c_str()),
                        1);
        }
    }
    if (!r.quiet) {
        std::string summary = texts->summary;
        if (!r.jsonPath.empty() && r.jsonPath != "-") {
            summary += FormatText(text::kComparisonJsonWritten, r.jsonPath.c_str());
        }
        if (!r.svgPath.empty() && r.svgPath != "-") {
            summary += FormatText(text::kComparisonDiagramWritten, r.svgPath.c_str());
        }
        if (!r.details) summary += text::kComparisonDetailsHint;
        // Standard output holds an output alone when one goes there.
        const bool taken = r.jsonPath == "-" || r.svgPath == "-";
        std::fputs(summary.c_str(), taken ? stderr : stdout);
    }
    return 0;
}

}  // namespace sncurve
