#pragma once

#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "inference/log_life_regression.hpp"
#include "model/censored_sample.hpp"

namespace sncurve {

// A figure a recipe does not use.
inline constexpr double kNoFigure = std::numeric_limits<double>::quiet_NaN();

// The slope m of N = C Sa^-m that a recipe's line takes: a fixed value, or the data's
// least-squares slope.
struct SlopeChoice {
    bool fromData = false;
    double fixed = 3.0;  // when not fromData; must be above 0
};

// What the recipes compute beside their standard's fixed figures.
struct StandardOptions {
    std::vector<std::string> names;    // recipes of FindStandardRecipe, in the order asked
    std::optional<SlopeChoice> slope;  // none: each recipe's own default
    double survival = 0.95;            // of the characteristic curve, in (0.5, 1)
    double confidence = 0.75;          // of the characteristic curve, in (0.5, 1)
    std::vector<double> lives;         // cycles at which the band is also given
};

// The lives of a line or band at one stress amplitude, in cycles.
struct RecipePoint {
    double Sa = kNoFigure;
    double median = kNoFigure;
    double lower = kNoFigure;  // the design line, or the band's lower edge
    double upper = kNoFigure;  // the band's upper edge; NaN for a design line
};

// The lack-of-fit F test of a straight line against the means of the levels, where some levels
// have replicates: lack of fit over pure error, against F(0.95; levels - 2, n - levels).
struct LinearityTest {
    bool done = false;  // false: fewer than three levels, or no replicate
    int levels = 0;
    double lackOfFitSquares = 0.0;
    double pureErrorSquares = 0.0;
    int lackOfFitDegrees = 0;
    int pureErrorDegrees = 0;
    double statistic = kNoFigure;
    double critical = kNoFigure;  // F(0.95; lackOfFitDegrees, pureErrorDegrees)
    double pValue = kNoFigure;
    bool linear = true;  // statistic <= critical
};

// The recipe's design line beside the program's design line for the same survival and
// confidence, at the middle of the tested range (the mean of the extreme log10 Sa).
struct DesignComparison {
    double Sa = kNoFigure;
    double recipeLife = kNoFigure;
    double programLife = kNoFigure;  // NaN where the program's analysis quotes no bound
    double factor = kNoFigure;       // programLife / recipeLife
};

// One recipe's figures: the line log10 N = intercept + slope log10 Sa of the failures, and the
// design line below it. Figures a recipe does not use are NaN.
struct StandardResult {
    std::string name;
    std::string fault;  // why the recipe could not be computed; empty when it was
    LogLifeRegression regression;
    bool slopeFromData = true;
    double slope = kNoFigure;            // of log10 N on log10 Sa: -m
    double intercept = kNoFigure;        // log10 N at Sa = 1 of the median line
    int degrees = 0;                     // of s
    double s = kNoFigure;                // standard deviation of log10 N about the line
    double F = kNoFigure;                // the F quantile of the band
    double k = kNoFigure;                // multiple of s between the median and the design line
    double survival = 0.5;               // of the design line
    double confidence = 0.5;             // of the design line; 0.5: an estimate, no confidence
    bool twoSided = false;               // the confidence is that of a two-sided band
    double designIntercept = kNoFigure;  // of the straight design line; NaN for a band
    std::vector<RecipePoint> atLevels;   // every tested level, by decreasing Sa
    std::vector<RecipePoint> atLives;    // one per options.lives, at the Sa of the median's life
    LinearityTest linearity;
    double fat = kNoFigure;  // the design line's Sa at kFatLife cycles
    int detailCategory = 0;  // the highest class of kDetailCategories not above fat; 0: none
    DesignComparison comparison;
    const char* ignores = "";  // what the recipe leaves out, in one sentence
};

// One recipe: its name as --standard takes it and its computation.
struct StandardRecipe {
    const char* name;
    StandardResult (*compute)(const CensoredSample& sample, const StandardOptions& options);
};

// The recipe of that name; null when there is none.
const StandardRecipe* FindStandardRecipe(std::string_view name);

// "astm-e739, characteristic, mean-2sd".
std::string StandardRecipeNames();

// Each recipe of options.names computed on the sample, in that order. A recipe whose input does
// not suit it carries its fault; the others are computed all the same.
std::vector<StandardResult> ComputeStandards(const CensoredSample& sample,
                                             const StandardOptions& options);

// The lives of the recipe's lines at log10 Sa: the band, or the median and the design line.
RecipePoint RecipeLives(const StandardResult& r, double log10Sa);

// Why the regression cannot carry the recipe `name`: fewer than `leastFailures` failures, or a
// single level where `needsLevels`; empty when it can.
std::string RegressionFault(const char* name, const LogLifeRegression& r, int leastFailures,
                            bool needsLevels);

// Why the slope choice does not suit the recipe `name`; empty when it does.
std::string SlopeFault(const char* name, const SlopeChoice& slope);

// The recipe's lines at every tested level of the sample and at the median's Sa at each life.
void FillRecipePoints(StandardResult& r, const CensoredSample& sample,
                      const std::vector<double>& lives);

}  // namespace sncurve
