// sncurve_coverage: the empirical coverage of the interval methods of the
// design analysis on simulated experiments with known parameters.
#include <CLI/CLI.hpp>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "model/lognormal_line.hpp"
#include "model/random_fatigue_limit.hpp"
#include "validation/coverage.hpp"
#include "validation/model_coverage.hpp"

namespace {

using sncurve::validation::CoverageTally;
using sncurve::validation::Hits;
using sncurve::validation::StudyDesign;

constexpr double kNever = std::numeric_limits<double>::infinity();

// The experiments: 3, 5 and 10 tests at each of four stress amplitudes,
// stopped at 5e6 cycles, and 5 each without run-outs; 20 uncensored tests with
// one more stopped early, at Sa = 250 after 2e5 cycles, so that failures lie
// beyond the only run-out; and 5 and 8 specimens, too few for the methods.
const std::vector<StudyDesign> kDesigns = {
    {"12 specimens, run-outs at 5e6", {120, 150, 200, 250}, 3, 5e6},
    {"20 specimens, run-outs at 5e6", {120, 150, 200, 250}, 5, 5e6},
    {"20 specimens, uncensored", {120, 150, 200, 250}, 5, kNever},
    {"40 specimens, run-outs at 5e6", {120, 150, 200, 250}, 10, 5e6},
    {"20 uncensored + 1 stopped at 2e5 (Sa 250)", {120, 150, 200, 250}, 5, kNever, {{250, 2e5}}},
    {"8 specimens, run-outs at 5e6", {120, 150, 200, 250}, 2, 5e6, {}, true},
    {"5 specimens, run-outs at 5e6", {120, 150, 175, 200, 250}, 1, 5e6, {}, true},
};

const char* const kMethodNames[] = {"Wald", "profile", "bootstrap-t"};

// Whether a method gives the target at all: BETA has no bootstrap interval, the band is the
// bootstrap's alone.
bool Given(std::size_t target, std::size_t method) {
    if (target == 3) return method != 2;
    if (target == 5) return method == 2;
    return true;
}

// Whether the target's coverage is held to the minimum: not the pointwise bounds over every level
// at once, which are not made for it, nor the small designs.
bool Checked(const StudyDesign& design, std::size_t target) {
    return !design.small && target != 4;
}

double Share(const Hits& h) {
    return h.counted > 0 ? static_cast<double>(h.covered) / h.counted
                         : std::numeric_limits<double>::quiet_NaN();
}

// "coverage % (standard error)" or "-" where the method gave no interval.
std::string Cell(const Hits& h) {
    if (h.counted == 0) return "-";
    const double p = Share(h);
    char text[64];
    std::snprintf(text, sizeof text, "%.1f (%.2f)", 100.0 * p,
                  100.0 * std::sqrt(p * (1.0 - p) / h.counted));
    return text;
}

// The other models' studies: the log-normal line on the designs' stresses, and the
// normal/normal random fatigue limit near the laminate panels' fit, at their five levels.
struct ModelStudy {
    const sncurve::Model* model;
    StudyDesign design;
    std::vector<double> truth;
};

std::vector<ModelStudy> ModelStudies() {
    return {
        {&sncurve::LogNormalLine(),
         {"log-normal line, 20 specimens, run-outs at 5e6", {120, 150, 200, 250}, 5, 5e6},
         {-4.0, 15.0, 0.3}},
        {&sncurve::RandomFatigueLimit(sncurve::Family::kNormal, sncurve::Family::kNormal),
         {"rfl-normal-normal, 75 specimens, run-outs at 1e7", {270, 280, 300, 340, 380}, 15, 1e7},
         {-5.1, 37.18, 0.289, 5.366, 0.031}},
    };
}

// Runs the other models' studies and prints their table.
void RunModelStudies(const sncurve::validation::StudyOptions& options) {
    std::printf(
        "\nOther models: %d data sets per design, %d bootstrap replicates each; one-sided lower "
        "bounds of\nN_10 at the lowest and at the middle stress and of the fatigue limit's "
        "median.\n\n| design | method | N_10 lowest Sa | N_10 middle Sa | limit median | "
        "fitted | replicates left out |\n|---|---|---|---|---|---|---|\n",
        options.dataSets, options.replicates);
    const std::vector<ModelStudy> studies = ModelStudies();
    for (std::size_t d = 0; d < studies.size(); ++d) {
        const ModelStudy& study = studies[d];
        const Eigen::VectorXd truth = Eigen::Map<const Eigen::VectorXd>(
            study.truth.data(), static_cast<Eigen::Index>(study.truth.size()));
        const sncurve::validation::ModelCoverageTally t = sncurve::validation::RunModelCoverage(
            *study.model, study.design, truth, options, 100 + d);
        for (std::size_t m = 0; m < sncurve::validation::kMethods; ++m) {
            std::printf("| %s | %s |", m == 0 ? study.design.name.c_str() : "", kMethodNames[m]);
            for (std::size_t target = 0; target < sncurve::validation::kModelTargets; ++target) {
                std::printf(" %s |", Cell(t.hits[target][m]).c_str());
            }
            if (m == 0) {
                std::printf(" %d of %d | %lld of %lld |\n", t.dataSets - t.unfitted, t.dataSets,
                            t.replicatesLeftOut, t.replicates);
            } else {
                std::printf(" | |\n");
            }
        }
        std::fflush(stdout);
    }
}

// Runs the Weibull line's designs whose name contains `only` and prints their two tables;
// whether every checked coverage is at least `minimumCoverage`.
bool RunWeibullStudy(const sncurve::validation::StudyOptions& options, const Eigen::VectorXd& truth,
                     const std::string& only, double minimumCoverage) {
    std::printf(
        "Coverage of %.0f %% intervals and one-sided bounds; truth a1 = %g, a0 = %g, BETA = %g;\n"
        "%d data sets per design, %d bootstrap replicates each, seed %llu.\n"
        "Quantiles at the lowest stress, Sa = 120; the last two columns over every tested stress "
        "at once. Each entry: coverage in %% "
        "(Monte Carlo standard error).\n\n",
        100.0 * options.confidence, truth[0], truth[1], truth[2], options.dataSets,
        options.replicates, static_cast<unsigned long long>(options.seed));
    std::printf(
        "| design | method | N_10 one-sided lower | N_10 two-sided | N_50 two-sided | "
        "BETA two-sided | N_10 pointwise lower, all levels at once | N_10 simultaneous band, "
        "all levels |\n|---|---|---|---|---|---|---|---|\n");

    std::vector<CoverageTally> tallies;
    bool inRange = true;
    std::vector<std::size_t> chosen;
    for (std::size_t d = 0; d < kDesigns.size(); ++d) {
        if (kDesigns[d].name.find(only) != std::string::npos) chosen.push_back(d);
    }
    for (const std::size_t d : chosen) {
        const CoverageTally t = RunCoverage(kDesigns[d], truth, options, d);
        tallies.push_back(t);
        for (std::size_t m = 0; m < sncurve::validation::kMethods; ++m) {
            std::printf("| %s | %s |", m == 0 ? kDesigns[d].name.c_str() : "", kMethodNames[m]);
            for (std::size_t target = 0; target < sncurve::validation::kTargets; ++target) {
                const Hits& h = t.hits[target][m];
                std::printf(" %s |", Given(target, m) ? Cell(h).c_str() : "-");
                if (Given(target, m) && Checked(kDesigns[d], target) &&
                    !(Share(h) >= minimumCoverage)) {
                    inRange = false;
                }
            }
            std::printf("\n");
        }
        std::fflush(stdout);
    }

    std::printf(
        "\n| design | data sets fitted | estimated N_10 above the true one | mean BETA | "
        "mean bias-corrected BETA | bootstrap replicates left out | bootstrap-t quoted |\n"
        "|---|---|---|---|---|---|---|\n");
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        const std::size_t d = chosen[i];
        const CoverageTally& t = tallies[i];
        const int fitted = t.dataSets - t.unfitted;
        std::printf("| %s | %d of %d | %.1f %% | %.3f | %.3f | %lld of %lld | %d of %d |\n",
                    kDesigns[d].name.c_str(), fitted, t.dataSets,
                    100.0 * t.estimateAboveTrueN10 / std::max(1, fitted),
                    t.sumBeta / std::max(1, fitted), t.sumCorrectedBeta / std::max(1, fitted),
                    t.replicatesLeftOut, t.replicates, t.bootstrapQuoted, fitted);
    }
    return inRange;
}

}  // namespace

