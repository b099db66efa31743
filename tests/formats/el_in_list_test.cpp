/*
 * Checks that a list node returns the values stored at indices 1 to 3 and that an index outside
 * that range ends the process.
 */
#include "formats/el_in_list.hpp"

#include <gtest/gtest.h>

namespace sncurve {
namespace {

TEST(ElInListDeathTest, GetReturnsValuesInRangeAndAnIndexOutsideIsADefect) {
    ElInList node(7, 3);
    EXPECT_EQ(node.number, 7);
    EXPECT_EQ(node.link, nullptr);
    node.values[1] = 150.0;
    node.values[2] = 2e6;
    node.values[3] = 1.0;
    EXPECT_EQ(node.Get(1), 150.0);
    EXPECT_EQ(node.Get(2), 2e6);
    EXPECT_EQ(node.Get(3), 1.0);

    // The nearest index beyond either end, and a negative one.
    for (const int outside : {0, 4, -1}) {
        EXPECT_DEATH(static_cast<void>(node.Get(outside)), "internal check failed") << outside;
    }
}

}  // namespace
}  // namespace sncurve
