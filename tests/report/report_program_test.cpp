// Runs the built sncurve-report on small files and checks its output, its
// exit status and the diagram it writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "estimation/refine.hpp"
#include "estimation/text_format.hpp"
#include "tests/support/program_harness.hpp"
#include "tests/support/report_fixtures.hpp"
#include "tests/support/temp_dir.hpp"

namespace sncurve {
namespace {

using testing::ProgramRun;

// sncurve-report with `arguments` in `dir`; its output holds standard output and error.
ProgramRun RunReport(const testing::TempDir& dir, const std::vector<std::string>& arguments) {
    return testing::RunProgram(
        dir.Path(), "",
        {.program = testing::ReportExecutable(), .arguments = arguments, .captureErrors = true});
}

const DataTable kRecords = {
    {145.9, 5733, 1}, {116.4, 15616, 1}, {100.1, 12076, 1}, {99.8, 43331, 1},  {89.7, 120000, 0},
    {87.2, 56723, 1}, {85.2, 13949, 1},  {80.8, 150000, 0}, {80.3, 211629, 1}, {120.4, 9750, 1},
};

// A result file whose ten repetitions all hold `best`.
std::string ResultFile(const ParamVector& best, double cost) {
    std::string text;
    for (int r = 1; r <= 10; ++r) {
        text += FormatText(r == 1 ? "rep =\t%d\n" : "\nrep =\t%d\n", r);
        text += FormatText("cf_min =\t%e\nparams =\t%e\t%e\t%e\n", cost, best[1], best[2], best[3]);
    }
    return text + FormatText("\nBest solution: rep =\t1\ncf_min =\t%e\nparams =\t%e\t%e\t%e\n",
                             cost, best[1], best[2], best[3]);
}

std::string DataText() {
    std::string text;
    for (const TestRecord& r : kRecords) text += FormatText("%g %g %g\n", r.Sa, r.N, r.flag);
    return text;
}

TEST(ReportProgram, GivesTheVerdictAndWritesTheDiagram) {
    const Refinement optimum = RefineEstimate(kRecords, ParamVector{0, -2.0, 8.0, 4.0});
    ASSERT_TRUE(optimum.ok);
    const testing::TempDir dir("sncurve_report");
    const std::string data = dir.Write("data.txt", DataText()).string();
    struct Case {
        const char* name;
        ParamVector best;
        const char* verdict;
    };
    ParamVector off = optimum.point;
    off[2] += 0.05;
    const Case cases[] = {{"converged.txt", optimum.point, "verdict             converged"},
                          {"short.txt", off, "verdict             NOT converged"}};
    for (const Case& c : cases) {
        const std::string result = dir.Write(c.name, ResultFile(c.best, 100.0)).string();
        const std::string svg = (dir / "out.svg").string();
        std::filesystem::remove(svg);
        const ProgramRun run = RunReport(dir, {data, result, "-o", svg, "-p", "0.1,0.5,0.9"});
        EXPECT_EQ(run.exitStatus, 0) << run.output;
        EXPECT_NE(run.output.find(c.verdict), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("run-outs           2   (20.0 % censored)"), std::string::npos)
            << run.output;
        EXPECT_NE(run.output.find("p = 10 %"), std::string::npos);
        EXPECT_TRUE(std::filesystem::file_size(svg) > 0);
    }
}

TEST(ReportProgram, EndsWithStatusOneOnBadInput) {
    const testing::TempDir dir("sncurve_report");
    const std::string data = dir.Write("data.txt", DataText()).string();
    const std::string broken = dir.Write("broken.txt", "rep =\t1\ncf_min =\t1.0e+02\n").string();
    const std::string zeroN = dir.Write("zero.txt", "100 0 1\n90 1000 1\n").string();
    const std::string good =
        dir.Write("good.txt", ResultFile({0, -5.0, 15.0, 2.0}, 100.0)).string();
    struct Case {
        std::vector<std::string> arguments;
        const char* messagePart;
    };
    const Case cases[] = {
        {{data, broken}, "ends after line 2"},
        {{data, "/nonexistent/result.txt"}, "cannot be opened"},
        {{zeroN, good}, "record 1"},
        {{data}, "Usage:"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = RunReport(dir, c.arguments);
        EXPECT_EQ(run.exitStatus, 1) << ::testing::PrintToString(c.arguments);
        EXPECT_NE(run.output.find(c.messagePart), std::string::npos) << run.output;
    }
    EXPECT_EQ(RunReport(dir, {"--help"}).exitStatus, 0);
}

}  // namespace
}  // namespace sncurve
