#pragma once

#include <string>

#include "cli/design_arguments.hpp"
#include "cli/run_request.hpp"
#include "cli/standard_arguments.hpp"

namespace CLI {
class App;
}  // namespace CLI

namespace sncurve {

// The options both programs take that need checking together once all are parsed, as typed.
struct RunArguments {
    std::string format;           // --format
    std::string columns;          // --columns
    std::string delimiter;        // --delimiter
    std::string probabilities;    // -p, --probabilities
    DesignArguments design;       // --design and the rest of the design analysis's options
    StandardArguments standards;  // --standard and the recipes' options
    bool htmlDate = false;        // --html-date
};

// Adds the options both programs take, apart from DATA, to `cli`: --json, --title, --unit,
// --life-unit, --details, --quiet, the data file's layout (--format, --columns, --delimiter,
// --decimal-comma), the probabilities, the design analysis's options and the standards' recipes.
// Those that need no further check fill `request` as they are parsed, the others `typed`.
// `threadsHelp` says what the threads run besides the bootstrap.
void AddRunOptions(CLI::App& cli, RunRequest& request, RunArguments& typed,
                   const char* threadsHelp);

// Fills `request` from `typed` once the command line is parsed: the layout, the probabilities,
// the design analysis, the recipes and the threads. Empty when they fit together; else the usage
// error.
std::string ApplyRunArguments(const RunArguments& typed, RunRequest& request);

}  // namespace sncurve
