/*
 * Builds a zero-filled list of numbers indexed from 1, with an extra slot at index 0, and checks
 * the index on each read.
 */
#include "formats/el_in_list.hpp"

#include <cstddef>

#include "base/check.hpp"

namespace sncurve {

ElInList::ElInList(std::int32_t recordNumber, std::int32_t valueCount)
    : number(recordNumber),
      size(valueCount),
      values(static_cast<std::size_t>(valueCount) + 1, 0.0) {}

double ElInList::Get(std::int32_t i) const {
    SNCURVE_CHECK(i >= 1 && i <= size);
    return values[static_cast<std::size_t>(i)];
}

}  // namespace sncurve
