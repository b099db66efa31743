// The one computation every front end calls writes nothing and gives the same products whatever
// the records come from; the writer pairs each output with its own product.
#include "cli/run_computation.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/run_writer.hpp"
#include "documents/din50100_text.hpp"
#include "tests/support/program_harness.hpp"
#include "tests/support/temp_dir.hpp"

namespace sncurve {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;

constexpr char kPlain[] =
    "400 2.1e4 1\n400 3.5e4 1\n300 1.2e5 1\n300 2.6e5 1\n250 6.0e5 1\n250 2.0e6 0\n"
    "200 4.0e6 1\n200 1.0e7 0\n";
constexpr char kCsv[] =
    "Sa,N,flag\n400,2.1e4,1\n400,3.5e4,1\n300,1.2e5,1\n300,2.6e5,1\n250,6.0e5,1\n250,2.0e6,0\n"
    "200,4.0e6,1\n200,1.0e7,0\n";

class RunComputationTest : public testing::TempDirTest {
  protected:
    RunComputationTest() : TempDirTest("sncurve_run_computation") {}

    // A quick run of the data file d.txt: a short search, no design analysis.
    RunRequest Request() const {
        RunRequest r;
        r.dataPath = (dir_ / "d.txt").string();
        r.iterations = 20;
        r.resultPath = (dir_ / "r.txt").string();
        return r;
    }

    std::vector<fs::path> Files() const {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(dir_)) files.push_back(entry.path());
        return files;
    }
};

TEST_F(RunComputationTest, EverySourceGivesTheSameProductsAndNothingIsWritten) {
    Write("d.txt", kPlain);
    RunRequest r = Request();
    r.jsonPath = (dir_ / "r.json").string();
    const TextSet all{.json = true, .svg = true, .summary = true};
    const RunProducts file = ComputeRun(r, {}, {.texts = all});
    ASSERT_FALSE(file.fault) << file.fault->message;
    EXPECT_EQ(Files(), std::vector<fs::path>{dir_ / "d.txt"});
    ASSERT_TRUE(file.resultText && file.outcome && file.analysis);
    EXPECT_EQ(file.records.size(), 8u);
    ASSERT_TRUE(file.texts.json && file.texts.svg && file.texts.summary);
    EXPECT_FALSE(file.texts.probabilityPlot);

    for (const DataSource& source :
         {DataSource{.csvText = kCsv}, DataSource{.records = file.records}}) {
        const RunProducts other = ComputeRun(r, source, {.texts = all});
        ASSERT_FALSE(other.fault) << other.fault->message;
        EXPECT_EQ(*other.resultText, *file.resultText);
        EXPECT_EQ(*other.texts.json, *file.texts.json);
        EXPECT_EQ(*other.texts.summary, *file.texts.summary);
    }
    EXPECT_EQ(Files(), std::vector<fs::path>{dir_ / "d.txt"});

    // The search alone: no analysis, no text.
    const RunProducts search = ComputeRun(r, {}, {.analyse = false});
    EXPECT_EQ(*search.resultText, *file.resultText);
    EXPECT_FALSE(search.analysis);
    EXPECT_FALSE(search.texts.json || search.texts.summary);
}

// Data with horizons get the DIN 50100 evaluation after the S-N line's figures, in the summary,
// the details and the JSON document; data without them get none of it.
TEST_F(RunComputationTest, DataWithHorizonsGetTheDin50100Evaluation) {
    // kPlain's run-outs at 250 and 200 make two horizons of two tests each.
    Write("d.txt", kPlain);
    RunRequest r = Request();
    r.details = true;
    const TextSet texts{.json = true, .summary = true};
    const RunProducts p = ComputeRun(r, {}, {.texts = texts});
    ASSERT_FALSE(p.fault) << p.fault->message;
    ASSERT_TRUE(p.din50100 && p.texts.summary && p.texts.json);
    const std::string& summary = *p.texts.summary;
    const std::size_t block =
        summary.find(FormatDin50100Summary(p.din50100->evaluation, p.din50100->fit, r.units));
    ASSERT_NE(block, std::string::npos) << summary;
    EXPECT_LT(summary.find("Estimate: "), block);
    EXPECT_LT(block, summary.find("Search: "));
    EXPECT_NE(summary.find(FormatDin50100Details(p.din50100->evaluation, r.units)),
              std::string::npos);
    const nlohmann::json document = nlohmann::json::parse(*p.texts.json);
    ASSERT_TRUE(document.contains("din50100"));
    EXPECT_EQ(document["din50100"]["finite_life"]["k"].get<double>(),
              p.din50100->evaluation.finiteLife.line->k);
    EXPECT_EQ(document["din50100"]["maximum_likelihood"]["model"], "weibull");

    // Without the run-out at 200 one horizon is left: no evaluation.
    Write("d.txt", std::string(kPlain).substr(0, std::string(kPlain).rfind("200 1.0e7 0")));
    const RunProducts without = ComputeRun(r, {}, {.texts = texts});
    ASSERT_FALSE(without.fault) << without.fault->message;
    EXPECT_FALSE(without.din50100);
    EXPECT_EQ(without.texts.summary->find("DIN 50100"), std::string::npos);
    EXPECT_FALSE(nlohmann::json::parse(*without.texts.json).contains("din50100"));
}

