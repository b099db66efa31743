#pragma once

// The messages of a comparison of groups, each printed as "PROGRAM: MESSAGE".
namespace sncurve::text {

// Fewer than two groups: the one group's name.
inline constexpr char kOneGroup[] =
    "Error: a comparison needs two groups at least; the data hold one, %s. Name several data "
    "files, or a table with --group COLUMN whose column holds two values or more.";
inline constexpr char kNoGroup[] = "Error: a comparison needs two groups at least.";
// A data file whose name gives no group name: the path as given.
inline constexpr char kEmptyGroupFile[] =
    "Error: the data file \"%s\" gives no group name; name each file with a base name.";
// A record of a table with an empty group: path, record.
inline constexpr char kEmptyGroupRecord[] =
    "Error: file %s, record %d: the group column is empty; every record needs its group.";
// Two files give one group name: name, path, path.
inline constexpr char kSameGroupName[] =
    "Error: two data files give the group name %s, %s and %s; rename one of them.";
// A group without a failure: its name.
inline constexpr char kGroupWithoutFailure[] =
    "Error: group %s holds only run-outs; a curve needs a failure at least.";
// Two tables name different units of one quantity: quantity, path, unit, path, unit.
inline constexpr char kGroupUnits[] =
    "Error: the groups are in different units: the %s column of %s is in %s, that of %s in %s; "
    "convert one file to the other's unit.";
// --group on a plain file: path.
inline constexpr char kGroupOfPlainFile[] =
    "Error: --group needs a table with a header row (CSV or TSV); %s is a plain data file.";
// A group's records outside the model: group name, the check's message.
inline constexpr char kGroupRecords[] = "group %s: %s";
// --reference names no group: the name given, the groups' names.
inline constexpr char kUnknownReference[] =
    "Error: --reference %s names no group; the groups are: %s.";
// The comparison's options on sncurve's command line.
inline constexpr char kMoreDataHelp[] = "further data files: compare the groups, one per file";
inline constexpr char kGroupHelp[] = "compare the groups of DATA's column COLUMN (a table)";
inline constexpr char kReferenceHelp[] =
    "the group the factors are measured from (default: the first)";
inline constexpr char kGroupWithSeveralFiles[] =
    "--group reads the groups from one table; several DATA files are one group each";
inline constexpr char kReferenceWithoutGroups[] =
    "--reference names a group, and needs several DATA files or --group";
// A model that is not a line, in a comparison: its name.
inline constexpr char kComparisonNeedsLine[] =
    "--model %s: a comparison fits the lines alone: weibull, lognormal or auto";
// An option that the comparison does not write: the option.
inline constexpr char kNotInComparison[] = "%s is not written by a comparison of groups";

// The outputs the summary names: path.
inline constexpr char kComparisonJsonWritten[] = "\nJSON: %s\n";
// The comparison drew its diagram: path.
inline constexpr char kComparisonDiagramWritten[] = "S-N diagram: %s\n";
inline constexpr char kComparisonDetailsHint[] = "--details adds the four fits of each line.\n";

}  // namespace sncurve::text
