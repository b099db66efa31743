#pragma once

#include <limits>
#include <span>
#include <vector>

#include "inference/confidence_bounds.hpp"

namespace sncurve {

// One test run to a limit life: its load level and whether the piece survived that life.
struct PassFailOutcome {
    double level = 0.0;  // stress amplitude, > 0
    bool survived = false;
};

// How the fatigue strength of a piece is distributed over the pieces: normal in Sa, or normal
// in log10 Sa (log-normal).
enum class StrengthScale { kNormal, kLogNormal };

// What the likelihood of pass/fail outcomes is asked for.
struct PassFailOptions {
    StrengthScale scale = StrengthScale::kNormal;
    // Of the two-sided intervals and the one-sided lower bounds, in (0, 1).
    double confidence = 0.95;
    // The strengths S_P sought: a share P of the pieces fails below S_P, each in (0, 1).
    std::vector<double> failureProbabilities = {0.5, 0.1, 0.01};
};

// What keeps the likelihood from an estimate, or weakens it. The first three leave no estimate.
enum class PassFailCaution {
    kOneOutcome,           // every test failed, or every test survived
    kOneLevel,             // every test ran at one level
    kNoOverlap,            // every failure lies above every survival: the scatter's maximum is 0
    kNoMixedLevel,         // no level holds both outcomes: the scatter rests on the gaps alone
    kScatterAtLowerBound,  // the scatter's estimate ran to the smallest value searched
    kScatterAtUpperBound,  // the scatter's estimate ran to the largest value searched
    kNotConverged,         // the maximisation did not converge: no estimate
};

// The strength S_P below which a share P of the pieces fails, in units of Sa, with its
// likelihood-ratio (profile) bounds; an end the likelihood does not close within the searched
// range is infinite (0 for a lower end of a log-normal strength).
struct PassFailStrength {
    double failureProbability = 0.5;
    double estimate = std::numeric_limits<double>::quiet_NaN();
    MethodBounds bounds;
};

// The maximum-likelihood estimate of the strength's distribution from pass/fail outcomes.
struct PassFailFit {
    bool estimated = false;  // false: no estimate is defined (see cautions); the numbers are NaN
    StrengthScale scale = StrengthScale::kNormal;
    double confidence = 0.95;
    int tests = 0;
    int survivals = 0;
    int levels = 0;  // distinct levels
    // Of the strength on its scale: Sa for kNormal, log10 Sa for kLogNormal.
    double mean = std::numeric_limits<double>::quiet_NaN();
    double sd = std::numeric_limits<double>::quiet_NaN();
    MethodBounds meanBounds;  // profile bounds, on the scale
    MethodBounds sdBounds;    // profile bounds, on the scale
    double logLikelihood = std::numeric_limits<double>::quiet_NaN();
    // T_S = S_90% / S_10%, the strength at 90 % failures over that at 10 % (ScatterRatio).
    double scatterRatio = std::numeric_limits<double>::quiet_NaN();
    std::vector<PassFailStrength> strengths;  // in the order of failureProbabilities
    std::vector<PassFailCaution> cautions;    // in the order of PassFailCaution
};

// Maximises the likelihood of the outcomes, each test surviving with probability 1 - F(x) for x
// its level on the scale and F the normal distribution of the strength, over the mean and the
// logarithm of the standard deviation (which lies between a thousandth of the smallest gap
// between levels and a hundred times their range), then bounds the mean, the standard deviation
// and each S_P by the profile likelihood at the options' confidence. Deterministic.
PassFailFit FitPassFail(std::span<const PassFailOutcome> outcomes, const PassFailOptions& options);

// T_S = S_90% / S_10% of a strength of this mean and standard deviation on its scale: 10^(2 z_0.9
// sd) for a log-normal strength; for a normal one NaN unless S_10% is above 0.
double ScatterRatio(double mean, double sd, StrengthScale scale);

// Whether the caution leaves the fit without an estimate.
bool LeavesNoEstimate(PassFailCaution caution);

}  // namespace sncurve
