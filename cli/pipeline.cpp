#include "cli/pipeline.hpp"

#include <cstdio>
#include <string>

#include "base/printable_text.hpp"
#include "base/text_format.hpp"
#include "cli/data_source.hpp"
#include "cli/pipeline_text.hpp"
#include "cli/run_computation.hpp"
#include "cli/run_progress.hpp"
#include "cli/run_writer.hpp"

namespace sncurve {
namespace {

// Prints `message` with the program's name; names and excerpts come from files and the command
// line, so every byte a terminal should not receive is shown as \xHH.
void PrintMessage(const RunRequest& r, const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", r.program, PrintableText(message).c_str());
}

}  // namespace

int RunPipeline(const RunRequest& r) {
    const DataSource dataFile;
    const RunFiles files = RunFilesOf(r, dataFile);
    ProgressCount progress;
    const RunProducts products = [&] {
        // A terminal shows the long stages' progress until the products are ready; --quiet
        // leaves it out with the summary.
        const StatusLine line = RunProgressLine(progress, r.quiet ? nullptr : ErrorTerminal());
        return ComputeRun(r, dataFile,
                          {.texts = TextsOf(r), .outputs = &files, .progress = &progress});
    }();
    // What the run made before a fault is written first: the search's result file stays when its
    // analysis fails.
    if (const std::optional<OutputFault> fault = WriteRunFiles(files, products)) {
        PrintMessage(r, fault->message);
        return 1;
    }
    if (products.fault) {
        PrintMessage(r, products.fault->message);
        // Outputs that collide are a fault of the command line, with its status.
        return products.fault->kind == RunFault::Kind::kUsage ? 2 : 1;
    }
    if (products.texts.summary) {
        // Standard output carries an output when one goes there; the summary steps aside.
        std::FILE* out = WritesToStandardOutput(files) ? stderr : stdout;
        std::fputs(products.texts.summary->c_str(), out);
        std::fflush(out);
    }
    if (r.search == RunRequest::Search::kReadResultFile && !r.svgPath.empty() && r.svgPath != "-") {
        PrintMessage(r, FormatText(text::kDiagramWritten, r.svgPath.c_str()));
    }
    return products.nothingFitted ? 1 : 0;
}

int RunCommandLine(const CommandLine& line) {
    switch (line.action) {
        case CommandLine::Action::kPrint:
            std::fputs(line.text.c_str(), stdout);
            return 0;
        case CommandLine::Action::kUsageError:
            std::fputs(line.text.c_str(), stderr);
            return 2;
        case CommandLine::Action::kRun:
            break;
    }
    return RunPipeline(line.request);
}

}  // namespace sncurve
