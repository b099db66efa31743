// Runs the built sncurve-report on small files and checks its output, its
// exit status and the diagram it writes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/text_format.hpp"
#include "inference/refine.hpp"
#include "model/weibull_line.hpp"
#include "tests/support/program_harness.hpp"
#include "tests/support/report_fixtures.hpp"
#include "tests/support/temp_dir.hpp"

namespace sncurve {
namespace {

using testing::ProgramRun;
using testing::ReadFile;

// Each test in a temporary folder of its own, `dir_`.
class ReportProgram : public testing::TempDirTest {
  protected:
    ReportProgram() : TempDirTest("sncurve_report") {}

    // Writes a file in the folder; returns its path.
    std::string File(const std::string& name, const std::string& content) const {
        return Write(name, content).string();
    }

    // sncurve-report with `arguments`, its standard output and error apart. With maxFileBytes at
    // or above 0 the files it writes may not grow beyond that, as on a full disk.
    ProgramRun RunReport(const std::vector<std::string>& arguments, long maxFileBytes = -1) const {
        return testing::RunProgram(dir_, "",
                                   {.program = testing::ReportExecutable(),
                                    .arguments = arguments,
                                    .maxFileBytes = maxFileBytes,
                                    .separateErrors = true});
    }
};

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

TEST_F(ReportProgram, GivesTheVerdictAndWritesTheDiagram) {
    const Refinement optimum =
        RefineEstimate(WeibullLine(), ToCensoredSample(kRecords), Parameters(-2.0, 8.0, 4.0));
    ASSERT_TRUE(optimum.converged);
    const std::string data = File("data.txt", DataText());
    struct Case {
        const char* name;
        ParamVector best;
        const char* verdict;
    };
    const ParamVector best = ToParamVector(optimum.estimate);
    ParamVector off = best;
    off[2] += 0.05;
    const Case cases[] = {
        {"converged.txt", best, "the result file holds the best repetition's curve"},
        {"short.txt", off, "; the estimate above is the maximum itself"}};
    for (const Case& c : cases) {
        const std::string result = File(c.name, ResultFile(c.best, 100.0));
        const std::string svg = File("out.svg", "");
        std::filesystem::remove(svg);
        const ProgramRun run =
            RunReport({data, result, "-o", svg, "-p", "0.1,0.5,0.9", "--details"});
        EXPECT_EQ(run.exitStatus, 0) << run.errors;
        // The short summary's lines wrap where the file's name ends.
        std::string joined;
        for (std::size_t at = 0; at < run.output.size(); ++at) {
            const bool wrap = run.output.compare(at, 3, "\n  ") == 0;
            joined += wrap ? ' ' : run.output[at];
            at += wrap ? 2 : 0;
        }
        EXPECT_NE(joined.find(c.verdict), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("2 run-outs"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("p = 10 %"), std::string::npos) << run.output;
        EXPECT_TRUE(std::filesystem::file_size(svg) > 0);
        // Standard output holds the summary alone; what the program says goes to standard error.
        EXPECT_EQ(run.errors, "sncurve-report: S-N diagram written to " + svg + "\n");
        EXPECT_EQ(run.output.find("written to"), std::string::npos);
    }
}

TEST_F(ReportProgram, EndsWithStatusOneOnBadInput) {
    const std::string data = File("data.txt", DataText());
    const std::string broken = File("broken.txt", "rep =\t1\ncf_min =\t1.0e+02\n");
    const std::string zeroN = File("zero.txt", "100 0 1\n90 1000 1\n");
    const std::string good = File("good.txt", ResultFile({0, -5.0, 15.0, 2.0}, 100.0));
    struct Case {
        std::vector<std::string> args;
        const char* messagePart;
    };
    const Case cases[] = {
        {{data, broken}, "ends after line 2"},
        {{data, "/nonexistent/result.txt"}, "cannot be opened"},
        {{zeroN, good}, "record 1"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = RunReport(c.args);
        EXPECT_EQ(run.exitStatus, 1) << ::testing::PrintToString(c.args);
        EXPECT_NE(run.errors.find(c.messagePart), std::string::npos) << run.errors;
        EXPECT_EQ(run.output, "");
    }
    // The help and the version need no file names.
    EXPECT_EQ(RunReport({"--help"}).exitStatus, 0);
    const ProgramRun version = RunReport({"--version"});
    EXPECT_EQ(version.exitStatus, 0) << version.errors;
    EXPECT_EQ(version.output.rfind("sncurve-report ", 0), 0u) << version.output;
    // A usage error ends with 2, as in sncurve.
    const ProgramRun usage = RunReport({data});
    EXPECT_EQ(usage.exitStatus, 2);
    EXPECT_NE(usage.errors.find("Usage:"), std::string::npos) << usage.errors;
}

// sncurve with itMax 100 keeps repetition 1 at the least-squares start, whose slope is positive:
// outside the bounds, at a cost below that of any point within them.
TEST_F(ReportProgram, NamesABestRepetitionOutsideTheBounds) {
    const std::string data =
        File("four.txt", "200 1.0e4 1\n200 1.2e4 1\n300 1.0e6 1\n300 1.3e6 1\n");
    const ProgramRun estimation = testing::RunProgram(dir_, "four.txt\n100\n");
    ASSERT_EQ(estimation.exitStatus, 0) << estimation.output;
    const ProgramRun run =
        RunReport({data, (dir_ / "four_MinCompare_itMax100.txt").string(), "--details"});
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_NE(
        run.output.find("NOT a valid estimate: the best repetition 1 lies outside the bounds"),
        std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("a1 = 11.45645 above its upper bound -0.01"), std::string::npos);
    // No verdict of convergence before the design analysis, whose bootstrap counts replicates
    // "not converged".
    const std::string verdicts = run.output.substr(0, run.output.find("\nDesign curve:"));
    EXPECT_EQ(verdicts.find("converged"), std::string::npos) << run.output;
}

TEST_F(ReportProgram, RefusesDataWithoutFailures) {
    const std::string data = File("runouts.txt", "200 1e7 0\n150 1e7 0\n");
    const std::string result = File("result.txt", ResultFile({0, -5.0, 15.0, 2.0}, 100.0));
    const std::string svg = (dir_ / "runouts.svg").string();
    const ProgramRun run = RunReport({data, result, "-o", svg});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.errors.find("holds no failures, only run-outs: without a failure nothing can be "
                              "estimated"),
              std::string::npos)
        << run.errors;
    EXPECT_EQ(run.output, "");
    EXPECT_FALSE(std::filesystem::exists(svg));
}

// What undermines every figure stands at the top, before the data section.
TEST_F(ReportProgram, WarnsFirstOfASingleFailureAndOfParametersOnBounds) {
    const std::string result = File("result.txt", ResultFile({0, -5.0, 15.0, 2.0}, 100.0));
    std::string wide;
    for (const auto& r : testing::kWideScatter) wide += FormatText("%g %g %g\n", r.Sa, r.N, r.flag);
    struct Case {
        std::string data;
        const char* caution;
    };
    const Case cases[] = {
        {"200 1e5 1\n200 1e7 0\n150 1e7 0\n150 1e7 0\n", "CAUTION: Only 1 of the 4 tests failed"},
        {wide, "BETA = 0.500001 lies on its lower bound: the likelihood rises beyond it"},
    };
    for (const Case& c : cases) {
        const std::string data = File("data.txt", c.data);
        const ProgramRun run = RunReport({data, result, "-o", data + ".svg", "--details"});
        EXPECT_EQ(run.exitStatus, 0) << run.errors;
        const std::size_t caution = run.output.find(c.caution);
        EXPECT_NE(caution, std::string::npos) << run.output;
        EXPECT_LT(run.output.find("CAUTION"), run.output.find("Data: "));
        EXPECT_LT(caution, run.output.find("Data: "));
    }
    const ProgramRun plain =
        RunReport({File("plain.txt", DataText()), result, "-o", (dir_ / "plain.svg").string()});
    EXPECT_EQ(plain.output.find("CAUTION"), std::string::npos) << plain.output;
}

// Bytes from the files and the command line reach the terminal as \xHH, and the diagram stays a
// well-formed XML document whatever the data file is called.
TEST_F(ReportProgram, ShowsHostileBytesEscaped) {
    const std::string data = File("data.txt", DataText());
    const std::string result = File("hostile.txt", "rep =\t1\ncf_min =\t\x1B]0;owned\x07\xFF\n");
    const ProgramRun bad = RunReport({data, result});
    EXPECT_EQ(bad.exitStatus, 1);
    EXPECT_NE(bad.errors.find("\\x1B]0;owned\\x07\\xFF"), std::string::npos) << bad.errors;
    for (const char c : bad.errors) {
        const auto byte = static_cast<unsigned char>(c);
        EXPECT_TRUE(c == '\n' || (byte >= 0x20 && byte < 0x7F)) << static_cast<int>(byte);
    }

    if (std::system("xmllint --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "xmllint absent";
    const std::string named = File("bell\x07 <&> \xC3(\xFF\x1B.txt", DataText());
    const std::string good = File("good.txt", ResultFile({0, -5.0, 15.0, 2.0}, 100.0));
    const std::string svg = (dir_ / "named.svg").string();
    const ProgramRun run = RunReport({named, good, "-o", svg});
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_EQ(std::system(("xmllint --noout " + svg).c_str()), 0) << ReadFile(svg);
    EXPECT_NE(run.output.find("bell\\x07 <&> \\xC3(\\xFF\\x1B.txt"), std::string::npos)
        << run.output;
}

// 200,000 tests at as many stress levels: the report grew with the square of the levels and took
// over a minute; now it takes about two seconds of processor time. The design analysis is left
// out: its profile bounds take some 2000 evaluations of the likelihood of all 200,000 tests.
TEST_F(ReportProgram, HandlesManyDistinctStressLevelsQuickly) {
    std::string data;
    for (int i = 0; i < 200000; ++i) {
        const double Sa = 100.0 + 1e-3 * i;
        data += FormatText("%.3f %.6g %d\n", Sa, 1e13 * std::pow(Sa, -4.0) * (1.0 + (i % 7) / 10.0),
                           i % 3 == 0 ? 0 : 1);
    }
    const std::string path = File("levels.txt", data);
    const std::string result = File("levels_result.txt", ResultFile({0, -4.0, 13.0, 5.0}, 100.0));
    // The time is judged by the processor time below; the wall-clock limit only stops a hang, and
    // leaves room for a sanitised build on a busy machine.
    const ProgramRun run = testing::RunProgram(
        dir_, "",
        {.program = testing::ReportExecutable(),
         .arguments = {path, result, "-o", path + ".svg", "--design", "none", "--details"},
         .limit = std::chrono::seconds(300),
         .separateErrors = true});
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_NE(run.output.find("at 200000 levels"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Design curve"), std::string::npos);
    EXPECT_LT(run.cpuSeconds, 30.0);
}

// The diagram goes to a temporary file that is renamed over the target once complete.
TEST_F(ReportProgram, AFullDiskLeavesTheEarlierDiagramAsItWas) {
    const std::string data = File("data.txt", DataText());
    const std::string result = File("result.txt", ResultFile({0, -5.0, 15.0, 2.0}, 100.0));
    const std::string earlier = "<svg>the earlier diagram</svg>\n";
    const std::string svg = File("out.svg", earlier);
    const auto before = testing::Entries(dir_);

    const ProgramRun full = RunReport({data, result, "-o", svg}, 4096);
    EXPECT_EQ(full.exitStatus, 1);
    EXPECT_NE(full.errors.find("could not be written completely"), std::string::npos)
        << full.errors;
    EXPECT_EQ(ReadFile(svg), earlier);
    EXPECT_EQ(testing::Entries(dir_), before) << "a temporary file was left";

    const ProgramRun room = RunReport({data, result, "-o", svg});
    EXPECT_EQ(room.exitStatus, 0) << room.errors;
    EXPECT_NE(ReadFile(svg).find("</svg>"), std::string::npos);
}

// An input named as the output, by any name that leads to it, is refused before anything is
// written.
TEST_F(ReportProgram, RefusesToWriteTheDiagramOverAnInput) {
    const std::string data = File("data.txt", DataText());
    const std::string result = File("result.txt", ResultFile({0, -5.0, 15.0, 2.0}, 100.0));
    const std::string dataLink = (dir_ / "data-link.svg").string();
    std::filesystem::create_hard_link(data, dataLink);
    const std::string resultAlias = (dir_ / "." / "result.txt").string();
    const std::string dataBefore = ReadFile(data);
    const std::string resultBefore = ReadFile(result);
    for (const std::string& out : {data, result, dataLink, resultAlias}) {
        const ProgramRun run = RunReport({data, result, "-o", out});
        EXPECT_EQ(run.exitStatus, 2) << out;
        EXPECT_NE(run.errors.find("would replace the input file"), std::string::npos) << run.errors;
        EXPECT_EQ(run.output, "") << out;
        EXPECT_EQ(ReadFile(data), dataBefore);
        EXPECT_EQ(ReadFile(result), resultBefore);
    }
}

// A result file is under 1 KB: a device without end, a huge file or a directory is refused after
// a few kilobytes, with a message that says what it is.
TEST_F(ReportProgram, RefusesAResultFileThatCannotBeOne) {
    const std::string data = File("data.txt", DataText());
    const std::string newlines = File("newlines.txt", std::string(20 * 1024 * 1024, '\n'));
    struct Case {
        std::string result;
        const char* messagePart;
    };
    const Case cases[] = {
        {"/dev/zero", "line 1 is longer than 4 KB"},
        {newlines, "longer than 64 KB"},
        {dir_.string(), "it is a directory"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = RunReport({data, c.result, "-o", "/dev/null"});
        EXPECT_EQ(run.exitStatus, 1) << c.result;
        EXPECT_NE(run.errors.find(c.messagePart), std::string::npos) << run.errors;
        EXPECT_LT(run.seconds, 5.0) << c.result;
    }
}

}  // namespace
}  // namespace sncurve
