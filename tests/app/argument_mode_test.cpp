// The argument mode of the built program: its result file against the dialogue's, tables against
// the plain format, the summary, the JSON document against the report's, and its exit statuses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "base/text_format.hpp"
#include "tests/app/command_runner.hpp"
#include "tests/support/program_harness.hpp"
#include "tests/support/temp_dir.hpp"

namespace sncurve {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::CommandRun;
using testing::ReadFile;

// Twelve results at four stress amplitudes, two of them run-outs.
constexpr char kData[] =
    "400 2.1e4 1\n400 3.5e4 1\n400 5.0e4 1\n300 1.2e5 1\n300 2.6e5 1\n300 1.9e5 1\n"
    "250 6.0e5 1\n250 1.1e6 1\n250 2.0e6 0\n200 4.0e6 1\n200 9.0e6 1\n200 1.0e7 0\n";

fs::path SourceDir() {
    const char* root = std::getenv("SNCURVE_SOURCE_DIR");
    return root != nullptr ? fs::path(root) : fs::path(".");
}

class ArgumentModeTest : public testing::TempDirTest {
  protected:
    ArgumentModeTest() : TempDirTest("sncurve_arguments") {}

    void SetUp() override {
        TempDirTest::SetUp();
        if (HasFatalFailure()) return;
        Write("data.txt", kData);
        fs::copy_file(SourceDir() / "examples" / "synthetic.txt", dir_ / "synthetic.txt");
    }

    CommandRun Sncurve(const std::vector<std::string>& args) const {
        return testing::RunCommand(dir_, SNCURVE_EXE, args);
    }

    std::string Read(const fs::path& name) const { return ReadFile(dir_ / name); }

    // The example data as a table: a comment, the header with units and an extra column, the
    // columns in another order, and exactly the plain file's number texts.
    std::string ExampleAsTable(char delimiter) const {
        std::string table = "# synthetic example, converted\n";
        table +=
            FormatText("specimen%cN [cycles]%cstatus%cSa [MPa]\n", delimiter, delimiter, delimiter);
        std::vector<std::string> words;
        std::string word;
        for (const char c : Read("synthetic.txt") + "\n") {
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                if (!word.empty()) words.push_back(word);
                word.clear();
            } else {
                word.push_back(c);
            }
        }
        EXPECT_EQ(words.size(), 90u);
        for (std::size_t i = 0; i + 2 < words.size(); i += 3) {
            table += FormatText("P%zu%c%s%c%s%c%s\n", i / 3 + 1, delimiter, words[i + 1].c_str(),
                                delimiter, words[i + 2].c_str(), delimiter, words[i].c_str());
        }
        return table;
    }
};

TEST_F(ArgumentModeTest, WritesTheDialoguesResultFile) {
    const testing::ProgramRun dialogue = testing::RunProgram(dir_, "data.txt\n60\n");
    ASSERT_EQ(dialogue.exitStatus, 0);
    const std::string expected = Read("data_MinCompare_itMax60.txt");
    ASSERT_FALSE(expected.empty());
    fs::remove(dir_ / "data_MinCompare_itMax60.txt");

    // Neither the outputs asked for nor the threads change the search.
    const std::vector<std::vector<std::string>> variants = {
        {"-n", "60", "data.txt"},
        {"data.txt", "--iterations=60", "--json", "run.json", "--threads", "1", "-q"},
        {"-n", "60", "--json", "-", "--threads", "7", "data.txt"},
    };
    for (const auto& args : variants) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const CommandRun run = Sncurve(args);
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_EQ(Read("data_MinCompare_itMax60.txt"), expected);
        fs::remove(dir_ / "data_MinCompare_itMax60.txt");
    }
    const CommandRun named = Sncurve({"-n", "60", "-o", "elsewhere.txt", "data.txt"});
    EXPECT_EQ(named.exitStatus, 0) << named.err;
    EXPECT_EQ(Read("elsewhere.txt"), expected);
    EXPECT_FALSE(fs::exists(dir_ / "data_MinCompare_itMax60.txt"));
}

