#pragma once

#include <cmath>
#include <vector>

namespace sncurve {

// One test result.
struct TestRecord {
    double Sa = 0.0;    // stress amplitude
    double N = 0.0;     // cycles
    double flag = 0.0;  // 1 = failure, anything else = run-out
};

// A record is a failure when its flag lies closer than this to 1.
inline constexpr double kFailureFlagTolerance = 1e-15;

// Whether the record is a failure (its flag within kFailureFlagTolerance of 1);
// a NaN flag is a run-out.
inline bool IsFailure(const TestRecord& record) {
    return std::fabs(record.flag - 1) < kFailureFlagTolerance;
}

// The test results in file order, 0-based.
using DataTable = std::vector<TestRecord>;

}  // namespace sncurve
