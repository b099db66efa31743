#include "model/prepared_data.hpp"

#include <cmath>
#include <cstddef>

#include "model/likelihood.hpp"

namespace sncurve {

int PreparedData::Count() const {
    return records.empty() ? 0 : static_cast<int>(records.size() - 1);
}

PreparedData PrepareData(const DataTable& table, int n) {
    const std::size_t count = n > 0 ? static_cast<std::size_t>(n) : 0;
    PreparedData data;
    data.records.resize(count + 1, PreparedRecord{0.0, 0.0, false, false});
    for (std::size_t i = 1; i <= count; ++i) {
        const double flag = table[i][3];
        const double log10Sa = std::log10(table[i][1]);
        // Test series are usually written level by level, so most records repeat the stress of
        // the one before; equal doubles give equal powers of ten, so the loop reuses the ETA.
        const bool sameSa = i > 1 && log10Sa == data.records[i - 1].log10Sa;
        // The failure test of the plain loop, evaluated once instead of per call.
        data.records[i] = PreparedRecord{log10Sa, table[i][2],
                                         std::fabs(flag - 1) < kFailureFlagTolerance, sameSa};
    }
    return data;
}

}  // namespace sncurve
