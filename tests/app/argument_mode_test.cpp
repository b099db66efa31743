// The argument mode of the built program: its result file against the dialogue's, tables against
// the plain format, the summary, the JSON document against the report's, and its exit statuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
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

// The examples and the golden file are found below SNCURVE_SOURCE_DIR. Without that variable the
// tests must be started in the root of the source tree, or the copy in SetUp fails.
fs::path SourceDir() {
    const char* root = std::getenv("SNCURVE_SOURCE_DIR");
    return root != nullptr ? fs::path(root) : fs::path(".");
}

// Gives each test a directory dir_ that holds data.txt and synthetic.txt. Sncurve runs the
// program, and Read fetches what it wrote by a name relative to dir_. Two tests rely on these
// being the only files at the start: the one for usage errors compares the whole listing and the
// one for the staircase counts the entries, so a file added in SetUp has to be added there too.
class ArgumentModeTest : public testing::TempDirTest {
  protected:
    ArgumentModeTest() : TempDirTest("sncurve_arguments") {}

    void SetUp() override {
        TempDirTest::SetUp();
        // A fatal failure in the base class only returns from its own SetUp, so without this check
        // the lines below would go on with a directory that may not exist.
        if (HasFatalFailure()) return;
        Write("data.txt", kData);
        // This overload of copy_file throws when the example is missing, which ends the test here
        // and not later with a confusing difference in results.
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
        // The added newline closes the last word even when the file does not end with one. The
        // test for an empty word below lets several blanks in a row, or CR LF, count as one
        // separator.
        for (const char c : Read("synthetic.txt") + "\n") {
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                if (!word.empty()) words.push_back(word);
                word.clear();
            } else {
                word.push_back(c);
            }
        }
        // Thirty records of three words. This has to be an EXPECT, because a fatal ASSERT returns
        // without a value and so does not compile in a function that returns a string.
        EXPECT_EQ(words.size(), 90u);
        for (std::size_t i = 0; i + 2 < words.size(); i += 3) {
            // The words are copied as text and never turned into numbers, so no digit can change
            // on the way. With a comma, a first record "400 2.1e4 1" becomes "P1,2.1e4,1,400":
            // specimen, N, status, Sa.
            table += FormatText("P%zu%c%s%c%s%c%s\n", i / 3 + 1, delimiter, words[i + 1].c_str(),
                                delimiter, words[i + 2].c_str(), delimiter, words[i].c_str());
        }
        return table;
    }
};

// Takes the result file of a dialogue run with 60 iterations as the reference and expects the same
// text from the argument mode under several sets of options. The reference is deleted once it is
// read, because the runs that follow write to the same name: a run that wrote nothing would
// otherwise be compared with the dialogue's own file and pass.
TEST_F(ArgumentModeTest, WritesTheDialoguesResultFile) {
    const testing::ProgramRun dialogue = testing::RunProgram(dir_, "data.txt\n60\n");
    ASSERT_EQ(dialogue.exitStatus, 0);
    const std::string expected = Read("data_MinCompare_itMax60.txt");
    // Two empty texts would be equal, so an empty reference would prove nothing in the comparisons
    // below.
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
        // Each variant has to write the file anew. The last removal also serves the check after
        // the loop, which expects that a run with -o leaves the default name unused.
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
    // The stored file fixes the numbers themselves. Comparing the formats only with one another
    // would miss a change that shifts all their results alike.
    const std::string golden =
        ReadFile(SourceDir() / "tests" / "app" / "golden" / "synthetic_MinCompare_itMax50.txt");
    ASSERT_FALSE(golden.empty());
    Write("table.csv", ExampleAsTable(','));
    Write("table.tsv", ExampleAsTable('\t'));
    // The extension .dat does not tell the format, so the case for this file passes --format and
    // --columns. Its column names differ from the header in upper and lower case, "sa [mpa]" for
    // "Sa [MPa]", and must still be found.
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
        // One text is expected for data files of different names, so the result file must not come
        // to contain the name of its data file or the format it was read from.
        EXPECT_EQ(Read(c.result), golden);
    }
}

