#include "cli/run_writer.hpp"

#include <cstddef>

#include "base/output_file.hpp"
#include "base/same_file.hpp"
#include "base/text_format.hpp"
#include "cli/pipeline_text.hpp"

namespace sncurve {
namespace {

// How the messages name an output: as the option that names it, or in words.
const char* OptionOf(RunProduct product) {
    switch (product) {
        case RunProduct::kResultFile:
            return "the result file";
        case RunProduct::kJson:
            return "--json";
        case RunProduct::kDiagram:
            return "the diagram";
        case RunProduct::kProbabilityPlot:
            return "--probability-plot";
        case RunProduct::kHtml:
            return "--html";
    }
    return "";
}

// What an output holds, as a failed write to standard output names it.
const char* WhatOf(RunProduct product) {
    switch (product) {
        case RunProduct::kResultFile:
            return "result file";
        case RunProduct::kJson:
            return "JSON document";
        case RunProduct::kDiagram:
            return "diagram";
        case RunProduct::kProbabilityPlot:
            return "probability plot";
        case RunProduct::kHtml:
            return "HTML report";
    }
    return "";
}

// The text of `product`; none when the run did not make it.
const std::optional<std::string>& TextOf(const RunProducts& products, RunProduct product) {
    switch (product) {
        case RunProduct::kResultFile:
            return products.resultText;
        case RunProduct::kJson:
            return products.texts.json;
        case RunProduct::kDiagram:
            return products.texts.svg;
        case RunProduct::kProbabilityPlot:
            return products.texts.probabilityPlot;
        case RunProduct::kHtml:
            return products.texts.html;
    }
    return products.resultText;
}

OutputFault Collision(const std::string& path, std::string message) {
    return {OutputFault::Kind::kCollision, path, std::move(message)};
}

}  // namespace

RunFiles RunFilesOf(const RunRequest& r, const DataSource& source) {
    RunFiles files;
    if (source.IsFile()) files.inputs.push_back(r.dataPath);
    if (r.search == RunRequest::Search::kReadResultFile) files.inputs.push_back(r.resultPath);
    if (r.search == RunRequest::Search::kRun && r.resultFile && !r.staircase) {
        files.outputs.push_back({RunProduct::kResultFile, r.resultPath});
    }
    if (!r.jsonPath.empty()) files.outputs.push_back({RunProduct::kJson, r.jsonPath});
    if (!r.svgPath.empty()) files.outputs.push_back({RunProduct::kDiagram, r.svgPath});
    if (!r.probabilityPlotPath.empty()) {
        files.outputs.push_back({RunProduct::kProbabilityPlot, r.probabilityPlotPath});
    }
    if (!r.htmlPath.empty()) files.outputs.push_back({RunProduct::kHtml, r.htmlPath});
    return files;
}

std::optional<OutputFault> CheckRunFiles(const RunFiles& files) {
    const std::vector<RunOutput>& outputs = files.outputs;
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const RunOutput& out = outputs[i];
        const char* option = OptionOf(out.product);
        for (std::size_t j = 0; j < i; ++j) {
            const RunOutput& earlier = outputs[j];
            if (out.path == "-" && earlier.path == "-") {
                return Collision(out.path, FormatText(text::kTwoOnStandardOutput,
                                                      OptionOf(earlier.product), option));
            }
            // A device such as /dev/null may take any number of outputs.
            if (out.path != "-" && !IsSpecialFile(out.path) && IsSameFile(out.path, earlier.path)) {
                return Collision(
                    out.path, FormatText(text::kOutputsCoincide, OptionOf(earlier.product), option,
                                         out.path.c_str()));
            }
        }
        if (out.path == "-") continue;
        for (const std::string& in : files.inputs) {
            if (IsSameFile(out.path, in)) {
                return Collision(out.path, FormatText(text::kOutputReplacesInput, option,
                                                      out.path.c_str(), in.c_str()));
            }
        }
    }
    for (const RunOutput& out : outputs) {
        if (const std::string reason = CheckOutput(out.path); !reason.empty()) {
            return OutputFault{OutputFault::Kind::kCannotCreate, out.path,
                               FormatText(text::kCannotCreate, out.path.c_str(), reason.c_str())};
        }
    }
    return std::nullopt;
}

RunFault ToRunFault(const OutputFault& fault) {
    return {fault.kind == OutputFault::Kind::kCollision ? RunFault::Kind::kUsage
                                                        : RunFault::Kind::kFile,
            fault.message};
}

std::optional<OutputFault> WriteRunFiles(const RunFiles& files, const RunProducts& products) {
    for (const RunOutput& out : files.outputs) {
        const std::optional<std::string>& text = TextOf(products, out.product);
        if (!text) continue;
        const std::string reason = WriteOutput(out.path, *text);
        if (reason.empty()) continue;
        return OutputFault{
            OutputFault::Kind::kCannotWrite, out.path,
            out.path == "-"
                ? FormatText(text::kCannotWriteStandardOutput, WhatOf(out.product), reason.c_str())
                : FormatText(text::kCannotWrite, out.path.c_str(), reason.c_str())};
    }
    return std::nullopt;
}

bool WritesToStandardOutput(const RunFiles& files) {
    for (const RunOutput& out : files.outputs) {
        if (out.path == "-") return true;
    }
    return false;
}

}  // namespace sncurve
