#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/data_source.hpp"
#include "cli/run_products.hpp"
#include "cli/run_request.hpp"

namespace sncurve {

// The products a run writes to files.
enum class RunProduct { kResultFile, kJson, kDiagram, kProbabilityPlot, kHtml };

// One output file and the product it holds.
struct RunOutput {
    RunProduct product;
    std::string path;  // "-": standard output
};

// The files a run reads and writes.
struct RunFiles {
    std::vector<std::string> inputs;  // the data file when the records come from it, RESULT
    std::vector<RunOutput> outputs;   // in the order they are written
};

// The files of `request` on records from `source`: the search's result file unless none is
// wanted or it is read, the JSON document, the diagram, the probability plot.
RunFiles RunFilesOf(const RunRequest& request, const DataSource& source);

// Why an output cannot be written, with its message (without the program's name).
struct OutputFault {
    enum class Kind {
        kCollision,     // it would replace an input or another output
        kCannotCreate,  // it cannot be created (found before the work)
        kCannotWrite,   // it could not be written completely
    };
    Kind kind;
    std::string path;
    std::string message;
};

// Checks every output against every input and every other output, by what the files are, not
// how they are named, then that each can be created now. Leaves nothing behind; called before
// the search, so that a wrong name is reported at once.
std::optional<OutputFault> CheckRunFiles(const RunFiles& files);

// The run's fault for an output that cannot be written.
RunFault ToRunFault(const OutputFault& fault);

// Writes each output from its own product, in order, up to the first that fails; an output whose
// product the run did not make (it stopped before) is not written.
std::optional<OutputFault> WriteRunFiles(const RunFiles& files, const RunProducts& products);

// Whether one of the outputs goes to standard output.
bool WritesToStandardOutput(const RunFiles& files);

}  // namespace sncurve
