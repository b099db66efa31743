// The comparison of groups by the built program: several data files against one table with a
// group column, and the faults that stop it before it writes anything.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/command_runner.hpp"
#include "tests/support/program_harness.hpp"
#include "tests/support/temp_dir.hpp"

namespace sncurve {
namespace {

namespace fs = std::filesystem;
using testing::CommandRun;
using testing::ReadFile;

// Two conditions at four levels, the second living about three times as long.
constexpr char kBase[] =
    "400 2.1e4 1\n400 3.5e4 1\n300 1.2e5 1\n300 2.6e5 1\n250 6.0e5 1\n250 1.1e6 1\n"
    "200 4.0e6 1\n200 1.0e7 0\n";
// Holds eight records like kBase, as the row-by-row pairing in SetUp needs. Both records at 200
// are run-outs (flag 0), so six of the eight failed.
constexpr char kPeened[] =
    "400 7.0e4 1\n400 9.9e4 1\n300 3.1e5 1\n300 8.8e5 1\n250 2.2e6 1\n250 3.0e6 1\n"
    "200 1.0e7 0\n200 1.0e7 0\n";

// Gives each test a temporary directory holding the same sixteen records in two forms: one file
// per group, and one table with a group column. The tests run the built program there and look at
// its exit status, its two output streams and the files it leaves.
class ComparisonProgramTest : public testing::TempDirTest {
  protected:
    ComparisonProgramTest() : TempDirTest("sncurve_comparison") {}

    void SetUp() override {
        TempDirTest::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so it has to be checked
        // here before files are written.
        if (HasFatalFailure()) return;
        Write("base.txt", kBase);
        Write("peened.txt", kPeened);
        // The same records as one table, the groups interleaved.
        std::string table = "Sa,N,flag,treatment\n";
        const std::vector<std::string> base = testing::Lines(kBase);
        const std::vector<std::string> peened = testing::Lines(kPeened);
        for (std::size_t i = 0; i < base.size(); ++i) {
            // The line "400 2.1e4 1" becomes "400,2.1e4,1,base", and the peened record of the same
            // index follows it. Base comes first, the order in which the tests name the two files.
            for (const auto& [line, name] : {std::pair{base[i], "base"}, {peened[i], "peened"}}) {
                std::string fields = line;
                for (char& c : fields) c = c == ' ' ? ',' : c;
                table += fields + "," + name + "\n";
            }
        }
        Write("both.csv", table);
    }