int main(int argc, char** argv) {
    sncurve::validation::StudyOptions options;
    double minimumCoverage = 0.0;
    CLI::App app{"Empirical coverage of the interval methods on simulated S-N experiments"};
    app.add_option("--datasets", options.dataSets, "data sets per design")->capture_default_str();
    app.add_option("--replicates", options.replicates, "bootstrap replicates per data set")
        ->capture_default_str();
    app.add_option("--seed", options.seed, "seed of the whole study")->capture_default_str();
    app.add_option("--threads", options.threads, "worker threads, 0: one per core")
        ->capture_default_str();
    app.add_option("--minimum-coverage", minimumCoverage,
                   "exit with status 1 when a coverage falls below this (0..1) or is missing");
    std::string only;
    app.add_option("--designs", only,
                   "run only the designs whose name contains this text (default: all)");
    int modelDataSets = 0;
    app.add_option("--model-datasets", modelDataSets,
                   "data sets of each other model's study (log-normal line, random fatigue "
                   "limit); 0: none")
        ->capture_default_str();
    CLI11_PARSE(app, argc, argv);

    const Eigen::VectorXd truth = sncurve::LineParameters(-4.0, 15.0, 3.0);
    const auto start = std::chrono::steady_clock::now();
    // --datasets 0 leaves the Weibull line's study out, for the other models' alone.
    const bool inRange =
        options.dataSets <= 0 || RunWeibullStudy(options, truth, only, minimumCoverage);
    if (modelDataSets > 0) {
        sncurve::validation::StudyOptions modelOptions = options;
        modelOptions.dataSets = modelDataSets;
        RunModelStudies(modelOptions);
    }
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    std::printf("\nwall time %.1f s\n", wall.count());
    if (!inRange) {
        std::fprintf(stderr, "sncurve_coverage: a coverage is below %g or missing\n",
                     minimumCoverage);
        return 1;
    }
    return 0;
}
