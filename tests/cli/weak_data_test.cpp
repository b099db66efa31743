// Weak data through both programs: each check of the data and the fit gives its caution at the
// top of the text, the same in the argument mode and the report, in the JSON document and in the
// diagram, and nothing quotes a bound the data cannot back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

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

std::vector<std::string> Codes(const json& document) {
    std::vector<std::string> codes;
    for (const json& c : document["cautions"]) codes.push_back(c["code"]);
    return codes;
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

}  // namespace
}  // namespace sncurve
