#pragma once

#include <span>
#include <vector>

#include "estimation/data_summary.hpp"
#include "estimation/refine.hpp"
#include "estimation/result_file_parse.hpp"
#include "estimation/uncertainty.hpp"
#include "model/data_table.hpp"
#include "model/param_vector.hpp"

namespace sncurve {

// Relative cost difference below which the best repetition counts as converged.
inline constexpr double kConvergedRelative = 1e-6;

// Everything the report shows about one run of sncurve on its data.
struct RunAnalysis {
    DataSummary data;
    ResultFileContents run;

    ParamVector bestPoint;    // the best repetition's point, as the result file gives it
    double bestCost = 0.0;    // Cost of bestPoint on this data
    double minRepCost = 0.0;  // smallest and largest cf_min of the ten repetitions
    double maxRepCost = 0.0;

    Refinement refined;
    double refinedCost = 0.0;         // Cost of refined.point
    double costDifference = 0.0;      // bestCost - refinedCost
    double relativeDifference = 0.0;  // costDifference / |refinedCost|
    bool converged = false;

    Uncertainty uncertainty;  // of refined.point
    double logLikelihood = 0.0;
    double aic = 0.0;
    double bic = 0.0;
    double scatterRatio = 0.0;  // N_90 / N_10 at the refined BETA
};

// Refines the best repetition of `run` on the records (at least one) and
// derives the statistics of the report. `run` must have been parsed
// successfully.
RunAnalysis AnalyseRun(std::span<const TestRecord> table, const ResultFileContents& run);

}  // namespace sncurve