// The committed result of the example data with 50 iterations, from the plain file and from the
// same records kept as CSV and as TSV.
TEST_F(ArgumentModeTest, TablesGiveThePlainFormatsResult) {
    const std::string golden =
        ReadFile(SourceDir() / "tests" / "app" / "golden" / "synthetic_MinCompare_itMax50.txt");
    ASSERT_FALSE(golden.empty());
    Write("table.csv", ExampleAsTable(','));
    Write("table.tsv", ExampleAsTable('\t'));
    Write("table.dat", ExampleAsTable(','));
    struct Case {
        std::vector<std::string> args;
        const char* result;
    };
    const std::vector<Case> cases = {
        {{"-n", "50", "synthetic.txt"}, "synthetic_MinCompare_itMax50.txt"},
        {{"-n", "50", "table.csv"}, "table_MinCompare_itMax50.txt"},
        {{"-n", "50", "table.tsv", "-o", "tsv.txt"}, "tsv.txt"},
        {{"-n", "50", "table.dat", "--format", "csv", "--columns", "sa [mpa],N [cycles],STATUS",
          "-o", "dat.txt"},
         "dat.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        const CommandRun run = Sncurve(c.args);
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_EQ(Read(c.result), golden);
    }
}

TEST_F(ArgumentModeTest, PrintsWhereTheResultWentAndTheRefinedEstimateWithItsVerdict) {
    fs::create_directory(dir_ / "examples");
    fs::rename(dir_ / "synthetic.txt", dir_ / "examples" / "synthetic.txt");
    const CommandRun run =
        Sncurve({"-n", "500", "examples/synthetic.txt", "--json", "examples/run.json"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("Result file: examples/synthetic_MinCompare_itMax500.txt\n"),
              std::string::npos)
        << run.out;
    EXPECT_FALSE(Read("examples/synthetic_MinCompare_itMax500.txt").empty());
    EXPECT_NE(run.out.find("Data: 30 records (27 failures, 3 run-outs)"), std::string::npos);

    const json d = json::parse(Read("examples/run.json"));
    EXPECT_NE(
        run.out.find(FormatText("best repetition %d,", d["search"]["best_repetition"].get<int>())),
        std::string::npos);
    const json& e = d["estimate"];
    const json& se = d["standard_errors"];
    for (const char* key : {"a1", "a0", "beta"}) {
        SCOPED_TRACE(key);
        EXPECT_NE(run.out.find(FormatText("%14.7g   standard error %.4g\n", e[key].get<double>(),
                                          se[key].get<double>())),
                  std::string::npos)
            << run.out;
    }
    const std::string verdict =
        e["converged"].get<bool>() ? "Verdict: converged" : "Verdict: NOT converged";
    EXPECT_NE(run.out.find(verdict), std::string::npos) << run.out;
    if (!e["converged"].get<bool>()) {
        EXPECT_NE(run.out.find("Run again with a larger -n (for example -n 1000)"),
                  std::string::npos);
    }
    EXPECT_NE(run.out.find("JSON: examples/run.json\n"), std::string::npos);
}

TEST_F(ArgumentModeTest, JsonOnStandardOutputHasTheDocumentedKeys) {
    const CommandRun run = Sncurve({"-n", "20", "data.txt", "--json", "-", "-p", "0.5",
                                    "--bootstrap", "99", "--at-life", "1e6"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const json d = json::parse(run.out);
    const auto keys = [](const json& object) {
        std::vector<std::string> names;
        for (const auto& item : object.items()) names.push_back(item.key());
        return names;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(keys(d), (Names{"bootstrap", "data", "design", "design_grid", "estimate", "intervals",
                              "lognormal", "model", "models", "notes", "quantile_grid", "quantiles",
                              "schema_version", "search", "standard_errors", "strength_at_life",
                              "weibull_aic"}));
    EXPECT_EQ(keys(d["data"]), (Names{"failures", "file", "records", "runouts"}));
    EXPECT_EQ(keys(d["search"]),
              (Names{"best_repetition", "iterations", "repetitions", "result_file"}));
    ASSERT_EQ(d["search"]["repetitions"].size(), 10u);
    EXPECT_EQ(keys(d["search"]["repetitions"][0]), (Names{"a0", "a1", "beta", "cost", "rep"}));
    EXPECT_EQ(keys(d["estimate"]),
              (Names{"a0", "a1", "beta", "converged", "gap", "log_likelihood"}));
    EXPECT_EQ(keys(d["standard_errors"]), (Names{"a0", "a1", "beta"}));
    ASSERT_EQ(d["quantiles"].size(), 4u);  // four stress levels, one probability
    EXPECT_EQ(keys(d["quantiles"][0]), (Names{"bootstrap", "n", "p", "profile", "sa", "wald"}));
    for (const char* method : {"wald", "profile", "bootstrap"}) {
        EXPECT_EQ(keys(d["quantiles"][0][method]), (Names{"lower", "upper"})) << method;
    }
    ASSERT_EQ(d["design"].size(), 4u);
    EXPECT_EQ(keys(d["design"][0]), (Names{"bootstrap", "confidence", "lower", "method", "n", "p",
                                           "profile", "sa", "wald"}));
    EXPECT_EQ(d["design"][0]["method"], "bootstrap");
    EXPECT_EQ(d["design"][0]["lower"], d["design"][0]["bootstrap"]);
    EXPECT_EQ(keys(d["strength_at_life"]), (Names{"confidence", "design", "life", "median"}));
    EXPECT_EQ(keys(d["strength_at_life"]["design"]),
              (Names{"bootstrap", "p", "profile", "sa", "wald"}));
    EXPECT_EQ(keys(d["lognormal"]), (Names{"aic", "b0", "b1", "log_likelihood", "sigma"}));
    EXPECT_EQ(keys(d["bootstrap"]),
              (Names{"beta_bias", "beta_bias_se", "fitted", "left_out", "replicates", "seed"}));
    EXPECT_EQ(d["bootstrap"]["replicates"], 99);
    EXPECT_EQ(keys(d["intervals"]["parameters"]["beta"]), (Names{"profile", "wald"}));
    EXPECT_EQ(d["data"]["records"], 12);
    EXPECT_EQ(d["search"]["iterations"], 20);
    EXPECT_EQ(d["search"]["result_file"], "data_MinCompare_itMax20.txt");
    // The summary steps aside to standard error, and -q drops it.
    EXPECT_NE(run.err.find("Result file: data_MinCompare_itMax20.txt"), std::string::npos);
    const CommandRun quiet = Sncurve({"-n", "20", "data.txt", "--json", "-", "-p", "0.5", "-q",
                                      "--bootstrap", "99", "--at-life", "1e6", "--threads", "1"});
    EXPECT_EQ(quiet.err, "");
    EXPECT_EQ(quiet.out, run.out);
}

// Both programs build the document from the same analysis of the same result file.
TEST_F(ArgumentModeTest, JsonEstimateEqualsTheReports) {
    Write("table.csv", ExampleAsTable(','));
    const CommandRun run = Sncurve({"-n", "100", "table.csv", "--json", "sncurve.json", "-q",
                                    "--bootstrap", "199", "--seed", "5", "--design", "0.05,0.9"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out, "");
    const CommandRun report = testing::RunCommand(
        dir_, SNCURVE_REPORT_EXE,
        {"table.csv", "table_MinCompare_itMax100.txt", "--json", "report.json", "-o", "diagram.svg",
         "--bootstrap", "199", "--seed", "5", "--design", "0.05,0.9"});
    ASSERT_EQ(report.exitStatus, 0) << report.err;
    const json ours = json::parse(Read("sncurve.json"));
    const json theirs = json::parse(Read("report.json"));
    for (const char* part : {"data", "estimate", "standard_errors", "quantiles", "design",
                             "bootstrap", "lognormal", "weibull_aic"}) {
        EXPECT_EQ(ours[part], theirs[part]) << part;
    }
    EXPECT_EQ(ours["search"]["repetitions"], theirs["search"]["repetitions"]);
    EXPECT_EQ(ours["search"]["iterations"], 100);
    EXPECT_TRUE(theirs["search"]["iterations"].is_null());
}

TEST_F(ArgumentModeTest, UsageErrorsEndWithTwoBeforeAnyWork) {
    const std::vector<std::vector<std::string>> cases = {
        {"-n", "60"},
        {"-n", "sixty", "data.txt"},
        {"--unknown", "data.txt"},
        {"data.txt", "other.txt"},
        {"--columns", "Sa,N,flag", "data.txt"},
        {"--design", "0.1", "data.txt"},
        {"--bootstrap", "-1", "data.txt"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const CommandRun run = Sncurve(args);
        EXPECT_EQ(run.exitStatus, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("sncurve: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find("\nUsage: sncurve [OPTIONS] DATA\n"), std::string::npos) << run.err;
    }
    EXPECT_EQ(testing::Entries(dir_), (std::vector<std::string>{"data.txt", "synthetic.txt"}));

    const CommandRun help = Sncurve({"--help"});
    EXPECT_EQ(help.exitStatus, 0);
    EXPECT_NE(help.out.find("Usage: sncurve [OPTIONS] DATA"), std::string::npos);
    EXPECT_EQ(Sncurve({"--version"}).out, "sncurve " SNCURVE_VERSION "\n");
}

TEST_F(ArgumentModeTest, DrawsTheDiagramAndNeverOverAnInput) {
    const CommandRun run = Sncurve({"-n", "60", "--svg", "fit.svg", "--unit", "MPa", "data.txt"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const std::string svg = Read("fit.svg");
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u) << svg.substr(0, 80);
    EXPECT_NE(svg.find("MPa"), std::string::npos);
    EXPECT_NE(run.out.find("S-N diagram: fit.svg\n"), std::string::npos) << run.out;
    if (std::system("xmllint --version > /dev/null 2>&1") == 0) {
        EXPECT_EQ(std::system(("xmllint --noout " + (dir_ / "fit.svg").string()).c_str()), 0);
    }

    const std::string before = Read("data.txt");
    const CommandRun over = Sncurve({"-n", "60", "--svg", "./data.txt", "data.txt"});
    EXPECT_EQ(over.exitStatus, 2) << over.err;
    EXPECT_EQ(Read("data.txt"), before);
}

TEST_F(ArgumentModeTest, DataAndRunErrorsEndWithOneNamingFileAndLine) {
    Write("no_flag.csv", "Sa,N\n200,1e5\n");
    Write("text.csv", "# bench 2\nSa,N,flag\n200,1e5,1\n150,about 2e6,0\n");
    Write("short.tsv", "Sa\tN\tflag\n200\t1e5\n");
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"missing.txt"},
         "sncurve: Error: cannot open the data file missing.txt (No such file or directory).\n"},
        {{"no_flag.csv"},
         "sncurve: Error: file no_flag.csv, line 1 (the header): no column for flag; the names "
         "looked for are: flag, failure, failed, status. Choose the columns with --columns.\n"},
        {{"text.csv"},
         "sncurve: Error: file text.csv, line 4, column 2 (\"N\"): expected a number, found "
         "\"about 2e6\".\n"},
        {{"short.tsv"},
         "sncurve: Error: file short.tsv, line 2 ends before column 3 (\"flag\", the flag "
         "column).\n"},
        {{"-n", "5", "-o", "no/folder/r.txt", "data.txt"},
         "sncurve: Error: cannot create no/folder/r.txt.\n"},
        {{"-n", "5", "--json", "no/folder/r.json", "data.txt"},
         "sncurve: Error: cannot create no/folder/r.json.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const CommandRun run = Sncurve(c.args);
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.message);
    }
    // The outputs are checked before the search, so nothing was written.
    EXPECT_FALSE(fs::exists(dir_ / "data_MinCompare_itMax5.txt"));
}

}  // namespace
}  // namespace sncurve
