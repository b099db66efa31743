#include "documents/probability_plot.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "model/model_catalogue.hpp"
#include "model/weibull_line.hpp"
#include "tests/support/sample_files.hpp"
#include "tests/support/temp_dir.hpp"

namespace sncurve {
namespace {

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

// One point per failure and the model's line, for each model; a name with XML specials and
// stray bytes is escaped, so the document is well-formed.
TEST(DrawProbabilityPlot, DrawsEveryFailureAndTheLineAsWellFormedXml) {
    const CensoredSample sample = testing::ExampleSample();
    const Refinement fit = RefineEstimate(WeibullLine(), sample, WeibullLine().Start(sample));
    const bool xmllint = std::system("xmllint --version > /dev/null 2>&1") == 0;
    const testing::TempDir dir("sncurve_probability_plot");
    for (const char* model : {"weibull", "lognormal"}) {
        DesignOptions options;
        options.bootstrap.replicates = 0;
        options.gridPoints = 3;
        options.model = FindModel(model);
        const DesignAnalysis a = AnalyseDesign(sample, fit, options);
        const std::string svg = DrawProbabilityPlot(a, "<x>\x01\xFF'\"&");
        EXPECT_EQ(Count(svg, "<circle "), a.lackOfFit.points.size()) << model;
        EXPECT_EQ(a.lackOfFit.points.size() + static_cast<std::size_t>(a.lackOfFit.runOuts),
                  sample.size());
        EXPECT_EQ(Count(svg, "class=\"model-line\""), 1u);
        EXPECT_NE(svg.find(std::string("residuals of ") + model), std::string::npos);
        EXPECT_NE(svg.find(model == std::string("weibull") ? "(sev)" : "(normal)"),
                  std::string::npos);
        if (xmllint) {
            const std::string path = dir.Write("plot.svg", svg).string();
            EXPECT_EQ(std::system(("xmllint --noout " + path).c_str()), 0) << model;
        }
    }
    if (!xmllint) GTEST_SKIP() << "xmllint absent: well-formedness not checked";
}

}  // namespace
}  // namespace sncurve
