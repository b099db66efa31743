/*
 * Keeps valueCount + 1 values so that indexes run from 1 to size; slot 0, initially 0.0, is what
 * Get returns after reporting an index outside that range.
 */
#include "app/el_in_list.hpp"

#include <cstddef>
#include <cstdio>

#include "app/console_text.hpp"

namespace sncurve {

ElInList::ElInList(std::int32_t recordNumber, std::int32_t valueCount)
    : number(recordNumber),
      size(valueCount),
      values(static_cast<std::size_t>(valueCount) + 1, 0.0) {}

double ElInList::Get(std::int32_t i) const {
    if (i < 1 || i > size) {
        std::printf("%s", text::kIndexOutOfRange);
        return values[0];
    }
    return values[static_cast<std::size_t>(i)];
}

}  // namespace sncurve
