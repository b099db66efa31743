#include "model/simulated_sample.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/quantile.hpp"

namespace sncurve {
namespace {

// A failure beyond the longest run-out shows the tests ran that long: the simulated failures stop
// no earlier than the longest N of any record.
TEST(DesignOf, StopsRunoutsAtTheirOwnLifeAndFailuresAtTheLongestRecord) {
    const CensoredSample sample = {
        {2.0, 10.0, true}, {2.0, 15.0, false}, {2.3, 9.0, true}, {1.9, 16.0, false}};
    const TestDesign design = DesignOf(sample);
    ASSERT_EQ(design.size(), sample.size());
    const double expected[] = {16.0, 15.0, 16.0, 16.0};
    for (std::size_t i = 0; i < design.size(); ++i) {
        EXPECT_EQ(design[i].log10Sa, sample[i].log10Sa);
        EXPECT_EQ(design[i].lnCensoring, expected[i]) << i;
    }
    const TestDesign stopped = DesignOf({{2.0, 17.5, true}, {2.4, 12.0, false}, {2.1, 13.0, true}});
    const double stoppedExpected[] = {17.5, 12.0, 17.5};
    for (std::size_t i = 0; i < stopped.size(); ++i) {
        EXPECT_EQ(stopped[i].lnCensoring, stoppedExpected[i]) << i;
    }
    const TestDesign uncensored = DesignOf({{2.0, 10.0, true}, {2.3, 9.0, true}});
    for (const DesignedTest& t : uncensored) {
        EXPECT_EQ(t.lnCensoring, std::numeric_limits<double>::infinity());
    }
}

// 20000 tests at one level: the share failing before N_p is p for each p
// (four standard errors), lives beyond the censoring time become run-outs
// there, and a replicate's draws depend on (seed, index) alone.
TEST(DrawSample, DrawsTheModelsLivesAndCensorsThem) {
    const Eigen::VectorXd p = LineParameters(-4.0, 15.0, 3.0);
    const double x = std::log10(120.0);
    const double lnCensoring = LogQuantileLife(p, x, 0.7);
    const TestDesign design(20000, DesignedTest{x, lnCensoring});
    std::mt19937_64 generator = ReplicateGenerator(7, 3);
    const CensoredSample sample = DrawSample(p, design, generator);
    for (double prob : {0.1, 0.5}) {
        const double lnLife = LogQuantileLife(p, x, prob);
        double below = 0.0;
        for (const CensoredLife& r : sample) below += r.failure && r.lnN < lnLife ? 1.0 : 0.0;
        const double share = below / static_cast<double>(sample.size());
        EXPECT_NEAR(share, prob, 4.0 * std::sqrt(prob * (1.0 - prob) / 20000.0)) << prob;
    }
    double runouts = 0.0;
    for (const CensoredLife& r : sample) {
        if (r.failure) {
            EXPECT_LT(r.lnN, lnCensoring);
        } else {
            EXPECT_EQ(r.lnN, lnCensoring);
            runouts += 1.0;
        }
    }
    EXPECT_NEAR(runouts / 20000.0, 0.3, 4.0 * std::sqrt(0.21 / 20000.0));

    const TestDesign few(5, DesignedTest{x, std::numeric_limits<double>::infinity()});
    std::mt19937_64 first = ReplicateGenerator(7, 3);
    std::mt19937_64 same = ReplicateGenerator(7, 3);
    std::mt19937_64 next = ReplicateGenerator(7, 4);
    const CensoredSample a = DrawSample(p, few, first);
    const CensoredSample b = DrawSample(p, few, same);
    const CensoredSample c = DrawSample(p, few, next);
    for (std::size_t i = 0; i < few.size(); ++i) {
        EXPECT_EQ(a[i].lnN, b[i].lnN);
        EXPECT_NE(a[i].lnN, c[i].lnN);
    }
}

}  // namespace
}  // namespace sncurve
