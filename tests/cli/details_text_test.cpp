// The --details text of both programs on the shipped examples, for a line model of each family
// and a random fatigue-limit model: one text after the short summary, in lines a terminal shows
// whole, each paragraph once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/program_harness.hpp"
#include "tests/support/temp_dir.hpp"

namespace sncurve {
namespace {

namespace fs = std::filesystem;
using testing::ProgramRun;

class DetailsText : public testing::TempDirTest {
  protected:
    DetailsText() : TempDirTest("sncurve_details") {}

    ProgramRun Run(const fs::path& program, std::vector<std::string> args) const {
        testing::RunOptions options;
        options.program = program;
        options.arguments = std::move(args);
        options.separateErrors = true;
        options.limit = std::chrono::seconds(300);
        return testing::RunProgram(dir_, "", options);
    }
};

// The details start with the estimate block, right after the short summary's last line.
std::string DetailsOf(const std::string& text) {
    const std::size_t at = text.find("\n\nMaximum-likelihood estimate");
    return at == std::string::npos ? std::string() : text.substr(at);
}

// The text with its wrapped lines joined.
std::string Unwrapped(const std::string& text) {
    std::string joined;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text.compare(at, 3, "\n  ") == 0) {
            joined += ' ';
            at += 2;
        } else {
            joined += text[at];
        }
    }
    return joined;
}

TEST_F(DetailsText, IsOneTextOfShortLinesInBothPrograms) {
    const char* root = std::getenv("SNCURVE_SOURCE_DIR");
    const fs::path examples = fs::path(root ? root : ".") / "examples";
    for (const char* data : {"synthetic.txt", "laminate_panel.txt"}) {
        for (const char* model : {"weibull", "lognormal", "rfl-normal-normal"}) {
            SCOPED_TRACE(std::string(data) + " " + model);
            const std::string path = (examples / data).string();
            const std::vector<std::string> shared = {"--model",   model,       "--bootstrap", "0",
                                                     "--details", "--at-life", "1e6"};
            std::vector<std::string> args = {"-n", "20", "-o", "r.txt", path};
            args.insert(args.end(), shared.begin(), shared.end());
            const ProgramRun sncurve = Run(testing::SncurveExecutable(), args);
            ASSERT_EQ(sncurve.exitStatus, 0) << sncurve.errors;
            args = {path, "r.txt"};
            args.insert(args.end(), shared.begin(), shared.end());
            const ProgramRun report = Run(testing::ReportExecutable(), args);
            ASSERT_EQ(report.exitStatus, 0) << report.errors;

            const std::string details = DetailsOf(sncurve.output);
            ASSERT_FALSE(details.empty()) << sncurve.output;
            EXPECT_EQ(DetailsOf(report.output), details) << report.output;
            for (const ProgramRun* run : {&sncurve, &report}) {
                // A line of words without a figure or a column's gap is a sentence, not a
                // table's heading or row: once only.
                std::map<std::string, int> sentences;
                for (const std::string& line : testing::Lines(run->output)) {
                    EXPECT_LE(line.size(), 100U) << line;
                    const std::string words =
                        line.substr(std::min(line.find_first_not_of(' '), line.size()));
                    const bool figures = std::any_of(line.begin(), line.end(),
                                                     [](char c) { return c >= '0' && c <= '9'; });
                    const bool columns = words.find("   ") != std::string::npos;
                    if (words.size() >= 40 && !figures && !columns) ++sentences[line];
                }
                for (const auto& [line, count] : sentences) EXPECT_EQ(count, 1) << line;
            }
            // The short summary says whose search the result file holds.
            const std::string search =
                "Search of the Weibull line (the one curve a result file "
                "holds)" +
                (model == std::string("weibull")
                     ? std::string(": ")
                     : ", not of the " + std::string(model) + " model analysed: ");
            EXPECT_NE(Unwrapped(sncurve.output).find(search), std::string::npos) << sncurve.output;
            EXPECT_NE(Unwrapped(report.output).find(search), std::string::npos) << report.output;
        }
    }
}

}  // namespace
}  // namespace sncurve
