#include "cli/probability_list.hpp"

#include <gtest/gtest.h>

namespace sncurve {
namespace {

TEST(ParseProbabilityList, SortsAndDropsRepeats) {
    EXPECT_EQ(ParseProbabilityList("0.9,0.02,0.5,0.9"), (std::vector<double>{0.02, 0.5, 0.9}));
    EXPECT_EQ(ParseProbabilityList(" 5e-1 , 0.25"), (std::vector<double>{0.25, 0.5}));
}

TEST(ParseProbabilityList, RefusesWhatIsNoProbability) {
    for (const char* bad : {"", "0", "1", "0.5,1", "-0.1", "0.1,,0.5", "0.1,0.5,", ",0.1", "half",
                            "0.5x", "nan", "0.5 x"}) {
        EXPECT_EQ(ParseProbabilityList(bad), std::nullopt) << bad;
    }
}

}  // namespace
}  // namespace sncurve
