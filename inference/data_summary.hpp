#pragma once

#include <span>
#include <string>
#include <vector>

#include "model/data_table.hpp"

namespace sncurve {

// The tests at one stress amplitude.
struct StressLevel {
    double Sa = 0.0;
    int tests = 0;
    int failures = 0;
    int runouts = 0;
    // The median life, from the Kaplan-Meier estimate that counts each run-out as surviving to
    // its N. When medianBeyond, the median lies above observedMedian, which is then the N from
    // where the survival stays at one half or above to the end of the tests at this level.
    double observedMedian = 0.0;
    bool medianBeyond = false;
};

// Counts and ranges of a data table.
struct DataSummary {
    int n = 0;
    int failures = 0;
    int runouts = 0;
    std::vector<StressLevel> levels;  // by decreasing Sa
    double minSa = 0.0;
    double maxSa = 0.0;
    double minN = 0.0;
    double maxN = 0.0;
};

// Summarises at least one record; records of equal StressLevelKey form one level.
DataSummary SummariseData(std::span<const TestRecord> table);

// Empty when every Sa and N of the records is a positive finite number, as
// logarithmic axes and the logarithms of the model need; else a message
// naming the first record that is not (1 for the first).
std::string CheckPositiveRecords(std::span<const TestRecord> table);

}  // namespace sncurve
