#pragma once

namespace sncurve {

// Why a run cannot be analysed.
enum class AnalysisError {
    kNoFailures,  // every test is a run-out: the likelihood grows without end as the lives grow
};

}  // namespace sncurve
