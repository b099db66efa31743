/*
 * Draws small diagrams and checks the SVG text itself: elements are counted by their class and
 * data attributes, and xmllint, where installed, parses whole documents.
 */
#include "report/sn_diagram.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/report_fixtures.hpp"

namespace sncurve {
namespace {

// The search resumes one character after each match, so overlapping matches count too: "aa" occurs
// twice in "aaa".
int Count(const std::string& text, const std::string& what) {
    int count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

// Four failures and three run-outs. The last two records are identical and must still give a
// marker each.
const DataTable kTable = {{145.9, 5733, 1}, {116.4, 15616, 1}, {100.1, 12076, 1}, {89.7, 120000, 0},
                          {85.2, 13949, 1}, {80.8, 150000, 0}, {80.8, 150000, 0}};
// Element 0 is a filler; a1, a0 and BETA follow at 1 to 3.
const ParamVector kParams = {0, -5.960024, 16.65076, 2.210483};

TEST(DrawSnDiagram, OneMarkerPerRecordAndOneLinePerProbability) {
    const std::string svg = DrawSnDiagram(kTable, kParams, {0.1, 0.5, 0.9}, "a&b.txt");
    EXPECT_EQ(Count(svg, "class=\"failure\""), 4);
    EXPECT_EQ(Count(svg, "class=\"runout\""), 3);
    EXPECT_EQ(Count(svg, "class=\"quantile\""), 3);
    // The median is solid, the band dashed.
    const std::size_t median = svg.find("<path class=\"quantile\" data-p=\"0.5\"");
    ASSERT_NE(median, std::string::npos);
    // Cuts out the median's tag alone, since the dashes of the other curves would otherwise be
    // found.
    const std::string medianTag = svg.substr(median, svg.find('>', median) - median);
    EXPECT_EQ(medianTag.find("dasharray"), std::string::npos) << medianTag;
    EXPECT_EQ(Count(svg, "data-p=\"0.1\""), 1);
    EXPECT_NE(svg.find("a1 = -5.960024, a0 = 16.65076, BETA = 2.210483, n = 7"), std::string::npos);
    EXPECT_NE(svg.find("a&amp;b.txt"), std::string::npos);

    // With 0.5 absent from the list no curve is solid.
    const std::string two = DrawSnDiagram(kTable, kParams, {0.05, 0.95}, "x");
    EXPECT_EQ(Count(two, "class=\"quantile\""), 2);
    EXPECT_EQ(Count(two, "stroke-dasharray=\"7 4\"/>"), 3);  // two lines and their legend entry
}

TEST(DrawSnDiagram, IsWellFormedXml) {
    // The shell returns a nonzero status when the program is missing, which skips the test instead
    // of failing it.
    if (std::system("xmllint --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "xmllint absent";
    // One record, one level: the axes still get a range and ticks.
    const DataTable single = {{100, 1e5, 1}};
    for (const DataTable& table : {kTable, single}) {
        // The name "<x>" would break the document if it were written unescaped.
        const std::string path = testing::WriteTempFile(
            "diagram.svg", DrawSnDiagram(table, kParams, {0.1, 0.5, 0.9}, "<x>"));
        EXPECT_EQ(std::system(("xmllint --noout " + path).c_str()), 0) << path;
    }
}

}  // namespace
}  // namespace sncurve
