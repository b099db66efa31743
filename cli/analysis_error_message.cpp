/*
 * Turns an analysis error into one sentence that starts with the data file's path.
 */
#include "cli/analysis_error_message.hpp"

#include "inference/analysis_error.hpp"

namespace sncurve {

std::string DescribeAnalysisError(AnalysisError error, const std::string& dataPath) {
    switch (error) {
        case AnalysisError::kNoFailures:
            return dataPath +
                   " holds no failures, only run-outs: without a failure nothing can be "
                   "estimated (the likelihood keeps growing as the lives grow without end)";
    }
    // A value without a case yields an empty text.
    return {};
}

}  // namespace sncurve
