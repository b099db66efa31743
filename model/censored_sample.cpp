#include "model/censored_sample.hpp"

#include <cmath>
#include <cstddef>

#include "model/likelihood.hpp"

namespace sncurve {

CensoredSample ToCensoredSample(const DataTable& table, int n) {
    CensoredSample sample;
    sample.reserve(static_cast<std::size_t>(n > 0 ? n : 0));
    for (std::size_t i = 1; i <= static_cast<std::size_t>(n > 0 ? n : 0); ++i) {
        sample.push_back({std::log10(table[i][1]), std::log(table[i][2]),
                          std::abs(table[i][3] - 1.0) < kFailureFlagTolerance});
    }
    return sample;
}

}  // namespace sncurve
