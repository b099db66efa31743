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

#include "base/text_format.hpp"
#include "documents/log_axis.hpp"
#include "documents/svg_text.hpp"
#include "formats/data_loader.hpp"
#include "model/model_catalogue.hpp"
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

// Records at one point share one marker, which carries their count.
TEST(DrawSnDiagram, OneMarkerPerPointAndOneLinePerProbability) {
    const std::string svg =
        DrawSnDiagram(kTable, Analysed(kTable, kStart), {{0.1, 0.5, 0.9}, "a&b.txt", {}});
    EXPECT_EQ(Count(svg, "class=\"failure\""), 4);
    EXPECT_EQ(Count(svg, "class=\"runout\""), 2);
    EXPECT_EQ(Count(svg, "class=\"count\" data-count=\"2\""), 1);
    EXPECT_EQ(Count(svg, "class=\"count\""), 1);
    EXPECT_NE(svg.find("n records at one point"), std::string::npos);
    EXPECT_EQ(Count(svg, "class=\"quantile\""), 3);
    EXPECT_EQ(Count(svg, "data-p=\"0.1\""), 1);
    EXPECT_NE(svg.find("a&amp;b.txt"), std::string::npos);
    EXPECT_NE(svg.find("n = 7, 4 failures"), std::string::npos);
}