// The records of data.txt as laboratories keep them in spreadsheets give its result file.
TEST_F(ArgumentModeTest, SpreadsheetDialectsGiveThePlainFilesResult) {
    // Five iterations are enough, because the runs are compared with one another and not with
    // stored figures: the same records give the same search, however short it is.
    const std::vector<std::string> quick = {"-n", "5", "--design", "none", "-q"};
    // Runs the program on one file and returns the text of its result file. Each call names its
    // own output, so no call can read what an earlier one left behind.
    const auto run = [&](const std::string& data, const std::string& out,
                         const std::vector<std::string>& extra) {
        std::vector<std::string> args = quick;
        args.insert(args.end(), {data, "-o", out});
        args.insert(args.end(), extra.begin(), extra.end());
        const CommandRun done = Sncurve(args);
        EXPECT_EQ(done.exitStatus, 0) << data << ": " << done.err;
        return Read(out);
    };
    const std::string expected = run("data.txt", "plain.txt", {});
    ASSERT_FALSE(expected.empty());

    // Each file holds kData's records: Sa, N and flag, flag 0 on the 9th and 12th.
    std::string semicolons = "Sa [MPa];N [-];flag\r\n";
    std::string words = "# status as the bench log writes it\nSa,N,Status\n";
    std::string natural = "Specimen,Stress amplitude [MPa],Cycles to failure,Failed\n";
    std::string runouts = "Stress S [Mpa]\tNumber of cycles\tRun-out\n";
    std::string quoted = "Sa,N,flag\n";
    std::vector<std::string> fields;
    std::string word;
    // In kData a single blank or newline follows each field, the last one included, so every
    // separator closes exactly one field. Twelve records of three fields give the 36 checked
    // below.
    for (const char c : std::string(kData)) {
        if (c == ' ' || c == '\n') {
            fields.push_back(word);
            word.clear();
        } else {
            word.push_back(c);
        }
    }
    ASSERT_EQ(fields.size(), 36u);
    // Turns 2.1e4 into 2,1e4. The stress amplitudes in kData are whole numbers, so only N has to
    // pass through it.
    const auto commaFor = [](std::string number) {
        std::replace(number.begin(), number.end(), '.', ',');
        return number;
    };
    for (std::size_t i = 0; i < fields.size(); i += 3) {
        const std::string& sa = fields[i];
        const std::string& n = fields[i + 1];
        const bool failure = fields[i + 2] == "1";
        semicolons += sa + ";" + commaFor(n) + ";" + fields[i + 2] + "\r\n";
        // The index i grows by 3, so it is even and odd by turns: record 1 (i = 0) says "failure",
        // record 2 (i = 3) says "Broken". Both words, in either case of the first letter, have to
        // count as a failure.
        words += sa + "," + n + "," + (failure ? (i % 2 ? "Broken" : "failure") : "run-out") + "\n";
        natural +=
            FormatText("P%zu,", i / 3 + 1) + sa + "," + n + "," + (failure ? "yes" : "no") + "\n";
        // This column is headed "Run-out", so its meaning is the reverse of a flag column: a
        // failure is written as 0 and a run-out as 1. Reading it as a plain flag would swap the
        // two.
        runouts += sa + "\t" + n + "\t" + (failure ? "0" : "1") + "\n";
        // The comma is both the delimiter and the decimal sign in this file, so N needs its
        // quotes: the first record reads 400,"2,1e4",1.
        quoted += sa + ",\"" + commaFor(n) + "\"," + fields[i + 2] + "\n";
    }
    struct Case {
        const char* file;
        std::string text;
        std::vector<std::string> options;
    };
    const std::vector<Case> cases = {
        {"semicolons.csv", semicolons, {}},
        {"words.csv", words, {}},
        {"natural.csv", natural, {}},
        {"runouts.tsv", runouts, {}},
        {"quoted.dat", quoted, {"--format", "csv", "--delimiter", ",", "--decimal-comma"}},
    };
    // The first four files come without options, so delimiter, decimal sign and the meaning of the
    // columns have to be recognised from the file alone. Only quoted.dat has them stated on the
    // command line.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Write(c.file, c.text);
        EXPECT_EQ(run(c.file, std::string(c.file) + ".out", c.options), expected);
    }
}

