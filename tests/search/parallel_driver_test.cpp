// Repetitions on several threads: the results and the result file's bytes
// equal those of one thread and those of the plain sequence over the
// process-wide generator, on the example data and on data whose candidates
// cost NaN or tie at the cost cap; and an exception in a repetition reaches
// the caller after the threads have ended.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>

#include "formats/data_loader.hpp"
#include "formats/result_file.hpp"
#include "search/driver.hpp"
#include "search/search_settings.hpp"
#include "tests/search/process_wide_run.hpp"

namespace sncurve {
namespace {

struct Fixture {
    std::string name;
    DataTable table;
    int itMax;
};

Fixture ExampleFixture() {
    const char* root = std::getenv("SNCURVE_SOURCE_DIR");
    LoadResult loaded = LoadTestData(std::string(root ? root : ".") + "/examples/synthetic.txt");
    EXPECT_TRUE(loaded);
    if (!loaded) return {"example data", DataTable{}, 60};
    return {"example data", std::move(*loaded), 60};
}

// A failure of 1e300 cycles sits at the upper bound of z for every point of
// the search space, so its density is NaN for BETA above about 21.5 and the
// floor below.
Fixture NaNFixture() {
    return {"NaN costs",
            {{200, 3e5, 1},
             {200, 5e5, 1},
             {150, 2e6, 1},
             {150, 1e300, 1},
             {100, 8e6, 1},
             {100, 1e7, 0}},
            80};
}

// A run-out of 1e14 cycles has a survival of exactly 0 for most points, so
// many candidates cost the cap 1e15 and tie.
Fixture TieFixture() {
    return {"ties at the cap",
            {{300, 1e5, 1}, {300, 2e5, 1}, {200, 1e6, 1}, {200, 1e14, 0}, {100, 9e6, 1}},
            80};
}

using testing::Seen;

// The plain sequence over the table as loaded.
EstimationResults ProcessWideRun(const Fixture& f, Seen& seen) {
    return testing::ProcessWideRun(f.table, f.itMax, &seen);
}

EstimationResults Estimate(const Fixture& f, int threads) {
    return RunEstimation(f.table, f.itMax, FitStart(f.table), threads);
}

// The bytes of the result file of these results.
std::string ResultText(const EstimationResults& results) {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    EXPECT_NE(out, nullptr);
    if (out == nullptr) return {};
    WriteResults(out, results);
    std::fclose(out);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

void ExpectIdentical(const EstimationResults& got, const EstimationResults& expected) {
    EXPECT_EQ(ResultText(got), ResultText(expected));
    for (std::size_t r = 1; r <= settings::kRepetitions; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(got.repBestCost[r]),
                  std::bit_cast<std::uint64_t>(expected.repBestCost[r]));
        for (std::size_t j = 1; j <= 3; ++j) {
            EXPECT_EQ(std::bit_cast<std::uint64_t>(got.repBestPoint[r][j]),
                      std::bit_cast<std::uint64_t>(expected.repBestPoint[r][j]));
        }
    }
}

TEST(ParallelDriver, EveryThreadCountGivesThePlainSequencesResults) {
    struct Case {
        Fixture fixture;
        bool nanCosts;
        bool tiedMinima;
    };
    const Case cases[] = {
        {ExampleFixture(), false, false},
        {NaNFixture(), true, false},
        {TieFixture(), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture.name);
        Seen seen;
        const EstimationResults plain = ProcessWideRun(c.fixture, seen);
        // The fixture reaches the situation it stands for.
        if (c.nanCosts) {
            EXPECT_GT(seen.nanCosts, 0);
        }
        if (c.tiedMinima) {
            EXPECT_GT(seen.tiedMinima, 0);
        }

        const EstimationResults serial = Estimate(c.fixture, 1);
        ExpectIdentical(serial, plain);
        // Two threads on this machine's two cores; three and ten threads share
        // the repetitions unevenly and more threads than cores.
        for (const int threads : {2, 3, 10}) {
            SCOPED_TRACE(threads);
            ExpectIdentical(Estimate(c.fixture, threads), serial);
        }
    }
}

TEST(ParallelDriver, NaNStartCostsPrintTheSameWhateverTheThreads) {
    // Sa = -1 makes log10 Sa and so every cost NaN: each repetition reports
    // its start point with a NaN cost.
    const Fixture f{"every cost NaN", {{100, 1e6, 1}, {-1, 2e6, 1}}, 5};
    Seen seen;
    const EstimationResults plain = ProcessWideRun(f, seen);
    ASSERT_TRUE(std::isnan(plain.repBestCost[1]));
    ExpectIdentical(Estimate(f, 1), plain);
    ExpectIdentical(Estimate(f, 2), plain);
}

TEST(ForEachRepetition, RunsEveryRepetitionOnceWhateverTheThreads) {
    for (const int threads : {0, 1, 2, 3, 10, 50}) {
        SCOPED_TRACE(threads);
        std::array<std::atomic<int>, settings::kRepetitions + 1> calls{};
        ForEachRepetition(threads, [&](int r) { ++calls[static_cast<std::size_t>(r)]; });
        EXPECT_EQ(calls[0], 0);
        for (std::size_t r = 1; r <= settings::kRepetitions; ++r) EXPECT_EQ(calls[r], 1) << r;
    }
}

TEST(ForEachRepetition, AnExceptionReachesTheCallerAfterEveryThreadHasEnded) {
    for (const int threads : {1, 2, 10}) {
        SCOPED_TRACE(threads);
        std::atomic<int> started{0};
        std::atomic<int> running{0};
        const auto repetition = [&](int r) {
            ++started;
            ++running;
            if (r == 3) {
                --running;
                throw std::runtime_error("repetition 3 failed");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            --running;
        };
        try {
            ForEachRepetition(threads, repetition);
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "repetition 3 failed");
        }
        // No call was still running: the threads were joined first.
        EXPECT_EQ(running, 0);
        // On one thread nothing starts after the failing repetition.
        if (threads == 1) {
            EXPECT_EQ(started, 3);
        }
    }
}

}  // namespace
}  // namespace sncurve
