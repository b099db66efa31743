// The standards' recipes through both programs: the summary's line per recipe, the JSON document's
// figures, the diagram's lines, a recipe's fault beside the others, and the usage errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "formats/data_loader.hpp"
#include "inference/standard_recipes.hpp"
#include "model/censored_sample.hpp"
#include "tests/support/program_harness.hpp"
#include "tests/support/temp_dir.hpp"

namespace sncurve {
namespace {

namespace fs = std::filesystem;
using testing::ProgramRun;
using testing::ReadFile;

// Four levels with replicates, two run-outs.
constexpr char kData[] =
    "400 2.1e4 1\n400 3.5e4 1\n400 5.0e4 1\n300 1.2e5 1\n300 2.6e5 1\n300 1.9e5 1\n"
    "250 6.0e5 1\n250 1.1e6 1\n250 2.0e6 0\n200 4.0e6 1\n200 9.0e6 1\n200 1.0e7 0\n";

// The option is repeated once per recipe. The tests index the JSON array by this order: 0 is
// astm-e739, 1 is characteristic and 2 is mean-2sd.
const std::vector<std::string> kRecipes = {"--standard",     "astm-e739",  "--standard",
                                           "characteristic", "--standard", "mean-2sd"};

// Gives each test a folder with data.txt in it and two routes to the same figures: the programs
// run as processes in that folder, and the library called directly for the expected values.
class StandardsTest : public testing::TempDirTest {
  protected:
    StandardsTest() : TempDirTest("sncurve_standards") {}

    void SetUp() override {
        TempDirTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // tested here before anything is written to the folder.
        if (HasFatalFailure()) return;
        Write("data.txt", kData);
    }

    ProgramRun Run(const fs::path& program, std::vector<std::string> args) const {
        testing::RunOptions options;
        options.program = program;
        options.arguments = std::move(args);
        // Keeps the error output apart from the summary, so that tests can search run.errors and
        // run.output separately.
        options.separateErrors = true;
        return testing::RunProgram(dir_, "", options);
    }

    // A quick run of sncurve with the three recipes and `args`.
    ProgramRun Sncurve(const std::vector<std::string>& args) const {
        std::vector<std::string> all = {"data.txt", "-n", "20", "--bootstrap", "0"};
        all.insert(all.end(), kRecipes.begin(), kRecipes.end());
        all.insert(all.end(), args.begin(), args.end());
        return Run(testing::SncurveExecutable(), all);
    }

