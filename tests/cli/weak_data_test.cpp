// Weak data through both programs: each check of the data and the fit gives its caution at the
// top of the text, the same in the argument mode and the report, in the JSON document and in the
// diagram, and nothing quotes a bound the data cannot back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "base/text_format.hpp"
#include "tests/support/program_harness.hpp"
#include "tests/support/temp_dir.hpp"

namespace sncurve {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::ProgramRun;
using testing::ReadFile;

// The lines of a text that start with "CAUTION", with the lines that continue them.
std::string CautionLines(const std::string& text) {
    std::string cautions;
    bool inside = false;
    for (const std::string& line : testing::Lines(text)) {
        if (line.rfind("CAUTION: ", 0) == 0) {
            inside = true;
        } else if (!(inside && line.rfind("  ", 0) == 0)) {
            inside = false;
        }
        if (inside) cautions += line + "\n";
    }
    return cautions;
}

// A text with each wrapped sentence on one line: an indented line joins the one before it.
std::string Unwrapped(const std::string& text) {
    std::string joined;
    for (const std::string& line : testing::Lines(text)) {
        const bool continues = line.rfind("  ", 0) == 0;
        if (!joined.empty()) joined += continues ? ' ' : '\n';
        joined.append(line, continues ? 2 : 0);
    }
    return joined;
}

std::vector<std::string> Codes(const json& document) {
    std::vector<std::string> codes;
    for (const json& c : document["cautions"]) codes.push_back(c["code"]);
    return codes;
}

// Where `word` stands alone in `text` (not inside a word such as "information"); npos where it
// does not.
std::size_t FigureAt(const std::string& text, const std::string& word) {
    const auto letter = [&](std::size_t i) {
        return i < text.size() && std::isalpha(static_cast<unsigned char>(text[i])) != 0;
    };
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        if (!(at > 0 && letter(at - 1)) && !letter(at + word.size())) return at;
    }
    return std::string::npos;
}

// The design's quoted bound: none where the data withhold it, else never the bootstrap-t alone,
// and the lowest of the methods' bounds where that is the basis.
void ExpectNothingOverstated(const json& document) {
    ASSERT_FALSE(document["design"].empty());
    for (const json& d : document["design"]) {
        EXPECT_NE(d["method"], "bootstrap") << d;
        if (d["method"].is_null()) {
            EXPECT_TRUE(d["lower"].is_null()) << d;
            EXPECT_TRUE(d["wald"].is_null() && d["profile"].is_null() && d["bootstrap"].is_null())
                << d;
        } else if (d["method"] == "lowest") {
            double lowest = INFINITY;
            for (const char* m : {"wald", "profile", "bootstrap"}) {
                if (d[m].is_number()) lowest = std::min(lowest, d[m].get<double>());
            }
            if (d["lower"].is_number()) {
                EXPECT_EQ(d["lower"].get<double>(), lowest) << d;
            }
        }
        // A bound is a positive number or null with a note, never 0.
        for (const char* m : {"lower", "wald", "profile", "bootstrap"}) {
            if (d[m].is_number()) {
                EXPECT_GT(d[m].get<double>(), 0.0) << d;
            }
        }
    }
    const json& strength = document["strength_at_life"];
    if (strength.is_object()) {
        EXPECT_NE(strength["design"]["method"], "bootstrap");
    }
}

class WeakData : public testing::TempDirTest {
  protected:
    WeakData() : TempDirTest("sncurve_weak") {}

    ProgramRun Run(const fs::path& program, std::vector<std::string> args) const {
        testing::RunOptions options;
        options.program = program;
        options.arguments = std::move(args);
        options.separateErrors = true;
        options.limit = std::chrono::seconds(120);
        return testing::RunProgram(dir_, "", options);
    }
};

