/*
 * Builds the JSON document of a run and compares what is read back from it with the analysis it
 * was made from. A table, from the example file or written out in the test, goes through ShortRun
 * to AnalyseRun, in many tests on to AnalyseDesign with the refined estimate, then to
 * RunDocumentText and Json::parse. Expected figures are mostly taken from those same structures
 * and compared bit by bit, so the tests hold the transfer into the document rather than the
 * quality of the fits. Several null members are checked along with the note that gives their
 * reason.
 */
#include "documents/run_document.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "base/text_format.hpp"
#include "documents/json_text.hpp"
#include "documents/run_details.hpp"
#include "formats/data_loader.hpp"
#include "formats/result_file.hpp"
#include "formats/result_file_parse.hpp"
#include "inference/design_analysis.hpp"
#include "model/lognormal_line.hpp"
#include "model/model_catalogue.hpp"
#include "model/quantile.hpp"
#include "search/driver.hpp"
#include "tests/support/report_fixtures.hpp"

namespace sncurve {
namespace {

using Json = nlohmann::json;
// Written by hand into finished results further down, to see what the document makes of them.
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The result file of a short run on `table`, parsed as the report parses it.
SearchOutcome ShortRun(const DataTable& table, int itMax) {
    const LeastSquaresFit fit = FitStart(table);
    const EstimationResults results = RunEstimation(table, itMax, fit);
    // open_memstream lets WriteResults, which takes a FILE*, write into memory that grows as
    // needed. The stream keeps the addresses of both variables, so they must live until it is
    // closed.
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    WriteResults(out, results);
    // Closing flushes the stream and gives buffer and size their final values; read earlier they
    // could still be null and zero. The memory then belongs to this function, which copies it by
    // its length and frees it.
    std::fclose(out);
    const std::string text(buffer, size);
    std::free(buffer);
    // The outcome handed to the tests has been through the text of a result file. Later
    // comparisons with run.results therefore start from the parsed doubles, whatever digits the
    // file keeps.
    Result<SearchOutcome, std::string> parsed = ParseResultFile(text);
    EXPECT_TRUE(parsed) << (parsed ? std::string() : parsed.Error());
    // An ASSERT cannot stand in a function that returns a value, so a parse failure is recorded by
    // the EXPECT and the caller goes on with an empty outcome.
    return parsed ? std::move(parsed).Value() : SearchOutcome{};
}

// Reads the example table below SNCURVE_SOURCE_DIR, or below the working directory if that
// variable is unset. A failed load is recorded as a test failure and yields an empty table; the
// calling test is not stopped by it.
DataTable ExampleData() {
    const char* root = std::getenv("SNCURVE_SOURCE_DIR");
    LoadResult loaded = LoadTestData(std::string(root ? root : ".") + "/examples/synthetic.txt");
    EXPECT_TRUE(loaded);
    return loaded ? *loaded : DataTable{};
}

// Whether two doubles have the same bits, so that 0.0 and -0.0 differ.
bool SameBits(double a, double b) {
    // The == operator would also find a NaN unequal to itself; the bytes do not. A JSON member
    // passed as an argument is converted to double first, and nlohmann::json throws when it is
    // null, so a null member fails the test instead of passing as zero.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(RunDocument, HoldsTheAnalysisAndReadsBackToTheSameDoubles) {
    const DataTable table = ExampleData();
    const SearchOutcome run = ShortRun(table, 20);
    const RunAnalysis a = AnalyseRun(table, run).Value();
    const std::vector<double> probabilities = {0.05, 0.5};
    const Json d =
        Json::parse(RunDocumentText(a, {"data/synthetic.txt", "out.txt", 20}, probabilities));

    // The expected list is exact: without a design analysis the document has these nine members
    // and no design, models or bootstrap. A new top-level member has to be added here too.
    std::vector<std::string> keys;
    for (const auto& item : d.items()) keys.push_back(item.key());
    // nlohmann::json sorts keys; the text keeps the documented order, checked below.
    EXPECT_EQ(keys,
              (std::vector<std::string>{"cautions", "data", "estimate", "notes", "quantiles",
                                        "schema_version", "search", "standard_errors", "units"}));
    EXPECT_EQ(d["units"], Json::parse(R"({"stress": null, "life": "cycles"})"));
    EXPECT_EQ(d["schema_version"], kRunDocumentSchema);
    EXPECT_EQ(d["data"], Json::parse(R"({"file": "data/synthetic.txt", "records": 30,
                                         "failures": 27, "runouts": 3})"));

    const Json& search = d["search"];
    EXPECT_EQ(search["result_file"], "out.txt");
    EXPECT_EQ(search["iterations"], 20);
    EXPECT_EQ(search["best_repetition"], run.best);
    // Indexing a const Json array past its end is undefined, so the size is asserted before the
    // loop reads ten entries.
    ASSERT_EQ(search["repetitions"].size(), 10u);
    // The results count repetitions from 1 and the JSON array from 0: repetition 1 is element 0
    // and repetition 10 element 9. In a point, slots 1, 2 and 3 hold a1, a0 and BETA; slot 0 is
    // not compared.
    for (std::size_t k = 1; k <= 10; ++k) {
        const Json& rep = search["repetitions"][k - 1];
        EXPECT_EQ(rep["rep"], k);
        EXPECT_TRUE(SameBits(rep["cost"], run.results.repBestCost[k]));
        EXPECT_TRUE(SameBits(rep["a1"], run.results.repBestPoint[k][1]));
        EXPECT_TRUE(SameBits(rep["a0"], run.results.repBestPoint[k][2]));
        EXPECT_TRUE(SameBits(rep["beta"], run.results.repBestPoint[k][3]));
    }

    const Json& estimate = d["estimate"];
    EXPECT_TRUE(SameBits(estimate["a1"], a.refined.estimate[kA1]));
    EXPECT_TRUE(SameBits(estimate["a0"], a.refined.estimate[kA0]));
    EXPECT_TRUE(SameBits(estimate["beta"], a.refined.estimate[kBeta]));
    EXPECT_TRUE(SameBits(estimate["log_likelihood"], a.logLikelihood));
    EXPECT_TRUE(SameBits(estimate["gap"], a.gap));
    EXPECT_EQ(estimate["converged"], a.verdict == Verdict::kConverged);
    // The standard errors rest on inverting the information matrix, so the test stops here if that
    // failed instead of comparing figures that do not exist.
    ASSERT_TRUE(a.informationInvertible);
    EXPECT_TRUE(SameBits(d["standard_errors"]["a1"], a.parameters[0].standardError));
    EXPECT_TRUE(SameBits(d["standard_errors"]["a0"], a.parameters[1].standardError));
    EXPECT_TRUE(SameBits(d["standard_errors"]["beta"], a.parameters[2].standardError));

    // Five stress levels, highest first, each with every probability.
    const Json& quantiles = d["quantiles"];
    ASSERT_EQ(quantiles.size(), 5u * probabilities.size());
    // q follows the document's order, the stress outside and the probability inside: entry 3 is Sa
    // 200 at p 0.5, and entry 9, the last, is Sa 100 at p 0.5.
    std::size_t q = 0;
    for (const double Sa : {250.0, 200.0, 160.0, 125.0, 100.0}) {
        for (const double p : probabilities) {
            EXPECT_EQ(quantiles[q]["sa"], Sa);
            EXPECT_EQ(quantiles[q]["p"], p);
            // N_p is computed afresh from the refined estimate, which ties the document to
            // QuantileLife and not just to a stored figure.
            EXPECT_TRUE(SameBits(quantiles[q]["n"], QuantileLife(a.refined.estimate, Sa, p)));
            ++q;
        }
    }
    // Nothing here calls for an explanation: the iteration count was given and the standard errors
    // exist. The null stress unit checked above gets no note of its own.
    EXPECT_EQ(d["notes"], Json::array());
}

TEST(RunDocument, WritesItsKeysInTheDocumentedOrder) {
    const DataTable table = ExampleData();
    const SearchOutcome run = ShortRun(table, 0);
    const std::string text = RunDocumentText(AnalyseRun(table, run).Value(), {"d", "r", 0}, {0.5});
    std::size_t last = 0;
    for (const char* key : {"\"schema_version\"", "\"data\"", "\"search\"", "\"estimate\"",
                            "\"standard_errors\"", "\"quantiles\"", "\"notes\""}) {
        // The quotes are part of the key, so the same letters inside a longer word do not match.
        // find gives the first occurrence in the whole text; last starts at 0, which the first key
        // passes because the opening brace stands before it.
        const std::size_t at = text.find(key);
        ASSERT_NE(at, std::string::npos) << key;
        EXPECT_GT(at, last) << key;
        last = at;
    }
    EXPECT_EQ(text.back(), '\n');
}

// The design analysis's figures reach the document unchanged: each quantile's intervals are
// those of its level and probability, the design array follows the design curve, and what the
// analysis lacks (a reference life) is null with a note.
TEST(RunDocument, CarriesTheDesignAnalysis) {
    const DataTable table = ExampleData();
    const RunAnalysis a = AnalyseRun(table, ShortRun(table, 20)).Value();
    DesignOptions options;
    options.probabilities = {0.1, 0.5};
    options.bootstrap = {240, 3, 1};
    // Three grid points and two probabilities make the six entries of quantile_grid and the three
    // of design_grid counted further down.
    options.gridPoints = 3;
    const DesignAnalysis design = AnalyseDesign(ToCensoredSample(table), a.refined, options);
    // The design rows are compared below with one-sided bootstrap bounds, which is right only
    // while the analysis takes the bootstrap as its basis. On another basis those comparisons
    // would look at the wrong figures.
    ASSERT_EQ(design.designBasis, DesignBasis::kBootstrap);
    const Json d = Json::parse(RunDocumentText(a, {"d", "r", 20}, options.probabilities, &design));

    ASSERT_EQ(d["quantiles"].size(), 10u);
    for (std::size_t level = 0; level < 5; ++level) {
        for (std::size_t k = 0; k < 2; ++k) {
            // The document flattens level and probability into one list, while the analysis keeps
            // a curve per probability: level 4 with k 1 is entry 9 here and curves[1].atLevels[4]
            // there.
            const Json& q = d["quantiles"][2 * level + k];
            const QuantileBounds& b = design.curves[k].atLevels[level];
            EXPECT_EQ(q["sa"], a.data.levels[level].Sa);
            // The document states the amplitude of the data summary exactly. The design analysis's
            // own Sa may differ from it by rounding, so it is held to a relative 1e-12, about
            // 2.5e-10 at Sa 250.
            EXPECT_NEAR(b.Sa, a.data.levels[level].Sa, 1e-12 * b.Sa);
            EXPECT_TRUE(SameBits(q["wald"]["lower"], b.wald.lower));
            EXPECT_TRUE(SameBits(q["profile"]["upper"], b.profile.upper));
            EXPECT_TRUE(SameBits(q["bootstrap"]["lower"], b.bootstrap.lower));
        }
    }
    ASSERT_EQ(d["design"].size(), 5u);
    for (std::size_t level = 0; level < 5; ++level) {
        const QuantileBounds& b = design.designCurve.atLevels[level];
        const Json& row = d["design"][level];
        EXPECT_EQ(row["sa"], a.data.levels[level].Sa);
        EXPECT_EQ(row["method"], "bootstrap");
        // lower is the one-sided bound of the method named in the row, here the bootstrap; the
        // profile's one-sided bound stands beside it under its own name.
        EXPECT_TRUE(SameBits(row["lower"], b.bootstrap.oneSidedLower));
        EXPECT_TRUE(SameBits(row["profile"], b.profile.oneSidedLower));
        EXPECT_LT(row["lower"].get<double>(), row["n"].get<double>());
        // The simultaneous band lies below the pointwise bound it stands beside.
        const Json& band = d["design_band"]["levels"][level];
        EXPECT_EQ(band["sa"], row["sa"]);
        EXPECT_TRUE(SameBits(band["lower"], design.band.atLevels[level].lower));
        EXPECT_LT(band["lower"].get<double>(), row["lower"].get<double>());
    }
    EXPECT_EQ(d["design_band"]["kind"], "simultaneous");
    EXPECT_EQ(d["cautions"], Json::array());
    // No life asked for: no strength, an empty array.
    EXPECT_EQ(d["strength_at_life"], Json::array());
    // The log-normal line's and the Weibull line's entries of the table, as older documents gave
    // them.
    EXPECT_TRUE(SameBits(d["lognormal"]["log_likelihood"],
                         FindChoice(design, LogNormalLine())->logLikelihood));
    EXPECT_TRUE(SameBits(d["weibull_aic"], FindChoice(design, WeibullLine())->aic));
    // The count comes from the fits the analysis holds, not from the replicates asked for in the
    // options.
    EXPECT_EQ(d["bootstrap"]["fitted"], design.bootstrap.fits.size());

    // The grid, the highest Sa first: every probability at each Sa, and the design curve.
    ASSERT_EQ(d["quantile_grid"].size(), 6u);
    ASSERT_EQ(d["design_grid"].size(), 3u);
    // The analysis stores its grid from the lowest Sa up and the document turns it round. With
    // three points, entries 0 and 1 come from onGrid[2], entries 4 and 5 from onGrid[0]. Entry 5
    // is at the second probability, so it belongs to curves[1].
    EXPECT_TRUE(SameBits(d["quantile_grid"][0]["sa"], design.curves[0].onGrid[2].Sa));
    EXPECT_EQ(d["quantile_grid"][1]["p"], 0.5);
    EXPECT_TRUE(
        SameBits(d["quantile_grid"][5]["wald"]["upper"], design.curves[1].onGrid[0].wald.upper));
    EXPECT_TRUE(SameBits(d["design_grid"][2]["lower"],
                         design.designCurve.onGrid[0].bootstrap.oneSidedLower));

    // Without the bootstrap its members are null, and one note says why.
    options.bootstrap.replicates = 0;
    // The other options stay as they were, so the two analyses differ by the bootstrap alone. The
    // design method is then expected to be the profile.
    const DesignAnalysis plain = AnalyseDesign(ToCensoredSample(table), a.refined, options);
    const Json p = Json::parse(RunDocumentText(a, {"d", "r", 20}, options.probabilities, &plain));
    EXPECT_TRUE(p["quantiles"][0]["bootstrap"].is_null());
    EXPECT_TRUE(p["design_grid"][0]["bootstrap"].is_null());
    EXPECT_EQ(p["design"][0]["method"], "profile");
    // Bootstrap figures are now missing from ten quantiles and from the grids. Comparing the full
    // list of matching notes catches a note per entry as well as no note.
    std::vector<std::string> aboutBootstrap;
    for (const Json& note : p["notes"]) {
        if (note.get<std::string>().find("bootstrap") != std::string::npos) {
            aboutBootstrap.push_back(note);
        }
    }
    EXPECT_EQ(aboutBootstrap,
              (std::vector<std::string>{"bootstrap: no replicates were requested; every bootstrap "
                                        "interval and bound is null"}));
}

// A fixed parameter has no intervals and counts in no parameter_count; the lack of fit gives the
// data's levels and medians, null with a note where the survival stays above one half.
TEST(RunDocument, ShowsFixedParametersAndTheLackOfFit) {
    const DataTable table = ExampleData();
    const RunAnalysis a = AnalyseRun(table, ShortRun(table, 20)).Value();
    DesignOptions options;
    // With 0.5 as the sole probability, curves[0] is the median curve, which the fitted medians
    // below are compared with.
    options.probabilities = {0.5};
    options.bootstrap.replicates = 0;
    options.gridPoints = 3;
    options.fixed = {{"a1", -4.0}};
    const DesignAnalysis design = AnalyseDesign(ToCensoredSample(table), a.refined, options);
    const Json d = Json::parse(RunDocumentText(a, {"d", "r", 20}, options.probabilities, &design));

    // Comparing the whole object also shows that a fixed parameter carries its value, two nulls
    // and nothing else.
    EXPECT_EQ(d["intervals"]["parameters"]["a1"],
              Json::parse(R"({"fixed": -4.0, "wald": null, "profile": null})"));
    EXPECT_FALSE(d["intervals"]["parameters"]["a0"]["profile"].is_null());
    ASSERT_EQ(d["models"].size(), 1u);
    EXPECT_EQ(d["models"][0]["fixed"], Json::parse(R"(["a1"])"));
    // The line has three parameters, a1, a0 and BETA; with a1 fixed, two are left to estimate. The
    // parameters member still lists a1, at the value it was fixed at.
    EXPECT_EQ(d["models"][0]["parameter_count"], 2);
    EXPECT_EQ(d["models"][0]["parameters"]["a1"], -4.0);
    // Searching the dump of the array finds a note wherever it stands, so the order of the notes
    // is left open.
    const std::string notes = d["notes"].dump();
    EXPECT_NE(notes.find("intervals.parameters.a1 has no intervals: the parameter is fixed"),
              std::string::npos)
        << notes;

    const Json& levels = d["lack_of_fit"]["levels"];
    ASSERT_EQ(levels.size(), a.data.levels.size());
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const StressLevel& level = a.data.levels[i];
        EXPECT_EQ(levels[i]["sa"], level.Sa);
        EXPECT_EQ(levels[i]["tests"], level.tests);
        // The note names the level by its place in the array, counted from 0: a null at the fifth
        // level needs a note on lack_of_fit.levels[4].
        if (level.medianBeyond) {
            EXPECT_TRUE(levels[i]["observed_median"].is_null());
            EXPECT_NE(notes.find(FormatText("lack_of_fit.levels[%zu].observed_median is null", i)),
                      std::string::npos);
        } else {
            EXPECT_EQ(levels[i]["observed_median"], level.observedMedian);
        }
        EXPECT_TRUE(SameBits(levels[i]["fitted_median"], design.curves[0].atLevels[i].life));
        // The interval is the profile's because no bootstrap was run, in agreement with the method
        // checked after the loop.
        EXPECT_TRUE(
            SameBits(levels[i]["interval"]["lower"], design.curves[0].atLevels[i].profile.lower));
    }
    EXPECT_EQ(d["lack_of_fit"]["method"], "profile");
    EXPECT_EQ(d["lack_of_fit"]["probability_plot"]["family"], "sev");
}

// Values that are not finite numbers become null, and a note says why; JSON has no token for
// them, so a bare NaN would make the document unreadable.
// One test at 249.99999999999997 beside five at 250: the summary and the design analysis count
// the same five levels, so the document lists the bounds at every one of them.
TEST(RunDocument, AmplitudesOneBitApartShareTheirLevelsBounds) {
    DataTable table = ExampleData();
    // The first record at 250 is the one shifted; the others keep their amplitude, so one level
    // then holds two distinct doubles.
    const auto at250 =
        std::find_if(table.begin(), table.end(), [](const TestRecord& r) { return r.Sa == 250; });
    ASSERT_NE(at250, table.end());
    // Doubles between 128 and 256 lie 2^-45 apart, about 2.8e-14, so this is the neighbour just
    // below 250. Grouping by exact equality would make six levels out of five.
    at250->Sa = 249.99999999999997;
    const RunAnalysis a = AnalyseRun(table, ShortRun(table, 20)).Value();
    DesignOptions options;
    options.bootstrap.replicates = 0;
    options.gridPoints = 3;
    const DesignAnalysis design = AnalyseDesign(ToCensoredSample(table), a.refined, options);
    const Json d = Json::parse(RunDocumentText(a, {"d", "r", 20}, options.probabilities, &design));
    EXPECT_EQ(a.data.levels.size(), 5u);
    EXPECT_EQ(design.testedLevels, 5u);
    EXPECT_EQ(d["design"].size(), 5u);
    // The options keep their default probabilities here; fifteen entries over five levels mean
    // three of them.
    EXPECT_EQ(d["quantiles"].size(), 15u);
    // The merged level goes by 250, not by the shifted amplitude.
    EXPECT_EQ(d["design"][0]["sa"], 250.0);
    EXPECT_EQ(d["notes"].dump().find("more than"), std::string::npos) << d["notes"];
}

// With every test at one level a reference life gives no strength, and the note says why.
TEST(RunDocument, SaysWhyOneLevelGivesNoStrength) {
    const DataTable table = {{300, 1e5, 1}, {300, 2e5, 1}, {300, 3e5, 1}, {300, 5e5, 0}};
    const RunAnalysis a = AnalyseRun(table, ShortRun(table, 20)).Value();
    DesignOptions options;
    options.bootstrap.replicates = 0;
    options.gridPoints = 3;
    // A life has to be asked for. With none, strength_at_life is an empty array, as
    // CarriesTheDesignAnalysis checks; null says that a strength was wanted and cannot be given.
    options.referenceLives = {1e6};
    const DesignAnalysis design = AnalyseDesign(ToCensoredSample(table), a.refined, options);
    const Json d = Json::parse(RunDocumentText(a, {"d", "r", 20}, options.probabilities, &design));
    EXPECT_TRUE(d["strength_at_life"].is_null());
    EXPECT_NE(d["notes"].dump().find("strength_at_life is null: every test is at one stress level"),
              std::string::npos)
        << d["notes"];
}

TEST(RunDocument, NullsWhatIsUnknownOrNotFiniteAndSaysWhy) {
    const DataTable& table = testing::kWideScatter;
    SearchOutcome run = ShortRun(table, 5);
    // Repetitions count from 1 here and from 0 in the document: the cost of repetition 4 appears
    // at repetitions[3], and the a0 of repetition 7, slot 2 of its point, at repetitions[6].
    run.results.repBestCost[4] = kNan;
    run.results.repBestPoint[7][2] = -kInf;
    const RunAnalysis a = AnalyseRun(table, run).Value();
    // BETA on its bound supplies the third null, its standard error. The iteration count left out
    // below is the fourth.
    ASSERT_TRUE(a.parameters[2].onBound);
    const std::string text = RunDocumentText(a, {"d", "r", std::nullopt}, {0.5});
    // The lower-case tokens are looked for after a colon and a space, where a value would stand,
    // because the notes themselves contain the word infinite.
    for (const char* token : {"NaN", ": nan", ": -nan", "Infinity", ": inf", ": -inf"}) {
        EXPECT_EQ(text.find(token), std::string::npos) << token;
    }
    const Json d = Json::parse(text);
    EXPECT_TRUE(d["search"]["iterations"].is_null());
    EXPECT_TRUE(d["search"]["repetitions"][3]["cost"].is_null());
    EXPECT_TRUE(d["search"]["repetitions"][6]["a0"].is_null());
    EXPECT_TRUE(d["standard_errors"]["beta"].is_null());
    // The bound costs BETA its own standard error; that of a1 is computed with BETA held fixed and
    // stays a number.
    EXPECT_TRUE(d["standard_errors"]["a1"].is_number());

    const std::vector<std::string> notes = d["notes"];
    // rfind with position 0 tests just the beginning of a note, so the path of the member has to
    // open it.
    const auto noted = [&](const std::string& start) {
        for (const std::string& note : notes) {
            if (note.rfind(start, 0) == 0) return true;
        }
        return false;
    };
    EXPECT_TRUE(noted("search.iterations is null"));
    EXPECT_TRUE(noted("search.repetitions[3].cost is null: its value is not a number"));
    EXPECT_TRUE(noted("search.repetitions[6].a0 is null: its value is infinite"));
    EXPECT_TRUE(noted("standard_errors.beta is null: BETA lies on its lower bound"));
    // Four nulls were provoked. The exact count catches a note given twice or one for a member
    // that needs none.
    EXPECT_EQ(notes.size(), 4u);
}

// An infinite N_p (fewer than a share p ever fail at that Sa, as a model with a fatigue limit
// gives it) is null with its reason, and its intervals null as no method bounds it.
TEST(RunDocument, WritesAnInfiniteQuantileAsNullWithItsReason) {
    const DataTable table = ExampleData();
    const RunAnalysis a = AnalyseRun(table, ShortRun(table, 20)).Value();
    DesignOptions options;
    options.probabilities = {0.1};
    options.bootstrap.replicates = 0;
    options.gridPoints = 2;
    // Not const, since the infinite life is written into the finished analysis by hand instead of
    // being reached through a model with a fatigue limit.
    DesignAnalysis design = AnalyseDesign(ToCensoredSample(table), a.refined, options);
    QuantileBounds& lowest = design.curves[0].onGrid.front();
    // Amplitude and probability are kept, the life becomes infinite and the three intervals empty.
    // The new value is complete before it is assigned, so lowest.Sa and lowest.prob on the right
    // are still the old ones.
    lowest = QuantileBounds{lowest.Sa, lowest.prob, kInf, {}, {}, {}};
    const std::string text = RunDocumentText(a, {"d", "r", 20}, options.probabilities, &design);
    const Json d = Json::parse(text);
    // The grid lists the highest Sa first: the lowest is its last entry.
    const Json& entry = d["quantile_grid"].back();
    EXPECT_TRUE(entry["n"].is_null());
    EXPECT_TRUE(entry["wald"].is_null() && entry["profile"].is_null());
    const std::vector<std::string> notes = d["notes"];
    // One probability and two grid points give two entries, so the note is expected for
    // quantile_grid[1].
    const std::string where = FormatText("quantile_grid[%zu].n is null: N_p is infinite there",
                                         d["quantile_grid"].size() - 1);
    EXPECT_TRUE(std::any_of(notes.begin(), notes.end(),
                            [&](const std::string& note) { return note.rfind(where, 0) == 0; }));
}

TEST(RunDocumentText, WritesEveryDoubleSoThatItReadsBackExactly) {
    // The values strain different things: 1/3 needs 16 significant digits, 123456789012345678 lies
    // above 2^53 and is held as 123456789012345680, and denorm_min is the smallest positive
    // double. A -0.0 written as a bare -0 would be read as the integer 0 and lose its sign, which
    // SameBits would show.
    const std::vector<double> values = {0.1,
                                        1.0 / 3.0,
                                        -388.57636938718606,
                                        1e21,
                                        123456789012345678.0,
                                        std::numeric_limits<double>::denorm_min(),
                                        std::numeric_limits<double>::min(),
                                        std::numeric_limits<double>::max(),
                                        -0.0};
    nlohmann::ordered_json document = nlohmann::ordered_json::array();
    for (const double v : values) document.push_back(v);
    const Json back = Json::parse(JsonText(document));
    ASSERT_EQ(back.size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_TRUE(SameBits(back[i].get<double>(), values[i])) << values[i];
    }
}

// Under a model other than the search's Weibull line the estimate, its standard errors and the
// --details estimate block are the analysed model's, by its own names; the gap belongs to the
// search and is null.
TEST(RunDocument, StatesTheAnalysedModelsEstimate) {
    const DataTable table = ExampleData();
    const SearchOutcome run = ShortRun(table, 20);
    const RunAnalysis a = AnalyseRun(table, run).Value();
    const CensoredSample sample = ToCensoredSample(table);
    for (const char* name : {"lognormal", "rfl-normal-normal"}) {
        SCOPED_TRACE(name);
        DesignOptions options;
        options.bootstrap.replicates = 0;
        options.gridPoints = 3;
        options.model = FindModel(name);
        const DesignAnalysis design = AnalyseDesign(sample, a.refined, options);
        const Json d = Json::parse(
            RunDocumentText(a, {"synthetic.txt", "out.txt", 20}, options.probabilities, &design));
        const Model& model = *options.model;
        ASSERT_EQ(design.estimate.size(), static_cast<std::size_t>(model.Size()));
        // The three further members are log_likelihood, converged and gap, so a model of five
        // parameters would give eight.
        EXPECT_EQ(d["estimate"].size(), design.estimate.size() + 3);
        EXPECT_EQ(d["standard_errors"].size(), design.estimate.size());
        const std::string details = FormatDetails(a, &design, {20, options.probabilities, {}});
        // The names stand in a column as wide as the longest, four characters at least.
        int width = 4;
        for (const char* n : model.ParameterNames()) {
            width = std::max(width, static_cast<int>(std::strlen(n)));
        }
        for (std::size_t j = 0; j < design.estimate.size(); ++j) {
            // Keys, names, reports and the fit's vector are matched by position alone: entry j of
            // each must mean the same parameter.
            const char* key = model.ParameterKeys()[j];
            const ParameterReport& p = design.estimate[j];
            EXPECT_TRUE(
                SameBits(d["estimate"][key], design.fit.estimate[static_cast<Eigen::Index>(j)]));
            ASSERT_TRUE(p.hasInterval) << key;
            EXPECT_TRUE(SameBits(d["standard_errors"][key], p.standardError)) << key;
            // The * in the format takes width as the column's width: at width 4 a name of two
            // letters is padded with two spaces. The value then has seven significant digits,
            // right-aligned in 14 columns.
            EXPECT_NE(details.find(FormatText("  %-*s  %14.7g   standard error %.4g\n", width,
                                              model.ParameterNames()[j], p.value, p.standardError)),
                      std::string::npos)
                << details;
        }
        // The fit's value is the negative log-likelihood, so the document's figure has the
        // opposite sign.
        EXPECT_TRUE(SameBits(d["estimate"]["log_likelihood"], -design.fit.atEstimate.value));
        EXPECT_EQ(d["estimate"]["converged"], design.fit.converged);
        EXPECT_TRUE(d["estimate"]["gap"].is_null());
        // Neither model has a parameter keyed a1, so its absence shows that the search's own
        // estimate is not carried along.
        EXPECT_EQ(d["estimate"].count("a1"), 0U);
        EXPECT_EQ(d["schema_version"], kRunDocumentSchema);
    }
}

}  // namespace
}  // namespace sncurve
