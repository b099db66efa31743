#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/run_texts.hpp"
#include "inference/standard_recipes.hpp"
#include "model/data_table.hpp"
#include "search/search_results.hpp"

namespace sncurve {

struct DesignAnalysis;
struct Din50100Report;
struct RunAnalysis;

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
    // Held by pointer so that this header needs no analysis's definition.
    std::shared_ptr<const RunAnalysis> analysis;
    std::shared_ptr<const DesignAnalysis> design;
    std::shared_ptr<const Din50100Report> din50100;  // when the data have horizons and a text
                                                     // needs it
    // The standards' recipes the request names, each beside the design analysis when there is
    // one; empty when it names none.
    std::vector<StandardResult> standards;
    RunTexts texts;
    std::optional<RunFault> fault;  // what stopped the run
    // The analysed model could not be fitted and no other model was: the texts say so, and the
    // run ends with a failure status.
    bool nothingFitted = false;
};

}  // namespace sncurve
