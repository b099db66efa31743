#pragma once

#include <cstdint>
#include <vector>

namespace sncurve {

// One node of the singly linked chain that holds one record while the input file is read.
class ElInList {
  public:
    // A node for record `recordNumber` with `valueCount` values, all 0, and no link.
    ElInList(std::int32_t recordNumber, std::int32_t valueCount);
    virtual ~ElInList() = default;

    ElInList(const ElInList&) = delete;
    ElInList& operator=(const ElInList&) = delete;

    // values[i]; i must lie in 1..size.
    double Get(std::int32_t i) const;

    std::int32_t number;         // position of the record in the file, 1 for the first
    std::int32_t size;           // number of values held
    std::vector<double> values;  // 1-based: slots 1..size, slot 0 holds 0
    ElInList* link = nullptr;    // next node, not owned; null for the last
};

}  // namespace sncurve
