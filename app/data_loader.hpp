#pragma once

#include <cstdio>
#include <string>

#include "numeric/data_table.hpp"

namespace sncurve {

// Outcome of loading a test-data file.
struct LoadResult {
    bool ok = false;      // true: table and n are valid
    int exitStatus = 0;   // when !ok: the process exit status to use (1)
    std::string message;  // when !ok: the complete message to print (starts with "\n")
    DataTable table;      // rows 0..n, row 0 unused
    int n = 0;
};

// Loads the file at `path`; a file that cannot be opened gives the open-failure message.
LoadResult LoadTestData(const std::string& path);

// Loads from the opened stream `in` up to its end; `path` names the file in messages.
LoadResult LoadTestData(std::FILE* in, const std::string& path);

}  // namespace sncurve