// Solid over the tested stresses only: the y axis reaches 12 % of the tested span beyond them on
// either side, and there every line is dotted.
TEST(DrawSnDiagram, DrawsTheLinesSolidOnlyOverTheTestedStresses) {
    const std::string svg =
        DrawSnDiagram(kTable, Analysed(kTable, kStart), {{0.1, 0.5, 0.9}, "x", {}});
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
    // Each line its own style: full over the tested range, faint beyond it.
    std::vector<std::string> styles;
    for (std::string tag : Tags(svg, "<path class=\"tested\"")) {
        EXPECT_EQ(tag.find("stroke-opacity"), std::string::npos) << tag;
        styles.push_back(tag.substr(tag.find(" stroke=")));
    }
    std::sort(styles.begin(), styles.end());
    EXPECT_EQ(std::unique(styles.begin(), styles.end()), styles.end());
    for (const std::string& tag : Tags(svg, "<path class=\"extrapolated\"")) {
        EXPECT_NE(tag.find("stroke-opacity"), std::string::npos) << tag;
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
        DrawSnDiagram(failures, Analysed(failures, kStart), {{0.1, 0.5}, "x", {}});
    EXPECT_EQ(without.find("run-out"), std::string::npos);
    EXPECT_EQ(without.find("legend-runout"), std::string::npos);
    EXPECT_NE(without.find(">median, failure probability 50 %<"), std::string::npos);
    EXPECT_NE(without.find(">failure probability 10 %<"), std::string::npos);
    EXPECT_EQ(without.find("probability 90 %"), std::string::npos);
    EXPECT_EQ(without.find("records at one point"), std::string::npos);

    const std::string with = DrawSnDiagram(kTable, Analysed(kTable, kStart), {{0.5}, "x", {}});
    EXPECT_NE(with.find("run-out"), std::string::npos);
    EXPECT_EQ(Count(with, "failure probability"), 1);
}

// The title names the data and the model, never the search's verdict, or is the one given; it
// marks a parameter on its bound, and the axes carry the units.
TEST(DrawSnDiagram, TitleAndAxisSayWhatIsDrawn) {
    const RunAnalysis onBound = Analysed(testing::kWideScatter, {0, -2.0, 8.0, 4.0});
    const std::string svg = DrawSnDiagram(testing::kWideScatter, onBound, {{0.5}, "x", {"MPa"}});
    EXPECT_NE(svg.find(">S-N curve of x, weibull model<"), std::string::npos);
    EXPECT_NE(svg.find(">Life N [cycles]<"), std::string::npos);
    EXPECT_EQ(svg.find("converge"), std::string::npos);
    EXPECT_NE(svg.find("BETA = 0.500001 (on its lower bound)</tspan>"), std::string::npos);
    EXPECT_EQ(svg.find("a1 = -2 (on"), std::string::npos);
    EXPECT_NE(svg.find(">Stress amplitude Sa [MPa]<"), std::string::npos);

    const std::string bare = DrawSnDiagram(kTable, Analysed(kTable, kStart), {{0.5}, "x", {}});
    EXPECT_NE(bare.find(">Stress amplitude Sa<"), std::string::npos);
    EXPECT_EQ(bare.find("on-bound"), std::string::npos);

    const std::string titled =
        DrawSnDiagram(kTable, Analysed(kTable, kStart), {{0.5}, "x", {"MPa", "h"}, "Bolts & nuts"});
    EXPECT_NE(titled.find(">Bolts &amp; nuts<"), std::string::npos);
    EXPECT_NE(titled.find(">Life N [h]<"), std::string::npos);
}

// One tick-label style per axis: plain numbers, or powers of ten throughout.
TEST(DrawSnDiagram, EachAxisLabelsItsTicksInOneStyle) {
    const DataTable wide = {{300, 800, 1}, {200, 5e4, 1}, {150, 2e6, 1}, {120, 3e7, 0}};
    const std::string svg = DrawSnDiagram(wide, Analysed(wide, kStart), {{0.5}, "x", {}});
    const std::size_t begin = svg.find("<g class=\"tick-labels\"");
    const std::string labels = svg.substr(begin, svg.find("</g>", begin) - begin);
    int powers = 0;
    int plain = 0;
    for (const std::string& tag : Tags(labels, "<text ")) {
        const bool middle = tag.find("\"middle\"") != std::string::npos;  // the N axis
        const std::size_t end = labels.find("</text>", labels.find(tag));
        const bool power = labels.substr(labels.find(tag), end - labels.find(tag)).find("tspan") !=
                           std::string::npos;
        if (middle) (power ? powers : plain) += 1;
    }
    EXPECT_GT(powers, 0);
    EXPECT_EQ(plain, 0);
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
            LabelBoxes(DrawSnDiagram(tight, a, {probabilities, "x", {}}));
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

// The diagram of another model than the Weibull line draws that model's quantiles, and its title
// gives that model's parameters, not the Weibull line's.
TEST(DrawSnDiagram, TitleGivesTheParametersOfTheModelDrawn) {
    const RunAnalysis analysis = Analysed(kTable, kStart);
    DesignOptions designOptions;
    designOptions.bootstrap.replicates = 0;
    designOptions.gridPoints = 3;
    designOptions.model = FindModel("lognormal");
    const DesignAnalysis design =
        AnalyseDesign(ToCensoredSample(kTable), analysis.refined, designOptions);
    ASSERT_TRUE(design.fitConverged);
    DiagramOptions options{{0.5}, "x", {}};
    options.design = &design;
    const std::string svg = DrawSnDiagram(kTable, analysis, options);
    EXPECT_NE(svg.find("data-model=\"lognormal\""), std::string::npos);
    const std::string parameters = Tags(svg, "<text class=\"parameters\"").at(0);
    const std::string line = svg.substr(
        svg.find(parameters), svg.find("</text>", svg.find(parameters)) - svg.find(parameters));
    EXPECT_NE(line.find(FormatText("b1 = %.7g", design.fit.estimate[0])), std::string::npos)
        << line;
    EXPECT_EQ(line.find("BETA"), std::string::npos) << line;
    EXPECT_NE(svg.find("lines: the quantiles N_p of the lognormal model"), std::string::npos);
}

// The design curve runs over the tested stresses through its bounds, which lie at fewer cycles
// than the estimate's line of the same probability; the legend names what it bounds and how.
TEST(DrawSnDiagram, DrawsTheDesignCurveBelowItsQuantileLine) {
    const RunAnalysis analysis = Analysed(kTable, kStart);
    const DesignAnalysis design = DesignOf(kTable, analysis, 6);
    DiagramOptions options{{0.1}, "x", {}};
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
    // Six grid points, from the lowest Sa up; those more than a factor 100 below the shortest
    // life are left out, as the highest one of these seven tests is.
    const auto reached =
        std::count_if(design.designCurve.onGrid.begin(), design.designCurve.onGrid.end(),
                      [&](const QuantileBounds& b) {
                          return DesignLower(b, design.designBasis) >= analysis.data.minN / 100.0;
                      });
    EXPECT_EQ(reached, 5);
    ASSERT_EQ(points.size(), static_cast<std::size_t>(reached));
    // The tested line of p = 0.1 from (x1, y1) at the highest Sa to (x2, y2) at the lowest.
    const std::array<double, 4> line = Paths(svg, "tested").at(0);
    EXPECT_NEAR(points.front()[1], line[3], 0.01);
    for (const auto& [x, y] : points) {
        const double lineX = line[0] + (line[2] - line[0]) * (y - line[1]) / (line[3] - line[1]);
        EXPECT_LT(x, lineX - 1.0) << y;
    }
    // Seven specimens: the curve is the lowest of the methods' bounds, and the title says why.
    EXPECT_NE(svg.find(">design, pointwise: 90 % of pieces survive, 95 % confidence at each Sa "
                       "(lowest of the methods)<"),
              std::string::npos);
    // One profile search of these seven tests finds no maximum: its caution joins the line.
    const std::size_t from = svg.find(">CAUTION: few specimens");
    ASSERT_NE(from, std::string::npos);
    const std::string cautionLine = svg.substr(from + 1, svg.find('<', from) - from - 1);
    EXPECT_TRUE(cautionLine.ends_with("; the design curve is the lowest of the methods' bounds"))
        << cautionLine;

    const std::string without = DrawSnDiagram(kTable, analysis, {{0.1}, "x", {}});
    EXPECT_EQ(without.find("design"), std::string::npos);
}

// The box every text of the diagram takes, estimated as the diagram estimates it: from its
// position, anchor, font size (its own, else its group's) and the translation of its group; the
// vertical axis title, turned, stands apart and is left out.
struct TextBox {
    std::string text;
    double left, right, top, bottom;
};

std::vector<TextBox> TextBoxes(const std::string& svg) {
    std::vector<TextBox> boxes;
    for (std::size_t at = svg.find("<text "); at != std::string::npos;
         at = svg.find("<text ", at + 1)) {
        const std::string tag = svg.substr(at, svg.find('>', at) + 1 - at);
        if (tag.find("rotate(") != std::string::npos) continue;
        std::string text;
        bool inTag = false;
        for (std::size_t i = at + tag.size(); svg.compare(i, 7, "</text>") != 0; ++i) {
            if (svg[i] == '<') inTag = true;
            if (!inTag) text += svg[i];
            if (svg[i] == '>') inTag = false;
        }
        double size = 0.0;
        if (tag.find(" font-size=") != std::string::npos) {
            size = Attribute(tag, "font-size");
        } else {
            const std::size_t group = svg.rfind(" font-size=\"", at);
            size = std::stod(svg.substr(group + 12));
        }
        double dx = 0.0;
        double dy = 0.0;
        const std::size_t translate = svg.rfind("<g transform=\"translate(", at);
        // Each entry of the legend is a group ending with its text.
        if (translate != std::string::npos && svg.find("</text></g>", translate) >= at) {
            std::sscanf(svg.c_str() + translate + 24, "%lf %lf", &dx, &dy);
        }
        const double x = Attribute(tag, "x") + dx;
        const double y = Attribute(tag, "y") + dy;
        // An entity is one character wide, as the character it stands for.
        std::string shown;
        for (std::size_t i = 0; i < text.size(); ++i) {
            shown += text[i];
            if (text[i] == '&') i = text.find(';', i);
        }
        text = shown;
        const double width = TextWidth(text, size);
        const double left = tag.find("\"middle\"") != std::string::npos ? x - width / 2.0
                            : tag.find("\"end\"") != std::string::npos  ? x - width
                                                                        : x;
        boxes.push_back({text, left, left + width, y - 0.8 * size, y + 0.25 * size});
    }
    return boxes;
}

bool Overlap(double left, double right, double top, double bottom, const TextBox& b) {
    constexpr double kSlack = 0.5;
    return left < b.right - kSlack && b.left < right - kSlack && top < b.bottom - kSlack &&
           b.top < bottom - kSlack;
}

void ExpectNoTextOverlaps(const std::string& svg) {
    const std::vector<TextBox> boxes = TextBoxes(svg);
    ASSERT_GT(boxes.size(), 10U);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            const TextBox& a = boxes[i];
            EXPECT_FALSE(Overlap(a.left, a.right, a.top, a.bottom, boxes[j]))
                << a.text << " covers " << boxes[j].text;
        }
    }
}

