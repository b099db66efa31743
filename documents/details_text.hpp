#pragma once

// The texts of the estimate block of --details.
namespace sncurve::text {

inline constexpr char kDetailsEstimateHeader[] =
    "Maximum-likelihood estimate (exact: it does not depend on the search):\n";
// The same for a model the search does not estimate: the model's name.
inline constexpr char kDetailsModelEstimateHeader[] =
    "Maximum-likelihood estimate of the %s model (refined from its own start):\n";
// The model analysed could not be fitted: the caution at the top says why.
inline constexpr char kDetailsNoEstimate[] =
    "Maximum-likelihood estimate of the %s model: none, the model could not be fitted (see "
    "CAUTION)\n";
// Width of the names' column, parameter name, value, standard error.
inline constexpr char kDetailsParameter[] = "  %-*s  %14.7g   standard error %.4g\n";
// Width, parameter name, value, lower or upper.
inline constexpr char kDetailsParameterAtBound[] =
    "  %-*s  %14.7g   on its %s bound: no standard error\n";
// Width, parameter name, value.
inline constexpr char kDetailsParameterNoError[] =
    "  %-*s  %14.7g   standard error not available (the information is not positive "
    "definite)\n";
// Width, parameter name, value of a parameter the model holds unless --fix gives it a value.
inline constexpr char kDetailsParameterHeld[] =
    "  %-*s  %14.7g   held by the model (--fix may set it): not estimated\n";
// Width, parameter name, value of a parameter in which the likelihood is flat.
inline constexpr char kDetailsParameterFlat[] =
    "  %-*s  %14.7g   no standard error: the likelihood is flat in it between two tested levels "
    "(its profile interval below)\n";
// Width, parameter name, value of a parameter held by --fix.
inline constexpr char kDetailsParameterFixed[] = "  %-*s  %14.7g   fixed (--fix): not estimated\n";
// The slope's line when every test is at one stress level: width, parameter name.
inline constexpr char kDetailsNoSlope[] =
    "  %-*s  not estimated: the data fix no slope (see CAUTION)\n";
inline constexpr char kDetailsLogLikelihood[] = "  log-likelihood %.10g\n";
// The information criteria, where no table of models gives them.
inline constexpr char kDetailsInformation[] = "  AIC %.10g, BIC %.10g\n";
inline constexpr char kDetailsCorrelation[] = "  correlation of a1 and a0: %.6f\n";

}  // namespace sncurve::text
