#pragma once

// The messages of a run of either program, each printed as "PROGRAM: MESSAGE".
namespace sncurve::text {

// Two outputs go to standard output: their options.
inline constexpr char kTwoOnStandardOutput[] =
    "Error: %s and %s both name standard output (-); choose a file for one of them.";
// An output would replace an input: option, output path, input path.
inline constexpr char kOutputReplacesInput[] =
    "Error: the output %s (%s) would replace the input file %s; choose another name.";
// Two outputs name one file: option, option, path.
inline constexpr char kOutputsCoincide[] =
    "Error: %s and %s name the same file %s; choose another name for one of them.";
// An output cannot be created (checked before the work): path, reason.
inline constexpr char kCannotCreate[] = "Error: cannot create %s (%s).";
// An output file could not be written completely: path, reason.
inline constexpr char kCannotWrite[] =
    "Error: %s could not be written completely (%s); an earlier file of that name is unchanged.";
// An output could not be written completely to standard output: what, reason.
inline constexpr char kCannotWriteStandardOutput[] =
    "Error: the %s could not be written completely to standard output (%s).";
// The result file read by sncurve-report cannot be used: path, what is wrong.
inline constexpr char kBadResultFile[] = "Error: %s is not a readable result file of sncurve: %s.";
// The result file just written cannot be read back: what is wrong.
inline constexpr char kResultNotAnalysable[] = "Error: the result file cannot be analysed: %s.";
// The report's note where its diagram went: path.
inline constexpr char kDiagramWritten[] = "S-N diagram written to %s";

// The progress line of a long stage on a terminal's standard error, then kStageElapsed or
// kStageLeft. The search: repetitions done, repetitions in all.
inline constexpr char kStageRepetitions[] = "Search: %d of %d repetitions done, ";
// The model table: models fitted, models in all.
inline constexpr char kStageModelFits[] = "Model table: %d of %d models fitted, ";
// The bootstrap: replicates still to fit, replicates in all.
inline constexpr char kStageReplicates[] =
    "Bootstrap: %d of %d replicates to go (set by --bootstrap), ";
// The profile-likelihood bounds of the quantile curves: bounds done, bounds in all.
inline constexpr char kStageBounds[] = "Profile bounds: %d of %d done, ";
// Before the stage's first step: minutes and seconds since it began (long long).
inline constexpr char kStageElapsed[] = "%lld:%02lld elapsed";
// After it: minutes and seconds left at the pace so far (long long).
inline constexpr char kStageLeft[] = "about %lld:%02lld left";

}  // namespace sncurve::text
