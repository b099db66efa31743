/*
 * Holds the fixed wording of sncurve's own options as character arrays. ParseArgumentMode passes
 * the general texts on through ProgramCommandLine, attaches the option helps to their CLI11
 * options and returns the fault texts from its checks. Texts with % conversions go through
 * FormatText, so the type and order of the conversions must stay in step with the arguments at the
 * call. Several texts state defaults, limits and exit statuses that are set in code elsewhere, so
 * the two have to be changed together.
 */
#pragma once

// The texts of sncurve's own options and help; those of the options both programs take are in
// run_option_text.hpp. Formats take their arguments in the order their comment names.
namespace sncurve::text {

// Reaches the version line, the usage errors and, as request.program, the prefix of the
// comparison's messages. The array has static storage, so the pointer kept in the request outlives
// the ProgramCommandLine it came from.
inline constexpr char kProgramName[] = "sncurve";

// The first line of the help.
inline constexpr char kHelpDescription[] =
    "Estimates the S-N curve and its scatter from fatigue test results (failures and run-outs)\n"
    "by censored Weibull maximum likelihood, ten repetitions of an ant-stigmergy search. Without\n"
    "arguments the program asks for the data file and the iteration count instead.";

// The end of the help: formats, outputs, exit statuses.
inline constexpr char kHelpFooter[] =
    "DATA is a plain file of three numbers per test (Sa N flag; flag 1 = failure, anything else\n"
    "a run-out), or a CSV or TSV table with a header row, chosen by the extension .csv or .tsv\n"
    "or by --format. A table's fields are separated by commas, semicolons or tabs, whichever\n"
    "the header row shows (or --delimiter); with semicolons, or --decimal-comma, numbers may have\n"
    "a decimal comma. Its columns are found by their names, in any case, units in brackets and\n"
    "punctuation ignored: Sa, S, stress, amplitude, stress amplitude or load; N, Nf, cycles,\n"
    "life, cycles to failure or number of cycles; flag, failure, failed, status, broken or\n"
    "fracture (1 = failure), or run-out, censored, suspended or survived (1 = run-out).\n"
    "--columns names them instead. The flag may also be a word: failure, failed, broken,\n"
    "fracture, yes; run-out, survived, censored, suspended, no. In a table, lines starting\n"
    "with # are comments; a plain file holds numbers only, no header and no comments. Numbers\n"
    "are decimal (250, 1.5e6), in files and options alike: hexadecimal, inf and nan are\n"
    "refused. Tables are read as UTF-8.\n"
    "\n"
    "-n 0 runs no search: each repetition reports its start point. The default of 2000: on\n"
    "nine published and synthetic data sets of 16 to 304 tests, 2000 iterations brought the\n"
    "best repetition within 0.01 log-likelihood units of the maximum on five, 1000 on three;\n"
    "the time grows in proportion to the count.\n"
    "\n"
    "The result file is the one the dialogue writes for the same data and count, byte for\n"
    "byte, named like it by default: DATA without its last four characters, then\n"
    "_MinCompare_itMax<N>.txt (--no-result-file: none). The best repetition is then refined to\n"
    "the exact maximum of the likelihood. A short summary gives the data, the estimate with its\n"
    "line N = C Sa^-k and scatter T_N and T_S, the models' AIC, the design curve and the\n"
    "strength at each life of --at-life, cautions first; --details adds the full tables.\n"
    "\n"
    "The design analysis that follows bounds the quantile lives N_p by three methods (Wald,\n"
    "profile likelihood and the parametric bootstrap-t, which is recommended), gives the design\n"
    "curve of --design, and compares the Weibull model with the log-normal one. --bootstrap 0\n"
    "leaves the bootstrap out; the same --seed gives the same bounds whatever --threads.\n"
    "--design none leaves the analysis out; --model, --fix, --at-life and --probability-plot,\n"
    "which serve it, are refused then.\n"
    "-p lists the failure probabilities of the quantiles, each between 0 and 1. With --json -\n"
    "the document goes to standard output and the summary to standard error.\n"
    "\n"
    "Several DATA files, or one table with --group COLUMN, compare conditions instead: the\n"
    "Weibull and log-normal lines (or --model) fitted four ways, from each group its own curve\n"
    "to one curve for all, run-outs censored; likelihood-ratio tests of same scatter, slope and\n"
    "position, and each group's life and strength factor against the first (or --reference).\n"
    "\n"
    "Exit status: 0 success, 1 a data or run error, 2 a usage error.\n";

// The usage line after a usage error.
inline constexpr char kUsage[] = "Usage: sncurve [OPTIONS] DATA\n";

// The default is not repeated here, because ParseArgumentMode gives it to CLI11 through
// default_str. Zero is accepted and means that no search is run.
inline constexpr char kIterationsHelp[] = "iterations of each of the ten repetitions";
// The default name is made only in finish, once the data path and the count are both known. By the
// footer's rule, tests.txt with -n 500 gives tests_MinCompare_itMax500.txt.
inline constexpr char kOutputHelp[] = "the result file (default: named as the dialogue names it)";
// In a comparison the same option receives the diagram of the compared groups, drawn by
// DrawComparisonDiagram.
inline constexpr char kSvgHelp[] = "also draw the S-N diagram of the refined estimate to FILE";
// CLI11 is not told that the two options exclude each other; finish checks the pair and answers
// with kOutputWithoutResultFile.
inline constexpr char kNoResultFileHelp[] = "write no result file (not with -o)";
// Travels separately as ProgramCommandLine::threadsHelp, because --threads is a shared option
// while the work it speeds up depends on the program.
inline constexpr char kThreadsHelp[] =
    "threads of search (at most 10) and bootstrap (default: all cores)";

// Usage errors of sncurve's own options.
inline constexpr char kBadCount[] = "expected a whole number from %d to 2147483647, got \"%s\"";
// The order matters because in a staircase test each stress level follows from the result of the
// test before it. The flag also turns the result file off.
inline constexpr char kStaircaseHelp[] =
    "evaluate DATA as a staircase test, in test order (no search)";
// The option that does not go with --staircase.
inline constexpr char kStaircaseWith[] =
    "--staircase evaluates a staircase without a search: %s does not go with it";
// Returned as it stands, without FormatText, so unlike its neighbours it must not contain
// conversions that wait for an argument.
inline constexpr char kOutputWithoutResultFile[] =
    "-o names a result file and --no-result-file asks for none; give one of them";

}  // namespace sncurve::text
