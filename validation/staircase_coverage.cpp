// The coverage study of the staircase's bounds: staircases simulated on pieces of normal
// strength, evaluated as the program evaluates them, and the share of them whose bound holds the
// true value, with its Monte Carlo standard error. Prints a Markdown table.

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "inference/staircase_analysis.hpp"
#include "model/normal_distribution.hpp"
#include "validation/share.hpp"

namespace {

using namespace sncurve;
using validation::Share;

constexpr double kMean = 300.0;
constexpr double kSd = 10.0;

// A staircase of `tests` tests with step `step`, the first at the mean moved by a uniform draw
// within half a step (so that the levels do not sit on the mean in every data set).
DataTable Simulate(int tests, double step, std::mt19937_64& generator) {
    std::normal_distribution<double> strength(kMean, kSd);
    std::uniform_real_distribution<double> offset(-0.5, 0.5);
    DataTable table;
    double level = kMean + step * offset(generator);
    for (int t = 0; t < tests; ++t) {
        const bool survived = strength(generator) > level;
        table.push_back({level, survived ? 1e7 : 1e6, survived ? 0.0 : 1.0});
        level += survived ? step : -step;
    }
    return table;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app("The coverage of the staircase evaluation's bounds");
    int datasets = 1000;
    std::uint64_t seed = 1;
    double confidence = 0.95;
    app.add_option("--datasets", datasets, "staircases per design")->check(CLI::PositiveNumber);
    app.add_option("--seed", seed, "seed of the generator");
    app.add_option("--confidence", confidence, "of the bounds")->check(CLI::Range(0.5, 0.999));
    CLI11_PARSE(app, argc, argv);

    const double trueS10 = kMean + NormalQuantile(0.1) * kSd;
    std::printf(
        "Normal strength, mean %g, sd %g; %d staircases per design, seed %llu, "
        "confidence %g.\n\n",
        kMean, kSd, datasets, static_cast<unsigned long long>(seed), confidence);
    std::printf(
        "| tests | step / sd | exact: S_50 interval | exact: S_10 lower bound | "
        "exact: no estimate | Dixon-Mood: mean +- t s/sqrt(F) | Dixon-Mood: none |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    std::mt19937_64 generator(seed);
    for (const int tests : {15, 25, 40}) {
        for (const double stepInSd : {0.5, 1.0, 2.0}) {
            Share median;
            Share s10;
            Share exactMissing;
            Share dixonMood;
            Share dixonMoodMissing;
            StaircaseOptions options;
            options.confidence = confidence;
            for (int d = 0; d < datasets; ++d) {
                const DataTable table = Simulate(tests, stepInSd * kSd, generator);
                const StaircaseAnalysis a = AnalyseStaircase(table, options);
                const PassFailFit& fit = a.likelihood;
                const bool exact = fit.estimated && fit.strengths[0].bounds.available &&
                                   fit.strengths[1].bounds.available;
                exactMissing.Add(!exact);
                if (exact) {
                    const MethodBounds& m = fit.strengths[0].bounds;
                    median.Add(m.lower <= kMean && kMean <= m.upper);
                    s10.Add(fit.strengths[1].bounds.oneSidedLower <= trueS10);
                }
                const bool dm = a.dixonMood.estimated && a.dixonMood.medianBounds.available;
                dixonMoodMissing.Add(!dm);
                if (dm) {
                    const MethodBounds& b = a.dixonMood.medianBounds;
                    dixonMood.Add(b.lower <= kMean && kMean <= b.upper);
                }
            }
            std::printf("| %d | %g | %s | %s | %s | %s | %s |\n", tests, stepInSd,
                        median.Text().c_str(), s10.Text().c_str(), exactMissing.Text().c_str(),
                        dixonMood.Text().c_str(), dixonMoodMissing.Text().c_str());
        }
    }
    return 0;
}
