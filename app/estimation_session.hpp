#pragma once

#include <cstdio>
#include <string>

#include "model/data_table.hpp"

namespace sncurve {

// Everything after the records are loaded: the least-squares start, the
// iteration prompt (answer read from `in`), the ten repetitions, the result
// file beside the input file and the wait for a key. Returns the exit status:
// 0 after a normal run, 1 when the answer is no int, or the result file cannot
// be created or written (then an earlier result file of the name stays).
int EstimateAndReport(const DataTable& table, const std::string& inputPath, std::FILE* in);

}  // namespace sncurve
