#pragma once

namespace sncurve {

// Why a recipe could not be computed; each names the recipe first (a FormatText format).
inline constexpr char kRecipeTooFewFailures[] = "%s needs at least %d failures; the data have %d";
inline constexpr char kRecipeOneLevel[] =
    "%s needs failures at two stress levels or more; they are all at one";
inline constexpr char kRecipeSlopeNotPositive[] = "%s needs a fixed slope above 0, not %g";
inline constexpr char kRecipeSurvivalOutside[] =
    "%s needs a survival probability between 0.5 and 1, not %g";
inline constexpr char kRecipeConfidenceOutside[] =
    "%s needs a confidence between 0.5 and 1, not %g";
inline constexpr char kDin50100NoHorizons[] =
    "%s needs horizons: two levels or more at or below the highest run-out level, with two tests "
    "or more each";
inline constexpr char kDin50100FewFiniteFailures[] =
    "%s needs at least %d failures at two levels or more above the highest run-out level; the "
    "data have %d at %d";
inline constexpr char kDin50100FiniteSlope[] =
    "%s needs a finite-life line whose life falls as the load rises above the highest run-out "
    "level";
inline constexpr char kDin50100NoLifeScatter[] =
    "%s needs scatter among the lives above the highest run-out level; they all lie on the line";
inline constexpr char kDin50100NoProbitLine[] =
    "%s needs a probit line through the horizons (see the DIN 50100 evaluation's caution)";

// What each recipe leaves out, in one sentence.
inline constexpr char kE739Ignores[] =
    "ignores the run-outs and assumes normal log lives with one scatter at every level";
inline constexpr char kCharacteristicFixedIgnores[] =
    "ignores the run-outs and the uncertainty of the slope, which it holds fixed";
inline constexpr char kCharacteristicDataIgnores[] =
    "ignores the run-outs and the uncertainty of the slope, taken from the data as if exact";
inline constexpr char kMeanTwoSdIgnores[] =
    "ignores the run-outs and the uncertainty of the line: no confidence, the sample's s taken "
    "as the true scatter";
inline constexpr char kDin50100Ignores[] =
    "ignores the lives of the run-outs and of the horizons' failures (only their outcomes count) "
    "and "
    "the uncertainty of both lines: no confidence, the sample's scatters taken as the true ones";

}  // namespace sncurve
