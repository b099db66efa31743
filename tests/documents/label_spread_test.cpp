#include "documents/label_spread.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace sncurve {
namespace {

TEST(SpreadApart, MovesLabelsOnlyAsFarAsTheyMustAndKeepsThemInside) {
    struct Case {
        const char* name;
        std::vector<LabelSlot> labels;
        std::vector<double> centres;
    };
    const Case cases[] = {
        {"far apart: unmoved", {{100, 20}, {300, 20}, {200, 20}}, {100, 300, 200}},
        {"two on one spot: pushed apart", {{100, 20}, {100, 20}}, {100, 124}},
        {"at the right end: pushed back inside", {{495, 20}, {490, 20}}, {490, 466}},
        {"at the left end: pushed inside", {{0, 20}}, {10}},
        {"too many for the room: side by side from the left", {{5, 300}, {6, 300}}, {150, 454}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SpreadApart(c.labels, 0.0, 500.0, 4.0), c.centres) << c.name;
    }
}

}  // namespace
}  // namespace sncurve
