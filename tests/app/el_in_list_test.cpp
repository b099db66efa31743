/*
 * Stores three distinct values in a node and reads them back through Get by the same 1-based
 * index, then checks that outside indices yield 0.0 and a console message.
 */
#include "app/el_in_list.hpp"

#include <gtest/gtest.h>

#include <cstdio>

#include "app/console_text.hpp"

namespace sncurve {
namespace {

TEST(ElInList, GetReturnsValuesInRangeAndZeroWithAMessageOutside) {
    ElInList node(7, 3);
    EXPECT_EQ(node.number, 7);
    EXPECT_EQ(node.link, nullptr);
    node.values[1] = 150.0;
    node.values[2] = 2e6;
    node.values[3] = 1.0;
    EXPECT_EQ(node.Get(1), 150.0);
    EXPECT_EQ(node.Get(2), 2e6);
    EXPECT_EQ(node.Get(3), 1.0);

    // 0 and 4 are the nearest misses on either side of 1 to 3; -1 adds a negative index.
    for (const int outside : {0, 4, -1}) {
        ::testing::internal::CaptureStdout();
        const double value = node.Get(outside);
        std::fflush(stdout);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), text::kIndexOutOfRange) << outside;
        EXPECT_EQ(value, 0.0) << outside;
    }
}

}  // namespace
}  // namespace sncurve
