// What the short summary gives a reader to quote, through the program: every caution of the text
// in the JSON document with its code, a model that misses the data said first and not quoted, the
// design values of every model (or why there are none), and a reason beside every missing bound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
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

fs::path Example(const std::string& name) {
    const char* root = std::getenv("SNCURVE_SOURCE_DIR");
    return fs::path(root != nullptr ? root : ".") / "examples" / name;
}

// The cautions at the top of a text, each sentence on one line: a "CAUTION: " line with the
// indented lines that continue it, up to the data's line.
std::vector<std::string> TopCautions(const std::string& text) {
    std::vector<std::string> cautions;
    const std::string mark = "CAUTION: ";
    for (const std::string& line : testing::Lines(text)) {
        if (line.rfind("Data: ", 0) == 0) break;
        if (line.rfind(mark, 0) == 0) {
            cautions.emplace_back(line, mark.size());
        } else if (!cautions.empty() && line.rfind("  ", 0) == 0) {
            cautions.back().push_back(' ');
            cautions.back().append(line, 2);
        }
    }
    return cautions;
}

class QuotedText : public testing::TempDirTest {
  protected:
    QuotedText() : TempDirTest("sncurve_quoted") {}

    ProgramRun Run(std::vector<std::string> args) const {
        testing::RunOptions options;
        options.program = testing::SncurveExecutable();
        options.arguments = std::move(args);
        options.separateErrors = true;
        options.limit = std::chrono::seconds(300);
        return testing::RunProgram(dir_, "", options);
    }
};

TEST_F(QuotedText, EveryModelSaysWhatToQuoteAndEveryCautionIsInTheJson) {
    struct Case {
        const char* name;
        const char* data;
        std::vector<std::string> options;
        std::vector<std::string> codes;  // among the JSON's cautions, the first one first
        bool quoted;                     // the summary has the sentence to quote
        std::vector<std::string> words;  // each in the summary
    };
    const std::vector<Case> cases = {
        {"a model that misses most levels",
         "laminate_panel.txt",
         {"--model", "lognormal", "--unit", "MPa"},
         {"lack_of_fit"},
         false,
         {"at 5 of 5 levels the observed median life lies outside",
          "no sentence to quote while a caution above stands"}},
        {"a model clearly beaten",
         "laminate_panel.txt",
         {"--unit", "MPa"},
         {"lack_of_fit", "model_beaten"},
         false,
         {"the model analysed is clearly beaten"}},
        {"a random fatigue limit",
         "synthetic.txt",
         {"--model", "rfl-normal-normal", "--at-life", "1e6,1e8"},
         {"profile_bounds_missing", "limit_coverage"},
         true,
         {"N_10 estimate    N_10 lower", "survive the N_10 lower life given at that Sa",
          "found no maximum of the likelihood with the bound's value held",
          "(-: no lower bound, the profile likelihood bound reaches this life nowhere",
          "held the truth in 91.6 % of them for N_10 at the lowest tested Sa"}},
        {"a fixed slope the data reject",
         "synthetic.txt",
         {"--fix", "a1=-5"},
         {"fixed_rejected"},
         false,
         {"Median curve: N_50 = ", "Scatter: T_N = ", "design line  N = ", "slope k = 5.000",
          "no sentence to quote while a caution above stands"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {Example(c.data).string(),
                                         "-n",
                                         "0",
                                         "--no-result-file",
                                         "--bootstrap",
                                         "0",
                                         "--json",
                                         "a.json"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const ProgramRun run = Run(args);
        ASSERT_EQ(run.exitStatus, 0) << run.errors;
        const json document = json::parse(ReadFile(dir_ / "a.json"));

        // The text's cautions are the document's, in the same order and words.
        const std::vector<std::string> cautions = TopCautions(run.output);
        ASSERT_EQ(cautions.size(), document["cautions"].size()) << run.output;
        std::vector<std::string> codes;
        for (std::size_t i = 0; i < cautions.size(); ++i) {
            EXPECT_EQ(cautions[i], document["cautions"][i]["text"]) << run.output;
            codes.push_back(document["cautions"][i]["code"]);
        }
        for (const std::string& code : c.codes) {
            EXPECT_NE(std::find(codes.begin(), codes.end(), code), codes.end()) << code;
        }
        if (!c.codes.empty()) {
            EXPECT_EQ(codes.front(), c.codes.front());
        }

        // Each wrapped sentence on one line: an indented line continues the one before it.
        std::string joined;
        for (const std::string& line : testing::Lines(run.output)) {
            const bool continues = line.rfind("  ", 0) == 0;
            joined.push_back(continues ? ' ' : '\n');
            joined.append(line, continues ? 2 : 0);
        }
        EXPECT_EQ(run.output.find("With 95 % confidence") != std::string::npos, c.quoted)
            << run.output;
        for (const std::string& words : c.words) {
            EXPECT_TRUE(run.output.find(words) != std::string::npos ||
                        joined.find(words) != std::string::npos)
                << words << "\n"
                << run.output;
        }
    }
}

// A table's Sa header names the unit of Sa unless --unit does; --life-unit names the lives' unit
// and says, in the text and in --help, that it scales nothing.
TEST_F(QuotedText, UnitsComeFromTheHeaderAndTheLifeUnitIsALabel) {
    testing::WriteFile(dir_ / "u.csv",
                       "Stress amplitude [MPa],Cycles,failed\n250,1.2e5,1\n250,2.1e5,1\n"
                       "200,4e5,1\n200,6.5e5,1\n160,1.1e6,1\n160,1.9e6,1\n125,3e6,1\n"
                       "125,1e7,0\n");
    const struct {
        std::vector<std::string> options;
        const char* stress;  // in the JSON document
        const char* title;   // in the summary's first line, once unwrapped
    } cases[] = {
        {{}, "MPa", "(Sa in MPa, N in cycles)"},
        {{"--unit", "ksi"}, "ksi", "(Sa in ksi, N in cycles)"},
        {{"--life-unit", "kcycles"},
         "MPa",
         "(Sa in MPa, N in kcycles as --life-unit names the data's lives, unscaled)"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"u.csv",       "-n", "0",      "--no-result-file",
                                         "--bootstrap", "0",  "--json", "a.json"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const ProgramRun run = Run(args);
        ASSERT_EQ(run.exitStatus, 0) << run.errors;
        const std::vector<std::string> lines = testing::Lines(run.output);
        ASSERT_GE(lines.size(), 2U);
        std::string title = lines[0];
        if (lines[1].rfind("  ", 0) == 0) {
            title.push_back(' ');
            title.append(lines[1], 2);
        }
        EXPECT_NE(title.find(c.title), std::string::npos) << title;
        EXPECT_EQ(json::parse(ReadFile(dir_ / "a.json"))["units"]["stress"], c.stress);
    }
    const ProgramRun help = Run({"--help"});
    std::string joined;
    for (const std::string& line : testing::Lines(help.output)) {
        const std::size_t start = line.find_first_not_of(' ');
        if (start == std::string::npos) continue;
        joined.push_back(' ');
        joined.append(line, start);
    }
    EXPECT_NE(joined.find("label of N's unit only: lives and --at-life are never scaled"),
              std::string::npos)
        << help.output;
}

}  // namespace
}  // namespace sncurve
