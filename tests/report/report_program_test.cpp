// Runs the built sncurve-report on small files and checks its output, its
// exit status and the diagram it writes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "estimation/refine.hpp"
#include "estimation/text_format.hpp"
#include "tests/report/report_run.hpp"
#include "tests/support/program_harness.hpp"
#include "tests/support/report_fixtures.hpp"

namespace sncurve {
namespace {

using testing::ReadFile;
using testing::ReportRun;
using testing::RunReport;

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
    const Case cases[] = {{"converged.txt", optimum.point, "verdict                 converged"},
                          {"short.txt", off, "verdict                 NOT converged"}};
    for (const Case& c : cases) {
        const std::string result = testing::WriteTempFile(c.name, ResultFile(c.best, 100.0));
        const std::string svg = testing::WriteTempFile("out.svg", "");
        std::filesystem::remove(svg);
        const ReportRun run = RunReport({data, result, "-o", svg, "-p", "0.1,0.5,0.9"});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find(c.verdict), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("run-outs           2   (20.0 % censored)"), std::string::npos)
            << run.out;
        EXPECT_NE(run.out.find("10 % (survival 90 %)"), std::string::npos);
        EXPECT_TRUE(std::filesystem::file_size(svg) > 0);
        // Standard output holds the summary alone; what the program says goes to standard error.
        EXPECT_EQ(run.err, "sncurve-report: S-N diagram written to " + svg + "\n");
        EXPECT_EQ(run.out.find("written to"), std::string::npos);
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
        std::vector<std::string> args;
        const char* messagePart;
    };
    const Case cases[] = {
        {{data, broken}, "ends after line 2"},
        {{data, "/nonexistent/result.txt"}, "cannot be opened"},
        {{zeroN, good}, "record 1"},
        {{data}, "Usage:"},
    };
    for (const Case& c : cases) {
        const ReportRun run = RunReport(c.args);
        EXPECT_EQ(run.status, 1) << ::testing::PrintToString(c.args);
        EXPECT_NE(run.err.find(c.messagePart), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(RunReport({"--help"}).status, 0);
}

// sncurve with itMax 100 keeps repetition 1 at the least-squares start, whose slope is positive:
// outside the bounds, at a cost below that of any point within them.
TEST(ReportProgram, NamesABestRepetitionOutsideTheBounds) {
    const auto dir = testing::TempDir();
    testing::WriteFile(dir / "four.txt", "200 1.0e4 1\n200 1.2e4 1\n300 1.0e6 1\n300 1.3e6 1\n");
    const testing::ProgramRun estimation = testing::RunProgram(dir, "four.txt\n100\n");
    ASSERT_EQ(estimation.exitStatus, 0) << estimation.output;
    const ReportRun run =
        RunReport({(dir / "four.txt").string(), (dir / "four_MinCompare_itMax100.txt").string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("NOT a valid estimate: the best repetition 1 lies outside the bounds"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("a1 = 11.45645 above its upper bound -0.01"), std::string::npos);
    EXPECT_EQ(run.out.find("converged"), std::string::npos) << run.out;
}

TEST(ReportProgram, RefusesDataWithoutFailures) {
    const std::string data = testing::WriteTempFile("runouts.txt", "200 1e7 0\n150 1e7 0\n");
    const std::string result =
        testing::WriteTempFile("result.txt", ResultFile({0, -5.0, 15.0, 2.0}, 100.0));
    const std::string svg = (testing::TempDir() / "runouts.svg").string();
    const ReportRun run = RunReport({data, result, "-o", svg});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("holds no failures, only run-outs: without a failure nothing can be "
                           "estimated"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(std::filesystem::exists(svg));
}

// What undermines every figure stands at the top, before the data section.
TEST(ReportProgram, WarnsFirstOfASingleFailureAndOfParametersOnBounds) {
    const std::string result =
        testing::WriteTempFile("result.txt", ResultFile({0, -5.0, 15.0, 2.0}, 100.0));
    std::string wide;
    for (const auto& r : testing::kWideScatter) wide += FormatText("%g %g %g\n", r.Sa, r.N, r.flag);
    struct Case {
        std::string data;
        const char* caution;
    };
    const Case cases[] = {
        {"200 1e5 1\n200 1e7 0\n150 1e7 0\n150 1e7 0\n", "Only 1 of the 4 tests failed"},
        {wide, "BETA = 0.500001 lies on its lower bound: the likelihood rises beyond it"},
    };
    for (const Case& c : cases) {
        const std::string data = testing::WriteTempFile("data.txt", c.data);
        const ReportRun run = RunReport({data, result, "-o", data + ".svg"});
        EXPECT_EQ(run.status, 0) << run.err;
        const std::size_t caution = run.out.find(c.caution);
        EXPECT_NE(caution, std::string::npos) << run.out;
        EXPECT_LT(run.out.find("CAUTION"), run.out.find("Test data"));
        EXPECT_LT(caution, run.out.find("Test data"));
    }
    const ReportRun plain = RunReport({testing::WriteTempFile("plain.txt", DataText()), result,
                                       "-o", (testing::TempDir() / "plain.svg").string()});
    EXPECT_EQ(plain.out.find("CAUTION"), std::string::npos) << plain.out;
}

// Bytes from the files and the command line reach the terminal as \xHH, and the diagram stays a
// well-formed XML document whatever the data file is called.
TEST(ReportProgram, ShowsHostileBytesEscaped) {
    const std::string data = testing::WriteTempFile("data.txt", DataText());
    const std::string result =
        testing::WriteTempFile("hostile.txt", "rep =\t1\ncf_min =\t\x1B]0;owned\x07\xFF\n");
    const ReportRun bad = RunReport({data, result});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("\\x1B]0;owned\\x07\\xFF"), std::string::npos) << bad.err;
    for (const char c : bad.err) {
        const auto byte = static_cast<unsigned char>(c);
        EXPECT_TRUE(c == '\n' || (byte >= 0x20 && byte < 0x7F)) << static_cast<int>(byte);
    }

    if (std::system("xmllint --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "xmllint absent";
    const std::string named = testing::WriteTempFile("bell\x07 <&> \xC3(\xFF\x1B.txt", DataText());
    const std::string good =
        testing::WriteTempFile("good.txt", ResultFile({0, -5.0, 15.0, 2.0}, 100.0));
    const std::string svg = (testing::TempDir() / "named.svg").string();
    const ReportRun run = RunReport({named, good, "-o", svg});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(std::system(("xmllint --noout " + svg).c_str()), 0) << ReadFile(svg);
    EXPECT_NE(run.out.find("bell\\x07 <&> \\xC3(\\xFF\\x1B.txt"), std::string::npos) << run.out;
}

// 200,000 tests at as many stress levels: the report grew with the square of the levels and took
// over a minute; now it takes about two seconds of processor time.
TEST(ReportProgram, HandlesManyDistinctStressLevelsQuickly) {
    std::string data;
    for (int i = 0; i < 200000; ++i) {
        const double Sa = 100.0 + 1e-3 * i;
        data += FormatText("%.3f %.6g %d\n", Sa, 1e13 * std::pow(Sa, -4.0) * (1.0 + (i % 7) / 10.0),
                           i % 3 == 0 ? 0 : 1);
    }
    const std::string path = testing::WriteTempFile("levels.txt", data);
    const std::string result =
        testing::WriteTempFile("levels_result.txt", ResultFile({0, -4.0, 13.0, 5.0}, 100.0));
    const ReportRun run = RunReport({path, result, "-o", path + ".svg"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("stress levels  200000"), std::string::npos);
    EXPECT_LT(run.cpuSeconds, 30.0);
}

// The diagram goes to a temporary file that is renamed over the target once complete.
TEST(ReportProgram, AFullDiskLeavesTheEarlierDiagramAsItWas) {
    const std::string data = testing::WriteTempFile("data.txt", DataText());
    const std::string result =
        testing::WriteTempFile("result.txt", ResultFile({0, -5.0, 15.0, 2.0}, 100.0));
    const std::string earlier = "<svg>the earlier diagram</svg>\n";
    const std::string svg = testing::WriteTempFile("out.svg", earlier);
    const auto before = testing::Entries(testing::TempDir());

    const ReportRun full = RunReport({data, result, "-o", svg}, 4096);
    EXPECT_EQ(full.status, 1);
    EXPECT_NE(full.err.find("could not be written completely"), std::string::npos) << full.err;
    EXPECT_EQ(ReadFile(svg), earlier);
    EXPECT_EQ(testing::Entries(testing::TempDir()), before) << "a temporary file was left";

    const ReportRun room = RunReport({data, result, "-o", svg});
    EXPECT_EQ(room.status, 0) << room.err;
    EXPECT_NE(ReadFile(svg).find("</svg>"), std::string::npos);
}

// An input named as the output, by any name that leads to it, is refused before anything is
// written.
TEST(ReportProgram, RefusesToWriteTheDiagramOverAnInput) {
    const std::string data = testing::WriteTempFile("data.txt", DataText());
    const std::string result =
        testing::WriteTempFile("result.txt", ResultFile({0, -5.0, 15.0, 2.0}, 100.0));
    const std::string dataLink = (testing::TempDir() / "data-link.svg").string();
    std::filesystem::create_hard_link(data, dataLink);
    const std::string resultAlias = (testing::TempDir() / "." / "result.txt").string();
    const std::string dataBefore = ReadFile(data);
    const std::string resultBefore = ReadFile(result);
    for (const std::string& out : {data, result, dataLink, resultAlias}) {
        const ReportRun run = RunReport({data, result, "-o", out});
        EXPECT_EQ(run.status, 1) << out;
        EXPECT_NE(run.err.find("would replace the input file"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "") << out;
        EXPECT_EQ(ReadFile(data), dataBefore);
        EXPECT_EQ(ReadFile(result), resultBefore);
    }
}

// A result file is under 1 KB: a device without end, a huge file or a directory is refused after
// a few kilobytes, with a message that says what it is.
TEST(ReportProgram, RefusesAResultFileThatCannotBeOne) {
    const std::string data = testing::WriteTempFile("data.txt", DataText());
    const std::string newlines =
        testing::WriteTempFile("newlines.txt", std::string(20 * 1024 * 1024, '\n'));
    struct Case {
        std::string result;
        const char* messagePart;
    };
    const Case cases[] = {
        {"/dev/zero", "line 1 is longer than 4 KB"},
        {newlines, "longer than 64 KB"},
        {testing::TempDir().string(), "it is a directory"},
    };
    for (const Case& c : cases) {
        const ReportRun run = RunReport({data, c.result, "-o", "/dev/null"});
        EXPECT_EQ(run.status, 1) << c.result;
        EXPECT_NE(run.err.find(c.messagePart), std::string::npos) << run.err;
        EXPECT_LT(run.seconds, 5.0) << c.result;
    }
}

}  // namespace
}  // namespace sncurve