// A fault stops the run where it is found: the outputs are checked before the search, and a run
// whose analysis fails keeps its search.
TEST_F(RunComputationTest, AFaultKeepsWhatWasMadeBeforeIt) {
    struct Case {
        const char* name;
        std::string data;
        std::string jsonPath;  // relative to the folder
        RunFault::Kind kind;
        const char* message;
        bool searched;
    };
    const std::vector<Case> cases = {
        {"missing file", "", "", RunFault::Kind::kFile, "d.txt", false},
        {"bad record", "400 2e4 1\n300 x 1\n", "", RunFault::Kind::kData, "record 2", false},
        {"output replaces input", kPlain, "d.txt", RunFault::Kind::kUsage,
         "would replace the input file", false},
        {"output cannot be created", kPlain, "no/r.json", RunFault::Kind::kFile, "cannot create",
         false},
        {"no failure", "400 2e4 0\n300 1e5 0\n", "", RunFault::Kind::kData, "holds no failures",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(dir_ / "d.txt");
        if (!c.data.empty()) Write("d.txt", c.data);
        RunRequest r = Request();
        if (!c.jsonPath.empty()) r.jsonPath = (dir_ / c.jsonPath).string();
        const RunFiles files = RunFilesOf(r, {});
        const RunProducts p = ComputeRun(r, {}, {.texts = TextsOf(r), .outputs = &files});
        ASSERT_TRUE(p.fault);
        EXPECT_EQ(p.fault->kind, c.kind);
        EXPECT_NE(p.fault->message.find(c.message), std::string::npos) << p.fault->message;
        EXPECT_EQ(p.resultText.has_value(), c.searched);
        EXPECT_FALSE(p.analysis);
        EXPECT_FALSE(fs::exists(dir_ / "r.txt"));
    }
}

TEST_F(RunComputationTest, TheWriterPairsEachOutputWithItsOwnProduct) {
    RunProducts products;
    products.resultText = "result";
    products.texts.json = "json";
    products.texts.probabilityPlot = "plot";
    // The diagram's product is missing: its output is not written.
    RunFiles files;
    files.outputs = {{RunProduct::kProbabilityPlot, (dir_ / "p").string()},
                     {RunProduct::kDiagram, (dir_ / "d").string()},
                     {RunProduct::kJson, (dir_ / "j").string()},
                     {RunProduct::kResultFile, (dir_ / "r").string()}};
    ASSERT_FALSE(CheckRunFiles(files));
    ASSERT_FALSE(WriteRunFiles(files, products));
    EXPECT_EQ(ReadFile(dir_ / "p"), "plot");
    EXPECT_EQ(ReadFile(dir_ / "j"), "json");
    EXPECT_EQ(ReadFile(dir_ / "r"), "result");
    EXPECT_FALSE(fs::exists(dir_ / "d"));

    files.outputs.push_back({RunProduct::kJson, (dir_ / "missing" / "j").string()});
    const std::optional<OutputFault> fault = WriteRunFiles(files, products);
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->kind, OutputFault::Kind::kCannotWrite);
    EXPECT_EQ(fault->path, (dir_ / "missing" / "j").string());
}

}  // namespace
}  // namespace sncurve
