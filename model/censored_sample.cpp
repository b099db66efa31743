#include "model/censored_sample.hpp"

#include <cmath>

namespace sncurve {

CensoredSample ToCensoredSample(std::span<const TestRecord> table) {
    CensoredSample sample;
    sample.reserve(table.size());
    for (const TestRecord& record : table) {
        sample.push_back({std::log10(record.Sa), std::log(record.N), IsFailure(record)});
    }
    return sample;
}

}  // namespace sncurve
