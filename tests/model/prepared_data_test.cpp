#include "model/prepared_data.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "model/cost.hpp"
#include "model/likelihood.hpp"

namespace sncurve {
namespace {

// Records of the example data file as a 1-based table.
DataTable ExampleTable() {
    const char* root = std::getenv("SNCURVE_SOURCE_DIR");
    std::ifstream in(std::string(root ? root : ".") + "/examples/synthetic.txt");
    DataTable table(1);
    TestRecord record{};
    while (in >> record[1] >> record[2] >> record[3]) table.push_back(record);
    return table;
}

// Records that reach every branch of the model: flags on and around 1, a NaN
// flag, N = 0, Sa = 0, and lives far from any scale.
DataTable EdgeTable() {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return DataTable{
        {0, 0, 0, 0},
        {0, 100, 1e6, 1},
        {0, 100, 5e5, 0},
        {0, 250, 0, 1},
        {0, 160, 2e6, std::nextafter(1.0, 0.0)},
        {0, 160, 2e6, 1 + 1e-14},
        {0, 200, 1e9, 2},
        {0, 200, 1e22, 1},
        {0, 125, 3e4, -1},
        {0, 125, 3e4, nan},
        {0, 0, 1e5, 1},
        {0, 250, 1e3, 0},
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
    const PreparedData data = PrepareData(table, 11);
    ASSERT_EQ(data.Count(), 11);
    const bool failure[] = {false, true, false, true,  true, false,
                            false, true, false, false, true, false};
    for (std::size_t i = 1; i <= 11; ++i) {
        EXPECT_EQ(Bits(data.records[i].log10Sa), Bits(std::log10(table[i][1]))) << "row " << i;
        EXPECT_EQ(data.records[i].N, table[i][2]) << "row " << i;
        EXPECT_EQ(data.records[i].failure, failure[i]) << "row " << i;
    }
    EXPECT_EQ(PrepareData(table, 4).Count(), 4);
    EXPECT_EQ(PrepareData(table, 0).Count(), 0);
    EXPECT_EQ(PrepareData(table, -2).Count(), 0);
    EXPECT_EQ(LogLikelihood(PrepareData(table, 0), -2, 10, 4), 0.0);
}

TEST(PreparedCost, IsBitIdenticalToThePlainCost) {
    struct Case {
        const char* name;
        DataTable table;
    };
    const Case cases[] = {{"example data", ExampleTable()}, {"edge records", EdgeTable()}};
    for (const Case& c : cases) {
        const int n = static_cast<int>(c.table.size()) - 1;
        ASSERT_GT(n, 10) << c.name;
        const PreparedData data = PrepareData(c.table, n);
        int capped = 0;
        int nans = 0;
        for (const ParamVector& p : ParameterVectors()) {
            const double plainLL = LogLikelihood(c.table, p[1], p[2], p[3], n);
            const double plain = Cost(c.table, n, p);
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

}  // namespace
}  // namespace sncurve
