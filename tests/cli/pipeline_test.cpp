// Both programs run one pipeline: every output is compared with every input and every other
// output by what it is, not how it is named; "-" is standard output and device files are written
// in place; a failed write to standard output is reported.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/program_harness.hpp"
#include "tests/support/temp_dir.hpp"

namespace sncurve {
namespace {

namespace fs = std::filesystem;
using testing::ProgramRun;
using testing::ReadFile;

constexpr char kData[] =
    "400 2.1e4 1\n400 3.5e4 1\n400 5.0e4 1\n300 1.2e5 1\n300 2.6e5 1\n300 1.9e5 1\n"
    "250 6.0e5 1\n250 1.1e6 1\n250 2.0e6 0\n200 4.0e6 1\n200 9.0e6 1\n200 1.0e7 0\n";

// The quickest whole run: no search iterations, no design analysis.
const std::vector<std::string> kQuick = {"-n", "0", "--design", "none", "-q"};

class PipelineTest : public testing::TempDirTest {
  protected:
    PipelineTest() : TempDirTest("sncurve_pipeline") {}

    void SetUp() override {
        TempDirTest::SetUp();
        if (HasFatalFailure()) return;
        Write("data.txt", kData);
        fs::create_directory_symlink(".", dir_ / "here");
        fs::create_symlink("data.txt", dir_ / "alias.txt");
    }

    ProgramRun Run(const fs::path& program, std::vector<std::string> args) const {
        testing::RunOptions options;
        options.program = program;
        options.arguments = std::move(args);
        options.separateErrors = true;
        return testing::RunProgram(dir_, "", options);
    }

    ProgramRun Sncurve(const std::vector<std::string>& args) const {
        std::vector<std::string> all = kQuick;
        all.insert(all.end(), args.begin(), args.end());
        return Run(testing::SncurveExecutable(), all);
    }

    // A shell line run in the folder, for what the harness cannot set up (a closed stream).
    ProgramRun Shell(const std::string& line) const { return Run("/bin/sh", {"-c", line}); }
};

TEST_F(PipelineTest, AnOutputNamedByAnotherPathIsRefused) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"data.txt", "--json", "alias.txt"}, "would replace the input file data.txt"},
        {{"data.txt", "-o", "here/data.txt"}, "would replace the input file data.txt"},
        {{"data.txt", "--svg", "/proc/self/cwd/data.txt"}, "would replace the input file"},
        {{"alias.txt", "--json", "data.txt"}, "would replace the input file alias.txt"},
        {{"data.txt", "-o", "r.out", "--json", "here/r.out"}, "name the same file here/r.out"},
        {{"data.txt", "--json", "d.json", "--svg", "./d.json"}, "name the same file ./d.json"},
        {{"data.txt", "--json", "-", "--svg", "-"}, "both name standard output"},
    };
    const std::string before = ReadFile(dir_ / "data.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const ProgramRun run = Sncurve(c.args);
        EXPECT_EQ(run.exitStatus, 2);
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
        EXPECT_EQ(ReadFile(dir_ / "data.txt"), before);
        EXPECT_TRUE(fs::is_symlink(dir_ / "alias.txt"));
    }
    EXPECT_FALSE(fs::exists(dir_ / "r.out"));
    EXPECT_FALSE(fs::exists(dir_ / "d.json"));
}

TEST_F(PipelineTest, TheReportRefusesOutputsThatCoincide) {
    ASSERT_EQ(Sncurve({"data.txt", "-o", "r.txt"}).exitStatus, 0);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"data.txt", "r.txt", "--json", "x", "-o", "x"},
          std::vector<std::string>{"data.txt", "r.txt", "-o", "f", "--json", "./f"}}) {
        const ProgramRun run = Run(testing::ReportExecutable(), args);
        EXPECT_EQ(run.exitStatus, 2) << ::testing::PrintToString(args);
        EXPECT_NE(run.errors.find("name the same file"), std::string::npos) << run.errors;
    }
}

TEST_F(PipelineTest, DashIsStandardOutputAndDevicesAreWrittenInPlace) {
    const ProgramRun svg = Sncurve({"data.txt", "--svg", "-"});
    EXPECT_EQ(svg.exitStatus, 0) << svg.errors;
    EXPECT_EQ(svg.output.rfind("<?xml", 0), 0u) << svg.output.substr(0, 80);
    EXPECT_FALSE(fs::exists(dir_ / "-"));

    const ProgramRun devices =
        Sncurve({"data.txt", "-o", "/dev/null", "--json", "/dev/null", "--svg", "/dev/null"});
    EXPECT_EQ(devices.exitStatus, 0) << devices.errors;
    EXPECT_TRUE(fs::is_character_file("/dev/null"));

    const ProgramRun result = Sncurve({"data.txt", "-o", "-"});
    EXPECT_EQ(result.exitStatus, 0) << result.errors;
    EXPECT_EQ(result.output.rfind("rep =\t1\n", 0), 0u) << result.output.substr(0, 80);
}

