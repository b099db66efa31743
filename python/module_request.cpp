#include "python/module_request.hpp"

#include <utility>

#include "cli/argument_mode.hpp"
#include "cli/argument_text.hpp"
#include "cli/run_computation.hpp"
#include "cli/run_writer.hpp"

namespace sncurve {
namespace {

using Fault = Failure<ModuleFault>;

Fault ToModuleFault(const RunFault& fault) {
    return Fault{
        {fault.kind == RunFault::Kind::kFile ? ModuleFault::Kind::kFile : ModuleFault::Kind::kValue,
         fault.message}};
}

// The run of `sncurve ARGS` on the request's data, with the texts of `texts` composed in memory
// (none without `analyse`), the result file written to the request's output when there is one.
Result<RunProducts, ModuleFault> RunModule(const ModuleRequest& m, bool analyse,
                                           const TextSet& texts) {
    const CommandLine line = ParseArgumentMode(m.args);
    if (line.action != CommandLine::Action::kRun) {
        // A usage error gives its message, the program's name and the usage left out.
        std::string message = line.text.substr(0, line.text.find('\n'));
        const std::string name = std::string(text::kProgramName) + ": ";
        if (message.starts_with(name)) message.erase(0, name.size());
        return Fault{{ModuleFault::Kind::kValue, std::move(message)}};
    }
    RunRequest request = line.request;
    if (request.staircase && !analyse) {
        return Fault{{ModuleFault::Kind::kValue, "a staircase is evaluated, not searched"}};
    }
    request.resultFile = m.output.has_value();
    if (m.output) request.resultPath = *m.output;
    const DataSource source{m.table, m.records};
    const RunFiles files = RunFilesOf(request, source);
    RunProducts products =
        ComputeRun(request, source, {.analyse = analyse, .texts = texts, .outputs = &files});
    if (const std::optional<OutputFault> fault = WriteRunFiles(files, products)) {
        return ToModuleFault(ToRunFault(*fault));
    }
    if (products.fault) return ToModuleFault(*products.fault);
    return products;
}

}  // namespace

Result<ModuleSearch, ModuleFault> RunModuleSearch(const ModuleRequest& request) {
    Result<RunProducts, ModuleFault> run = RunModule(request, false, {});
    if (!run) return Fault{run.Error()};
    return ModuleSearch{std::move(*run->resultText), std::move(*run->outcome)};
}

Result<ModuleAnalysis, ModuleFault> RunModuleAnalysis(const ModuleRequest& request) {
    // The texts as the command line composes them: the document and the diagram as --json and
    // --svg give them, the summary as a run that names neither file prints it.
    Result<RunProducts, ModuleFault> run =
        RunModule(request, true, {.json = true, .svg = true, .summary = true, .html = true});
    if (!run) return Fault{run.Error()};
    RunTexts& texts = run->texts;
    // A staircase has no search, so no result file.
    return ModuleAnalysis{run->resultText.value_or(""), std::move(*texts.json),
                          std::move(*texts.svg), std::move(*texts.summary),
                          texts.html.value_or("")};
}

}  // namespace sncurve
