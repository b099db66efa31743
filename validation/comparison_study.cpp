// sncurve_comparison_study: the size of the comparison's likelihood-ratio tests at 5 % and the
// coverage of the life factor's 95 % intervals, on simulated pairs of groups with known curves.
#include <CLI/CLI.hpp>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "base/parallel_indices.hpp"
#include "inference/condition_comparison.hpp"
#include "model/lognormal_line.hpp"
#include "model/parameters.hpp"
#include "model/simulated_sample.hpp"
#include "model/weibull_line.hpp"

namespace {

using namespace sncurve;

// The tests' tallies and the intervals' of one data set.
struct Outcome {
    // Stays false unless every grouped fit of the comparison converged; the other fields then keep
    // their defaults, which must not be read as "not rejected" or "not covered".
    bool fitted = false;
    std::array<bool, 4> rejected{};  // same scatter, slope, position, all at once; at 5 %
    bool waldCovers = false;
    bool profileCovers = false;
};

// Apart from `dataSets`, the counts cover the fitted data sets alone, so `fitted` is the
// denominator of every share printed from them.
struct Tally {
    int dataSets = 0;
    int fitted = 0;
    std::array<int, 4> rejected{};
    int waldCovers = 0;
    int profileCovers = 0;
};

// Two groups of `perLevel` tests at each of Sa = 400, 350, 300, 260, 230, run-outs at 1e7, drawn
// from the model at `truth`, the second group's intercept shifted so that it lives `factor` times
// as long.
std::vector<TestGroup> DrawPair(const Model& model, const Eigen::VectorXd& truth, double factor,
                                int perLevel, std::uint64_t seed, std::uint64_t index) {
    // Each entry pairs log10 of the stress with the natural logarithm of the run-out life, so the
    // two bases must not be mixed up. The default of 6 tests per level gives 5 * 6 = 30 tests in
    // each group.
    TestDesign design;
    for (const double Sa : {400.0, 350.0, 300.0, 260.0, 230.0}) {
        for (int i = 0; i < perLevel; ++i) design.push_back({std::log10(Sa), std::log(1e7)});
    }
    // One generator, fixed by seed and index, serves both groups. The braced list below is
    // evaluated left to right, so A draws before B and the pair is reproducible; swapping the
    // groups would change both samples.
    std::mt19937_64 generator = ReplicateGenerator(seed, index);
    Eigen::VectorXd shifted = truth;
    // The intercept is on the log10 scale of life, so adding log10(factor) multiplies every life
    // by the factor: 2 turns 18.5 into about 18.801, and 1 leaves it unchanged.
    shifted[model.Intercept()] += std::log10(factor);
    return {{"A", model.Simulate(truth, design, generator)},
            {"B", model.Simulate(shifted, design, generator)}};
}

// Simulates one pair, runs the comparison with a single model and reduces the result to yes/no
// answers. It depends on its arguments alone, so data sets can be studied in any order.
Outcome Study(const Model& model, const Eigen::VectorXd& truth, double factor, int perLevel,
              std::uint64_t seed, std::uint64_t index) {
    const std::vector<TestGroup> groups = DrawPair(model, truth, factor, perLevel, seed, index);
    const std::array<const Model*, 1> models = {&model};
    const ConditionComparison c = CompareConditions(groups, 0, models);
    const LineComparison& m = c.models.front();
    Outcome o;
    o.fitted = true;
    for (const GroupedFit& fit : m.fits) o.fitted = o.fitted && fit.converged;
    if (!o.fitted) return o;
    const std::array<const LikelihoodRatioTest*, 4> tests = {&m.sameScatter, &m.sameSlope,
                                                             &m.samePosition, &m.allAtOnce};
    // The order of `tests` fixes the meaning of each index in `rejected`, through Run's tally to
    // the table's columns. Only the intercept differs between the groups, so rejecting equal
    // scatter or slope is a false alarm in every case, while rejecting equal position is one only
    // at factor 1.
    for (std::size_t t = 0; t < tests.size(); ++t) {
        o.rejected[t] = tests[t]->pValue < kComparisonLevel;
    }
    // Two groups leave one factor to look at, and it is held against B's life over A's, the ratio
    // DrawPair built in. Both ends of an interval count as inside.
    const GroupFactor& f = m.factors.front();
    o.waldCovers = f.lifeWald.lower <= factor && factor <= f.lifeWald.upper;
    o.profileCovers = f.lifeProfile.lower <= factor && factor <= f.lifeProfile.upper;
    return o;
}

Tally Run(const Model& model, const Eigen::VectorXd& truth, double factor, int perLevel, int count,
          std::uint64_t seed, int threads) {
    // Sized beforehand so that each index writes its own element and needs no lock. The sums are
    // formed afterwards in one thread, which makes the tally independent of the number of threads.
    std::vector<Outcome> outcomes(static_cast<std::size_t>(count));
    ForEachIndexInParallel(outcomes.size(), threads, [&](std::size_t i) {
        outcomes[i] = Study(model, truth, factor, perLevel, seed, i);
    });
    Tally t;
    t.dataSets = count;
    for (const Outcome& o : outcomes) {
        if (!o.fitted) continue;
        ++t.fitted;
        for (std::size_t k = 0; k < 4; ++k) t.rejected[k] += o.rejected[k];
        t.waldCovers += o.waldCovers;
        t.profileCovers += o.profileCovers;
    }
    return t;
}

// "share % (Monte Carlo standard error)".
std::string Cell(int hits, int count) {
    // The standard error is the binomial one, sqrt(p (1 - p) / count). For example, 100 hits of
    // 2000 give p = 0.05 and an error of 0.0049, printed as "5.0 (0.49)".
    const double p = static_cast<double>(hits) / count;
    char cell[64];
    std::snprintf(cell, sizeof cell, "%.1f (%.2f)", 100.0 * p,
                  100.0 * std::sqrt(p * (1.0 - p) / count));
    return cell;
}

}  // namespace

