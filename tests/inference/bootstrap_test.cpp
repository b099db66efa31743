#include "inference/bootstrap.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "inference/quantile_bounds.hpp"
#include "inference/refine.hpp"
#include "inference/uncertainty.hpp"
#include "model/weibull_line.hpp"
#include "tests/support/sample_files.hpp"

namespace sncurve {
namespace {

// The same seed and data give the same replicates, bit for bit, on one
// thread and on two; another seed gives others.
TEST(RunBootstrap, IsReproducibleWhateverTheThreadCount) {
    const CensoredSample sample = testing::ExampleSample();
    const Refinement fit = RefineEstimate(WeibullLine(), sample, Parameters(-4.0, 15.0, 3.0));
    ASSERT_TRUE(fit.converged);
    const BootstrapResult one = RunBootstrap(WeibullLine(), sample, fit.estimate, {199, 42, 1});
    const BootstrapResult two = RunBootstrap(WeibullLine(), sample, fit.estimate, {199, 42, 2});
    const BootstrapResult other = RunBootstrap(WeibullLine(), sample, fit.estimate, {199, 43, 2});
    ASSERT_EQ(one.fits.size(), two.fits.size());
    EXPECT_EQ(one.requested, 199);
    EXPECT_EQ(static_cast<int>(one.fits.size()) + one.noFailures + one.notConverged + one.onBound +
                  one.noInformation,
              199);
    EXPECT_GT(one.fits.size(), 190u);
    for (std::size_t i = 0; i < one.fits.size(); ++i) {
        EXPECT_EQ(one.fits[i].estimate, two.fits[i].estimate) << i;
        EXPECT_EQ(one.fits[i].covariance, two.fits[i].covariance) << i;
    }
    EXPECT_EQ(one.meanScatter, two.meanScatter);
    EXPECT_NE(one.fits[0].estimate, other.fits[0].estimate);
}

// The replicates scatter about the estimate they were drawn from; the
// bootstrap-t bounds bracket the estimate, the one-sided bound below it.
TEST(RunBootstrap, GivesBoundsAroundTheEstimate) {
    const CensoredSample sample = testing::ExampleSample();
    const Refinement fit = RefineEstimate(WeibullLine(), sample, Parameters(-4.0, 15.0, 3.0));
    const Uncertainty u = EstimateUncertainty(fit.atEstimate.hessian, fit.estimate, fit.onBound);
    const BootstrapResult boot = RunBootstrap(WeibullLine(), sample, fit.estimate, {400, 7, 2});
    Parameters mean = Parameters::Zero();
    for (const ReplicateFit& f : boot.fits) mean += f.estimate;
    mean /= static_cast<double>(boot.fits.size());
    for (std::size_t j = 0; j < 3; ++j) {
        const auto k = static_cast<Eigen::Index>(j);
        EXPECT_NEAR(mean[k], fit.estimate[k], 0.5 * u.parameter[j].standardError) << j;
    }
    EXPECT_NEAR(boot.scatterBias, boot.meanScatter - fit.estimate[kBeta], 1e-15);
    EXPECT_GT(boot.scatterBiasStandardError, 0.0);

    const QuantileBounder bounder(sample, fit, u, &boot, 0.95);
    for (double prob : {0.1, 0.5}) {
        const QuantileBounds b = bounder.Bounds(2.0, prob);
        ASSERT_TRUE(b.bootstrap.available);
        EXPECT_LT(b.bootstrap.lower, b.bootstrap.oneSidedLower);
        EXPECT_LT(b.bootstrap.oneSidedLower, b.life);
        EXPECT_GT(b.bootstrap.upper, b.life);
        // Of the order of the Wald interval: the same standard error, other quantiles.
        EXPECT_NEAR(std::log(b.bootstrap.lower / b.life), std::log(b.wald.lower / b.life),
                    0.5 * std::log(b.life / b.wald.lower));
    }
}

// A sample whose lives all lie far beyond the censoring time of every test
// simulates replicates without failures: they are counted, not fitted.
TEST(RunBootstrap, CountsReplicatesWithoutFailures) {
    const CensoredSample sample = {{2.0, 10.0, true}, {2.0, 2.0, false}, {2.1, 2.0, false}};
    const BootstrapResult boot =
        RunBootstrap(WeibullLine(), sample, Parameters(-4.0, 15.0, 3.0), {50, 1, 2});
    EXPECT_EQ(boot.noFailures, 50);
    EXPECT_TRUE(boot.fits.empty());
}

}  // namespace
}  // namespace sncurve
