// The knee line's recovery of its own truth: data sets drawn from the line with a knee at 2e6
// cycles, fitted as the program fits them, and the share of them whose profile-likelihood
// interval of the knee's stress S_D holds the true one, with its Monte Carlo standard error;
// beside it the share in which the knee line's AIC beats the log-normal line's. Prints a Markdown
// table.

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <vector>

#include "inference/parameter_intervals.hpp"
#include "inference/refine.hpp"
#include "inference/uncertainty.hpp"
#include "model/fixed_parameters.hpp"
#include "model/knee_line.hpp"
#include "model/lognormal_line.hpp"
#include "validation/share.hpp"

namespace {

using namespace sncurve;
using validation::Share;

constexpr double kLogC = 18.2;  // log10 N = kLogC - kSlope log10 Sa
constexpr double kSlope = 5.0;
constexpr double kKneeCycles = 2e6;
constexpr double kRunOut = 1e7;
constexpr int kLevels = 8;
constexpr double kLowestSa = 200.0;
constexpr double kHighestSa = 400.0;

// Eight levels evenly spaced in log Sa from 200 to 400, all moved by one uniform draw within
// half a spacing, so that the knee falls anywhere between two levels; `perLevel` tests each.
TestDesign Design(int perLevel, std::mt19937_64& generator) {
    std::uniform_real_distribution<double> offset(-0.5, 0.5);
    const double low = std::log10(kLowestSa);
    const double spacing = (std::log10(kHighestSa) - low) / (kLevels - 1);
    const double shift = spacing * offset(generator);
    TestDesign design;
    for (int i = 0; i < kLevels; ++i) {
        for (int t = 0; t < perLevel; ++t) {
            design.push_back({low + shift + spacing * i, std::log(kRunOut)});
        }
    }
    return design;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app("The knee line's recovery of a knee at 2e6 cycles");
    int datasets = 200;
    std::uint64_t seed = 1;
    double confidence = 0.95;
    app.add_option("--datasets", datasets, "data sets per design")->check(CLI::PositiveNumber);
    app.add_option("--seed", seed, "seed of the generator");
    app.add_option("--confidence", confidence, "of the intervals")->check(CLI::Range(0.5, 0.999));
    CLI11_PARSE(app, argc, argv);

    const double log10SD = (kLogC - std::log10(kKneeCycles)) / kSlope;
    std::printf(
        "log10 N = %g - %g log10 Sa, knee at %g cycles (S_D = %.4g); %d data sets per design, "
        "seed %llu, confidence %g.\n\n",
        kLogC, kSlope, kKneeCycles, std::pow(10.0, log10SD), datasets,
        static_cast<unsigned long long>(seed), confidence);
    std::printf(
        "| k2 | sigma | tests per level | S_D within its interval | no interval | knee's AIC "
        "below the log-normal line's |\n");
    std::printf("|---|---|---|---|---|---|\n");
    std::mt19937_64 generator(seed);
    for (const double k2 : {0.0, 9.0}) {
        const std::vector<FixedParameter> fixed = {{"k2", k2}};
        const std::shared_ptr<const Model> model = FixParameters(KneeLine(), fixed);
        for (const double sigma : {0.15, 0.3}) {
            for (const int perLevel : {3, 6}) {
                Share covered;
                Share missing;
                Share wins;
                Eigen::VectorXd truth(5);
                truth << -kSlope, kLogC, sigma, std::numbers::ln10 * log10SD, k2;
                for (int d = 0; d < datasets; ++d) {
                    const CensoredSample sample =
                        model->Simulate(truth, Design(perLevel, generator), generator);
                    const Refinement fit = RefineEstimate(*model, sample, model->Start(sample));
                    const Refinement line =
                        RefineEstimate(LogNormalLine(), sample, LogNormalLine().Start(sample));
                    // AIC: the knee line has one parameter more than the log-normal line.
                    if (fit.converged && line.converged) {
                        wins.Add(fit.atEstimate.value + 1.0 < line.atEstimate.value);
                    }
                    const Uncertainty u =
                        EstimateUncertainty(fit.atEstimate.hessian, fit.estimate, fit.onBound);
                    const std::vector<ParameterInterval> intervals =
                        BoundParameters(sample, fit, u, confidence);
                    const MethodBounds& knee =
                        intervals[static_cast<std::size_t>(kKneeLnSD)].profile;
                    missing.Add(!fit.converged || !knee.available);
                    if (!fit.converged || !knee.available) continue;
                    covered.Add(knee.lower <= truth[kKneeLnSD] && truth[kKneeLnSD] <= knee.upper);
                }
                std::printf("| %s | %g | %d | %.3f +- %.3f | %d of %d | %.3f |\n",
                            k2 == 0.0 ? "horizontal" : "9", sigma, perLevel, covered.Value(),
                            covered.Error(), missing.hits, missing.tries, wins.Value());
                std::fflush(stdout);
            }
        }
    }
    return 0;
}
