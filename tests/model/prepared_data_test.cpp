#include "model/prepared_data.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "model/cost.hpp"
#include "model/likelihood.hpp"

namespace sncurve {
namespace {

// Records of the example data file.
DataTable ExampleTable() {
    const char* root = std::getenv("SNCURVE_SOURCE_DIR");
    std::ifstream in(std::string(root ? root : ".") + "/examples/synthetic.txt");
    DataTable table;
    TestRecord record{};
    while (in >> record.Sa >> record.N >> record.flag) table.push_back(record);
    return table;
}

// Records that reach every branch of the model: flags on and around 1, a NaN
// flag, N = 0, Sa = 0, and lives far from any scale.
DataTable EdgeTable() {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return DataTable{
        {100, 1e6, 1},         {100, 5e5, 0}, {250, 0, 1},    {160, 2e6, std::nextafter(1.0, 0.0)},
        {160, 2e6, 1 + 1e-14}, {200, 1e9, 2}, {200, 1e22, 1}, {125, 3e4, -1},
        {125, 3e4, nan},       {0, 1e5, 1},   {250, 1e3, 0},
    };
}

std::uint64_t Bits(double x) {
    return std::bit_cast<std::uint64_t>(x);
}

// Parameter vectors over the search space, its bounds and beyond: ordinary
// points, shapes that overflow the density, scales that overflow or vanish,
// infinities and NaN.
std::vector<ParamVector> ParameterVectors() {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<ParamVector> points = {
        {0, -4, 15, 3},     {0, -50, -50, 0.500001},   {0, -0.01, 1000, 50},
        {0, -50, 1000, 50}, {0, -0.01, -50, 0.500001}, {0, -4, 15, 1},
        {0, -2, 10, 21.5},  {0, -400, 1000, 4},        {0, 0, 400, 4},
        {0, -4, 15, inf},   {0, -inf, 15, 3},          {0, nan, 15, 3},
        {0, -4, nan, 3},    {0, -4, 15, nan},          {0, -4, 15, 0},
        {0, -4, 15, -1},
    };
    std::mt19937_64 engine(20240611);
    std::uniform_real_distribution<double> a1(-50, -0.01), a0(-50, 1000), beta(0.500001, 50);
    for (int k = 0; k < 2000; ++k) points.push_back({0, a1(engine), a0(engine), beta(engine)});
    return points;
}

TEST(PrepareData, KeepsTheRecordsAndTheirFailureTest) {
    const DataTable table = EdgeTable();
    const PreparedData data = PrepareData(table);
    ASSERT_EQ(data.Count(), 11);
    ASSERT_EQ(data.Records().size(), 11U);
    const bool failure[] = {true, false, true, true, false, false, true, false, false, true, false};
    for (std::size_t i = 0; i < 11; ++i) {
        const PreparedRecord& record = data.Records()[i];
        EXPECT_EQ(Bits(record.log10Sa), Bits(std::log10(table[i].Sa))) << "record " << i;
        EXPECT_EQ(record.N, table[i].N) << "record " << i;
        EXPECT_EQ(record.failure, failure[i]) << "record " << i;
    }
    const std::span<const TestRecord> records = table;
    EXPECT_EQ(PrepareData(records.first(4)).Count(), 4);
    EXPECT_EQ(PrepareData(records.first(0)).Count(), 0);
    EXPECT_EQ(PrepareData(DataTable{}).Count(), 0);
    EXPECT_EQ(LogLikelihood(PrepareData(records.first(0)), -2, 10, 4), 0.0);
}

// Records at the stress amplitudes given, in that order, all failures.
DataTable StressTable(const std::vector<double>& Sa) {
    DataTable table;
    for (const double s : Sa) table.push_back({s, 1e6, 1});
    return table;
}

// The shared level of each record, kOwnScale for a record with its own scale.
std::vector<std::uint32_t> LevelsOf(const PreparedData& data) {
    std::vector<std::uint32_t> levels;
    for (const PreparedRecord& record : data.Records()) levels.push_back(record.level);
    return levels;
}

TEST(PrepareData, SharesOneScalePerRepeatedStressLevel) {
    // Interleaved levels; a level of one record, a NaN logarithm (Sa < 0) and
    // a NaN next to a shared level keep their own scale.
    const PreparedData data =
        PrepareData(StressTable({100, 200, 100, 300, 200, 100, -1, 400, -1, 1000, 1000}));
    EXPECT_EQ(data.Levels(), (std::vector<double>{2, std::log10(200.0), 3}));
    constexpr std::uint32_t own = kOwnScale;
    const std::vector<std::uint32_t> expected = {0, 1, 0, own, 1, 0, own, own, own, 2, 2};
    EXPECT_EQ(LevelsOf(data), expected);

    // More repeated levels than the loop holds: the most used are shared, ties
    // in order of their first record, and the rest compute their own scale.
    std::vector<double> Sa;
    for (int round = 0; round < 3; ++round) {
        for (int level = 1; level <= 70; ++level) {
            if (round < 2 || level > 60) Sa.push_back(level);
        }
    }
    const PreparedData many = PrepareData(StressTable(Sa));
    ASSERT_EQ(many.Levels().size(), kSharedLevels);
    for (std::size_t l = 0; l < kSharedLevels; ++l) {
        const double level = l < 10 ? 61.0 + static_cast<double>(l) : static_cast<double>(l - 9);
        EXPECT_EQ(many.Levels()[l], std::log10(level)) << "level " << l;
    }
    ASSERT_EQ(many.Records().size(), Sa.size());
    for (std::size_t i = 0; i < Sa.size(); ++i) {
        EXPECT_EQ(many.Records()[i].level == kOwnScale, Sa[i] > 54 && Sa[i] <= 60)
            << "record " << i;
    }
}

TEST(PreparedCost, IsBitIdenticalToThePlainCost) {
    struct Case {
        const char* name;
        DataTable table;
    };
    // Records at 80 interleaved levels, more than the loop shares, with a
    // repeated zero stress among them.
    std::vector<double> Sa;
    for (int i = 0; i < 200; ++i) Sa.push_back(i % 31 == 7 ? 0.0 : 90 + i % 80);
    DataTable interleaved = StressTable(Sa);
    for (std::size_t i = 0; i < interleaved.size(); ++i) {
        const std::size_t row = i + 1;  // the lives and flags count rows from 1
        interleaved[i].N = static_cast<double>(1000 * row * row);
        interleaved[i].flag = row % 4 == 0 ? 0 : 1;
    }
    const Case cases[] = {{"example data", ExampleTable()},
                          {"edge records", EdgeTable()},
                          {"interleaved levels", interleaved}};
    for (const Case& c : cases) {
        ASSERT_GT(c.table.size(), 10U) << c.name;
        const PreparedData data = PrepareData(c.table);
        int capped = 0;
        int nans = 0;
        for (const ParamVector& p : ParameterVectors()) {
            const double plainLL = LogLikelihood(c.table, p[1], p[2], p[3]);
            const double plain = Cost(c.table, p);
            const double preparedLL = LogLikelihood(data, p[1], p[2], p[3]);
            // A NaN log-likelihood may carry either sign; the cost makes it one NaN.
            if (!std::isnan(plainLL) || !std::isnan(preparedLL)) {
                ASSERT_EQ(Bits(preparedLL), Bits(plainLL))
                    << c.name << " at (" << p[1] << ", " << p[2] << ", " << p[3] << ")";
            }
            ASSERT_EQ(Bits(Cost(data, p)), Bits(plain))
                << c.name << " at (" << p[1] << ", " << p[2] << ", " << p[3] << ")";
            capped += plain == kCostCap;
            nans += std::isnan(plain);
        }
        // The comparison covered the cap and NaN costs, not only ordinary ones.
        EXPECT_GT(capped, 0) << c.name;
        EXPECT_GT(nans, 0) << c.name;
    }
}

// Lives of one cycle, where the density reaches BETA / e and its logarithm is
// positive, after a first block of failures far beyond their scale: around
// (a1, a0) = (-1, 2) the first block alone costs more than the whole table.
DataTable ShortLifeTable() {
    DataTable table;
    for (int i = 0; i < 8; ++i) table.push_back({100, 1e3, 1});
    for (int i = 0; i < 200; ++i) table.push_back({100, 1, 1});
    return table;
}

// Failures and run-outs at five stress levels, drawn from a1 = -4, a0 = 15,
// BETA = 3 and cut at 1e7 cycles.
DataTable DrawnTable(int count) {
    constexpr double kStress[] = {100, 125, 160, 200, 250};
    std::mt19937_64 engine(20240611);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    DataTable table;
    for (int i = 0; i < count; ++i) {
        const double Sa = kStress[i % 5];
        const double ETA = std::pow(10.0, 15 - 4 * std::log10(Sa));
        const double N = ETA * std::pow(-std::log(1 - uniform(engine)), 1 / 3.0);
        table.push_back(N < 1e7 ? TestRecord{Sa, std::round(N), 1} : TestRecord{Sa, 1e7, 0});
    }
    return table;
}

TEST(PreparedCost, WithABarIsExactBelowItAndAtLeastItWhenItStopsEarly) {
    struct Case {
        const char* name;
        DataTable table;
        std::vector<ParamVector> extra;  // points of the table's own interest
        bool stops;                      // whether any evaluation may stop early
    };
    std::vector<ParamVector> nearShortLives;
    std::mt19937_64 engine(7);
    std::uniform_real_distribution<double> jitter(-0.05, 0.05), shape(0.5, 20);
    for (int k = 0; k < 300; ++k) {
        nearShortLives.push_back({0, -1 + jitter(engine), 2 + jitter(engine), shape(engine)});
    }
    const Case cases[] = {
        {"example data", ExampleTable(), {}, true},
        // A failure of N = 0 leaves the densities unbounded: never stops.
        {"edge records", EdgeTable(), {}, false},
        {"lives of one cycle", ShortLifeTable(), nearShortLives, false},
        {"400 drawn records", DrawnTable(400), {}, true},
    };
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::uniform_real_distribution<double> anyBar(-1e3, 1e5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PreparedData data = PrepareData(c.table);
        const PreparedData firstBlock = PrepareData(std::span(c.table).first(8));
        std::vector<ParamVector> points = ParameterVectors();
        points.insert(points.end(), c.extra.begin(), c.extra.end());
        int stopped = 0;
        int exactBelow = 0;
        int trapped = 0;  // the first block reaches the bar, the whole cost stays below it
        for (const ParamVector& p : points) {
            // The cost of the plain loop, which calls exp for every record.
            const double cost = Cost(c.table, p);
            const double bars[] = {cost,
                                   std::nextafter(cost, -inf),
                                   std::nextafter(cost, inf),
                                   0.5 * cost,
                                   0.9 * cost,
                                   1.1 * cost,
                                   cost - 1,
                                   anyBar(engine),
                                   0.0,
                                   kCostCap,
                                   -kCostCap,
                                   inf,
                                   -inf,
                                   nan};
            for (const double bar : bars) {
                const double got = Cost(data, p, bar);
                const auto where = [&] {
                    return ::testing::Message() << "at (" << p[1] << ", " << p[2] << ", " << p[3]
                                                << ") bar " << bar << " cost " << cost;
                };
                if (cost < bar) {
                    ASSERT_EQ(Bits(got), Bits(cost)) << where();
                    ++exactBelow;
                    trapped += Cost(firstBlock, p) >= bar;
                } else if (Bits(got) != Bits(cost)) {
                    ASSERT_GE(got, bar) << where();
                    if (!std::isnan(cost)) {
                        ASSERT_LE(got, cost) << where();
                    }
                    ++stopped;
                }
            }
        }
        EXPECT_GT(exactBelow, 0);
        EXPECT_EQ(stopped > 0, c.stops);
        if (!c.extra.empty()) {
            EXPECT_GT(trapped, 0);
        }
    }
}

}  // namespace
}  // namespace sncurve