    // The program runs inside dir_, so arguments can be bare file names. Standard error goes to a
    // pipe and the time limit is the default one.
    CommandRun Sncurve(const std::vector<std::string>& args) const {
        return testing::RunCommand(dir_, SNCURVE_EXE, args);
    }
};

// Both runs must produce byte-identical JSON, so neither the kind of input nor the interleaving of
// the groups may show in the document. The column is asked for as "Treatment" while the header
// says "treatment", which also checks that case is ignored.
TEST_F(ComparisonProgramTest, TwoFilesAndTheTableWithAGroupColumnGiveTheSameDocument) {
    const CommandRun files =
        Sncurve({"base.txt", "peened.txt", "--json", "files.json", "--svg", "groups.svg"});
    ASSERT_EQ(files.exitStatus, 0) << files.err;
    const CommandRun table = Sncurve({"both.csv", "--group", "Treatment", "--json", "table.json"});
    ASSERT_EQ(table.exitStatus, 0) << table.err;
    const std::string json = ReadFile(dir_ / "files.json");
    // Two empty texts would pass the equality check below.
    EXPECT_FALSE(json.empty());
    EXPECT_EQ(json, ReadFile(dir_ / "table.json"));
    EXPECT_NE(json.find("\"comparison\""), std::string::npos);
    // The summary names the groups and the tests; no result file is written.
    EXPECT_NE(files.out.find("Comparison of 2 groups: base (8 tests, 7 failed)"),
              std::string::npos);
    EXPECT_NE(files.out.find("Same slope:"), std::string::npos);
    EXPECT_NE(files.out.find("Life factor peened / base:"), std::string::npos);
    // An exact listing catches a stray output as well as a missing one: three inputs from SetUp
    // and the three files the two commands asked for.
    EXPECT_EQ(testing::Entries(dir_),
              (std::vector<std::string>{"base.txt", "both.csv", "files.json", "groups.svg",
                                        "peened.txt", "table.json"}));
    // The diagram names both groups and draws a median line in each group's colour.
    const std::string svg = ReadFile(dir_ / "groups.svg");
    EXPECT_NE(svg.find(">base</text>"), std::string::npos);
    EXPECT_NE(svg.find(">peened</text>"), std::string::npos);
    EXPECT_NE(svg.find("<path d=\"M"), std::string::npos);
    // The closing tag and its line feed are 7 characters; finding them last shows that the diagram
    // was written to its end.
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

// Each case is one command with a single fault. Status 2 is expected where an option is at fault,
// status 1 where the data files or their names are.
TEST_F(ComparisonProgramTest, BadGroupsStopTheRunBeforeItWritesAnything) {
    Write("runouts.txt", "300 1e7 0\n250 1e7 0\n");
    // Shares its file name with base.txt, so both files would give the group name base.
    Write("sub/base.txt", kBase);
    Write("one.csv", "Sa,N,flag,batch\n300,1e5,1,A\n250,4e5,1,A\n");
    // The second record has an empty batch field. The header is not counted, so the message says
    // record 2.
    Write("empty.csv", "Sa,N,flag,batch\n300,1e5,1,A\n250,4e5,1,\n");
    Write("nothing.txt", "");
    Write("header only.csv", "Sa,N,flag\n");
    Write("mpa.csv", "Sa [MPa],N,flag\n400,2.1e4,1\n300,1.2e5,1\n250,6.0e5,1\n");
    // 58 ksi is about 400 MPa, so the stress levels nearly match those of mpa.csv and the units in
    // the headers are what sets the files apart.
    Write("ksi.csv", "Sa [ksi],N,flag\n58,7.0e4,1\n43,3.1e5,1\n36,2.2e6,1\n");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"one group", {"one.csv", "--group", "batch"}, 1, "needs two groups at least"},
        {"an empty group name", {"empty.csv", "--group", "batch"}, 1, "record 2"},
        {"only run-outs", {"base.txt", "runouts.txt"}, 1, "holds only run-outs"},
        {"names collide", {"base.txt", "sub/base.txt"}, 1, "give the group name base"},
        {"an empty group", {"base.txt", "nothing.txt"}, 1, "nothing.txt"},
        {"a table without records", {"base.txt", "header only.csv"}, 1, "header only.csv"},
        {"a file without a name", {"base.txt", "sub/"}, 1, "gives no group name"},
        {"different units", {"mpa.csv", "ksi.csv"}, 1, "the Sa column of mpa.csv is in MPa"},
        {"unknown reference", {"base.txt", "peened.txt", "--reference", "x"}, 2, "names no group"},
        {"--group with two files", {"base.txt", "peened.txt", "--group", "x"}, 2, "--group"},
        {"not a line", {"base.txt", "peened.txt", "--model", "rfl-normal-normal"}, 2, "lines"},
        {"a result file", {"base.txt", "peened.txt", "-o", "r.txt"}, 2, "-o"},
        {"the diagram replaces the data",
         {"base.txt", "peened.txt", "--svg", "base.txt"},
         2,
         "would replace the input"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        // Every command asks for a JSON file, so its absence afterwards shows that the run stopped
        // before writing. The cases share one directory: a file left by one would fail the later
        // ones too.
        args.insert(args.end(), {"--json", "out.json"});
        const CommandRun run = Sncurve(args);
        EXPECT_EQ(run.exitStatus, c.status) << c.name;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << ": " << run.err;
        EXPECT_TRUE(run.out.empty()) << c.name;
        EXPECT_FALSE(fs::exists(dir_ / "out.json")) << c.name;
    }
}

TEST_F(ComparisonProgramTest, GivesEachGroupsAndThePoolsDesignLineAndStrength) {
    // The pair 0.05,0.9 returns in the output as N_5 and 90 %, and the life 1e6 as 1.000e+06. The
    // leading spaces in the searched texts pick out the indented row of each group and of the
    // pool.
    const CommandRun run = Sncurve({"base.txt", "peened.txt", "--at-life", "1e6", "--design",
                                    "0.05,0.9", "--model", "lognormal", "--json", "out.json"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    for (const char* line :
         {"Design lines, one-sided lower bounds of N_5 at 90 % confidence:", "    base ",
          "    peened ", "    all groups ",
          "Fatigue strength at N = 1.000e+06:", "strength factor on Sa at equal life:"}) {
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
    }
    const std::string json = ReadFile(dir_ / "out.json");
    EXPECT_NE(json.find("\"strength_profile\""), std::string::npos);
    EXPECT_NE(json.find("\"pooled\": true"), std::string::npos);
    EXPECT_NE(json.find("\"design_confidence\": 0.9"), std::string::npos);
    // --design none leaves the design lines out, but not the checks of each group.
    const CommandRun none = Sncurve({"base.txt", "peened.txt", "--design", "none"});
    ASSERT_EQ(none.exitStatus, 0) << none.err;
    EXPECT_EQ(none.out.find("Design lines"), std::string::npos);
}

// With peened as the reference the factor reads base / peened, where the first test finds peened /
// base.
TEST_F(ComparisonProgramTest, TheReferenceInvertsTheFactor) {
    const CommandRun run = Sncurve({"base.txt", "peened.txt", "--reference", "peened", "--model",
                                    "lognormal", "--details", "--json", "-"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_NE(run.out.find("\"reference\": \"peened\""), std::string::npos);
    EXPECT_NE(run.out.find("\"group\": \"base\""), std::string::npos);
    EXPECT_EQ(run.out.find("\"model\": \"weibull\""), std::string::npos);
    // "--json -" sends the document to standard output, which must then start with its brace; the
    // summary moves to standard error, where the next checks look for it.
    EXPECT_EQ(run.out.front(), '{');
    EXPECT_NE(run.err.find("Life factor base / peened:"), std::string::npos);
    EXPECT_NE(run.err.find("common slope"), std::string::npos);
}

}  // namespace
}  // namespace sncurve