// The probability plot is one more output under the same rules; it needs the design analysis.
TEST_F(PipelineTest, TheProbabilityPlotFollowsTheRulesOfEveryOutput) {
    const std::vector<std::string> quick = {"-n", "0", "-q", "--bootstrap", "0", "data.txt"};
    const auto sncurve = [&](std::vector<std::string> args) {
        args.insert(args.begin(), quick.begin(), quick.end());
        return Run(testing::SncurveExecutable(), args);
    };
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    for (const Case& c : std::vector<Case>{
             {{"--probability-plot", "alias.txt"}, "would replace the input file data.txt"},
             {{"--svg", "p.svg", "--probability-plot", "./p.svg"}, "name the same file ./p.svg"},
             {{"--json", "-", "--probability-plot", "-"}, "both name standard output"},
         }) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const ProgramRun run = sncurve(c.args);
        EXPECT_EQ(run.exitStatus, 2);
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
    }
    EXPECT_TRUE(fs::is_symlink(dir_ / "alias.txt"));
    EXPECT_FALSE(fs::exists(dir_ / "p.svg"));

    const ProgramRun out = sncurve({"--probability-plot", "-"});
    EXPECT_EQ(out.exitStatus, 0) << out.errors;
    EXPECT_EQ(out.output.rfind("<?xml", 0), 0u) << out.output.substr(0, 80);
    EXPECT_NE(out.output.find("Probability plot of the residuals of weibull"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir_ / "-"));
    EXPECT_EQ(sncurve({"--probability-plot", "/dev/null", "-o", "r.txt"}).exitStatus, 0);

    const ProgramRun report =
        Run(testing::ReportExecutable(), {"--bootstrap", "0", "data.txt", "r.txt",
                                          "--probability-plot", "pp.svg", "--model", "lognormal"});
    EXPECT_EQ(report.exitStatus, 0) << report.errors;
    EXPECT_NE(ReadFile(dir_ / "pp.svg").find("residuals of lognormal"), std::string::npos);
}

// Every output of both programs through a symbolic link: a regular target is replaced and the
// link kept; a link to a name not there yet creates that name; a link to standard output
// (/proc/self/fd/1, redirected to a file by the shell) is written through, the link kept.
TEST_F(PipelineTest, AnOutputThroughALinkWritesItsTargetAndKeepsTheLink) {
    ASSERT_EQ(Sncurve({"data.txt", "-o", "r.txt"}).exitStatus, 0);
    const std::string sncurve =
        testing::SncurveExecutable().string() + " -n 0 -q --bootstrap 0 data.txt --no-result-file ";
    const std::string report =
        testing::ReportExecutable().string() + " --bootstrap 0 data.txt r.txt -o /dev/null ";
    struct Output {
        std::string command;  // the run, up to the option
        std::string option;
        std::string start;  // how the output begins
    };
    const Output outputs[] = {
        {testing::SncurveExecutable().string() + " -n 0 -q --design none data.txt ", "-o",
         "rep =\t1\n"},
        {sncurve, "--json", "{"},
        {sncurve, "--svg", "<?xml"},
        {sncurve, "--probability-plot", "<?xml"},
        {testing::ReportExecutable().string() + " --bootstrap 0 data.txt r.txt ", "-o", "<?xml"},
        {report, "--json", "{"},
        {report, "--probability-plot", "<?xml"},
    };
    fs::create_symlink("/proc/self/fd/1", dir_ / "stdout.link");
    for (const Output& out : outputs) {
        SCOPED_TRACE(out.command + out.option);
        fs::remove(dir_ / "new.out");
        testing::WriteFile(dir_ / "real.out", "old\n");
        fs::create_symlink("real.out", dir_ / "file.link");
        fs::create_symlink("new.out", dir_ / "new.link");

        const ProgramRun toFile = Shell(out.command + out.option + " file.link");
        EXPECT_EQ(toFile.exitStatus, 0) << toFile.errors;
        EXPECT_TRUE(fs::is_symlink(dir_ / "file.link"));
        EXPECT_EQ(ReadFile(dir_ / "real.out").rfind(out.start, 0), 0u);

        const ProgramRun toNew = Shell(out.command + out.option + " new.link");
        EXPECT_EQ(toNew.exitStatus, 0) << toNew.errors;
        EXPECT_TRUE(fs::is_symlink(dir_ / "new.link"));
        EXPECT_EQ(ReadFile(dir_ / "new.out").rfind(out.start, 0), 0u);

        const ProgramRun toStdout =
            Shell(out.command + out.option + " stdout.link > redirected.out");
        EXPECT_EQ(toStdout.exitStatus, 0) << toStdout.errors;
        EXPECT_TRUE(fs::is_symlink(dir_ / "stdout.link"));
        // Whole, in its place among what the program prints there.
        const std::string written = ReadFile(dir_ / "real.out");
        EXPECT_NE(ReadFile(dir_ / "redirected.out").find(written), std::string::npos);

        fs::remove(dir_ / "file.link");
        fs::remove(dir_ / "new.link");
    }
    // No temporary file stays behind beside a link or its target.
    for (const std::string& name : testing::Entries(dir_)) {
        EXPECT_NE(name.rfind(".sncurve-", 0), 0u) << name;
    }
}

