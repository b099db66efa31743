#include "documents/sn_diagram.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "documents/log_axis.hpp"
#include "documents/svg_text.hpp"
#include "formats/data_loader.hpp"
#include "tests/support/report_fixtures.hpp"
#include "tests/support/temp_dir.hpp"

namespace sncurve {
namespace {

int Count(const std::string& text, const std::string& what) {
    int count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

// The analysis of a run whose ten repetitions all ended at `point`.
RunAnalysis Analysed(const DataTable& table, const ParamVector& point) {
    SearchOutcome run;
    run.best = 1;
    for (std::size_t r = 1; r <= 10; ++r) run.results.repBestPoint[r] = point;
    return AnalyseRun(table, run).Value();
}

const DataTable kTable = {{145.9, 5733, 1}, {116.4, 15616, 1}, {100.1, 12076, 1}, {89.7, 120000, 0},
                          {85.2, 13949, 1}, {80.8, 150000, 0}, {80.8, 150000, 0}};
const ParamVector kStart = {0, -5.960024, 16.65076, 2.210483};

// Every element that starts with `start`, up to its closing '>'.
std::vector<std::string> Tags(const std::string& svg, const std::string& start) {
    std::vector<std::string> tags;
    for (std::size_t at = svg.find(start); at != std::string::npos; at = svg.find(start, at + 1)) {
        tags.push_back(svg.substr(at, svg.find('>', at) + 1 - at));
    }
    return tags;
}

// The number after `name="` in a tag.
double Attribute(const std::string& tag, const std::string& name) {
    return std::stod(tag.substr(tag.find(name + "=\"") + name.size() + 2));
}

// The four coordinates "Mx1 y1Lx2 y2" of every path of class `cssClass`.
std::vector<std::array<double, 4>> Paths(const std::string& svg, const std::string& cssClass) {
    std::vector<std::array<double, 4>> found;
    for (const std::string& tag : Tags(svg, "<path class=\"" + cssClass + "\" d=\"M")) {
        std::array<double, 4> xy{};
        EXPECT_EQ(std::sscanf(tag.c_str() + tag.find(" d=\"M") + 5, "%lf %lfL%lf %lf", &xy[0],
                              &xy[1], &xy[2], &xy[3]),
                  4)
            << tag;
        found.push_back(xy);
    }
    return found;
}

TEST(DrawSnDiagram, OneMarkerPerRecordAndOneLinePerProbability) {
    const std::string svg =
        DrawSnDiagram(kTable, Analysed(kTable, kStart), {{0.1, 0.5, 0.9}, "a&b.txt", ""});
    EXPECT_EQ(Count(svg, "class=\"failure\""), 4);
    EXPECT_EQ(Count(svg, "class=\"runout\""), 3);
    EXPECT_EQ(Count(svg, "class=\"quantile\""), 3);
    EXPECT_EQ(Count(svg, "data-p=\"0.1\""), 1);
    EXPECT_NE(svg.find("a&amp;b.txt"), std::string::npos);
    EXPECT_NE(svg.find("n = 7, 4 failures"), std::string::npos);
}

// Solid over the tested stresses only: the y axis reaches 12 % of the tested span beyond them on
// either side, and there every line is dotted.
TEST(DrawSnDiagram, DrawsTheLinesSolidOnlyOverTheTestedStresses) {
    const std::string svg =
        DrawSnDiagram(kTable, Analysed(kTable, kStart), {{0.1, 0.5, 0.9}, "x", ""});
    constexpr double kTop = 104.0;
    constexpr double kBottom = 536.0;
    const double margin = (kBottom - kTop) * 0.12 / 1.24;
    const auto tested = Paths(svg, "tested");
    const auto beyond = Paths(svg, "extrapolated");
    ASSERT_EQ(tested.size(), 3U);
    ASSERT_EQ(beyond.size(), 6U);
    for (const auto& t : tested) {
        EXPECT_NEAR(t[1], kTop + margin, 0.01);
        EXPECT_NEAR(t[3], kBottom - margin, 0.01);
    }
    for (std::size_t i = 0; i < beyond.size(); i += 2) {
        EXPECT_NEAR(beyond[i][1], kTop, 0.01);
        EXPECT_NEAR(beyond[i + 1][3], kBottom, 0.01);
    }
    for (const std::string& tag : Tags(svg, "<path class=\"tested\"")) {
        EXPECT_EQ(tag.find("dasharray"), std::string::npos) << tag;
    }
    for (const std::string& tag : Tags(svg, "<path class=\"extrapolated\"")) {
        EXPECT_NE(tag.find("dasharray"), std::string::npos) << tag;
    }
}

// The legend names every kind of mark the diagram holds, and nothing else; it says what p is.
TEST(DrawSnDiagram, TheLegendListsOnlyWhatIsDrawn) {
    const DataTable failures = {{145.9, 5733, 1},
                                {116.4, 15616, 1},
                                {100.1, 12076, 1},
                                {85.2, 13949, 1},
                                {80.3, 211629, 1}};
    const std::string without =
        DrawSnDiagram(failures, Analysed(failures, kStart), {{0.1, 0.5}, "x", ""});
    EXPECT_EQ(without.find("run-out"), std::string::npos);
    EXPECT_EQ(without.find("legend-runout"), std::string::npos);
    EXPECT_NE(without.find("median: failure probability 50 % (survival 50 %)"), std::string::npos);
    EXPECT_NE(without.find(">failure probability 10 % (survival 90 %)<"), std::string::npos);
    EXPECT_EQ(without.find("90 % (survival"), std::string::npos);

    const std::string with = DrawSnDiagram(kTable, Analysed(kTable, kStart), {{0.5}, "x", ""});
    EXPECT_NE(with.find("run-out"), std::string::npos);
    EXPECT_EQ(Count(with, "failure probability"), 1);
}

// The title names the data and the estimate, never the search's verdict, marks a parameter on its
// bound, and the axis carries the unit only when one is given.
TEST(DrawSnDiagram, TitleAndAxisSayWhatIsDrawn) {
    const RunAnalysis onBound = Analysed(testing::kWideScatter, {0, -2.0, 8.0, 4.0});
    const std::string svg = DrawSnDiagram(testing::kWideScatter, onBound, {{0.5}, "x", "MPa"});
    EXPECT_NE(svg.find("S-N curve of x, maximum-likelihood estimate<"), std::string::npos);
    EXPECT_EQ(svg.find("converge"), std::string::npos);
    EXPECT_NE(svg.find("BETA = 0.500001 (on its lower bound)</tspan>"), std::string::npos);
    EXPECT_EQ(svg.find("a1 = -2 (on"), std::string::npos);
    EXPECT_NE(svg.find(">Stress amplitude Sa [MPa]<"), std::string::npos);

    const std::string bare = DrawSnDiagram(kTable, Analysed(kTable, kStart), {{0.5}, "x", ""});
    EXPECT_NE(bare.find(">Stress amplitude Sa<"), std::string::npos);
    EXPECT_EQ(bare.find("on-bound"), std::string::npos);
}

// The boxes the labels of the quantile lines take, from their position, anchor and text.
struct Box {
    double left, right, top, bottom;
};

std::vector<Box> LabelBoxes(const std::string& svg) {
    const std::size_t begin = svg.find("<g class=\"curve-labels\"");
    const std::string group = svg.substr(begin, svg.find("</g>", begin) - begin);
    std::vector<Box> boxes;
    for (const std::string& tag : Tags(group, "<text ")) {
        const std::size_t textStart = group.find(tag) + tag.size();
        const std::string text = group.substr(textStart, group.find('<', textStart) - textStart);
        const double x = Attribute(tag, "x");
        const double y = Attribute(tag, "y");
        const double width = TextWidth(text, 12.0);
        const bool centred = tag.find("text-anchor=\"middle\"") != std::string::npos;
        const double left = centred ? x - width / 2.0 : x;
        boxes.push_back({left, left + width, y - 9.0, y + 3.0});
    }
    return boxes;
}

// Tests tightly around their line give a large BETA: the quantile lines run close together, and
// their labels must still stand apart and within the width of the frame, whether the lines leave
// the plot through its top or through its left side.
TEST(DrawSnDiagram, LabelsOfCloseLinesDoNotCollide) {
    const std::vector<double> probabilities = {0.01, 0.1, 0.5, 0.9, 0.99};
    for (const double slope : {-2.0, -20.0}) {
        SCOPED_TRACE(slope);
        DataTable tight;
        for (double Sa : {100.0, 120.0, 140.0}) {
            const double N = 1e6 * std::pow(Sa / 100.0, slope);
            for (double f : {0.96, 0.99, 1.0, 1.01, 1.03}) tight.push_back({Sa, N * f, 1});
        }
        const RunAnalysis a = Analysed(tight, {0, slope, 6.0 - 2.0 * slope, 10.0});
        ASSERT_GT(a.parameters[2].value, 20.0);
        const std::vector<Box> boxes =
            LabelBoxes(DrawSnDiagram(tight, a, {probabilities, "x", ""}));
        ASSERT_EQ(boxes.size(), probabilities.size());
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_GE(boxes[i].left, 95.0);
            EXPECT_LE(boxes[i].right, 830.0);
            for (std::size_t j = 0; j < i; ++j) {
                const bool apart =
                    boxes[i].right <= boxes[j].left || boxes[j].right <= boxes[i].left ||
                    boxes[i].bottom <= boxes[j].top || boxes[j].bottom <= boxes[i].top;
                EXPECT_TRUE(apart) << i << " and " << j;
            }
        }
    }
}

// The design analysis of the table at its refined estimate, without the bootstrap.
DesignAnalysis DesignOf(const DataTable& table, const RunAnalysis& analysis, int gridPoints) {
    DesignOptions options;
    options.bootstrap.replicates = 0;
    options.gridPoints = gridPoints;
    return AnalyseDesign(ToCensoredSample(table), analysis.refined, options);
}

// The design curve runs over the tested stresses through its bounds, which lie at fewer cycles
// than the estimate's line of the same probability; the legend names what it bounds and how.
TEST(DrawSnDiagram, DrawsTheDesignCurveBelowItsQuantileLine) {
    const RunAnalysis analysis = Analysed(kTable, kStart);
    const DesignAnalysis design = DesignOf(kTable, analysis, 6);
    DiagramOptions options{{0.1}, "x", ""};
    options.design = &design;
    const std::string svg = DrawSnDiagram(kTable, analysis, options);

    const std::vector<std::string> groups = Tags(svg, "<g class=\"design\"");
    ASSERT_EQ(groups.size(), 1U);
    EXPECT_NE(groups[0].find("data-p=\"0.1\" data-confidence=\"0.95\""), std::string::npos);
    const std::size_t d = svg.find(" d=\"M", svg.find("<g class=\"design\""));
    std::vector<std::array<double, 2>> points;
    for (const char* at = svg.c_str() + d + 4; *at == 'M' || *at == 'L';) {
        std::array<double, 2> xy{};
        int used = 0;
        ASSERT_EQ(std::sscanf(at + 1, "%lf %lf%n", &xy[0], &xy[1], &used), 2);
        points.push_back(xy);
        at += 1 + used;
    }
    ASSERT_EQ(points.size(), 6U);
    // The tested line of p = 0.1 from (x1, y1) at the highest Sa to (x2, y2) at the lowest.
    const std::array<double, 4> line = Paths(svg, "tested").at(0);
    EXPECT_NEAR(points.front()[1], line[3], 0.01);
    EXPECT_NEAR(points.back()[1], line[1], 0.01);
    for (const auto& [x, y] : points) {
        const double lineX = line[0] + (line[2] - line[0]) * (y - line[1]) / (line[3] - line[1]);
        EXPECT_LT(x, lineX - 1.0) << y;
    }
    // Seven specimens: the curve is the lowest of the methods' bounds, and the title says why.
    EXPECT_NE(svg.find(">design, pointwise: 90 % of pieces survive, 95 % confidence at each Sa "
                       "(lowest of the methods)<"),
              std::string::npos);
    EXPECT_NE(svg.find(">CAUTION: few specimens; the design curve is the lowest of the methods' "
                       "bounds<"),
              std::string::npos);

    const std::string without = DrawSnDiagram(kTable, analysis, {{0.1}, "x", ""});
    EXPECT_EQ(without.find("design"), std::string::npos);
}

// With the bootstrap on the example, the simultaneous band is drawn left of the pointwise design
// curve at every grid point, labelled as such in the plot and the legend.
TEST(DrawSnDiagram, DrawsTheSimultaneousBandLeftOfTheDesignCurve) {
    const char* root = std::getenv("SNCURVE_SOURCE_DIR");
    const LoadResult loaded =
        LoadTestData(std::string(root ? root : ".") + "/examples/synthetic.txt");
    ASSERT_TRUE(loaded);
    const DataTable& table = *loaded;
    const RunAnalysis analysis = Analysed(table, {0, -3.92, 14.81, 3.07});
    DesignOptions designOptions;
    designOptions.bootstrap = {240, 2, 1};
    designOptions.gridPoints = 6;
    const DesignAnalysis design =
        AnalyseDesign(ToCensoredSample(table), analysis.refined, designOptions);
    ASSERT_TRUE(design.band.available);
    DiagramOptions options{{0.1}, "x", ""};
    options.design = &design;
    const std::string svg = DrawSnDiagram(table, analysis, options);
    const auto points = [&svg](const char* group) {
        std::vector<std::array<double, 2>> xy;
        const std::size_t d = svg.find(" d=\"M", svg.find(group));
        for (const char* at = svg.c_str() + d + 4; *at == 'M' || *at == 'L';) {
            std::array<double, 2> p{};
            int used = 0;
            if (std::sscanf(at + 1, "%lf %lf%n", &p[0], &p[1], &used) != 2) break;
            xy.push_back(p);
            at += 1 + used;
        }
        return xy;
    };
    const auto curve = points("<g class=\"design\"");
    const auto band = points("<g class=\"design-band\"");
    ASSERT_EQ(curve.size(), 6U);
    ASSERT_EQ(band.size(), 6U);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(band[i][1], curve[i][1], 0.01);
        EXPECT_LT(band[i][0], curve[i][0]) << i;
    }
    EXPECT_NE(svg.find(">simultaneous</text>"), std::string::npos);
    EXPECT_NE(svg.find(">simultaneous: 95 % confidence over the tested Sa at once (bootstrap)<"),
              std::string::npos);
    EXPECT_NE(svg.find("(bootstrap-t)<"), std::string::npos);
    EXPECT_EQ(svg.find("CAUTION"), std::string::npos);
}

TEST(DrawSnDiagram, IsWellFormedXml) {
    if (std::system("xmllint --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "xmllint absent";
    // One record, one level: the axes still get a range and ticks. Names and units with XML
    // specials, control bytes and broken UTF-8 are escaped.
    const DataTable single = {{100, 1e5, 1}};
    const testing::TempDir dir("sncurve_diagram");
    for (const DataTable& table : {kTable, single}) {
        const RunAnalysis analysis = Analysed(table, kStart);
        const DesignAnalysis design = DesignOf(table, analysis, 25);
        DiagramOptions options{{0.1, 0.5, 0.9}, "<x>\x01\xFF'\"&", "N/mm\xB2 \x1B"};
        options.design = &design;
        const std::string path =
            dir.Write("diagram.svg", DrawSnDiagram(table, analysis, options)).string();
        EXPECT_EQ(std::system(("xmllint --noout " + path).c_str()), 0) << path;
    }
}

// Data spanning the whole range of doubles: each axis keeps to numbers a tick can show exactly,
// its labels stay apart instead of piling up by the thousand, and no label reads "inf".
TEST(DrawSnDiagram, AbsurdRangesKeepTheAxesReadable) {
    struct Range {
        double min;
        double max;
    };
    constexpr double kInf = std::numeric_limits<double>::infinity();
    for (const Range r : {Range{4.9e-324, 1.7e308}, Range{1e-320, 1e-320}, Range{0.0, kInf},
                          Range{1e-300, 1e300}}) {
        SCOPED_TRACE(::testing::Message() << r.min << " to " << r.max);
        const LogAxis axis = MakeAxis(r.min, r.max, 1.0, 0.08, 0.12, 95.0, 830.0);
        ASSERT_TRUE(std::isfinite(axis.lo) && std::isfinite(axis.hi));
        EXPECT_LT(axis.lo, axis.hi);
        EXPECT_GE(axis.lo, -307.0);
        EXPECT_LE(axis.hi, 307.0);
        std::vector<double> labels;
        for (const Tick& t : LogTicks(axis)) {
            EXPECT_TRUE(std::isnormal(t.value)) << t.value;
            if (t.labelled) labels.push_back(axis.Pixel(std::log10(t.value)));
        }
        EXPECT_FALSE(labels.empty());
        std::sort(labels.begin(), labels.end());
        for (std::size_t i = 1; i < labels.size(); ++i) EXPECT_GE(labels[i] - labels[i - 1], 28.0);
    }

    const DataTable absurd = {{1e-320, 1e5, 1}, {1e300, 1e-300, 1}, {1, 1e300, 0}, {5, 1e200, 1}};
    const std::string svg =
        DrawSnDiagram(absurd, Analysed(absurd, kStart), {{0.5}, "a.txt", "", nullptr});
    EXPECT_EQ(Count(svg, "inf"), 0);
    EXPECT_EQ(Count(svg, "nan"), 0);
    EXPECT_LT(Count(svg, "<line "), 80);
}

}  // namespace
}  // namespace sncurve
