#pragma once

// The texts of the options both programs take, and of the usage errors of either program. Formats
// take their arguments in the order their comment names.
namespace sncurve::text {

inline constexpr char kHelpHelp[] = "print this help and exit";
inline constexpr char kVersionHelp[] = "print the version and exit";
inline constexpr char kDataHelp[] = "the test results";

// After a usage error: the program's name, what is wrong; then the usage and this, with the
// program's name.
inline constexpr char kUsageError[] = "%s: %s\n";
inline constexpr char kSeeHelp[] = "Run '%s --help' for the options.\n";

inline constexpr char kJsonHelp[] = "also write the run as JSON to FILE (- : standard output)";
inline constexpr char kHtmlHelp[] =
    "also write a self-contained HTML report to FILE (- : standard output)";
inline constexpr char kHtmlDateHelp[] =
    "date the HTML report (today, or the day of SOURCE_DATE_EPOCH)";
inline constexpr char kHtmlDateWithoutHtml[] = "--html-date: there is no --html report to date";
inline constexpr char kBadSourceDateEpoch[] =
    "SOURCE_DATE_EPOCH: expected a count of seconds for the HTML report's date, got \"%s\"";
inline constexpr char kUnitHelp[] =
    "unit of Sa, such as MPa (default: the one of a table's Sa header)";
inline constexpr char kLifeUnitHelp[] =
    "label of N's unit only: lives and --at-life are never scaled";
inline constexpr char kTitleHelp[] = "title of the diagram (default: names the data and model)";
inline constexpr char kDetailsHelp[] = "add the full tables to the short summary";
inline constexpr char kQuietHelp[] = "print no summary";
inline constexpr char kFormatHelp[] = "the layout of DATA (default: from its extension)";
inline constexpr char kColumnsHelp[] = "the header names of a table's Sa, N and flag columns";
inline constexpr char kDelimiterHelp[] =
    "the delimiter of a table's fields (default: from its header)";
inline constexpr char kDecimalCommaHelp[] = "a table's numbers have decimal commas (always with ;)";
inline constexpr char kProbabilitiesHelp[] = "failure probabilities of the quantiles";
// The standards' recipes: the recipes' names.
inline constexpr char kStandardHelp[] = "add a standard's recipe: %s";
inline constexpr char kSlopeHelp[] =
    "fixed slope m of the characteristic and mean-2sd lines, or data";
inline constexpr char kStandardSurvivalHelp[] =
    "survival probability of the characteristic and din50100 curves";
inline constexpr char kStandardConfidenceHelp[] = "confidence of the characteristic curve";
// Values the options refuse: the value.
inline constexpr char kBadProbabilities[] =
    "expected probabilities between 0 and 1 such as 0.1,0.5,0.9, got \"%s\"";
inline constexpr char kBadFormat[] = "expected plain, csv or tsv, got \"%s\"";
inline constexpr char kBadDelimiter[] = "expected , or ; or tab, got \"%s\"";
inline constexpr char kBadSlope[] = "expected a number or data, got \"%s\"";
inline constexpr char kBadNumber[] = "expected a number, got \"%s\"";
// A name that is no recipe: the recipes' names, then (a format of its own) the value.
inline constexpr char kBadStandard[] = "expected one of %s, got \"%%s\"";
// An option for tables with a plain file: the option, the file name, what the plain format lacks.
inline constexpr char kTableOptionForPlainFile[] =
    "%s: %s is read as a plain file, which %s; use --format csv or tsv";
inline constexpr char kPlainHasNoColumns[] = "has no named columns";
inline constexpr char kPlainHasNoDelimiter[] = "has no delimiter";
inline constexpr char kPlainHasNoDecimalComma[] = "takes decimal points only";
// Not three different names: the list.
inline constexpr char kBadColumns[] =
    "--columns: expected three different names separated by commas (Sa,N,flag), got \"%s\"";

}  // namespace sncurve::text
