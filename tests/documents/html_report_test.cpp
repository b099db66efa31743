#include "documents/html_report.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace sncurve {
namespace {

using Json = nlohmann::ordered_json;

// How often `needle` occurs in `text`.
std::size_t Count(std::string_view text, std::string_view needle) {
    std::size_t n = 0;
    for (std::size_t at = text.find(needle); at != std::string_view::npos;
         at = text.find(needle, at + needle.size())) {
        ++n;
    }
    return n;
}

// Whether any markup of `html` (the text between a < and the next >) holds `needle`.
bool MarkupHolds(std::string_view html, std::string_view needle) {
    for (std::size_t open = html.find('<'); open != std::string_view::npos;
         open = html.find('<', open + 1)) {
        const std::size_t close = html.find('>', open);
        if (html.substr(open, close - open).find(needle) != std::string_view::npos) return true;
    }
    return false;
}

// The text of the report's JSON script element.
std::string ScriptText(const std::string& html) {
    const std::string open = "<script type=\"application/json\" id=\"sncurve-json\">\n";
    const std::size_t begin = html.find(open);
    const std::size_t end = html.find("</script>", begin);
    if (begin == std::string::npos || end == std::string::npos) return {};
    return html.substr(begin + open.size(), end - begin - open.size());
}

HtmlReportParts SmallReport() {
    HtmlReportParts p;
    p.title = "S-N curve of steel.txt";
    p.dataName = "steel.txt";
    p.dataSha256 = std::string(64, 'a');
    p.version = "sncurve 9.9";
    p.arguments = {"steel.txt", "--html", "r.html"};
    p.summary =
        "S-N curve of steel.txt\n"
        "CAUTION: BETA lies on its lower bound: the likelihood rises beyond it, so it is set\n"
        "  by the bound.\n"
        "Data: 3 tests\n"
        "Design curve: N_10\n"
        "  With 95 % confidence at each Sa (pointwise), 90 % of pieces survive the design line's\n"
        "  life at that Sa.\n"
        "Fatigue strength\n"
        "  With 95 % confidence, 90 % of pieces survive 1e6 cycles at Sa = 20.9.\n";
    p.diagramSvg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\">"
        "<defs><clipPath id=\"plot-area\"><rect/></clipPath></defs>"
        "<g clip-path=\"url(#plot-area)\"/></svg>\n";
    p.json = R"({"schema_version": 3, "data": {"records": 3, "failures": 2, "runouts": 1},
      "units": {"stress": "MPa", "life": "cycles"}, "model": "weibull",
      "estimate": {"a1": -3.5, "a0": 14.25, "BETA": 3.0, "log_likelihood": -40.5},
      "standard_errors": {"a1": 0.25, "a0": 0.5, "BETA": 0.75},
      "comparison": {"same_slope": {"statistic": 1.25, "p_value": 0.2636}}})";
    return p;
}

TEST(HtmlReport, HoldsTheSentenceTheFiguresTheDiagramAndTheDocument) {
    const HtmlReportParts p = SmallReport();
    const std::string html = FormatHtmlReport(p);
    EXPECT_TRUE(html.starts_with("<!DOCTYPE html>\n"));
    EXPECT_NE(html.find("Content-Security-Policy\" content=\"default-src 'none'"),
              std::string::npos);
    // The summary's caution and its first sentence to quote, in its words, the lines joined.
    EXPECT_NE(html.find("<li>BETA lies on its lower bound: the likelihood rises beyond it, so it "
                        "is set by the bound.</li>"),
              std::string::npos);
    EXPECT_NE(html.find("<blockquote class=\"quote\"><p>With 95 % confidence at each Sa "
                        "(pointwise), 90 % of pieces survive the design line&apos;s life at that "
                        "Sa.</p></blockquote>"),
              std::string::npos);
    EXPECT_EQ(Count(html, "<blockquote"), 1u);
    // The estimate's table reads the parameters of whatever model the document carries.
    EXPECT_NE(html.find("<td>BETA</td><td>3</td><td>0.75</td>"), std::string::npos);
    // A further analysis is shown as a table of its figures.
    EXPECT_NE(html.find("<td>same_slope.p_value</td><td>0.2636</td>"), std::string::npos);
    // The diagram is inline, without the XML declaration, its ids its own.
    EXPECT_EQ(html.find("<?xml"), std::string::npos);
    EXPECT_NE(html.find("id=\"diagram-plot-area\""), std::string::npos);
    EXPECT_NE(html.find("url(#diagram-plot-area)"), std::string::npos);
    EXPECT_EQ(Json::parse(ScriptText(html)), Json::parse(p.json));
    // Nothing is dated unless a date is given.
    EXPECT_EQ(html.find("<th scope=\"row\">Date</th>"), std::string::npos);
}

TEST(HtmlReport, HostileTextsStayTextAndTheDocumentStillParses) {
    const std::string hostile[] = {
        "</script><script>alert(1)</script>", "<img src=x onerror=alert(1)>",
        "\"'><svg onload=alert(1)>",          "a\x01\x1b[31mb\x7f",
        "\xff\xfe broken UTF-8 \xc3",         "<!-- </style> & &amp;",
    };
    for (const std::string& text : hostile) {
        SCOPED_TRACE(text);
        HtmlReportParts p = SmallReport();
        p.title = text;
        p.dataName = text;
        p.arguments = {text};
        p.summary = "CAUTION: " + text + "\n  With " + text + ".\n" + text;
        Json doc = Json::parse(p.json);
        doc["units"]["stress"] = text;
        doc["notes"] = {text};
        p.json = doc.dump(2, ' ', false, Json::error_handler_t::replace);
        const std::string html = FormatHtmlReport(p);
        // The only elements are the report's own: one script, of JSON, and no image or handler.
        EXPECT_EQ(Count(html, "<script"), 1u);
        EXPECT_EQ(Count(html, "</script>"), 1u);
        EXPECT_EQ(html.find("<img"), std::string::npos);
        EXPECT_FALSE(MarkupHolds(html, "onerror"));
        EXPECT_FALSE(MarkupHolds(html, "onload"));
        EXPECT_FALSE(MarkupHolds(html, "alert"));
        EXPECT_EQ(Count(html, "<!--"), 0u);
        for (const char byte : html) {
            const auto c = static_cast<unsigned char>(byte);
            EXPECT_TRUE(c >= 0x20 || c == '\n') << "control byte " << int(c);
            if (c < 0x20 && c != '\n') break;
        }
        EXPECT_EQ(Json::parse(ScriptText(html)), Json::parse(p.json));
    }
}

}  // namespace
}  // namespace sncurve
