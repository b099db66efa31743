// Runs the built sncurve-report on small files and checks its output, its
// exit status and the diagram it writes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "estimation/refine.hpp"
#include "estimation/text_format.hpp"
#include "tests/support/report_fixtures.hpp"

namespace sncurve {
namespace {

struct ProgramRun {
    int status;
    std::string output;  // standard output and standard error
};

ProgramRun RunReport(const std::string& args) {
    const std::string command = std::string(SNCURVE_REPORT_EXE) + " " + args + " 2>&1";
    ProgramRun run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.output.append(buffer, got);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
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
    const std::string data = testing::WriteTempFile("data.txt", DataText());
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
        const std::string result = testing::WriteTempFile(c.name, ResultFile(c.best, 100.0));
        const std::string svg = testing::WriteTempFile("out.svg", "");
        std::filesystem::remove(svg);
        const ProgramRun run = RunReport(data + " " + result + " -o " + svg + " -p 0.1,0.5,0.9");
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find(c.verdict), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("run-outs           2   (20.0 % censored)"), std::string::npos)
            << run.output;
        EXPECT_NE(run.output.find("p = 10 %"), std::string::npos);
        EXPECT_TRUE(std::filesystem::file_size(svg) > 0);
    }
}

TEST(ReportProgram, EndsWithStatusOneOnBadInput) {
    const std::string data = testing::WriteTempFile("data.txt", DataText());
    const std::string broken =
        testing::WriteTempFile("broken.txt", "rep =\t1\ncf_min =\t1.0e+02\n");
    const std::string zeroN = testing::WriteTempFile("zero.txt", "100 0 1\n90 1000 1\n");
    const std::string good =
        testing::WriteTempFile("good.txt", ResultFile({0, -5.0, 15.0, 2.0}, 100.0));
    struct Case {
        std::string args;
        const char* messagePart;
    };
    const Case cases[] = {
        {data + " " + broken, "ends after line 2"},
        {data + " /nonexistent/result.txt", "cannot be opened"},
        {zeroN + " " + good, "record 1"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = RunReport(c.args);
        EXPECT_EQ(run.status, 1) << c.args;
        EXPECT_NE(run.output.find(c.messagePart), std::string::npos) << run.output;
    }
    EXPECT_EQ(RunReport("--help").status, 0);
    // A usage error ends with 2, as in sncurve.
    const ProgramRun usage = RunReport(data);
    EXPECT_EQ(usage.status, 2);
    EXPECT_NE(usage.output.find("Usage:"), std::string::npos) << usage.output;
}

}  // namespace
}  // namespace sncurve