    // Computes the expected results from the same data file. The options passed in must match the
    // programs' command line, or the figures differ.
    std::vector<StandardResult> InProcess(const StandardOptions& options) const {
        const LoadResult loaded = LoadTestData((dir_ / "data.txt").string());
        // An ASSERT macro returns without a value, which does not compile in a function that
        // returns a vector, so this check is an EXPECT.
        EXPECT_TRUE(loaded);
        return ComputeStandards(ToCensoredSample(*loaded), options);
    }
};

TEST_F(StandardsTest, BothProgramsGiveEveryRecipeInTheSummaryTheDocumentAndTheDiagram) {
    const ProgramRun run = Sncurve({"-o", "r.txt", "--at-life", "1e6", "--json", "run.json",
                                    "--svg", "run.svg", "--unit", "MPa"});
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    // Of the 12 records in kData the two flagged 0 are run-outs, which leaves 10 failures for each
    // recipe.
    for (const char* start : {"Standard astm-e739 (10 failures, 2 run-outs left out): ",
                              "Standard characteristic (10 failures, 2 run-outs left out): ",
                              "Standard mean-2sd (10 failures, 2 run-outs left out): "}) {
        EXPECT_NE(run.output.find(start), std::string::npos) << start << "\n" << run.output;
    }

    // Mirrors the command line above: the names in the order of kRecipes and the one life of
    // --at-life.
    StandardOptions options;
    options.names = {"astm-e739", "characteristic", "mean-2sd"};
    options.lives = {1e6};
    const std::vector<StandardResult> expected = InProcess(options);
    const nlohmann::json document = nlohmann::json::parse(ReadFile(dir_ / "run.json"));
    const nlohmann::json& standards = document.at("standards");
    // Fatal, because the loop and the checks after it index the array, and indexing a const JSON
    // array past its end is undefined.
    ASSERT_EQ(standards.size(), 3u);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const StandardResult& e = expected[i];
        const nlohmann::json& got = standards[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(got.at("name"), e.name);
        EXPECT_TRUE(got.at("fault").is_null());
        EXPECT_EQ(got.at("run_outs"), 2);
        // Every figure in full precision: the same doubles as computed here.
        EXPECT_EQ(got.at("intercept").get<double>(), e.intercept);
        EXPECT_EQ(got.at("s").get<double>(), e.s);
        EXPECT_EQ(got.at("k").get<double>(), e.k);
        EXPECT_EQ(got.at("at_levels").size(), 4u);
        // Index 3 is the last of the four stress levels, 400, 300, 250 and 200; a wrong count or
        // order of levels would show here.
        EXPECT_EQ(got.at("at_levels")[3].at("lower").get<double>(), e.atLevels[3].lower);
        EXPECT_EQ(got.at("at_lives")[0].at("median").get<double>(), e.atLives[0].median);
        const nlohmann::json& c = got.at("comparison");
        // The quotient is worked out again from two parsed numbers, so it is compared with a
        // tolerance of a few units in the last place, unlike the figures above.
        EXPECT_DOUBLE_EQ(c.at("factor").get<double>(),
                         c.at("program_life").get<double>() / c.at("recipe_life").get<double>());
    }
    // Figures that belong to one recipe: F is a number for astm-e739 and null for mean-2sd, so a
    // reader of the document must expect the key with no value.
    EXPECT_EQ(standards[0].at("F").get<double>(), expected[0].F);
    EXPECT_TRUE(standards[0].at("linearity").at("done").get<bool>());
    EXPECT_EQ(standards[1].at("fat").get<double>(), expected[1].fat);
    EXPECT_TRUE(standards[2].at("F").is_null());

    const std::string svg = ReadFile(dir_ / "run.svg");
    for (const char* part : {"data-recipe=\"astm-e739\" data-part=\"lower\"",
                             "data-recipe=\"astm-e739\" data-part=\"upper\"",
                             "data-recipe=\"characteristic\" data-part=\"design\"",
                             "data-recipe=\"mean-2sd\" data-part=\"design\"",
                             ">astm-e739: 95 % band of the median, failures only<"}) {
        EXPECT_NE(svg.find(part), std::string::npos) << part;
    }

    // The report program reads the result file and gives the same document.
    std::vector<std::string> report = {"data.txt", "r.txt",  "--bootstrap", "0",      "--at-life",
                                       "1e6",      "--json", "report.json", "--unit", "MPa"};
    // The same recipes, life and unit as in the first run. No -n is passed, since the search's
    // result comes from r.txt, which that run has to write first.
    report.insert(report.end(), kRecipes.begin(), kRecipes.end());
    const ProgramRun reported = Run(testing::ReportExecutable(), report);
    ASSERT_EQ(reported.exitStatus, 0) << reported.errors;
    // Compares the whole array, so every key and every double of all three recipes must agree
    // between the programs.
    EXPECT_EQ(nlohmann::json::parse(ReadFile(dir_ / "report.json")).at("standards"), standards);
}

TEST_F(StandardsTest, ARecipesFaultNamesItAndTheOthersAreStillComputed) {
    // One command line spoils two recipes: the survival of 0.3 is out of range for characteristic
    // and the slope of 0 for mean-2sd, while astm-e739 still gives its figures.
    const ProgramRun run = Sncurve(
        {"--no-result-file", "--slope", "0", "--standard-survival", "0.3", "--json", "run.json"});
    // A recipe's fault is part of the report and not a failure of the run, so the exit status
    // stays 0.
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_NE(run.output.find("Standard characteristic needs a survival probability between 0.5 "
                              "and 1, not 0.3\n"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("Standard mean-2sd needs a fixed slope above 0, not 0\n"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("Standard astm-e739 (10 failures"), std::string::npos);
    const nlohmann::json standards =
        nlohmann::json::parse(ReadFile(dir_ / "run.json")).at("standards");
    EXPECT_TRUE(standards[0].at("fault").is_null());
    EXPECT_TRUE(standards[0].at("s").is_number());
    // The document holds the fault without the word Standard that opens the summary's line; the
    // rest of the sentence is the same.
    EXPECT_EQ(standards[2].at("fault"), "mean-2sd needs a fixed slope above 0, not 0");
    // A recipe with a fault has null for its figures, so no number can be mistaken for a result.
    EXPECT_TRUE(standards[2].at("s").is_null());
}

// Values that cannot be read as a recipe, a slope or a number end the run with status 2, unlike
// the readable but unsuitable values of the test before, which end it with 0.
TEST_F(StandardsTest, AnUnknownRecipeOrSlopeIsAUsageError) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"--standard", "astm-e466"}, "expected one of astm-e739, characteristic, mean-2sd"},
        {{"--slope", "steep"}, "expected a number or data"},
        {{"--standard-confidence", "high"}, "expected a number"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"data.txt", "-n", "0"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProgramRun run = Run(testing::SncurveExecutable(), args);
        // Each case has its bad value at index 1, which names the case when the check fails.
        EXPECT_EQ(run.exitStatus, 2) << c.args[1];
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
    }
}

}  // namespace
}  // namespace sncurve