TEST_F(WeakData, EachCheckCautionsInBothProgramsAndNothingIsOverstated) {
    struct Case {
        const char* name;
        const char* data;
        std::vector<std::string> codes;  // each must be among the cautions
        const char* words;               // in the text of both programs
    };
    const std::vector<Case> cases = {
        {"one failure",
         "250 1e5 1\n250 5e6 0\n200 5e6 0\n200 5e6 0\n150 5e6 0\n150 5e6 0\n120 5e6 0\n120 5e6 0\n",
         {"few_failures"},
         "Only 1 of the 8 tests failed"},
        {"two failures at one level",
         "250 1e5 1\n250 2e5 1\n200 5e6 0\n200 5e6 0\n150 5e6 0\n150 5e6 0\n120 5e6 0\n120 5e6 0\n",
         {"few_failures", "one_failure_level"},
         "Every failure is at one stress level"},
        {"failures at one level, run-outs at another",
         "250 1e5 1\n250 2e5 1\n250 1.5e5 1\n250 3e5 1\n150 5e6 0\n150 5e6 0\n150 5e6 0\n"
         "150 5e6 0\n",
         {"one_failure_level"},
         "Every failure is at one stress level"},
        {"three specimens",
         "250 1e5 1\n200 4e5 1\n150 2e6 1\n",
         {"few_specimens"},
         "Only 3 specimens"},
        {"one stress level",
         "200 1e5 1\n200 2e5 1\n200 3e5 1\n200 4e5 1\n200 6e5 1\n200 8e5 1\n200 1e6 1\n200 2e6 0\n",
         {"one_stress_level"},
         "the slope cannot be estimated"},
        {"BETA on its bound",
         "100 1e3 1\n100 3e5 1\n100 1e8 1\n100 2e7 0\n200 1e2 1\n200 5e4 1\n200 3e7 1\n",
         {"on_bound"},
         "BETA = 0.500001 lies on its lower bound"},
    };
    const std::vector<std::string> design = {"--bootstrap", "200",       "--at-life",
                                             "1e6",         "--threads", "2"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write("data.txt", c.data);
        std::vector<std::string> args = {"-n",     "0",     "-o",    "r.txt",   "--json",
                                         "a.json", "--svg", "a.svg", "data.txt"};
        args.insert(args.end(), design.begin(), design.end());
        const ProgramRun sncurve = Run(testing::SncurveExecutable(), args);
        ASSERT_EQ(sncurve.exitStatus, 0) << sncurve.errors;
        // The report with its full tables: they repeat no caution.
        args = {"data.txt", "r.txt", "--json", "b.json", "-o", "b.svg", "--details"};
        args.insert(args.end(), design.begin(), design.end());
        const ProgramRun report = Run(testing::ReportExecutable(), args);
        ASSERT_EQ(report.exitStatus, 0) << report.errors;

        // Text: the cautions come right after the title, before every figure, the same in both
        // programs, and nothing is quoted.
        const std::string cautions = CautionLines(sncurve.output);
        for (const ProgramRun* run : {&sncurve, &report}) {
            EXPECT_EQ(run->output.rfind("S-N curve of data.txt", 0), 0u) << run->output;
            EXPECT_EQ(run->output.find("\nCAUTION: "), run->output.find('\n')) << run->output;
        }
        EXPECT_EQ(CautionLines(report.output), cautions);
        EXPECT_NE(cautions.find(c.words), std::string::npos) << cautions;
        for (const ProgramRun* run : {&sncurve, &report}) {
            EXPECT_EQ(run->output.find("With 95 % confidence"), std::string::npos) << run->output;
            EXPECT_EQ(run->output.find("quoted: the bootstrap-t bound"), std::string::npos)
                << run->output;
            EXPECT_EQ(run->output.find("[0, "), std::string::npos) << run->output;
        }

        // JSON: the same cautions with their codes; the design quotes nothing it cannot back.
        const json a = json::parse(ReadFile(dir_ / "a.json"));
        const json b = json::parse(ReadFile(dir_ / "b.json"));
        EXPECT_EQ(a["cautions"], b["cautions"]);
        const std::vector<std::string> codes = Codes(a);
        for (const std::string& code : c.codes) {
            EXPECT_NE(std::find(codes.begin(), codes.end(), code), codes.end()) << a["cautions"];
        }
        ExpectNothingOverstated(a);

        // The diagram names the cautions under its title.
        const std::string svg = ReadFile(dir_ / "a.svg");
        EXPECT_NE(svg.find("<text class=\"caution\""), std::string::npos);
        for (const std::string& code : c.codes) {
            std::string name = code;
            std::replace(name.begin(), name.end(), '_', ' ');
            EXPECT_NE(svg.find(name), std::string::npos) << name;
        }
    }
}

