#pragma once

#include <optional>
#include <string>

#include "cli/run_texts.hpp"
#include "inference/design_analysis.hpp"
#include "inference/run_analysis.hpp"
#include "model/data_table.hpp"
#include "search/search_results.hpp"

namespace sncurve {

// Why a run stopped, with its message (without the program's name).
struct RunFault {
    enum class Kind {
        kUsage,  // outputs that collide with an input or each other: a fault of the command line
        kFile,   // a file that cannot be opened, read, created or written
        kData,   // the data, the result file or the analysis
    };
    Kind kind = Kind::kData;
    std::string message;
};

// What a run made, each product there once it is made. A run that stops keeps what it made
// before the fault: the search's result file is written even when its analysis fails.
struct RunProducts {
    DataTable records;
    std::optional<std::string> resultText;  // the search's result file, when the search ran
    std::optional<SearchOutcome> outcome;   // the search read back, or the result file read
    std::optional<RunAnalysis> analysis;
    std::optional<DesignAnalysis> design;
    RunTexts texts;
    std::optional<RunFault> fault;  // what stopped the run
};

}  // namespace sncurve
