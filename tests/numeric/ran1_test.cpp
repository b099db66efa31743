/*
 * Checks the generator held in a Ran1State. The seed is passed by reference and works as a
 * control: a negative value restarts the sequence, and a call that starts it leaves 1 behind, so
 * callers pass the same variable on each draw.
 */
#include "numeric/ran1.hpp"

#include <gtest/gtest.h>

#include "tests/support/process_generator.hpp"

namespace sncurve {
namespace {

TEST(Ran1, SeedMinus100GivesKnownSequenceAndSeedBecomesOne) {
    Ran1State gen;
    int seed = -100;
    EXPECT_EQ(gen.Next(seed), 0.9572320693728712);
    EXPECT_EQ(seed, 1);
    EXPECT_EQ(gen.Next(seed), 0.6175483585903452);
    EXPECT_EQ(gen.Next(seed), 0.8245034729453006);
}

TEST(Ran1, NegativeSeedRestartsTheSequence) {
    Ran1State gen;
    int seed = -100;
    const double first = gen.Next(seed);
    for (int i = 0; i < 500; ++i) gen.Next(seed);
    // Next has overwritten the seed with 1, so it must be made negative again to ask for a
    // restart.
    seed = -100;
    EXPECT_EQ(gen.Next(seed), first);
    EXPECT_EQ(gen.Next(seed), 0.6175483585903452);
}

TEST(Ran1, FirstCallStartsWhateverTheSeed) {
    for (int start : {0, 1, 54773}) {
        Ran1State gen;
        int seed = start;
        const double u = gen.Next(seed);
        EXPECT_EQ(seed, 1) << start;
        EXPECT_GE(u, 0.0);
        EXPECT_LT(u, 1.0);
        // A non-negative seed afterwards continues rather than restarts.
        Ran1State fresh;
        int again = start;
        fresh.Next(again);
        EXPECT_EQ(gen.Next(seed), fresh.Next(again)) << start;
    }
}

TEST(Ran1, OwnedStateDrawsTheSameNumbersAsTheProcessGenerator) {
    Ran1State own;
    int seed_own = -765;
    // Each generator changes its own seed variable. The negative start also restarts the
    // process-wide generator, whatever was drawn from it earlier.
    int seed_process = -765;
    for (int i = 0; i < 2000; ++i) {
        const double u = testing::Ran1(seed_process);
        ASSERT_EQ(own.Next(seed_own), u) << i;
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
    }
}

}  // namespace
}  // namespace sncurve