// A model that cannot be fitted (its likelihood is not finite where the refinement starts) gives
// no estimate, curve, strength or sentence of it: a caution says why and names the models that
// did fit, the JSON marks the fit as failed, and the run ends well while another model fitted.
// Under a model whose fit did not converge, no AIC is compared with it.
TEST_F(WeakData, AModelThatCannotBeFittedGivesNoFigureOfIt) {
    Write("data.txt",
          "150 1e7 0\n150 1e7 0\n150 1e7 0\n150 1e7 0\n150 1e7 0\n200 1e7 0\n200 1e7 0\n"
          "200 1e7 0\n200 1e7 0\n200 1e7 0\n250 3e5 1\n");
    const std::vector<std::string> options = {
        "--model", "rfl-normal-normal", "--bootstrap", "0", "--at-life", "1e6", "--threads", "2"};
    std::vector<std::string> args = {"-n",     "0",     "-o",    "r.txt",   "--json",
                                     "a.json", "--svg", "a.svg", "data.txt"};
    args.insert(args.end(), options.begin(), options.end());
    const ProgramRun sncurve = Run(testing::SncurveExecutable(), args);
    ASSERT_EQ(sncurve.exitStatus, 0) << sncurve.errors;
    args = {"data.txt", "r.txt", "--details"};
    args.insert(args.end(), options.begin(), options.end());
    const ProgramRun report = Run(testing::ReportExecutable(), args);
    ASSERT_EQ(report.exitStatus, 0) << report.errors;
    for (const ProgramRun* run : {&sncurve, &report}) {
        // The cautions in one line each: a wrap breaks a sentence anywhere.
        const std::string cautions = Unwrapped(CautionLines(run->output));
        EXPECT_NE(cautions.find("The rfl-normal-normal model cannot be fitted"), std::string::npos)
            << cautions;
        EXPECT_NE(cautions.find("the models that did fit: weibull"), std::string::npos) << cautions;
        for (const char* figure : {"Estimate:", "b0 =", "mu_g =", "Median curve", "Design curve",
                                   "Fatigue strength", "Fatigue limit", "confidence at each Sa"}) {
            EXPECT_EQ(run->output.find(figure), std::string::npos) << figure << "\n" << run->output;
        }
        // BETA on its bound: the Weibull line fitted, but the data do not identify it.
        EXPECT_NE(run->output.find("Not identifiable by these data: weibull (its scatter BETA on "
                                   "a bound"),
                  std::string::npos)
            << run->output;
    }
    EXPECT_NE(report.output.find("estimate of the rfl-normal-normal model: none"),
              std::string::npos)
        << report.output;

    const json a = json::parse(ReadFile(dir_ / "a.json"));
    const std::vector<std::string> codes = Codes(a);
    EXPECT_NE(std::find(codes.begin(), codes.end(), "fit_failed"), codes.end()) << a["cautions"];
    EXPECT_EQ(a["estimate"]["failed"], true) << a["estimate"];
    EXPECT_FALSE(a["estimate"].contains("b0")) << a["estimate"];
    for (const char* part : {"quantiles", "design", "curve", "strength_at_life", "lack_of_fit"}) {
        EXPECT_TRUE(a[part].is_null()) << part << ": " << a[part];
    }
    EXPECT_EQ(a["models"][0]["name"], "weibull");

    // The log-normal line's fit does not converge on these data: nothing is lower than it.
    args = {"data.txt", "r.txt", "--details", "--model", "lognormal", "--bootstrap", "0"};
    const ProgramRun lognormal = Run(testing::ReportExecutable(), args);
    ASSERT_EQ(lognormal.exitStatus, 0) << lognormal.errors;
    EXPECT_EQ(lognormal.output.find("lower by"), std::string::npos) << lognormal.output;
    EXPECT_NE(lognormal.output.find("The data identify no model: no choice."), std::string::npos)
        << lognormal.output;
}