// No text of the diagram covers another, and no count covers a marker: on the shipped example,
// on a small table whose run-outs coincide, and on the shared data sets where they are present.
TEST(DrawSnDiagram, NoTextCoversAnotherOrAMarker) {
    std::vector<std::pair<std::string, DataTable>> tables;
    const char* root = std::getenv("SNCURVE_SOURCE_DIR");
    const LoadResult example =
        LoadTestData(std::string(root ? root : ".") + "/examples/synthetic.txt");
    ASSERT_TRUE(example);
    tables.emplace_back("synthetic", *example);
    DataTable coincident = {{300, 2e5, 1}, {300, 3.1e5, 1}, {250, 6e5, 1},  {250, 9e5, 1},
                            {200, 2e6, 1}, {180, 3e6, 1},   {200, 2.5e6, 1}};
    for (int i = 0; i < 3; ++i) coincident.push_back({200, 5e6, 0});
    // Eight run-outs that differ by less than a marker on the drawing show as one, counted.
    for (int i = 0; i < 8; ++i) coincident.push_back({150, 2.050e7 + 0.006e7 * i, 0});
    tables.emplace_back("coincident", coincident);
    // Seven specimens: a caution stands under the title.
    tables.emplace_back("seven specimens", kTable);
    if (const std::string shared = testing::SharedDataDir(); !shared.empty()) {
        for (const char* name : {"pylife_woehler.txt", "hcf_rm1.txt", "hcf_r05.txt",
                                 "bs_al6061.txt", "nelson_superalloy.txt"}) {
            if (const LoadResult loaded = LoadTestData(shared + "/" + name)) {
                tables.emplace_back(name, *loaded);
            }
        }
    }
    for (const auto& [name, table] : tables) {
        SCOPED_TRACE(name);
        const RunAnalysis analysis = Analysed(table, kStart);
        const DesignAnalysis design = DesignOf(table, analysis, 25);
        DiagramOptions options{{0.1, 0.5, 0.9}, name, {"MPa"}};
        options.design = &design;
        const std::string svg = DrawSnDiagram(table, analysis, options);
        ExpectNoTextOverlaps(svg);
        const std::vector<TextBox> boxes = TextBoxes(svg);
        const std::vector<std::string> circles = Tags(svg, "<circle ");
        for (const TextBox& b : boxes) {
            if (b.text.rfind("\u00D7", 0) != 0) continue;  // a count
            for (const std::string& c : circles) {
                const double x = Attribute(c, "cx");
                const double y = Attribute(c, "cy");
                EXPECT_FALSE(Overlap(x - 4.5, x + 4.5, y - 4.5, y + 4.5, b)) << b.text;
            }
        }
        if (name == "coincident") {
            EXPECT_EQ(Count(svg, "data-count=\"8\""), 1);
            EXPECT_EQ(Count(svg, "data-count=\"3\""), 1);
        }
    }
}

