/*
 * Checks how Intensify and Relax reshape the per-parameter weight tables, with worked numbers for
 * the state they leave. Both calls update scale and scaleReduction, whose difference sets the
 * width of a bell-shaped weight that is added to the row before the row is divided by its largest
 * entry. Intensify centres that weight on the best path's index, and Relax moves the centre back
 * toward the middle. State carries over between calls, so their order matters.
 */
#include "optimizer/dasa_class_modif.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "tests/optimizer/driver_optimizer.hpp"

namespace sncurve {
namespace {

using test::Adapt;
using test::DriverOptimizer;
using ModifProbe = test::Probe<DASA_Class_Modif>;

// Width used by one adaptation, read off parameter 1's table: the table is
// emptied first, so after the call it holds w(x) / w(0) = 1 / (1 + (x/W)^2)
// with the centre at the middle index 8 and x = 4 at index 15.
double WidthOfCall(ModifProbe& opt, char call) {
    DasaState& s = opt.MutableState();
    for (std::size_t j = 1; j <= 15; ++j) s.pheromone[1][j] = 0.0;
    if (call == 'I') {
        opt.Intensify();
    } else {
        opt.Relax();
    }
    const double x = 7 * s.spacing[1];
    // Solves p = 1 / (1 + (x/W)^2) for W. The centre must be at index 8, so bestPath[1] has to be
    // the middle index before an 'I' call.
    return x / std::sqrt(1 / s.pheromone[1][15] - 1);
}

TEST(DasaClassModif, ScaleHalvesOnImprovementAndWidthFollows) {
    struct Case {
        const char* calls;
        double scale, reduction, width;
    };
    const Case cases[] = {{"I", 4.08, 2.04, 2.04},
                          {"R", 3.96, 0.0, 3.96},
                          {"IR", 4.0392, 1.632, 2.4072},
                          {"RI", 4.0392, 2.0196, 2.0196},
                          {"II", 4.1616, 2.0808, 2.0808}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calls);
        ModifProbe opt = DriverOptimizer<ModifProbe>();
        DasaState& s = opt.MutableState();
        const std::string_view calls = c.calls;
        Adapt(opt, calls.substr(0, calls.size() - 1));
        EXPECT_NEAR(WidthOfCall(opt, calls.back()), c.width, 1e-12);
        EXPECT_DOUBLE_EQ(s.scale, c.scale);
        EXPECT_DOUBLE_EQ(s.scaleReduction, c.reduction);
    }
}

TEST(DasaClassModif, AccumulatesOnTheHistoryAndRescalesToOne) {
    ModifProbe opt = DriverOptimizer<ModifProbe>();
    DasaState& s = opt.MutableState();
    s.bestPath[1] = 10;
    struct Entry {
        std::size_t index;
        double afterIntensify, afterRelax;
    };
    const Entry table[] = {{1, 0.2657, 0.2575}, {5, 0.5223, 0.5151}, {8, 0.8638, 0.8659},
                           {9, 0.9698, 0.9720}, {10, 1.0, 1.0},      {11, 0.9229, 0.9213},
                           {15, 0.4028, 0.4003}};

    opt.Intensify();
    EXPECT_EQ(s.center[1], 10.0);
    for (const Entry& e : table) EXPECT_NEAR(s.pheromone[1][e.index], e.afterIntensify, 5e-5);
    // Dividing by the largest entry keeps index 10's share of the draw.
    double sum = 0.0;
    for (std::size_t j = 1; j <= 15; ++j) sum += s.pheromone[1][j];
    EXPECT_NEAR(s.pheromone[1][10] / sum, 0.1071, 5e-5);

    opt.Relax();
    // The centre goes a fifth of the way back to the middle: 10 - 0.2 * (10 - 8) = 9.6.
    EXPECT_DOUBLE_EQ(s.center[1], 9.6);
    for (const Entry& e : table) EXPECT_NEAR(s.pheromone[1][e.index], e.afterRelax, 5e-5);
}

TEST(DasaClassModif, EveryTableEndsWithLargestEntryExactlyOne) {
    ModifProbe opt = DriverOptimizer<ModifProbe>();
    DasaState& s = opt.MutableState();
    s.bestPath = {0, 3, 12, 8};
    const std::string_view calls = "IRRIR";
    for (std::size_t n = 0; n < calls.size(); ++n) {
        Adapt(opt, calls.substr(n, 1));
        for (std::size_t i = 1; i <= 3; ++i) {
            const std::vector<double>& row = s.pheromone[i];
            double largest = 0.0;
            for (std::size_t j = 1; j < row.size(); ++j) {
                EXPECT_GT(row[j], 0.0);
                EXPECT_LE(row[j], 1.0);
                largest = std::max(largest, row[j]);
            }
            // Exact comparison works because a finite nonzero double divided by itself is exactly
            // 1.
            EXPECT_EQ(largest, 1.0) << "call " << n << " parameter " << i;
        }
    }
}

TEST(DasaClassModif, EntriesSharingTheLargestValueAllBecomeOne) {
    ModifProbe opt = DriverOptimizer<ModifProbe>();
    DasaState& s = opt.MutableState();
    for (std::size_t j = 1; j <= 15; ++j) s.pheromone[1][j] = 1.0;
    s.pheromone[1][7] = 10.0;
    s.pheromone[1][9] = 10.0;
    opt.Relax();  // centre at the middle index 8: equal weights at 7 and 9
    EXPECT_EQ(s.pheromone[1][7], 1.0);
    EXPECT_EQ(s.pheromone[1][9], 1.0);
    EXPECT_LT(s.pheromone[1][8], 1.0);
}

TEST(DasaClassModif, WidthLimitActsFromThe71stIntensify) {
    ModifProbe opt = DriverOptimizer<ModifProbe>();
    DasaState& s = opt.MutableState();
    for (int n = 1; n <= 69; ++n) opt.Intensify();
    // The unlimited width is 2 * 1.02^n: 7.99912 for n = 70 and 8.1591 for n = 71, which is cut to
    // 8.
    const double width70 = WidthOfCall(opt, 'I');
    EXPECT_LT(width70, 8.0 - 5e-4);
    EXPECT_NEAR(width70, 7.99912, 1e-5);
    EXPECT_NEAR(WidthOfCall(opt, 'I'), 8.0, 1e-12);
    // Only the width used is limited; the stored difference keeps growing.
    EXPECT_NEAR(s.scale - s.scaleReduction, 8.1591, 1e-4);
}

TEST(DasaClassModif, RelaxReachesTheSmallestWidth) {
    ModifProbe opt = DriverOptimizer<ModifProbe>();
    DasaState& s = opt.MutableState();
    // 4 * 0.99^1970 is about 1.008e-8; one more call gives about 0.998e-8, where the width stays
    // at 1e-8.
    for (int n = 1; n <= 1970; ++n) opt.Relax();
    EXPECT_GE(s.scale, 1e-8);
    EXPECT_NEAR(WidthOfCall(opt, 'R') / 1e-8, 1.0, 1e-9);
    EXPECT_LT(s.scale, 1e-8);
}

}  // namespace
}  // namespace sncurve
