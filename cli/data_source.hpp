#pragma once

#include <optional>
#include <string>

#include "model/data_table.hpp"

namespace sncurve {

// Where a run's records come from: the data file the request names, a CSV table's text or
// records held in memory; the request's data path names the last two in messages.
struct DataSource {
    // A table with a header row and comma-separated fields, read as a CSV file would be.
    std::optional<std::string> csvText{};
    // Records taken as they are, checked as those of a file are.
    std::optional<DataTable> records{};

    // Whether the records come from the data file, which is then one of the run's inputs.
    bool IsFile() const { return !csvText && !records; }
};

}  // namespace sncurve
