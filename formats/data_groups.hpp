#pragma once

#include <array>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "formats/data_file.hpp"
#include "formats/data_loader.hpp"
#include "model/data_table.hpp"

namespace sncurve {

// The records of one condition under its name.
struct DataGroup {
    std::string name;
    DataTable records;
    // The units of Sa and N its table's header names give (HeaderUnit); empty where none is
    // given, as in a plain file.
    std::array<std::string, 2> units;
};

// Why the groups of a comparison could not be formed.
struct GroupError {
    enum class Kind {
        kLoad,       // a file could not be loaded: `load`
        kOneGroup,   // fewer than two groups; `name` the one there is, if any
        kEmptyName,  // a group without a name: in file `path`, or at record `record` of a table
        kSameName,   // files `path` and `otherPath` give groups of the same `name`
        kNoFailure,  // group `name` holds only run-outs
        kPlainFile,  // a group column asked of `path`, a plain file without columns
        // Files `path` and `otherPath` give `quantity` in different units, `unit` and `otherUnit`.
        kUnits,
    };
    Kind kind = Kind::kLoad;
    LoadError load;
    std::string name;
    std::string path;
    std::string otherPath;
    int record = 0;  // 1 for a table's first record
    std::string quantity;
    std::string unit;
    std::string otherUnit;
};
using GroupsResult = Result<std::vector<DataGroup>, GroupError>;

// The name of the group a data file holds: its base name without its last extension
// ("data/hcf_r05.txt" gives "hcf_r05").
std::string GroupNameOfFile(const std::string& path);

// One group per file, in the order given, each loaded as LoadDataFile does. Tables that name
// different units of Sa or of N in their headers are refused.
GroupsResult LoadGroupsFromFiles(const std::vector<std::string>& paths,
                                 const DataFileOptions& options);

// The records of one table, grouped by the text of the column named `column`, groups in the
// order of their first record, records in file order.
GroupsResult LoadGroupsFromColumn(const std::string& path, const DataFileOptions& options,
                                  const std::string& column);

}  // namespace sncurve
