/*
 * Measures by simulation how often the interval methods hold a known truth for the Weibull line.
 * RunCoverage turns a design into a list of tests, gives each data set its own generator and
 * result slot, and adds the slots up once the parallel loop is done. AnalyseDataSet draws one
 * sample, fits it, estimates the uncertainty, runs the bootstrap and then asks for the bounds,
 * each step needing the results before it. Verdicts travel as 1, 0 or -1, so a method without a
 * bound leaves the denominator instead of counting as a miss.
 */
#include "validation/coverage.hpp"

#include <algorithm>
#include <cmath>

#include "base/parallel_indices.hpp"
#include "inference/design_analysis.hpp"
#include "inference/parameter_intervals.hpp"
#include "inference/quantile_bounds.hpp"
#include "inference/refine.hpp"
#include "inference/simultaneous_band.hpp"
#include "model/quantile.hpp"
#include "model/simulated_sample.hpp"

namespace sncurve::validation {
namespace {

// What one data set contributes to the tally.
struct DataSetOutcome {
    // Has to be checked before anything else is read: `covered` starts as zeros, which would
    // otherwise count as misses for a data set that was never analysed.
    bool fitted = false;
    // Whether each method's interval of each target held the truth; absent
    // where the method gave none.
    std::array<std::array<int, kMethods>, kTargets> covered{};  // 1 held, 0 missed, -1 absent
    bool estimateAboveTrueN10 = false;
    double beta = 0.0;
    double correctedBeta = 0.0;
    int replicates = 0;
    int replicatesLeftOut = 0;
    bool bootstrapQuoted = false;
};

// Availability takes precedence: callers evaluate the comparison even for a missing bound, and its
// result is then dropped.
int Held(bool available, bool holds) {
    return available ? (holds ? 1 : 0) : -1;
}

// The order Wald, profile, bootstrap is the method index used throughout the tally, so the three
// initialiser lists must agree on it. A lower bound of 80,000 cycles holds a true life of 100,000,
// and so does one exactly equal to it.
std::array<int, kMethods> OneSided(const QuantileBounds& b, double truth) {
    return {Held(b.wald.available, b.wald.oneSidedLower <= truth),
            Held(b.profile.available, b.profile.oneSidedLower <= truth),
            Held(b.bootstrap.available, b.bootstrap.oneSidedLower <= truth)};
}

bool Within(const MethodBounds& m, double truth) {
    return m.lower <= truth && truth <= m.upper;
}

std::array<int, kMethods> TwoSided(const QuantileBounds& b, double truth) {
    return {Held(b.wald.available, Within(b.wald, truth)),
            Held(b.profile.available, Within(b.profile, truth)),
            Held(b.bootstrap.available, Within(b.bootstrap, truth))};
}

// `points` values of log10 Sa evenly spaced over the range of `levels`, as the analysis's grid.
std::vector<double> Grid(const std::vector<double>& levels, int points) {
    // Both iterators are dereferenced below, so `levels` must not be empty.
    const auto [low, high] = std::minmax_element(levels.begin(), levels.end());
    std::vector<double> grid;
    for (int i = 0; i < points; ++i) {
        // Dividing by points - 1 puts both ends on the grid and requires at least two points: 25
        // points from 2.00 to 2.48 are 0.02 apart.
        grid.push_back(*low + (*high - *low) * static_cast<double>(i) / (points - 1));
    }
    return grid;
}

// Whether every pointwise one-sided bound of N_10 by the method, and the band, lies at or below
// the true N_10 at every tested level: 1, 0, or -1 where a bound is missing.
std::array<int, kMethods> PointwiseEverywhere(const QuantileBounder& bounder,
                                              const Eigen::VectorXd& truth,
                                              const std::vector<double>& levels) {
    std::array<int, kMethods> held = {1, 1, 1};
    for (double x : levels) {
        const double trueN10 = QuantileLife(truth, std::pow(10.0, x), 0.1);
        const std::array<int, kMethods> at = OneSided(bounder.Bounds(x, 0.1), trueN10);
        // The minimum ranks missing below missed below held. Levels giving 1, 0, 1 end as 0, while
        // 1, 0, -1 end as -1, so one missing bound takes the data set out of this method's count.
        for (std::size_t m = 0; m < kMethods; ++m) held[m] = std::min(held[m], at[m]);
    }
    return held;
}

int BandHeld(const SimultaneousBand& band, const Eigen::VectorXd& truth) {
    if (!band.available) return -1;
    for (const BandPoint& b : band.atLevels) {
        // Written as a negated <= so that a NaN bound counts as a miss. Only the tested levels are
        // checked, not the finer grid the band is also computed on.
        if (!(b.lower <= QuantileLife(truth, b.Sa, 0.1))) return 0;
    }
    return 1;
}

DataSetOutcome AnalyseDataSet(const TestDesign& design, const Eigen::VectorXd& truth,
                              double lowestLog10Sa, const StudyOptions& options,
                              std::mt19937_64& generator) {
    DataSetOutcome out;
    const CensoredSample sample = DrawSample(truth, design, generator);
    // Taken from the data set's own generator right after the sample, so the bootstrap is
    // reproducible too; drawing it earlier would change the sample.
    const std::uint64_t bootstrapSeed = generator();
    // With run-outs alone the likelihood keeps rising as the lives grow, so there is no finite
    // maximum to fit.
    if (std::none_of(sample.begin(), sample.end(),
                     [](const CensoredLife& r) { return r.failure; })) {
        return out;
    }
    const Refinement fit = RefineEstimate(WeibullLine(), sample, truth);
    // A fit with any of the three parameters on a bound is left out as well, so every coverage is
    // conditional on a converged interior estimate.
    if (!fit.converged || fit.onBound[0] || fit.onBound[1] || fit.onBound[2]) return out;
    const Uncertainty u = EstimateUncertainty(fit.atEstimate.hessian, fit.estimate, fit.onBound);
    const BootstrapResult boot =
        RunBootstrap(WeibullLine(), sample, fit.estimate, {options.replicates, bootstrapSeed, 1});
    // The bootstrap is passed as null when no replicate could be fitted. The objects handed over
    // are declared before the bounder and therefore outlive it.
    const QuantileBounder bounder(sample, fit, u, boot.fits.empty() ? nullptr : &boot,
                                  options.confidence);
    out.fitted = true;

    const double trueN10 = QuantileLife(truth, std::pow(10.0, lowestLog10Sa), 0.1);
    const double trueN50 = QuantileLife(truth, std::pow(10.0, lowestLog10Sa), 0.5);
    const QuantileBounds n10 = bounder.Bounds(lowestLog10Sa, 0.1);
    const QuantileBounds n50 = bounder.Bounds(lowestLog10Sa, 0.5);
    out.covered[static_cast<std::size_t>(Target::kN10OneSided)] = OneSided(n10, trueN10);
    out.covered[static_cast<std::size_t>(Target::kN10TwoSided)] = TwoSided(n10, trueN10);
    out.covered[static_cast<std::size_t>(Target::kN50TwoSided)] = TwoSided(n50, trueN50);

    const std::vector<double> levels = DistinctStressLevels(sample);
    out.covered[static_cast<std::size_t>(Target::kN10PointwiseEverywhere)] =
        PointwiseEverywhere(bounder, truth, levels);
    const SimultaneousBand band =
        BootstrapBand(fit, u, boot, 0.1, options.confidence, levels, Grid(levels, 25));
    // The band comes from the bootstrap alone, so the other two methods are marked absent.
    out.covered[static_cast<std::size_t>(Target::kN10Band)] = {-1, -1, BandHeld(band, truth)};
    const auto fitted = static_cast<int>(boot.fits.size());
    // Two conditions, a least number of fitted replicates and a least share of those requested, so
    // neither a small run nor one with many failed fits qualifies.
    out.bootstrapQuoted =
        fitted >= kLeastBootstrapFits && fitted >= kLeastBootstrapShare * boot.requested;

    const ParameterInterval beta = BoundParameters(sample, fit, u, options.confidence)[kBeta];
    out.covered[static_cast<std::size_t>(Target::kBetaTwoSided)] = {
        Held(beta.wald.available, Within(beta.wald, truth[kBeta])),
        Held(beta.profile.available, Within(beta.profile, truth[kBeta])), -1};

    out.estimateAboveTrueN10 = n10.life > trueN10;
    out.beta = fit.estimate[kBeta];
    // The bias estimate is subtracted, so 3.4 with a bias of 0.3 becomes 3.1. Without replicates
    // the plain estimate stands in, which keeps the data set in the mean.
    out.correctedBeta = boot.fits.empty() ? out.beta : out.beta - boot.scatterBias;
    out.replicates = boot.requested;
    out.replicatesLeftOut = boot.requested - static_cast<int>(boot.fits.size());
    return out;
}

// The design as the simulation draws it: every test at its level, stopped at the run-out life,
// and the tests stopped early.
TestDesign Tests(const StudyDesign& design) {
    // Stresses become log10 and lives natural logarithms. An infinite run-out life stays infinite,
    // so such a test is never stopped. Four stresses with 5 tests each and one stopped test give
    // 21 entries.
    TestDesign tests;
    for (double Sa : design.stresses) {
        for (int i = 0; i < design.perLevel; ++i) {
            tests.push_back({std::log10(Sa), std::log(design.runoutLife)});
        }
    }
    for (const StoppedTest& t : design.stopped) {
        tests.push_back({std::log10(t.Sa), std::log(t.stopLife)});
    }
    return tests;
}

}  // namespace

CoverageTally RunCoverage(const StudyDesign& design, const Eigen::VectorXd& truth,
                          const StudyOptions& options, std::uint64_t designIndex) {
    const TestDesign tests = Tests(design);
    // Looks at the regular stresses only, not at those of the stopped tests, and needs at least
    // one of them.
    const double lowest =
        std::log10(*std::min_element(design.stresses.begin(), design.stresses.end()));
    // A negative number of data sets is treated as zero and yields an empty tally.
    const auto count = static_cast<std::size_t>(std::max(0, options.dataSets));
    // Each design draws from its own stream of generators.
    const std::uint64_t designSeed = ReplicateGenerator(options.seed, designIndex)();

    std::vector<DataSetOutcome> outcomes(count);
    ForEachIndexInParallel(count, options.threads, [&](std::size_t i) {
        std::mt19937_64 generator = ReplicateGenerator(designSeed, i);
        outcomes[i] = AnalyseDataSet(tests, truth, lowest, options, generator);
    });

    CoverageTally tally;
    tally.dataSets = static_cast<int>(count);
    for (const DataSetOutcome& o : outcomes) {
        if (!o.fitted) {
            ++tally.unfitted;
            continue;
        }
        for (std::size_t t = 0; t < kTargets; ++t) {
            for (std::size_t m = 0; m < kMethods; ++m) {
                // Absent verdicts are skipped before `counted` grows; what remains is 0 or 1 and
                // can be added directly, so `covered` never exceeds `counted`.
                if (o.covered[t][m] < 0) continue;
                ++tally.hits[t][m].counted;
                tally.hits[t][m].covered += o.covered[t][m];
            }
        }
        tally.estimateAboveTrueN10 += o.estimateAboveTrueN10 ? 1 : 0;
        // These sums run over the fitted data sets, so a mean divides by dataSets - unfitted. The
        // replicate counts below likewise leave out unfitted data sets.
        tally.sumBeta += o.beta;
        tally.sumCorrectedBeta += o.correctedBeta;
        tally.replicates += o.replicates;
        tally.replicatesLeftOut += o.replicatesLeftOut;
        tally.bootstrapQuoted += o.bootstrapQuoted ? 1 : 0;
    }
    return tally;
}

}  // namespace sncurve::validation