int main(int argc, char** argv) {
    int dataSets = 2000;
    std::uint64_t seed = 1;
    int threads = 0;
    int perLevel = 6;
    CLI::App cli(
        "The size of the comparison's tests and the coverage of the life factor's "
        "intervals on simulated pairs of groups.");
    cli.add_option("--datasets", dataSets, "simulated pairs per case")->check(CLI::PositiveNumber);
    cli.add_option("--seed", seed, "seed of the simulation");
    cli.add_option("--threads", threads, "threads (0: every core)");
    cli.add_option("--per-level", perLevel, "tests of each group at each of the five levels")
        ->check(CLI::PositiveNumber);
    CLI11_PARSE(cli, argc, argv);

    struct Case {
        const char* name;
        const Model* model;
        Eigen::VectorXd truth;
        double factor;
    };
    // The equal-curves cases measure the size of all four tests; at factor 2 the position and
    // all-at-once columns show how often a real difference is found instead. The factor is also
    // the true value that both intervals have to hold.
    const std::vector<Case> cases = {
        {"Weibull line, equal curves", &WeibullLine(), Parameters(-5.0, 18.5, 3.0), 1.0},
        {"Weibull line, life factor 2", &WeibullLine(), Parameters(-5.0, 18.5, 3.0), 2.0},
        {"log-normal line, equal curves", &LogNormalLine(), Parameters(-5.0, 18.3, 0.25), 1.0},
        {"log-normal line, life factor 2", &LogNormalLine(), Parameters(-5.0, 18.3, 0.25), 2.0},
    };
    std::printf(
        "| case | fitted | same scatter rejected | same slope rejected | same position "
        "rejected | all at once rejected | life factor Wald covers | life factor "
        "profile covers |\n|---|---|---|---|---|---|---|---|\n");
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const Case& c = cases[k];
        // Each case gets its own seed, so the cases do not reuse one stream of draws. Because the
        // seed follows the position in the list, reordering or inserting cases changes their
        // results.
        const Tally t = Run(*c.model, c.truth, c.factor, perLevel, dataSets, seed + k, threads);
        std::printf("| %s | %d of %d | %s | %s | %s | %s | %s | %s |\n", c.name, t.fitted,
                    t.dataSets, Cell(t.rejected[0], t.fitted).c_str(),
                    Cell(t.rejected[1], t.fitted).c_str(), Cell(t.rejected[2], t.fitted).c_str(),
                    Cell(t.rejected[3], t.fitted).c_str(), Cell(t.waldCovers, t.fitted).c_str(),
                    Cell(t.profileCovers, t.fitted).c_str());
    }
    std::printf("\n%.0f s wall\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    return 0;
}