// The default text: one screen of lines of at most 100 characters, with the equations, the
// scatter and one line per life asked for, each figure as the document has it.
TEST_F(ArgumentModeTest, TheShortSummaryFitsOneScreen) {
    const CommandRun run = Sncurve({"-n", "200", "synthetic.txt", "--at-life", "1e6,1e7", "--unit",
                                    "MPa", "--bootstrap", "199", "--json", "run.json"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    std::vector<std::string> lines;
    std::stringstream in(run.out);
    for (std::string line; std::getline(in, line);) {
        // size() counts bytes, which equals the characters on the screen as long as the summary is
        // plain ASCII.
        EXPECT_LE(line.size(), 100U) << line;
        lines.push_back(line);
    }
    EXPECT_LE(lines.size(), 24U) << run.out;
    // Searching backwards from position 0 can only match at the very start, so this tests a
    // prefix. With no output at all, at(0) throws and fails the test, where operator[] would be
    // undefined.
    EXPECT_EQ(lines.at(0).rfind("S-N curve of synthetic.txt, weibull model", 0), 0U) << run.out;
    const json d = json::parse(Read("run.json"));
    const json& c = d["curve"];
    const double k = c["slope_k"].get<double>();
    // The expected parts are built from the numbers of the JSON document, so the summary and the
    // document must agree to the last digit shown. The # in the format keeps trailing zeros: a
    // slope of 5 is looked for as 5.000. A change to the summary's wording or precision has to be
    // made here as well.
    for (const std::string& part :
         {FormatText("N_50 = %.3e Sa^-%#.4g, slope k = %#.4g", c["median_c"].get<double>(), k, k),
          FormatText("N_10 = %.3e Sa^-%#.4g", c["quantile_c"].get<double>(), k),
          FormatText("design line  N = %.3e Sa^-%#.4g", c["design_c"].get<double>(), k),
          FormatText("T_N = N_90/N_10 = %#.4g, T_S = T_N^(1/k) = %#.4g",
                     c["scatter_life"].get<double>(), c["scatter_stress"].get<double>()),
          std::string("With 95 % confidence at each Sa (pointwise), 90 % of pieces survive the "
                      "design line's life"),
          std::string("Fatigue strength Sa [MPa] at life N [cycles]"),
          std::string("Models by AIC: ")}) {
        EXPECT_NE(run.out.find(part), std::string::npos) << part << "\n" << run.out;
    }
    ASSERT_EQ(d["strength_at_life"].size(), 2U);
    for (const json& s : d["strength_at_life"]) {
        // 199 replicates are too few for the bootstrap-t: the row gives the bound the JSON quotes.
        const bool outside =
            s["median"]["extrapolation"].get<bool>() || s["design"]["extrapolation"].get<bool>();
        // The row is matched with its newline, so a row that carries the extrapolation remark
        // fails when the document does not ask for it, and the other way round.
        const std::string row =
            FormatText("  %10.3e  %#9.4g  %#9.4g  %#11.4g%s\n", s["life"].get<double>(),
                       s["median"]["sa"].get<double>(), s["design"]["sa"].get<double>(),
                       s["design"]["lower"].get<double>(),
                       outside ? "  EXTRAPOLATION: outside the tested range" : "");
        EXPECT_NE(run.out.find(row), std::string::npos) << row << run.out;
    }
    // This is the heading of the block that --details adds, so it must not appear in the short
    // summary.
    EXPECT_EQ(run.out.find("Maximum-likelihood estimate"), std::string::npos) << run.out;
}

// --no-result-file writes no result file and names none; with -o it is a usage error.
TEST_F(ArgumentModeTest, NoResultFileLeavesItOut) {
    const CommandRun run =
        Sncurve({"-n", "20", "--no-result-file", "--design", "none", "data.txt"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_FALSE(fs::exists(dir_ / "data_MinCompare_itMax20.txt"));
    // "MinCompare" is part of the default name of a result file, so its absence shows that the
    // summary does not mention one either.
    EXPECT_EQ(run.out.find("MinCompare"), std::string::npos) << run.out;
    const CommandRun both = Sncurve({"-n", "20", "--no-result-file", "-o", "r.txt", "data.txt"});
    // The two options contradict each other, and the command line is refused before a file is
    // created under the name given with -o.
    EXPECT_EQ(both.exitStatus, 2);
    EXPECT_NE(both.err.find("--no-result-file"), std::string::npos) << both.err;
    EXPECT_FALSE(fs::exists(dir_ / "r.txt"));
}

// Checks that --details puts the estimate after the short summary without printing the summary's
// lines a second time, and that its figures are those of the JSON document. The example is moved
// into a subfolder first, so the run also shows that the default result file goes beside the data
// and not into the working directory.
TEST_F(ArgumentModeTest, DetailsAddTheEstimateWithoutRepeatingTheSummary) {
    fs::create_directory(dir_ / "examples");
    fs::rename(dir_ / "synthetic.txt", dir_ / "examples" / "synthetic.txt");
    const CommandRun run = Sncurve(
        {"-n", "500", "examples/synthetic.txt", "--json", "examples/run.json", "--details"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_FALSE(Read("examples/synthetic_MinCompare_itMax500.txt").empty());

    const json d = json::parse(Read("examples/run.json"));
    // The short summary's data, search and outputs stand once; the estimate block follows them.
    const auto count = [&run](const std::string& text) {
        std::size_t n = 0;
        // The search goes on one character after each hit, so overlapping hits would count as
        // well; npos ends the loop.
        for (std::size_t at = run.out.find(text); at != std::string::npos;
             at = run.out.find(text, at + 1)) {
            ++n;
        }
        return n;
    };
    for (const char* once : {"Data: ", "Search of the Weibull line", "JSON: examples/run.json\n"}) {
        EXPECT_EQ(count(once), 1U) << once << run.out;
    }
    EXPECT_LT(run.out.find("Search of"), run.out.find("Maximum-likelihood estimate"));
    EXPECT_NE(
        run.out.find(FormatText("(repetition %d) lies", d["search"]["best_repetition"].get<int>())),
        std::string::npos)
        << run.out;
    const json& e = d["estimate"];
    const json& se = d["standard_errors"];
    // The document's numbers are formatted as the block prints them, seven significant digits for
    // the estimate and four for its standard error. Both stand in one line of text, so an error
    // printed beside the wrong parameter is noticed.
    for (const char* key : {"a1", "a0", "beta"}) {
        SCOPED_TRACE(key);
        EXPECT_NE(run.out.find(FormatText("%14.7g   standard error %.4g\n", e[key].get<double>(),
                                          se[key].get<double>())),
                  std::string::npos)
            << run.out;
    }
    EXPECT_EQ(run.out.find("NOT converged"), std::string::npos) << run.out;
    // The advice to search longer stands once, in the short summary's search line.
    EXPECT_LE(count("(for example"), 1U) << run.out;
}

// Fixes the names in the JSON document object by object, then a few values that follow from the
// data. The json type keeps the keys of an object sorted, so the lists here are alphabetical
// whatever the order in the program's output. A key added to the document belongs in the matching
// list at its sorted place, or the comparison fails.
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
    // The data have two horizons (250 and 200, three tests each), hence "din50100".
    EXPECT_EQ(
        keys(d),
        (Names{"bootstrap",        "cautions",    "curve",          "data",     "design",
               "design_band",      "design_grid", "din50100",       "estimate", "intervals",
               "lack_of_fit",      "lognormal",   "model",          "models",   "notes",
               "quantile_grid",    "quantiles",   "schema_version", "search",   "standard_errors",
               "strength_at_life", "units",       "weibull_aic"}));
    EXPECT_EQ(d["cautions"], json::array());
    EXPECT_EQ(keys(d["curve"]),
              (Names{"design_c", "design_confidence", "design_method", "median_c", "quantile_c",
                     "quantile_p", "scatter_life", "scatter_stress", "slope_k"}));
    EXPECT_EQ(keys(d["units"]), (Names{"life", "stress"}));
    EXPECT_EQ(keys(d["data"]), (Names{"failures", "file", "records", "runouts"}));
    EXPECT_EQ(keys(d["search"]),
              (Names{"best_repetition", "iterations", "repetitions", "result_file"}));
    // One entry for each repetition of the search, so this number has to follow
    // settings::kRepetitions.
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
    // 99 replicates are too few for the bootstrap-t: the profile bound stands, and a note says why.
    EXPECT_EQ(d["design"][0]["method"], "profile");
    // The lower bound quoted for the design line must be the profile bound itself and not a value
    // computed a second time.
    EXPECT_EQ(d["design"][0]["lower"], d["design"][0]["profile"]);
    EXPECT_EQ(d["curve"]["design_method"], "profile");
    EXPECT_TRUE(d["design_band"].is_null());
    EXPECT_NE(d["notes"].dump().find("design.method is profile, not bootstrap: only"),
              std::string::npos);
    // One life was asked for with --at-life, hence one entry.
    ASSERT_EQ(d["strength_at_life"].size(), 1u);
    EXPECT_EQ(keys(d["strength_at_life"][0]), (Names{"confidence", "design", "life", "median"}));
    EXPECT_EQ(
        keys(d["strength_at_life"][0]["design"]),
        (Names{"bootstrap", "extrapolation", "lower", "method", "p", "profile", "sa", "wald"}));
    EXPECT_EQ(keys(d["lognormal"]), (Names{"aic", "b0", "b1", "log_likelihood", "sigma"}));
    EXPECT_EQ(keys(d["bootstrap"]),
              (Names{"beta_bias", "beta_bias_se", "fitted", "left_out", "replicates", "seed"}));
    EXPECT_EQ(d["bootstrap"]["replicates"], 99);
    EXPECT_EQ(keys(d["intervals"]["parameters"]["beta"]), (Names{"profile", "wald"}));
    EXPECT_EQ(keys(d["lack_of_fit"]),
              (Names{"confidence", "levels", "method", "probability_plot"}));
    ASSERT_EQ(d["lack_of_fit"]["levels"].size(), 4u);
    EXPECT_EQ(keys(d["lack_of_fit"]["levels"][0]),
              (Names{"failures", "fitted_median", "interval", "observed_median", "outside", "sa",
                     "tests"}));
    EXPECT_EQ(keys(d["lack_of_fit"]["probability_plot"]),
              (Names{"failures", "family", "run_outs"}));
    // The two run-outs are kData's records with flag 0. Together with the ten failures below they
    // account for all twelve records.
    EXPECT_EQ(d["lack_of_fit"]["probability_plot"]["run_outs"], 2);
    EXPECT_EQ(d["lack_of_fit"]["probability_plot"]["failures"].size(), 10u);
    EXPECT_EQ(d["data"]["records"], 12);
    EXPECT_EQ(d["search"]["iterations"], 20);
    EXPECT_EQ(d["search"]["result_file"], "data_MinCompare_itMax20.txt");
    // The summary steps aside to standard error, and -q drops it.
    EXPECT_NE(run.err.find(" data_MinCompare_itMax20.txt"), std::string::npos) << run.err;
    // The same analysis with -q and on a single thread, where the first run used the default
    // number. Comparing the whole output shows that neither option changes a byte of the document,
    // the bootstrap figures included.
    const CommandRun quiet = Sncurve({"-n", "20", "data.txt", "--json", "-", "-p", "0.5", "-q",
                                      "--bootstrap", "99", "--at-life", "1e6", "--threads", "1"});
    EXPECT_EQ(quiet.err, "");
    EXPECT_EQ(quiet.out, run.out);
}

// Both programs build the document from the same analysis of the same result file.
TEST_F(ArgumentModeTest, JsonEstimateEqualsTheReports) {
    Write("table.csv", ExampleAsTable(','));
    // Replicates, seed and design are given in the same way to both programs. With another seed
    // the bootstrap bounds would differ although both programs were right.
    const CommandRun run = Sncurve({"-n", "100", "table.csv", "--json", "sncurve.json", "-q",
                                    "--bootstrap", "199", "--seed", "5", "--design", "0.05,0.9"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out, "");
    // This reads the result file that the run above has just written under its default name, so
    // the two runs cannot change places.
    const CommandRun report = testing::RunCommand(
        dir_, SNCURVE_REPORT_EXE,
        {"table.csv", "table_MinCompare_itMax100.txt", "--json", "report.json", "-o", "diagram.svg",
         "--bootstrap", "199", "--seed", "5", "--design", "0.05,0.9"});
    ASSERT_EQ(report.exitStatus, 0) << report.err;
    const json ours = json::parse(Read("sncurve.json"));
    const json theirs = json::parse(Read("report.json"));
    // These parts are compared whole. The search part is taken piece by piece after the loop,
    // because its iterations differ between the two documents.
    for (const char* part : {"data", "estimate", "standard_errors", "quantiles", "design",
                             "bootstrap", "lognormal", "weibull_aic"}) {
        EXPECT_EQ(ours[part], theirs[part]) << part;
    }
    EXPECT_EQ(ours["search"]["repetitions"], theirs["search"]["repetitions"]);
    EXPECT_EQ(ours["search"]["iterations"], 100);
    // The report gives no count of iterations, even though the name of the result file it was
    // handed contains one.
    EXPECT_TRUE(theirs["search"]["iterations"].is_null());
}

// Every case has one fault in its command line and must end with status 2, a message that starts
// with the program's name, the usage line on standard error and nothing on standard output. The
// listing after the loop shows that none of the runs wrote a file. Help and version, by contrast,
// go to standard output.
TEST_F(ArgumentModeTest, UsageErrorsEndWithTwoBeforeAnyWork) {
    const std::vector<std::vector<std::string>> cases = {
        {"-n", "60"},
        {"-n", "sixty", "data.txt"},
        {"--unknown", "data.txt"},
        {"data.txt", "other.txt", "--group", "batch"},
        {"--columns", "Sa,N,flag", "data.txt"},
        {"--design", "0.1", "data.txt"},
        {"--design", "0.1,0.2", "data.txt"},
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
    // The whole listing is compared, so a stray file fails the test whatever its name.
    EXPECT_EQ(testing::Entries(dir_), (std::vector<std::string>{"data.txt", "synthetic.txt"}));

    const CommandRun help = Sncurve({"--help"});
    EXPECT_EQ(help.exitStatus, 0);
    EXPECT_NE(help.out.find("Usage: sncurve [OPTIONS] DATA"), std::string::npos);
    // The compiler joins the three pieces into one text, which works only while SNCURVE_VERSION is
    // defined as a string literal.
    EXPECT_EQ(Sncurve({"--version"}).out, "sncurve " SNCURVE_VERSION "\n");
}

TEST_F(ArgumentModeTest, DrawsTheDiagramAndNeverOverAnInput) {
    const CommandRun run = Sncurve({"-n", "60", "--svg", "fit.svg", "--unit", "MPa", "data.txt"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const std::string svg = Read("fit.svg");
    // An XML declaration is allowed only at the very start of a document, so not even a blank may
    // come before it.
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u) << svg.substr(0, 80);
    EXPECT_NE(svg.find("MPa"), std::string::npos);
    EXPECT_NE(run.out.find("S-N diagram: fit.svg\n"), std::string::npos) << run.out;
    // xmllint is an optional tool: where the shell cannot run it, the check that the file is
    // well-formed is left out and the test can still pass.
    if (std::system("xmllint --version > /dev/null 2>&1") == 0) {
        EXPECT_EQ(std::system(("xmllint --noout " + (dir_ / "fit.svg").string()).c_str()), 0);
    }

    const std::string before = Read("data.txt");
    // "./data.txt" and "data.txt" are different texts for the same file, so comparing the names as
    // typed would not notice that the diagram is about to replace the input. The content is
    // compared afterwards to show that the refusal came before any writing.
    const CommandRun over = Sncurve({"-n", "60", "--svg", "./data.txt", "data.txt"});
    EXPECT_EQ(over.exitStatus, 2) << over.err;
    EXPECT_EQ(Read("data.txt"), before);
}

// Checks that the HTML report carries the same JSON document as the --json output of the same run,
// and that it shows a date only when one is asked for, here through SOURCE_DATE_EPOCH. The helper
// adds the common options and the data file to the arguments of each case.
TEST_F(ArgumentModeTest, HtmlReportCarriesTheRunAndADateOnlyWhenAsked) {
    // The arguments are taken by value because the helper appends to them; each case keeps its own
    // list for the trace message.
    const auto run = [this](std::vector<std::string> args) {
        for (const char* arg : {"-n", "60", "--bootstrap", "50", "--no-result-file", "-q"}) {
            args.push_back(arg);
        }
        args.push_back("data.txt");
        return Sncurve(args);
    };
    ASSERT_EQ(run({"--html", "a.html", "--json", "a.json"}).exitStatus, 0);
    const std::string html = Read("a.html");
    const std::string script = "<script type=\"application/json\" id=\"sncurve-json\">\n";
    const std::size_t begin = html.find(script);
    ASSERT_NE(begin, std::string::npos);
    // The document is the text between the opening tag and the first closing script tag of the
    // page. That makes two demands on the report: no other script may stand before this one, and
    // the JSON must not contain the closing tag itself.
    EXPECT_EQ(json::parse(html.substr(begin + script.size(),
                                      html.find("</script>") - begin - script.size())),
              json::parse(Read("a.json")));
    EXPECT_NE(html.find("<th scope=\"row\">SHA-256 of its bytes</th><td>"), std::string::npos);
    EXPECT_EQ(html.find("<th scope=\"row\">Date</th>"), std::string::npos);

    ::setenv("SOURCE_DATE_EPOCH", "86400", 1);
    // The program inherits the variable from this process. It is removed again straight after the
    // run, so that the runs below are undated.
    const CommandRun dated = run({"--html", "b.html"});
    ::unsetenv("SOURCE_DATE_EPOCH");
    ASSERT_EQ(dated.exitStatus, 0) << dated.err;
    // 86400 seconds are exactly one day, so the date is the day after 1970-01-01.
    EXPECT_NE(Read("b.html").find("<th scope=\"row\">Date</th><td>1970-01-02</td>"),
              std::string::npos);

    // A date with no report, or a report over another output, is a fault of the command line.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--html-date"},
          std::vector<std::string>{"--html", "x.out", "--json", "x.out"}}) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const CommandRun refused = run(args);
        EXPECT_EQ(refused.exitStatus, 2) << refused.err;
        EXPECT_FALSE(fs::exists(dir_ / "x.out"));
    }
}

// Pairs faulty data files and output paths with the complete message expected for each. Such
// errors end with status 1, where a faulty command line ends with 2. As the texts are compared
// whole, a message reworded in the program has to be changed here too.
TEST_F(ArgumentModeTest, DataAndRunErrorsEndWithOneNamingFileAndLine) {
    Write("no_flag.csv", "Sa,N\n200,1e5\n");
    Write("text.csv", "# bench 2\nSa,N,flag\n200,1e5,1\n150,about 2e6,0\n");
    // The second line has two cells under three headings, so the flag is missing and the message
    // names column 3.
    Write("short.tsv", "Sa\tN\tflag\n200\t1e5\n");
    Write("words.csv", "Sa,N,Status\n200,1e5,broken\n150,2e6,cracked?\n");
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // In the cases below, /dev/zero delivers bytes without end and never a newline. That run can
    // finish only because the length of a line is limited while it is being read; a reader that
    // waited for the end of the line would not return.
    const std::vector<Case> cases = {
        {{"missing.txt"},
         "sncurve: Error: cannot open the data file missing.txt (No such file or directory).\n"},
        {{"no_flag.csv"},
         "sncurve: Error: file no_flag.csv, line 1 (the header): no column for flag; the names "
         "looked for are: flag, failure, failed, status, broken, fracture, run-out, censored, "
         "suspended, survived; the columns found are: \"Sa\", \"N\". Choose the columns with "
         "--columns.\n"},
        {{"words.csv"},
         "sncurve: Error: file words.csv, line 3, column 3 (\"Status\"): expected a decimal number "
         "or a "
         "status such as failure or run-out, found \"cracked?\".\n"},
        {{"text.csv"},
         "sncurve: Error: file text.csv, line 4, column 2 (\"N\"): expected a decimal number, "
         "found "
         "\"about 2e6\".\n"},
        {{"short.tsv"},
         "sncurve: Error: file short.tsv, line 2 ends before column 3 (\"flag\", the flag "
         "column).\n"},
        {{"-n", "1", "--format", "csv", "/dev/zero"},
         "sncurve: Error: file /dev/zero, line 1 is longer than 64 KB, far longer than a line of a "
         "table of test results; the file was not loaded.\n"},
        {{"-n", "5", "-o", "no/folder/r.txt", "data.txt"},
         "sncurve: Error: cannot create no/folder/r.txt (No such file or directory).\n"},
        {{"-n", "5", "--json", "no/folder/r.json", "data.txt"},
         "sncurve: Error: cannot create no/folder/r.json (No such file or directory).\n"},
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

// Under a limit of processes no thread starts: the search and the bootstrap run on the program's
// own thread, and every output is the one of a run on four threads, byte for byte.
TEST_F(ArgumentModeTest, WhereNoThreadStartsTheRunGivesTheSameBytes) {
    // As root the runs are the user nobody's, who must write the outputs here.
    fs::permissions(dir_, fs::perms::all);
    struct Outputs {
        std::string summary;
        std::string result;
        std::string json;
    };
    // Does the same run with or without the limit and returns its exit status with everything it
    // wrote. Both calls ask for four threads, so the limit is the only difference between them.
    const auto runWith = [&](bool noNewThreads) {
        const testing::ProgramRun run =
            testing::RunProgram(dir_, "",
                                {.program = SNCURVE_EXE,
                                 .arguments = {"-n", "40", "--bootstrap", "60", "--threads", "4",
                                               "--json", "run.json", "data.txt"},
                                 .limit = std::chrono::seconds(300),
                                 .unprivileged = true,
                                 .noNewThreads = noNewThreads,
                                 .separateErrors = true});
        EXPECT_TRUE(run.ended);
        EXPECT_EQ(run.signal, 0) << "an exception ended it, such as that of a thread not started";
        EXPECT_EQ(run.errors, "");
        Outputs outputs{run.output, Read("data_MinCompare_itMax40.txt"), Read("run.json")};
        // Both files are removed after reading, so the second run cannot be credited with those of
        // the first.
        fs::remove(dir_ / "data_MinCompare_itMax40.txt");
        fs::remove(dir_ / "run.json");
        return std::pair{run.exitStatus, outputs};
    };
    const auto [threadedStatus, threaded] = runWith(false);
    // This status comes from the test harness and not from the program. It has to be looked at
    // before the check for 0, so that a machine that cannot set up the run skips the test and does
    // not fail it.
    if (threadedStatus == testing::kCannotDropPrivileges) {
        GTEST_SKIP() << "cannot run as nobody here";
    }
    ASSERT_EQ(threadedStatus, 0);
    const auto [aloneStatus, alone] = runWith(true);
    // Again a status of the harness: the limit had no effect, so a comparison would only show two
    // runs with threads.
    if (aloneStatus == testing::kProcessLimitUnbound) {
        GTEST_SKIP() << "no limit of processes binds here";
    }
    EXPECT_EQ(aloneStatus, 0);
    // Guards the comparison below against two empty texts.
    EXPECT_NE(threaded.result, "");
    EXPECT_EQ(alone.result, threaded.result);
    // Shows that the bootstrap really took part; without it, equal documents would say nothing
    // about its threads.
    EXPECT_NE(threaded.json.find("\"bootstrap\""), std::string::npos);
    EXPECT_EQ(alone.json, threaded.json);
    EXPECT_EQ(alone.summary, threaded.summary);
}

// Names and header cells reach the terminal with their control bytes as \xHH: in the summary, in
// a load error and in a usage error.
TEST_F(ArgumentModeTest, ShowsHostileBytesEscaped) {
    // A \x escape takes in every hexadecimal digit that follows it. Here "[" and "." end the
    // escapes; a name that went on with a digit or one of the letters a to f would need its
    // literal split in two.
    const std::string name = "d\x1B[2J\x07.txt";
    Write(name, kData);
    Write("cells.csv", "Sa (\x1B]0;owned\x07),N,flag\n200,1e5,1\nabout 150,2e6,0\n");
    const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> cases = {
        {{"-n", "5", "--bootstrap", "0", "--json", "r\x1B.json", name},
         {" d\\x1B[2J\\x07_MinCompare_itMax5.txt", "S-N curve of d\\x1B[2J\\x07.txt,",
          "JSON: r\\x1B.json\n"}},
        {{"cells.csv"}, {"column 1 (\"Sa (\\x1B]0;owned\\x07)\"): expected a decimal number"}},
        {{"no\x1B[2J.txt"}, {"cannot open the data file no\\x1B[2J.txt"}},
        {{"-n", "\x1B[2J", "data.txt"}, {"got \"\\x1B[2J\""}},
    };
    for (const auto& [args, shown] : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const CommandRun run = Sncurve(args);
        for (const std::string& part : shown) {
            // The text may stand in either stream, since the summary goes to standard output and
            // the errors to standard error.
            EXPECT_NE((run.out + run.err).find(part), std::string::npos) << part << "\n"
                                                                         << run.out << run.err;
        }
        // Apart from newlines, only the printable ASCII bytes 0x20 to 0x7E may appear. The cast
        // makes a failure report bytes from 0x80 up as 128 to 255, even where char is signed.
        for (const char c : run.out + run.err) {
            const auto byte = static_cast<unsigned char>(c);
            EXPECT_TRUE(c == '\n' || (byte >= 0x20 && byte < 0x7F)) << static_cast<int>(byte);
        }
    }
}

// Evaluates one staircase twice: from the plain file, where the rows stand in the order of the
// tests, and from a table with the rows reversed and a column of test numbers. Both have to give
// the same figures. At the end, options that belong to a search are refused together with
// --staircase.
TEST_F(ArgumentModeTest, StaircaseEvaluatesTheTestsInTheirOrderWithoutASearch) {
    fs::copy_file(SourceDir() / "examples" / "s34mnv_staircase.txt", dir_ / "s34mnv.txt");
    const CommandRun run = Sncurve(
        {"--staircase", "s34mnv.txt", "--unit", "MPa", "--json", "s.json", "--svg", "s.svg"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("Staircase evaluation of s34mnv.txt"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("10.60 MPa *"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("JSON: s.json"), std::string::npos) << run.out;
    // No search, so no result file: the folder holds the fixture's two data files, the staircase
    // and the two outputs.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 5);
    const json document = json::parse(Read("s.json"));
    // The comparison allows only a few units in the last binary place, so the document has to hold
    // the value itself and not one rounded for display.
    EXPECT_DOUBLE_EQ(document["staircase"]["dixon_mood"]["mean"].get<double>(), 282.0);
    EXPECT_DOUBLE_EQ(document["staircase"]["dixon_mood"]["sd"].get<double>(), 10.6);
    EXPECT_NE(Read("s.svg").find("S_D = 282.0 (Dixon-Mood)"), std::string::npos);

    // A table in another row order whose order column gives the test order: the same figures.
    std::string table = "Sa [MPa];N;status;Test no\n";
    std::istringstream plain(Read("s34mnv.txt"));
    std::vector<std::string> rows;
    int order = 0;
    // Takes three words at a time and stops at the end of the file or at an incomplete record.
    for (std::string sa, n, flag; plain >> sa >> n >> flag;) {
        // The number is given in the order of the plain file, 1 for the first test. After the
        // reversal below, the first row carries the highest number, so an evaluation that went by
        // the rows would run through the tests backwards.
        rows.push_back(sa + ";" + n + ";" + (flag == "1" ? "failed" : "run-out") + ";" +
                       std::to_string(++order) + "\n");
    }
    std::reverse(rows.begin(), rows.end());
    for (const std::string& row : rows) table += row;
    Write("s34mnv.csv", table);
    const CommandRun fromTable = Sncurve({"--staircase", "s34mnv.csv", "--json", "t.json"});
    ASSERT_EQ(fromTable.exitStatus, 0) << fromTable.err;
    // The whole object is compared, so nothing that depends on the file, such as its name or
    // format, may be put inside it.
    EXPECT_EQ(json::parse(Read("t.json"))["staircase"], document["staircase"]);

    // Options that ask for a search or its outputs are usage errors.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--staircase", "-n", "5", "s34mnv.txt"},
          std::vector<std::string>{"--staircase", "-o", "r.txt", "s34mnv.txt"}}) {
        // The message is expected to name args[1], so each case has to put the refused option
        // directly after --staircase.
        const CommandRun refused = Sncurve(args);
        EXPECT_EQ(refused.exitStatus, 2) << args[1];
        EXPECT_NE(
            refused.err.find("--staircase evaluates a staircase without a search: " + args[1]),
            std::string::npos)
            << refused.err;
    }
}

}  // namespace
}  // namespace sncurve
