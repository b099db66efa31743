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

}  // namespace sncurve
