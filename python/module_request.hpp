#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "model/data_table.hpp"
#include "search/search_results.hpp"

namespace sncurve {

// One call of the Python module: the arguments of the command line, whose first names the data,
// and the data themselves when they do not come from that file.
struct ModuleRequest {
    // The arguments after the program name, as `sncurve` takes them; the first one names the data
    // (a path, or a name such as "<arrays>" for data held in memory).
    std::vector<std::string> args;
    // A CSV table (a header row, comma-separated) to read instead of the file the first argument
    // names.
    std::optional<std::string> table;
    // Records to take as they are instead of a file.
    std::optional<DataTable> records;
    // Where to write the result file; none: nowhere.
    std::optional<std::string> output;
};

// Why a call failed, with the message the command line gives (without the program's name).
struct ModuleFault {
    enum class Kind {
        kValue,  // the data or an option
        kFile,   // a file that cannot be opened, read or written
    };
    Kind kind = Kind::kValue;
    std::string message;
};

// A search as the module returns it.
struct ModuleSearch {
    std::string resultText;  // the bytes of the result file
    SearchOutcome outcome;   // the same, read back
};

// An analysis as the module returns it: the texts the command line writes for the same data and
// options.
struct ModuleAnalysis {
    std::string resultText;  // the result file
    std::string json;        // the JSON document
    std::string svg;         // the S-N diagram
    std::string summary;     // the short summary, with the full tables after --details
    std::string html;        // the HTML report
};

// Runs the ten repetitions as `sncurve` does for the same arguments; writes the result file to
// the request's output, if any.
Result<ModuleSearch, ModuleFault> RunModuleSearch(const ModuleRequest& request);

// Runs the search and the analysis as `sncurve` does for the same arguments, --json and --svg
// kept in memory; writes the result file to the request's output, if any.
Result<ModuleAnalysis, ModuleFault> RunModuleAnalysis(const ModuleRequest& request);

}  // namespace sncurve