// An empty value is a value and never takes the option after it; an empty file name, an option
// where a value should stand and a repeated option are usage errors of both programs, naming the
// option, with nothing written.
TEST_F(PipelineTest, EveryValueIsAValueAndEveryFaultOfOneIsNamed) {
    ASSERT_EQ(Sncurve({"data.txt", "-o", "r.txt"}).exitStatus, 0);
    const ProgramRun units =
        Run(testing::SncurveExecutable(), {"-n", "0", "--bootstrap", "0", "data.txt",
                                           "--no-result-file", "--unit=", "--life-unit=kc"});
    EXPECT_EQ(units.exitStatus, 0) << units.errors;
    EXPECT_NE(units.output.find("(Sa without a unit, N in kc as --life-unit"), std::string::npos)
        << units.output.substr(0, 200);

    struct Case {
        bool report;
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {false, {"data.txt", "--json", ""}, "--json: the file name is empty"},
        {false, {"data.txt", "--svg="}, "--svg: the file name is empty"},
        {false,
         {"data.txt", "--probability-plot", ""},
         "--probability-plot: the file name is empty"},
        {false, {"data.txt", "-o", ""}, "-o: the file name is empty"},
        {true, {"data.txt", "r.txt", "-o", ""}, "-o: the file name is empty"},
        {true, {"data.txt", "r.txt", "--json="}, "--json: the file name is empty"},
        {true,
         {"data.txt", "r.txt", "--probability-plot="},
         "--probability-plot: the file name is empty"},
        {false,
         {"data.txt", "--unit", "--life-unit=kc"},
         "--unit needs a value, but --life-unit=kc"},
        {true,
         {"data.txt", "r.txt", "--title", "--details"},
         "--title needs a value, but --details"},
        {false,
         {"data.txt", "--model", "weibull", "--model", "lognormal"},
         "--model is given more than once"},
        {true, {"data.txt", "r.txt", "--seed=1", "--seed", "2"}, "--seed is given more than once"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const ProgramRun run =
            c.report ? Run(testing::ReportExecutable(), c.args) : Sncurve(c.args);
        EXPECT_EQ(run.exitStatus, 2);
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
    }
    EXPECT_EQ(testing::Entries(dir_),
              (std::vector<std::string>{"alias.txt", "data.txt", "here", "r.txt"}));
}

TEST_F(PipelineTest, AFailedWriteToStandardOutputIsReported) {
    ASSERT_EQ(Sncurve({"data.txt", "-o", "r.txt"}).exitStatus, 0);
    const std::string sncurve = testing::SncurveExecutable().string();
    const std::string report = testing::ReportExecutable().string();
    for (const std::string& line :
         {sncurve + " -n 0 --design none data.txt -o r2.txt --json - >&-",
          sncurve + " -n 0 --design none data.txt -o r2.txt --json - >/dev/full",
          report + " --design none data.txt r.txt --json - >&-",
          report + " --design none data.txt r.txt --json - >/dev/full"}) {
        const ProgramRun run = Shell(line);
        EXPECT_EQ(run.exitStatus, 1) << line;
        EXPECT_NE(run.errors.find("could not be written completely to standard output"),
                  std::string::npos)
            << run.errors;
    }
}

}  // namespace
}  // namespace sncurve