// A design curve far left of the tests (hcf_rm1: the Weibull scatter on its bound puts N_10's
// bound at a few cycles at the highest Sa) is drawn only within a factor 100 of the shortest life,
// so that the N axis starts there and the tests keep the plot.
TEST(DrawSnDiagram, DrawsTheDesignCurveOnlyWithinReachOfTheTests) {
    const std::string shared = testing::SharedDataDir();
    if (shared.empty()) GTEST_SKIP() << "the shared data are absent";
    const LoadResult table = LoadTestData(shared + "/hcf_rm1.txt");
    ASSERT_TRUE(table);
    const RunAnalysis analysis = Analysed(*table, kStart);
    const DesignAnalysis design = DesignOf(*table, analysis, 25);
    DiagramOptions options{{0.1, 0.5, 0.9}, "hcf_rm1.txt", {}};
    options.design = &design;
    const std::string svg = DrawSnDiagram(*table, analysis, options);
    ASSERT_NE(svg.find("<g class=\"design\""), std::string::npos);
    // The N axis's first decade: 10 to the power after the first tick's "10".
    const std::string tick = "text-anchor=\"middle\">10<tspan dy=\"-7\" font-size=\"10\">";
    const std::size_t first = svg.find(tick);
    ASSERT_NE(first, std::string::npos);
    EXPECT_GE(std::stoi(svg.substr(first + tick.size())),
              static_cast<int>(std::floor(std::log10(analysis.data.minN))) - 2)
        << analysis.data.minN;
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
    DiagramOptions options{{0.1}, "x", {}};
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
    ExpectNoTextOverlaps(svg);
}

