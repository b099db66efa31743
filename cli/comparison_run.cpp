/*
 * Compares the fatigue results of several groups and delivers the outcome as JSON, diagram and
 * summary. RunComparison first checks the files, then lets ComposeComparison load the groups,
 * compare them and build all texts in memory, and only then writes, so a fault in the data is
 * reported before any output is written. Each fault carries a kind, from which RunComparison picks
 * exit status 1 or 2. The summary is printed last, after the files.
 */
#include "cli/comparison_run.hpp"

#include <cstdio>
#include <optional>
#include <utility>

#include "base/printable_text.hpp"
#include "base/text_format.hpp"
#include "cli/comparison_text.hpp"
#include "cli/data_source.hpp"
#include "cli/load_error_text.hpp"
#include "cli/run_writer.hpp"
#include "documents/comparison_diagram.hpp"
#include "documents/comparison_document.hpp"
#include "documents/comparison_summary.hpp"
#include "formats/data_groups.hpp"
#include "inference/condition_comparison.hpp"
#include "inference/data_summary.hpp"
#include "model/model_catalogue.hpp"

namespace sncurve {
namespace {

RunFault DataFault(std::string message) {
    return {RunFault::Kind::kData, std::move(message)};
}

RunFault GroupFault(const GroupError& e) {
    switch (e.kind) {
        case GroupError::Kind::kLoad:
            // Only a file that cannot be opened or read counts as a file fault; any other load
            // error lies in the contents.
            return {e.load.kind == LoadError::Kind::kOpenFailure ||
                            e.load.kind == LoadError::Kind::kReadFailure
                        ? RunFault::Kind::kFile
                        : RunFault::Kind::kData,
                    LoadErrorLine(e.load)};
        case GroupError::Kind::kOneGroup:
            // An empty name means that there was no group at all, otherwise the single group found
            // is named.
            return DataFault(e.name.empty() ? std::string(text::kNoGroup)
                                            : FormatText(text::kOneGroup, e.name.c_str()));
        case GroupError::Kind::kEmptyName:
            // A positive record number points at the row with the empty name; without one the
            // message names just the file.
            return DataFault(e.record > 0
                                 ? FormatText(text::kEmptyGroupRecord, e.path.c_str(), e.record)
                                 : FormatText(text::kEmptyGroupFile, e.path.c_str()));
        case GroupError::Kind::kSameName:
            return DataFault(FormatText(text::kSameGroupName, e.name.c_str(), e.path.c_str(),
                                        e.otherPath.c_str()));
        case GroupError::Kind::kNoFailure:
            return DataFault(FormatText(text::kGroupWithoutFailure, e.name.c_str()));
        case GroupError::Kind::kUnits:
            return DataFault(FormatText(text::kGroupUnits, e.quantity.c_str(), e.path.c_str(),
                                        e.unit.c_str(), e.otherPath.c_str(), e.otherUnit.c_str()));
        // Leaves the switch for the return below it, which also gives the function a result for a
        // value without a case.
        case GroupError::Kind::kPlainFile:
            break;
    }
    return DataFault(FormatText(text::kGroupOfPlainFile, e.path.c_str()));
}

// The lines compared: the one named, or every comparable line of the catalogue.
std::vector<const Model*> ComparedModels(const std::string& name) {
    std::vector<const Model*> models;
    for (const Model* model : Models()) {
        if (!IsComparableLine(*model)) continue;
        // Keeps the catalogue's order; an empty name, when --model is not given, selects the same
        // lines as auto.
        if (name.empty() || name == "auto" || model->Name() == name) models.push_back(model);
    }
    return models;
}

// Messages can carry file and group names taken from the input, hence the pass through
// PrintableText before they reach the terminal.
void PrintMessage(const RunRequest& r, const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", r.program, PrintableText(message).c_str());
}

}  // namespace

// The one test for a comparison: option checks, the result file setting and the choice of run in
// ArgumentMain all rely on it.
bool IsComparison(const RunRequest& request) {
    return !request.groups.moreDataPaths.empty() || !request.groups.groupColumn.empty();
}

// DATA stays in front of the further files, in the order typed.
std::vector<std::string> ComparisonDataPaths(const RunRequest& r) {
    std::vector<std::string> paths = {r.dataPath};
    paths.insert(paths.end(), r.groups.moreDataPaths.begin(), r.groups.moreDataPaths.end());
    return paths;
}

Result<RunTexts, RunFault> ComposeComparison(const RunRequest& r) {
    const GroupsResult loaded =
        r.groups.groupColumn.empty()
            ? LoadGroupsFromFiles(ComparisonDataPaths(r), r.data)
            : LoadGroupsFromColumn(r.dataPath, r.data, r.groups.groupColumn);
    if (!loaded) return Failure{GroupFault(loaded.Error())};

    std::vector<TestGroup> groups;
    std::string names;
    // Index 0 is the default reference; -1 marks a name still to be found. With groups A, B, C and
    // --reference B, one group is stored when B comes up, so the index becomes 1.
    int reference = r.groups.reference.empty() ? 0 : -1;
    for (const DataGroup& group : *loaded) {
        // Checked group by group before conversion, so the message can name the group with the bad
        // record.
        if (const std::string bad = CheckPositiveRecords(group.records); !bad.empty()) {
            return Failure{
                DataFault(FormatText(text::kGroupRecords, group.name.c_str(), bad.c_str()))};
        }
        if (group.name == r.groups.reference) reference = static_cast<int>(groups.size());
        names += (names.empty() ? "" : ", ") + group.name;
        groups.push_back({group.name, ToCensoredSample(group.records)});
    }
    // Still negative means that no group bears the name. It is a usage fault, although only the
    // loaded data can reveal it, and the message lists the names that exist.
    if (reference < 0) {
        return Failure{RunFault{
            RunFault::Kind::kUsage,
            FormatText(text::kUnknownReference, r.groups.reference.c_str(), names.c_str())}};
    }

    // A null design stands for a request without one; otherwise the pointer refers into the
    // request, which outlives this call.
    const ConditionComparison comparison = CompareConditions(
        groups, reference, ComparedModels(r.groups.model), r.design ? &*r.design : nullptr);
    RunTexts texts;
    // Only the outputs asked for are composed; the others stay unset in the result.
    if (!r.jsonPath.empty()) texts.json = ComparisonDocumentText(comparison);
    if (!r.svgPath.empty()) texts.svg = DrawComparisonDiagram(comparison, groups, r.units);
    if (!r.quiet) {
        std::string summary = ComparisonSummaryText(comparison, r.details);
        // The sentence says the file is written although that happens later; it is shown only if
        // WriteRunFiles succeeds. A path of "-" means standard output, so there is no file to
        // name.
        if (!r.jsonPath.empty() && r.jsonPath != "-") {
            summary += FormatText(text::kComparisonJsonWritten, r.jsonPath.c_str());
        }
        if (!r.svgPath.empty() && r.svgPath != "-") {
            summary += FormatText(text::kComparisonDiagramWritten, r.svgPath.c_str());
        }
        if (!r.details) summary += text::kComparisonDetailsHint;
        texts.summary = std::move(summary);
    }
    return texts;
}

int RunComparison(const RunRequest& r) {
    RunFiles files = RunFilesOf(r, DataSource{});
    // Set to all data files before the check, so that it covers the further ones as well as DATA.
    files.inputs = ComparisonDataPaths(r);
    // Done before loading and fitting, so an unusable output path is reported without waiting for
    // the comparison. A collision is a mistake in the arguments and gives 2, any other fault 1.
    if (const std::optional<OutputFault> fault = CheckRunFiles(files)) {
        PrintMessage(r, fault->message);
        return fault->kind == OutputFault::Kind::kCollision ? 2 : 1;
    }
    Result<RunTexts, RunFault> texts = ComposeComparison(r);
    if (!texts) {
        PrintMessage(r, texts.Error().message);
        return texts.Error().kind == RunFault::Kind::kUsage ? 2 : 1;
    }
    RunProducts products;
    products.texts = std::move(*texts);
    if (const std::optional<OutputFault> fault = WriteRunFiles(files, products)) {
        PrintMessage(r, fault->message);
        return 1;
    }
    // Unset when the request is quiet, and then nothing is printed.
    if (products.texts.summary) {
        // Standard output carries an output when one goes there; the summary steps aside.
        std::FILE* out = WritesToStandardOutput(files) ? stderr : stdout;
        std::fputs(products.texts.summary->c_str(), out);
        std::fflush(out);
    }
    return 0;
}

}  // namespace sncurve