// A flat line with Sa in Pa: C of N = C Sa^-k overflows a double. The texts write it as a power of
// ten, the scatter follows from BETA alone, and no summary, table, JSON or diagram shows inf or
// nan as a figure.
TEST_F(WeakData, ConstantsBeyondADoubleAreWrittenAsPowersOfTen) {
    Write("data.txt",
          "3e+08 8.56141e+06 1\n3e+08 1e+07 0\n3e+08 1e+07 0\n3e+08 1e+07 0\n3e+08 1e+07 0\n"
          "3e+08 5.38895e+06 1\n3.1e+08 842681 1\n3.1e+08 4.34484e+06 1\n3.1e+08 2.38424e+06 1\n"
          "3.1e+08 2.29283e+06 1\n3.1e+08 6.26087e+06 1\n3.1e+08 3.06108e+06 1\n"
          "3.2e+08 1.21885e+06 1\n3.2e+08 864877 1\n3.2e+08 1.00632e+06 1\n3.2e+08 546528 1\n"
          "3.2e+08 1.00249e+06 1\n3.2e+08 1.26521e+06 1\n3.3e+08 264225 1\n3.3e+08 322916 1\n"
          "3.3e+08 302645 1\n3.3e+08 118123 1\n3.3e+08 328232 1\n3.3e+08 281363 1\n"
          "3.4e+08 62854.1 1\n3.4e+08 27944.2 1\n3.4e+08 111596 1\n3.4e+08 76252.4 1\n"
          "3.4e+08 95786.4 1\n3.4e+08 113492 1\n");
    const ProgramRun run = Run(testing::SncurveExecutable(),
                               {"-n", "50", "--no-result-file", "--bootstrap", "0", "--json",
                                "a.json", "--svg", "a.svg", "--details", "data.txt"});
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_NE(run.output.find("Median curve: N_50 = 10^352."), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("  design line  N = 10^"), std::string::npos) << run.output;
    const json a = json::parse(ReadFile(dir_ / "a.json"));
    const double beta = a["estimate"]["beta"];
    // T_N = N_90 / N_10 of a Weibull life: (ln 10 / ln(10/9))^(1/BETA), whatever the scale.
    const double lifeScatter = std::pow(std::log(10.0) / std::log(10.0 / 9.0), 1.0 / beta);
    EXPECT_NEAR(a["curve"]["scatter_life"].get<double>(), lifeScatter, 1e-12 * lifeScatter);
    EXPECT_NE(run.output.find(FormatText("T_N = N_90/N_10 = %#.4g", lifeScatter)),
              std::string::npos)
        << run.output;
    EXPECT_TRUE(a["curve"]["median_c"].is_null());
    bool noted = false;
    for (const json& note : a["notes"]) {
        noted |= note.get<std::string>().rfind("curve.median_c is null: C = 10^352.", 0) == 0;
    }
    EXPECT_TRUE(noted) << a["notes"];
    for (const std::string& text :
         {run.output, ReadFile(dir_ / "a.json"), ReadFile(dir_ / "a.svg")}) {
        for (const char* word : {"inf", "nan"}) {
            const std::size_t at = FigureAt(text, word);
            EXPECT_EQ(at, std::string::npos) << text.substr(at > 40 ? at - 40 : 0, 80);
        }
        EXPECT_EQ(text.find("100 %"), std::string::npos);
    }
}