TEST(DrawSnDiagram, IsWellFormedXml) {
    if (std::system("xmllint --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "xmllint absent";
    // One record, one level: the axes still get a range and ticks. Names and units with XML
    // specials, control bytes and broken UTF-8 are escaped.
    const DataTable single = {{100, 1e5, 1}};
    const testing::TempDir dir("sncurve_diagram");
    const DataTable coincident = {{300, 2e5, 1}, {200, 2e6, 1}, {150, 1e7, 0}, {150, 1e7, 0}};
    for (const DataTable& table : {kTable, single, coincident}) {
        const RunAnalysis analysis = Analysed(table, kStart);
        const DesignAnalysis design = DesignOf(table, analysis, 25);
        DiagramOptions options{
            {0.1, 0.5, 0.9}, "<x>\x01\xFF'\"&", {"N/mm\xB2 \x1B", "h<\x02"}, "<t>&\xFE"};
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
        DrawSnDiagram(absurd, Analysed(absurd, kStart), {{0.5}, "a.txt", {}, "", nullptr});
    EXPECT_EQ(Count(svg, "inf"), 0);
    EXPECT_EQ(Count(svg, "nan"), 0);
    EXPECT_LT(Count(svg, "<line "), 80);
}

// The DIN 50100 evaluation's S_D: a dotted line within the band of the median strength's bounds,
// the line alone where the likelihood gives no bounds, nothing without the evaluation.
TEST(DrawSnDiagram, DrawsTheKneeOfTheHorizonsAsABand) {
    const RunAnalysis analysis = Analysed(kTable, kStart);
    Din50100Evaluation e;
    e.horizons.fit = ProbitFit{10.0, -19.5, 90.0, 1.2};
    PassFailFit likelihood;
    likelihood.estimated = true;
    PassFailStrength median;
    median.estimate = 89.0;
    median.bounds.available = true;
    median.bounds.lower = 84.0;
    median.bounds.upper = 96.0;
    likelihood.strengths = {median};
    e.likelihood = likelihood;
    DiagramOptions options{{0.5}, "x", {}};
    options.din50100 = &e;
    const std::string svg = DrawSnDiagram(kTable, analysis, options);
    ASSERT_EQ(Count(svg, "<g class=\"din50100-knee\""), 1);
    const std::size_t at = svg.find("din50100-knee");
    const std::vector<std::string> rects = Tags(svg.substr(at, svg.find("</g>", at) - at), "<rect");
    ASSERT_FALSE(rects.empty());
    const double top = Attribute(rects[0], "y");
    const double bottom = top + Attribute(rects[0], "height");
    const std::string line = svg.substr(svg.find("d=\"M", at) + 4);
    const double y = std::stod(line.substr(line.find(' ') + 1));  // "x y"
    EXPECT_LT(top, y);
    EXPECT_LT(y, bottom);
    // log10 of 96/90 against log10 of 90/84: the line lies nearer the band's top.
    EXPECT_NEAR((y - top) / (bottom - top), std::log10(96.0 / 90.0) / std::log10(96.0 / 84.0),
                1e-3);

    likelihood.strengths[0].bounds.available = false;
    e.likelihood = likelihood;
    const std::string bare = DrawSnDiagram(kTable, analysis, options);
    EXPECT_EQ(Count(bare, "<g class=\"din50100-knee\""), 1);
    const std::size_t group = bare.find("din50100-knee");
    EXPECT_EQ(Count(bare.substr(group, bare.find("</g>", group) - group), "<rect"), 0);
    EXPECT_EQ(Count(DrawSnDiagram(kTable, analysis, {{0.5}, "x", {}}), "din50100-knee"), 0);
}

}  // namespace
}  // namespace sncurve
