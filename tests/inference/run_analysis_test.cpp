#include "inference/run_analysis.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "formats/data_loader.hpp"
#include "model/cost.hpp"
#include "model/smooth_cost.hpp"
#include "model/weibull_line.hpp"
#include "tests/support/report_fixtures.hpp"

namespace sncurve {
namespace {

struct Repetition {
    double cost;
    ParamVector point;
};

// The contents of a result file with these ten repetitions, `best` the one it names.
SearchOutcome RunOf(const std::vector<Repetition>& repetitions, int best) {
    SearchOutcome c;
    c.best = best;
    for (std::size_t r = 1; r <= repetitions.size(); ++r) {
        c.results.repBestCost[r] = repetitions[r - 1].cost;
        c.results.repBestPoint[r] = repetitions[r - 1].point;
    }
    return c;
}

SearchOutcome RunAt(const ParamVector& point) {
    return RunOf(std::vector<Repetition>(10, {0.0, point}), 1);
}

// sncurve with itMax 100 on these four tests: repetition 1 keeps the least-squares start, whose
// slope is positive, outside the bounds; its cost is lower than any point within them can have.
TEST(AnalyseRun, ABestRepetitionOutsideTheBoundsIsNamedAndNotCompared) {
    const DataTable table = {{200, 1.0e4, 1}, {200, 1.2e4, 1}, {300, 1.0e6, 1}, {300, 1.3e6, 1}};
    const SearchOutcome run = RunOf(
        {
            {4.536737e+01, {0, 1.145645e+01, -2.232205e+01, 4.000000e+00}},
            {5.552483e+01, {0, -1.000000e-02, 5.572308e+00, 5.145010e-01}},
            {5.552483e+01, {0, -1.000000e-02, 5.572198e+00, 5.144010e-01}},
            {5.729269e+01, {0, -4.934600e+00, 1.772009e+01, 5.000010e-01}},
            {5.552483e+01, {0, -1.000000e-02, 5.572468e+00, 5.145010e-01}},
            {5.872961e+01, {0, -8.662500e+00, 2.692734e+01, 5.000010e-01}},
            {5.552483e+01, {0, -1.000000e-02, 5.572263e+00, 5.144010e-01}},
            {5.568381e+01, {0, -4.732000e-01, 6.721396e+00, 5.000010e-01}},
            {5.570155e+01, {0, -5.221000e-01, 6.851266e+00, 5.000010e-01}},
            {1.381551e+02, {0, -1.000000e-02, -2.030419e+01, 5.473025e+00}},
        },
        1);
    const RunAnalysis a = AnalyseRun(table, run).Value();
    EXPECT_EQ(a.bestPlace, BoxPlace::kOutside);
    EXPECT_EQ(a.verdict, Verdict::kOutsideBounds);
    // The refined point costs more than the best repetition: any comparison of the two would
    // pass a test of a small difference.
    EXPECT_GT(a.refinedCost, a.bestCost + 10.0);
    // Compared instead: the cheapest repetition within the bounds, which the refinement starts
    // from and can only improve.
    EXPECT_EQ(a.start, 2);
    EXPECT_GE(a.gap, 0.0);
    EXPECT_LT(a.gap, kConvergedGap);
}

// Four tests at two close stresses: wide intervals. BETA's lies symmetric about BETA on the log
// scale, so it stays positive; the slope's reaches beyond its bound and is flagged.
TEST(AnalyseRun, GivesBetaAnIntervalOnTheLogScale) {
    const DataTable table = {{120, 1e5, 1}, {120, 2e6, 1}, {100, 3e5, 1}, {100, 4e6, 1}};
    const RunAnalysis a = AnalyseRun(table, RunAt({0, -4.0, 14.0, 0.9})).Value();
    const ParameterReport& a1 = a.parameters[0];
    const ParameterReport& beta = a.parameters[2];
    ASSERT_TRUE(a1.hasInterval && beta.hasInterval);
    EXPECT_NEAR(a1.upper - a1.value, a1.value - a1.lower, 1e-9);
    EXPECT_GT(a1.upper, -0.01);
    EXPECT_TRUE(a1.crossesBound);
    EXPECT_GT(beta.lower, 0.0);
    EXPECT_NEAR(beta.lower * beta.upper, beta.value * beta.value, 1e-9);
    EXPECT_NEAR(std::log(beta.upper / beta.lower), 2.0 * 1.959964 * beta.standardError / beta.value,
                1e-6);
    EXPECT_TRUE(beta.crossesBound);
}

TEST(AnalyseRun, RefusesDataWithoutFailures) {
    const DataTable table = {{200, 1e7, 0}, {150, 1e7, 0}, {150, 1e7, 2}};
    const auto analysis = AnalyseRun(table, RunAt({0, -4.0, 15.0, 3.0}));
    ASSERT_FALSE(analysis);
    EXPECT_EQ(analysis.Error(), AnalysisError::kNoFailures);
}

// The same fit with N in cycles and in millions of cycles: every cost moves by the number of
// failures times ln(1e6), a0 by 6, and neither the verdict nor a1 and BETA may change.
void ExpectTheSameVerdictInMillionsOfCycles(const DataTable& cycles) {
    DataTable millions = cycles;
    for (TestRecord& r : millions) r.N /= 1e6;
    const Refinement optimum =
        RefineEstimate(WeibullLine(), ToCensoredSample(cycles), Parameters(-4.0, 15.0, 3.0));
    ASSERT_TRUE(optimum.converged) << DescribeNewtonStop(optimum.stop);
    const ParamVector point = ToParamVector(optimum.estimate);
    const double costCycles = Cost(cycles, point);
    ParamVector inMillions = point;
    inMillions[2] -= 6.0;
    const double costMillions = Cost(millions, inMillions);

    // Just below the maximum, by a gap that a rule relative to the cost calls converged in one
    // unit and not in the other (the costs differ in size); and far below it.
    const double between = 1e-6 * std::sqrt(std::abs(costCycles * costMillions));
    const double curvature = optimum.atEstimate.hessian(kA0, kA0);
    ParamVector near = point;
    near[2] += std::sqrt(2.0 * between / curvature);
    ParamVector far = point;
    far[2] += 0.1;
    far[3] *= 0.9;
    struct Case {
        const char* name;
        ParamVector point;
        Verdict verdict;
    };
    for (const Case& c :
         {Case{"near", near, Verdict::kConverged}, Case{"far", far, Verdict::kNotConverged}}) {
        SCOPED_TRACE(c.name);
        ParamVector shifted = c.point;
        shifted[2] -= 6.0;
        const RunAnalysis inC = AnalyseRun(cycles, RunAt(c.point)).Value();
        const RunAnalysis inM = AnalyseRun(millions, RunAt(shifted)).Value();
        EXPECT_EQ(inC.verdict, c.verdict) << inC.gap;
        EXPECT_EQ(inM.verdict, c.verdict) << inM.gap;
        EXPECT_NEAR(inC.gap, inM.gap, 1e-7);
        EXPECT_NEAR(inC.refined.estimate[kA1], inM.refined.estimate[kA1], 1e-6);
        EXPECT_NEAR(inC.refined.estimate[kA0] - 6.0, inM.refined.estimate[kA0], 1e-6);
        EXPECT_NEAR(inC.refined.estimate[kBeta], inM.refined.estimate[kBeta], 1e-6);
    }
    const RunAnalysis nearC = AnalyseRun(cycles, RunAt(near)).Value();
    EXPECT_LT(nearC.gap / std::abs(costCycles), 1e-6);
    EXPECT_GT(nearC.gap / std::abs(costMillions), 1e-6);
}

TEST(AnalyseRun, TheVerdictDoesNotDependOnTheUnitOfN) {
    const char* root = std::getenv("SNCURVE_SOURCE_DIR");
    ASSERT_NE(root, nullptr);
    const LoadResult loaded = LoadTestData(std::string(root) + "/examples/synthetic.txt");
    ASSERT_TRUE(loaded);
    ExpectTheSameVerdictInMillionsOfCycles(*loaded);
}

TEST(AnalyseRun, TheVerdictDoesNotDependOnTheUnitOfNOnRealData) {
    const std::string dir = testing::SharedDataDir();
    if (dir.empty()) GTEST_SKIP() << "shared data sets absent";
    const LoadResult loaded = LoadTestData(dir + "/bs_al6061.txt");
    ASSERT_TRUE(loaded);
    ExpectTheSameVerdictInMillionsOfCycles(*loaded);
}

}  // namespace
}  // namespace sncurve