// Where a figure stands as a number in a text: "inf", "nan", "100 %" or "0 %" (not the end of
// "10 %"); npos where none does.
std::size_t NonFigureAt(const std::string& text) {
    for (const char* word : {"inf", "nan"}) {
        if (const std::size_t at = FigureAt(text, word); at != std::string::npos) return at;
    }
    for (std::size_t at = text.find("0 %"); at != std::string::npos;
         at = text.find("0 %", at + 1)) {
        const bool zero = at == 0 || !std::isdigit(static_cast<unsigned char>(text[at - 1]));
        const bool hundred = at >= 2 && text.compare(at - 2, 2, "10") == 0 &&
                             (at == 2 || !std::isdigit(static_cast<unsigned char>(text[at - 3])));
        if (zero || hundred) return at;
    }
    return std::string::npos;
}

// Models the data cannot identify take no part in --model auto or in the ranking by AIC and are
// listed apart with the reason; a slope the data do not fix is not printed, nor T_S, which rests on
// it; a line whose life grows with the stress is cautioned, never written with a double minus,
// and has no sentence to quote.
TEST_F(WeakData, ModelsTheDataCannotIdentifyAreNeitherChosenNorRanked) {
    struct Case {
        const char* name;
        const char* data;
        const char* model;
        std::vector<std::string> codes;         // each must be among the cautions
        std::vector<std::string> shown;         // in the summary
        std::vector<std::string> absent;        // nowhere in the summary
        std::vector<std::string> unidentified;  // models listed as not identifiable
    };
    const std::vector<Case> cases = {
        {"one stress level",
         "200 1e5 1\n200 2e5 1\n200 3e5 1\n200 4e5 1\n200 6e5 1\n200 8e5 1\n200 1e6 1\n"
         "200 2e6 0\n",
         "auto",
         {"one_stress_level"},
         {"Median curve: none: the data fix no slope", "Not identifiable by these data: rfl-",
          "1 stress level, fewer than the 3 a random fatigue limit needs"},
         {"slope k =", "T_S =", "Sa^-", "b1 =", "Fatigue limit"},
         {"rfl-sev-normal"}},
        {"failures at one level",
         "250 1e5 1\n250 2e5 1\n250 1.5e5 1\n250 3e5 1\n150 5e6 0\n150 5e6 0\n150 5e6 0\n"
         "150 5e6 0\n",
         "weibull",
         {"one_failure_level"},
         {"Median curve: none: the data fix no slope",
          "every failure is at one stress level, which fixes no slope"},
         {"slope k =", "T_S =", "Sa^-", "a1 ="},
         {}},
        {"three specimens",
         "250 1e5 1\n200 4e5 1\n150 2e6 1\n",
         "auto",
         {"not_identifiable", "few_specimens"},
         {"Models by AIC: none ranked", "(3 tests for 5 free parameters, fewer than 7)",
          "The data cannot identify the weibull model: 3 tests for 3 free parameters"},
         {"With 95 % confidence"},
         {"weibull", "lognormal", "rfl-normal-normal", "knee"}},
        {"a rising line",
         "200 1e5 1\n200 1.2e5 1\n250 1.3e5 1\n250 1.6e5 1\n300 1.8e5 1\n300 2.2e5 1\n"
         "200 0.9e5 1\n250 1.4e5 1\n300 2e5 1\n",
         "lognormal",
         {"rising_line"},
         {"Sa^+1.", "The fitted life grows with the stress (slope k = -1."},
         {"Sa^--", "With 95 % confidence", "T_S ="},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write("data.txt", c.data);
        const ProgramRun run =
            Run(testing::SncurveExecutable(),
                {"-n", "0", "--no-result-file", "--json", "a.json", "--bootstrap", "0", "--at-life",
                 "1e6", "--model", c.model, "--threads", "2", "data.txt"});
        ASSERT_EQ(run.exitStatus, 0) << run.errors;
        const std::string summary = Unwrapped(run.output);
        for (const std::string& words : c.shown) {
            EXPECT_NE(summary.find(words), std::string::npos) << words << "\n" << summary;
        }
        for (const std::string& words : c.absent) {
            EXPECT_EQ(summary.find(words), std::string::npos) << words << "\n" << summary;
        }
        const std::string text = ReadFile(dir_ / "a.json");
        const json a = json::parse(text);
        const std::vector<std::string> codes = Codes(a);
        for (const std::string& code : c.codes) {
            EXPECT_NE(std::find(codes.begin(), codes.end(), code), codes.end()) << a["cautions"];
        }
        // The table lists each model; one the data cannot identify says why and is never the one
        // analysed under auto, unless none is identified.
        const bool noneIdentified = a["models"][0].contains("not_identifiable");
        for (const json& m : a["models"]) {
            const std::string name = m["name"];
            const bool listed = std::find(c.unidentified.begin(), c.unidentified.end(), name) !=
                                c.unidentified.end();
            if (listed) {
                EXPECT_TRUE(m["not_identifiable"].is_string()) << m;
            }
            if (m.contains("not_identifiable") && !noneIdentified) {
                EXPECT_NE(name, a["model"]) << m;
            }
        }
        if (std::find(codes.begin(), codes.end(), "one_stress_level") != codes.end() ||
            std::find(codes.begin(), codes.end(), "one_failure_level") != codes.end()) {
            EXPECT_TRUE(a["curve"]["slope_k"].is_null()) << a["curve"];
            EXPECT_TRUE(a["curve"]["scatter_stress"].is_null()) << a["curve"];
        }
        for (const std::string& shown : {run.output, text}) {
            const std::size_t at = NonFigureAt(shown);
            EXPECT_EQ(at, std::string::npos) << shown.substr(at > 40 ? at - 40 : 0, 80);
        }
    }
}

// --fix: the fixed values are tested against the free fit by their likelihood ratio (in the
// summary and the JSON; a caution and nothing to quote where the data reject them), and under
// --model auto each fix goes to the models that have its parameter, the others named as left out.
TEST_F(WeakData, FixedValuesAreTestedAndAutoTakesEachFixWhereItApplies) {
    const char* root = std::getenv("SNCURVE_SOURCE_DIR");
    Write("data.txt", ReadFile(fs::path(root ? root : ".") / "examples" / "synthetic.txt"));
    struct Case {
        std::vector<std::string> fixes;
        const char* model;
        bool rejected;                     // the test rejects the values at 5 %
        int degrees;                       // of the likelihood-ratio test
        std::vector<std::string> leftOut;  // the models left out by --fix, in order
    };
    const std::vector<Case> cases = {
        {{"BETA=20"}, "weibull", true, 1, {}},
        {{"a1=-3.92"}, "weibull", false, 1, {}},
        {{"b1=-3.9", "b0=14.6", "sigma=0.6"}, "auto", true, 3, {"weibull", "lognormal"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixes.front());
        std::vector<std::string> args = {"-n",          "0", "--no-result-file", "--json", "a.json",
                                         "--bootstrap", "0", "--model",          c.model};
        for (const std::string& fix : c.fixes) {
            args.push_back("--fix");
            args.push_back(fix);
        }
        args.push_back("data.txt");
        const ProgramRun run = Run(testing::SncurveExecutable(), args);
        ASSERT_EQ(run.exitStatus, 0) << run.errors << run.output;
        const std::string summary = Unwrapped(run.output);
        EXPECT_NE(summary.find("Fixed values (--fix) against the free fit: likelihood ratio"),
                  std::string::npos)
            << summary;
        EXPECT_EQ(summary.find("The data reject the values fixed by --fix") != std::string::npos,
                  c.rejected)
            << summary;
        const json a = json::parse(ReadFile(dir_ / "a.json"));
        const std::vector<std::string> codes = Codes(a);
        EXPECT_EQ(std::find(codes.begin(), codes.end(), "fixed_rejected") != codes.end(),
                  c.rejected);
        EXPECT_EQ(a["fixed_test"]["degrees_of_freedom"], c.degrees);
        EXPECT_EQ(a["fixed_test"]["p_value"].get<double>() < 0.05, c.rejected) << a["fixed_test"];
        if (c.rejected) {
            EXPECT_EQ(run.output.find("confidence at each Sa"), std::string::npos) << run.output;
        }
        std::vector<std::string> leftOut;
        for (const json& m : a.value("left_out_by_fix", json::array()))
            leftOut.push_back(m["name"]);
        EXPECT_EQ(leftOut, c.leftOut);
        for (const json& m : a["models"]) {
            EXPECT_EQ(std::find(leftOut.begin(), leftOut.end(), m["name"]), leftOut.end()) << m;
        }
        if (!c.leftOut.empty()) {
            EXPECT_NE(summary.find("Left out by --fix: weibull (it has none of the parameters "
                                   "fixed); lognormal (every parameter of lognormal is fixed"),
                      std::string::npos)
                << summary;
        }
    }
}

// The knee's limit on the laminate data has a profile lower end near zero: it is worded as a limit
// near zero that cannot be excluded, not as a strength, and the JSON marks it.
TEST_F(WeakData, ALimitWhoseBoundsReachNearZeroIsNotQuotedAsAStrength) {
    const char* root = std::getenv("SNCURVE_SOURCE_DIR");
    Write("data.txt", ReadFile(fs::path(root ? root : ".") / "examples" / "laminate_panel.txt"));
    const ProgramRun run = Run(testing::SncurveExecutable(),
                               {"-n", "0", "--no-result-file", "--json", "a.json", "--bootstrap",
                                "0", "--model", "knee", "--details", "data.txt"});
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    const std::string text = Unwrapped(run.output);
    EXPECT_NE(
        text.find("; a limit near zero cannot be excluded: the 95 % lower bound of the limit"),
        std::string::npos)
        << text;
    EXPECT_NE(text.find("A limit near zero cannot be excluded"), std::string::npos) << text;
    EXPECT_EQ(text.find("95 % bounds 0.000"), std::string::npos) << text;
    const json a = json::parse(ReadFile(dir_ / "a.json"));
    EXPECT_EQ(a["fatigue_limit"]["near_zero"], true) << a["fatigue_limit"];
}

// A result file of other data lies further below the maximum than any search of these data ends:
// the report cautions that it may not belong to the data; its own file, even of no iterations,
// gives no such caution.
TEST_F(WeakData, TheReportCautionsAboutAResultFileOfOtherData) {
    const char* root = std::getenv("SNCURVE_SOURCE_DIR");
    const fs::path examples = fs::path(root ? root : ".") / "examples";
    Write("own.txt", ReadFile(examples / "synthetic.txt"));
    Write("other.txt", ReadFile(examples / "laminate_panel.txt"));
    for (const char* data : {"own.txt", "other.txt"}) {
        const ProgramRun run =
            Run(testing::SncurveExecutable(),
                {"-n", "0", "-o", std::string(data) + ".result", "--design", "none", data});
        ASSERT_EQ(run.exitStatus, 0) << run.errors;
    }
    for (const auto& [result, foreign] :
         {std::pair{"own.txt.result", false}, std::pair{"other.txt.result", true}}) {
        const ProgramRun report =
            Run(testing::ReportExecutable(), {"own.txt", result, "--design", "none"});
        ASSERT_EQ(report.exitStatus, 0) << report.errors;
        const std::string cautions = Unwrapped(CautionLines(report.output));
        EXPECT_EQ(cautions.find("the file may not belong to the data") != std::string::npos,
                  foreign)
            << result << "\n"
            << cautions;
    }
}

}  // namespace
}  // namespace sncurve
