/*
 * Drives ParseArgumentMode with argument lists that leave out the program's name and inspects the
 * CommandLine it returns. The action decides which part counts: a run carries a filled request,
 * while printing and usage errors carry text. The tests therefore settle the action first and show
 * the text when a run was expected but refused. They cover defaults, every kind of value,
 * comparisons of groups and the wording of errors.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/argument_mode.hpp"

namespace sncurve {
namespace {

using Action = CommandLine::Action;
using Args = std::vector<std::string>;

TEST(ParseCommandLine, DefaultsFollowTheDialogue) {
    const CommandLine line = ParseArgumentMode({"tests/alloy.dat"});
    ASSERT_EQ(line.action, Action::kRun) << line.text;
    const RunRequest& o = line.request;
    EXPECT_EQ(o.dataPath, "tests/alloy.dat");
    EXPECT_EQ(o.iterations, kDefaultIterations);
    // The name is derived from the data path: the folder stays, .dat is dropped, and
    // _MinCompare_itMax with the iteration count is appended. The default count is thus visible
    // here as 2000.
    EXPECT_EQ(o.resultPath, "tests/alloy_MinCompare_itMax2000.txt");
    EXPECT_EQ(o.jsonPath, "");
    // Zero stands for "not given". The option itself refuses 0, so a request holding it cannot
    // come from an explicit --threads 0.
    EXPECT_EQ(o.threads, 0);
    EXPECT_FALSE(o.quiet);
    EXPECT_FALSE(o.details);
    EXPECT_TRUE(o.resultFile);
    EXPECT_EQ(o.units.stress, "");
    EXPECT_EQ(o.units.life, "cycles");
    EXPECT_EQ(o.title, "");
    EXPECT_FALSE(o.data.format.has_value());
    EXPECT_TRUE(o.data.columns.empty());
    EXPECT_FALSE(o.data.delimiter.has_value());
    EXPECT_FALSE(o.data.decimalComma);
    EXPECT_EQ(o.probabilities, (std::vector<double>{0.1, 0.5, 0.9}));
    EXPECT_EQ(o.search, RunRequest::Search::kRun);
}

TEST(ParseCommandLine, TakesEveryOption) {
    const CommandLine line =
        ParseArgumentMode({"-n", "500", "-o", "out/r.txt", "--json", "-", "--threads", "3", "-q",
                           "--format", "CSV", "--columns", "Stress,Life,Broken", "--delimiter",
                           "tab", "--decimal-comma", "-p", "0.5,0.05", "data.dat"});
    ASSERT_EQ(line.action, Action::kRun) << line.text;
    const RunRequest& o = line.request;
    EXPECT_EQ(o.dataPath, "data.dat");
    EXPECT_EQ(o.iterations, 500);
    // A path given with -o is taken unchanged, with no iteration count added to it.
    EXPECT_EQ(o.resultPath, "out/r.txt");
    EXPECT_EQ(o.jsonPath, "-");
    EXPECT_EQ(o.threads, 3);
    EXPECT_TRUE(o.quiet);
    EXPECT_EQ(o.data.format, DataFileFormat::kCsv);
    // The list is split at its commas and the names keep their letter case.
    EXPECT_EQ(o.data.columns, (std::vector<std::string>{"Stress", "Life", "Broken"}));
    // The word tab stands for the tab character, which is awkward to type in a shell.
    EXPECT_EQ(o.data.delimiter, '\t');
    EXPECT_TRUE(o.data.decimalComma);
    // The probabilities come back in increasing order, whatever the order given: 0.5,0.05 becomes
    // 0.05, 0.5.
    EXPECT_EQ(o.probabilities, (std::vector<double>{0.05, 0.5}));
    EXPECT_EQ(ParseArgumentMode({"--delimiter=;", "a.csv"}).request.data.delimiter, ';');

    // The long names, "=" forms, and a count in decimal even with leading zeros: the count is
    // part of the result file's name.
    const CommandLine longForms =
        ParseArgumentMode({"--iterations=007", "--quiet", "--output=x.txt", "a.csv"});
    ASSERT_EQ(longForms.action, Action::kRun) << longForms.text;
    EXPECT_EQ(longForms.request.iterations, 7);
    EXPECT_EQ(longForms.request.resultPath, "x.txt");
    // Zero is a valid count, unlike a negative one, and it reaches the derived name like any
    // other.
    EXPECT_EQ(ParseArgumentMode({"-n", "0", "a.csv"}).request.resultPath,
              "a_MinCompare_itMax0.txt");
    // This is the largest 32-bit int; one more is among the usage errors below.
    EXPECT_EQ(ParseArgumentMode({"-n", "2147483647", "a"}).request.iterations, 2147483647);

    const CommandLine words =
        ParseArgumentMode({"--details", "--unit", "MPa", "--life-unit", "h", "--title", "T 1",
                           "--no-result-file", "--at-life", "1e6,2e6", "--at-life", "1e7", "a"});
    ASSERT_EQ(words.action, Action::kRun) << words.text;
    EXPECT_TRUE(words.request.details);
    EXPECT_FALSE(words.request.resultFile);
    EXPECT_EQ(words.request.units.stress, "MPa");
    EXPECT_EQ(words.request.units.life, "h");
    EXPECT_EQ(words.request.title, "T 1");
    // The lists of both --at-life options are joined into one. The design options are present
    // without --design being given, which is why they can be dereferenced here.
    EXPECT_EQ(words.request.design->referenceLives, (std::vector<double>{1e6, 2e6, 1e7}));
    // Each --at-life takes one list: the data file after it stays the data file.
    const CommandLine before = ParseArgumentMode({"--at-life", "1e6", "a.txt"});
    ASSERT_EQ(before.action, Action::kRun) << before.text;
    EXPECT_EQ(before.request.dataPath, "a.txt");
}

// The help fits a terminal of 100 columns.
TEST(ParseCommandLine, HelpLinesFitOneHundredColumns) {
    const std::string help = ParseArgumentMode({"--help"}).text;
    // Walks from one line end to the next. Lengths are counted in bytes without the line end, and
    // text after the last line end would not be measured.
    std::size_t start = 0;
    for (std::size_t end = help.find('\n'); end != std::string::npos;
         start = end + 1, end = help.find('\n', start)) {
        EXPECT_LE(end - start, 100U) << help.substr(start, end - start);
    }
}

TEST(ParseCommandLine, HelpAndVersionArePrinted) {
    for (const char* flag : {"-h", "--help"}) {
        const CommandLine help = ParseArgumentMode({flag});
        EXPECT_EQ(help.action, Action::kPrint);
        EXPECT_NE(help.text.find("Usage: sncurve [OPTIONS] DATA"), std::string::npos);
        // The number is spelled out, so a new default iteration count has to be changed here and
        // in the result file's name expected by the first test.
        EXPECT_NE(help.text.find("The default of 2000"), std::string::npos);
    }
    const CommandLine version = ParseArgumentMode({"--version"});
    EXPECT_EQ(version.action, Action::kPrint);
    // The version is joined to its neighbours by the compiler, so the macro has to expand to a
    // string literal.
    EXPECT_EQ(version.text, "sncurve " SNCURVE_VERSION "\n");
}

TEST(ParseCommandLine, SeveralDataFilesOrAGroupColumnAskForAComparison) {
    // The first file becomes the data path and the others follow in the order given; more than one
    // file is enough to make it a comparison.
    const CommandLine files =
        ParseArgumentMode({"a.txt", "b.txt", "c.txt", "--reference", "b", "--model", "weibull"});
    ASSERT_EQ(files.action, Action::kRun) << files.text;
    const RunRequest& r = files.request;
    EXPECT_TRUE(IsComparison(r));
    EXPECT_EQ(r.dataPath, "a.txt");
    EXPECT_EQ(r.groups.moreDataPaths, (std::vector<std::string>{"b.txt", "c.txt"}));
    EXPECT_EQ(r.groups.reference, "b");
    EXPECT_EQ(r.groups.model, "weibull");
    // A comparison turns the result file off by itself: --no-result-file was not given.
    EXPECT_FALSE(r.resultFile);
    // Here a single file becomes a comparison through --group alone.
    const CommandLine column = ParseArgumentMode({"t.csv", "--group", "batch"});
    ASSERT_EQ(column.action, Action::kRun) << column.text;
    EXPECT_TRUE(IsComparison(column.request));
    EXPECT_EQ(column.request.groups.groupColumn, "batch");
    EXPECT_EQ(column.request.groups.model, "");
    EXPECT_FALSE(IsComparison(ParseArgumentMode({"a.txt"}).request));
}

TEST(ParseCommandLine, UsageErrorsNameTheFaultAndShowTheUsage) {
    // Each entry holds the one fault its comment names. Column names are compared without regard
    // to case, so Sa and sa clash. Some faults depend on the data file's name: the delimiter ; is
    // accepted with a.csv above and refused with a.txt here.
    const std::vector<Args> bad = {
        {"-n", "500"},                                 // no DATA
        {"a.txt", "b.txt", "--group", "g"},            // groups of files and of a column
        {"--reference", "g", "a.txt"},                 // a reference without groups
        {"--bogus", "a.txt"},                          // unknown option
        {"a.txt", "-n"},                               // missing value
        {"-n", "-5", "a.txt"},                         // negative
        {"-n", "1e3", "a.txt"},                        // no whole number
        {"-n", "0x10", "a.txt"},                       // no decimal
        {"-n", "2147483648", "a.txt"},                 // beyond int
        {"--threads", "0", "a.txt"},                   // no thread
        {"--format", "xls", "a.txt"},                  // unknown format
        {"--columns", "Sa,N", "a.csv"},                // two names
        {"--columns", "Sa,N,sa", "a.csv"},             // a name twice
        {"--columns", "Sa,N,flag", "a.txt"},           // a plain file has no columns
        {"--delimiter", "|", "a.csv"},                 // unknown delimiter
        {"--delimiter", ";", "a.txt"},                 // nor a delimiter
        {"--decimal-comma", "a.txt"},                  // nor decimal commas
        {"-p", "0.5,1", "a.txt"},                      // no probability
        {"-o", "r.txt", "--no-result-file", "a.txt"},  // a result file and none
        {"--at-life", "1e6,0", "a.txt"},               // no life
    };
    for (const Args& args : bad) {
        const CommandLine line = ParseArgumentMode(args);
        EXPECT_EQ(line.action, Action::kUsageError) << ::testing::PrintToString(args);
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(line.text.rfind("sncurve: ", 0), 0u) << line.text;
        // The line ends on both sides require the usage to stand on a line of its own after the
        // message.
        EXPECT_NE(line.text.find("\nUsage: sncurve [OPTIONS] DATA\n"), std::string::npos)
            << line.text;
    }
}

}  // namespace
}  // namespace sncurve
