#include "documents/html_report.hpp"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string_view>

#include "base/text_format.hpp"
#include "documents/svg_text.hpp"

namespace sncurve {
namespace {

using Json = nlohmann::ordered_json;

// The escapes of an SVG text serve HTML as well: bytes a document should not hold shown as \xHH,
// and & < > " ' as entities.
std::string Escaped(std::string_view text) {
    return SvgText(text);
}

// The lines of a text, without their line feeds.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// A text of several lines, each escaped, the line feeds kept.
std::string EscapedLines(std::string_view text) {
    const std::vector<std::string_view> lines = Lines(text);
    std::string s;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        s += Escaped(lines[i]);
        if (i + 1 < lines.size() || text.ends_with('\n')) s += '\n';
    }
    return s;
}

// A number as the tables show it: six significant digits; a missing value as a dash.
std::string Figure(const Json& value) {
    if (value.is_number()) return FormatText("%.6g", value.get<double>());
    if (value.is_boolean()) return value.get<bool>() ? "yes" : "no";
    if (value.is_string()) return Escaped(value.get<std::string>());
    return "-";
}

// The value at `key` of an object, null when the object or the key is missing.
const Json& At(const Json& object, std::string_view key) {
    static const Json kNull;
    if (!object.is_object()) return kNull;
    const auto found = object.find(key);
    return found == object.end() ? kNull : *found;
}

// A heading's words from a JSON member's name: "strength_at_life" reads "Strength at life".
std::string Heading(std::string_view key) {
    std::string s(key);
    for (char& c : s) {
        if (c == '_') c = ' ';
    }
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return Escaped(s);
}

// A table row of cells already escaped; `header` makes them column headings.
std::string Row(const std::vector<std::string>& cells, bool header = false) {
    const char* tag = header ? "th" : "td";
    std::string s = "<tr>";
    for (const std::string& cell : cells) s += FormatText("<%s>%s</%s>", tag, cell.c_str(), tag);
    return s + "</tr>\n";
}

// A table with a caption, its column headings and its rows.
std::string Table(const std::string& caption, const std::vector<std::string>& headings,
                  const std::vector<std::vector<std::string>>& rows) {
    std::string s = "<table>\n<caption>" + caption + "</caption>\n<thead>\n" + Row(headings, true) +
                    "</thead>\n<tbody>\n";
    for (const std::vector<std::string>& row : rows) s += Row(row);
    return s + "</tbody>\n</table>\n";
}

std::string Section(const char* id, const std::string& heading, const std::string& body,
                    bool newPage) {
    return FormatText("<section id=\"%s\"%s>\n<h2>%s</h2>\n%s</section>\n", id,
                      newPage ? " class=\"page\"" : "", heading.c_str(), body.c_str());
}

// The inline form of an SVG document: without its XML declaration, which HTML does not take, and
// with its element ids prefixed so that two drawings in one page keep theirs apart.
std::string InlineSvg(std::string_view svg, std::string_view prefix) {
    if (svg.starts_with("<?xml")) {
        const std::size_t end = svg.find("?>");
        svg.remove_prefix(end == std::string_view::npos ? svg.size() : end + 2);
        while (!svg.empty() && (svg.front() == '\n' || svg.front() == '\r')) svg.remove_prefix(1);
    }
    std::string s;
    s.reserve(svg.size());
    const std::string_view kId = "id=\"";
    const std::string_view kUrl = "url(#";
    for (std::size_t i = 0; i < svg.size();) {
        if (svg.substr(i).starts_with(kId) || svg.substr(i).starts_with(kUrl)) {
            const std::string_view mark = svg.substr(i).starts_with(kId) ? kId : kUrl;
            s += mark;
            s += prefix;
            i += mark.size();
        } else {
            s += svg[i++];
        }
    }
    return s;
}

std::string Figure(const char* id, const std::string& heading, const std::string& svg,
                   const std::string& description) {
    return Section(id, heading,
                   FormatText("<figure role=\"img\" aria-label=\"%s\">\n%s\n<figcaption>%s"
                              "</figcaption>\n</figure>\n",
                              description.c_str(), InlineSvg(svg, std::string(id) + "-").c_str(),
                              description.c_str()),
                   true);
}

std::string DataSection(const HtmlReportParts& p, const Json& doc) {
    const Json& data = At(doc, "data");
    std::vector<std::vector<std::string>> rows = {
        {"Data file", Escaped(p.dataName)},
        {"SHA-256 of its bytes", p.dataSha256.empty() ? "-" : Escaped(p.dataSha256)},
        {"Tests", Figure(At(data, "records"))},
        {"Failures", Figure(At(data, "failures"))},
        {"Run-outs", Figure(At(data, "runouts"))},
    };
    std::set<double> levels;
    for (const Json& level : At(At(doc, "lack_of_fit"), "levels")) {
        if (At(level, "sa").is_number()) levels.insert(At(level, "sa").get<double>());
    }
    if (!levels.empty()) rows.push_back({"Stress levels", FormatText("%zu", levels.size())});
    const Json& units = At(doc, "units");
    rows.push_back({"Unit of Sa",
                    At(units, "stress").is_string() ? Figure(At(units, "stress")) : "none given"});
    rows.push_back({"Unit of N", Figure(At(units, "life"))});
    rows.push_back({"Model analysed", Figure(At(doc, "model"))});
    rows.push_back({"Program", Escaped(p.version)});
    std::string options;
    for (const std::string& a : p.arguments) {
        if (!options.empty()) options += ' ';
        options += Escaped(a);
    }
    rows.push_back({"Options", "<code>" + options + "</code>"});
    if (!p.date.empty()) rows.push_back({"Date", Escaped(p.date)});
    std::string s = "<table class=\"facts\">\n<tbody>\n";
    for (const std::vector<std::string>& row : rows) {
        s += "<tr><th scope=\"row\">" + row[0] + "</th><td>" + row[1] + "</td></tr>\n";
    }
    return Section("data", "Data and run", s + "</tbody>\n</table>\n", false);
}

// A paragraph of the summary from its line `first` on: that line without its first `skip`
// characters, then each following line indented by more than `indent` spaces, their wrapping
// undone. With `sentence`, it ends with the line that ends a sentence.
std::string Paragraph(const std::vector<std::string_view>& lines, std::size_t first,
                      std::size_t skip, std::size_t indent, bool sentence) {
    std::string s(lines[first].substr(skip));
    for (std::size_t i = first + 1; i < lines.size(); ++i) {
        if (sentence && s.ends_with('.')) break;
        const std::string_view line = lines[i];
        const std::size_t words = line.find_first_not_of(' ');
        if (words == std::string_view::npos || words <= indent) break;
        s += ' ';
        s += line.substr(words);
    }
    return s;
}

// The summary's cautions, the lines of each after "CAUTION: " joined.
std::vector<std::string> Cautions(std::string_view summary) {
    static constexpr std::string_view kMark = "CAUTION: ";
    const std::vector<std::string_view> lines = Lines(summary);
    std::vector<std::string> cautions;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].starts_with(kMark)) {
            cautions.push_back(Paragraph(lines, i, kMark.size(), 0, false));
        }
    }
    return cautions;
}

// The summary's first sentence to quote, the one that starts "With ", its lines joined; empty when
// it gives none.
std::string Quote(std::string_view summary) {
    const std::vector<std::string_view> lines = Lines(summary);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t words = lines[i].find_first_not_of(' ');
        if (words != std::string_view::npos && lines[i].substr(words).starts_with("With ")) {
            return Paragraph(lines, i, words, words == 0 ? 0 : words - 1, true);
        }
    }
    return {};
}

std::string CautionSection(const HtmlReportParts& p) {
    const std::vector<std::string> cautions = Cautions(p.summary);
    if (cautions.empty()) return Section("cautions", "Cautions", "<p>None.</p>\n", false);
    std::string s = "<ul class=\"cautions\">\n";
    for (const std::string& c : cautions) s += "<li>" + Escaped(c) + "</li>\n";
    return Section("cautions", "Cautions", s + "</ul>\n", false);
}

std::string QuoteSection(const HtmlReportParts& p) {
    const std::string quote = Quote(p.summary);
    const std::string body =
        quote.empty() ? std::string(
                            "<p>The analysis gives no sentence to quote: see the cautions and the "
                            "summary.</p>\n")
                      : "<blockquote class=\"quote\"><p>" + Escaped(quote) + "</p></blockquote>\n";
    return Section("quote", "To quote", body, false);
}

std::string EstimateSection(const Json& doc) {
    const Json& estimate = At(doc, "estimate");
    const Json& errors = At(doc, "standard_errors");
    const Json& intervals = At(At(doc, "intervals"), "parameters");
    const Json& confidence = At(At(doc, "intervals"), "confidence");
    std::vector<std::vector<std::string>> rows;
    if (estimate.is_object()) {
        for (const auto& [name, value] : estimate.items()) {
            if (name == "log_likelihood" || name == "converged" || name == "gap") continue;
            if (!value.is_number() && !value.is_null()) continue;
            const Json& interval = At(intervals, name);
            rows.push_back({Escaped(name), Figure(value), Figure(At(errors, name)),
                            Figure(At(At(interval, "wald"), "lower")),
                            Figure(At(At(interval, "wald"), "upper")),
                            Figure(At(At(interval, "profile"), "lower")),
                            Figure(At(At(interval, "profile"), "upper"))});
        }
    }
    const std::string level =
        confidence.is_number() ? FormatText("%.6g %%", 100.0 * confidence.get<double>()) : "-";
    std::string s =
        Table(FormatText("Maximum-likelihood estimate with two-sided %s intervals", level.c_str()),
              {"Parameter", "Estimate", "Standard error", "Wald lower", "Wald upper",
               "Profile lower", "Profile upper"},
              rows);
    s += "<p>Log-likelihood " + Figure(At(estimate, "log_likelihood")) + ".</p>\n";
    const Json& quantiles = At(doc, "quantiles");
    if (quantiles.is_array() && !quantiles.empty()) {
        std::vector<std::vector<std::string>> q;
        for (const Json& row : quantiles) {
            q.push_back({Figure(At(row, "sa")), Figure(At(row, "p")), Figure(At(row, "n")),
                         Figure(At(At(row, "wald"), "lower")), Figure(At(At(row, "wald"), "upper")),
                         Figure(At(At(row, "profile"), "lower")),
                         Figure(At(At(row, "profile"), "upper")),
                         Figure(At(At(row, "bootstrap"), "lower")),
                         Figure(At(At(row, "bootstrap"), "upper"))});
        }
        s += Table("Quantile lives N_p at the tested stress levels, two-sided intervals",
                   {"Sa", "p", "N_p", "Wald lower", "Wald upper", "Profile lower", "Profile upper",
                    "Bootstrap-t lower", "Bootstrap-t upper"},
                   q);
    }
    return Section("estimate", "Estimate", s, true);
}

std::string ModelSection(const Json& doc) {
    const Json& models = At(doc, "models");
    if (!models.is_array() || models.empty()) return {};
    const Json& analysed = At(doc, "model");
    std::vector<std::vector<std::string>> rows;
    for (const Json& m : models) {
        std::string name = Figure(At(m, "name"));
        if (analysed.is_string() && At(m, "name") == analysed) name += " (analysed)";
        rows.push_back({name, Figure(At(m, "converged")), Figure(At(m, "parameter_count")),
                        Figure(At(m, "log_likelihood")), Figure(At(m, "aic")),
                        Figure(At(m, "bic"))});
    }
    return Section(
        "models", "Models by AIC",
        Table("The models fitted, the lowest AIC first",
              {"Model", "Converged", "Parameters", "Log-likelihood", "AIC", "BIC"}, rows),
        false);
}

std::string DesignSection(const Json& doc) {
    const Json& design = At(doc, "design");
    if (!design.is_array() || design.empty()) return {};
    std::vector<std::vector<std::string>> rows;
    for (const Json& d : design) {
        rows.push_back({Figure(At(d, "sa")), Figure(At(d, "n")), Figure(At(d, "lower")),
                        Figure(At(d, "method")), Figure(At(d, "wald")), Figure(At(d, "profile")),
                        Figure(At(d, "bootstrap"))});
    }
    const Json& first = design.front();
    const std::string caption = FormatText(
        "Design line: one-sided lower bounds of N_p, p = %s, at %s confidence",
        Figure(At(first, "p")).c_str(),
        At(first, "confidence").is_number()
            ? FormatText("%.6g %%", 100.0 * At(first, "confidence").get<double>()).c_str()
            : "-");
    std::string s = Table(
        caption, {"Sa", "N_p", "Quoted lower bound", "Method", "Wald", "Profile", "Bootstrap-t"},
        rows);
    const Json& band = At(doc, "design_band");
    const Json& levels = At(band, "levels");
    if (levels.is_array() && !levels.empty()) {
        std::vector<std::vector<std::string>> b;
        for (const Json& l : levels) b.push_back({Figure(At(l, "sa")), Figure(At(l, "lower"))});
        s += Table(FormatText("The %s band (critical value %s)", Figure(At(band, "kind")).c_str(),
                              Figure(At(band, "critical_value")).c_str()),
                   {"Sa", "Lower bound of N_p"}, b);
    }
    return Section("design", "Design curve", s, true);
}

std::string StrengthSection(const Json& doc) {
    const Json& strengths = At(doc, "strength_at_life");
    if (!strengths.is_array() || strengths.empty()) return {};
    std::vector<std::vector<std::string>> rows;
    for (const Json& l : strengths) {
        const Json& median = At(l, "median");
        const Json& design = At(l, "design");
        const bool outside =
            At(median, "extrapolation") == true || At(design, "extrapolation") == true;
        rows.push_back({Figure(At(l, "life")), Figure(At(median, "sa")),
                        Figure(At(median, "lower")), Figure(At(design, "p")),
                        Figure(At(design, "sa")), Figure(At(design, "lower")),
                        Figure(At(design, "method")), outside ? "extrapolation" : ""});
    }
    return Section("strength", "Fatigue strength at life",
                   Table("The strength Sa at each life, with one-sided lower bounds",
                         {"Life N", "Median Sa", "Lower bound", "p", "Sa at p", "Lower bound",
                          "Method", "Note"},
                         rows),
                   false);
}

std::string LevelSection(const Json& doc) {
    const Json& fit = At(doc, "lack_of_fit");
    const Json& levels = At(fit, "levels");
    if (!levels.is_array() || levels.empty()) return {};
    std::vector<std::vector<std::string>> rows;
    for (const Json& l : levels) {
        rows.push_back({Figure(At(l, "sa")), Figure(At(l, "tests")), Figure(At(l, "failures")),
                        Figure(At(l, "observed_median")), Figure(At(l, "fitted_median")),
                        Figure(At(At(l, "interval"), "lower")),
                        Figure(At(At(l, "interval"), "upper")),
                        At(l, "outside") == true ? "outside" : ""});
    }
    return Section("levels", "Stress levels",
                   Table("Observed and fitted median lives at each tested stress level",
                         {"Sa", "Tests", "Failures", "Observed median", "Fitted median",
                          "Interval lower", "Interval upper", "Observed"},
                         rows),
                   false);
}

std::string SearchSection(const Json& doc) {
    const Json& search = At(doc, "search");
    const Json& repetitions = At(search, "repetitions");
    if (!repetitions.is_array() || repetitions.empty()) return {};
    std::vector<std::string> headings;
    for (const auto& [name, value] : repetitions.front().items()) headings.push_back(Escaped(name));
    std::vector<std::vector<std::string>> rows;
    for (const Json& r : repetitions) {
        std::vector<std::string> row;
        for (const auto& [name, value] : r.items()) row.push_back(Figure(value));
        rows.push_back(std::move(row));
    }
    const std::string caption = FormatText(
        "The search's repetitions (%s iterations each; the best is repetition %s)",
        Figure(At(search, "iterations")).c_str(), Figure(At(search, "best_repetition")).c_str());
    return Section("search", "Search", Table(caption, headings, rows), true);
}

// The members of an object as rows of name and value, nested objects named by their path.
void FlatRows(const Json& value, const std::string& path,
              std::vector<std::vector<std::string>>& rows) {
    if (value.is_object()) {
        for (const auto& [name, member] : value.items()) {
            FlatRows(member, path.empty() ? name : path + "." + name, rows);
        }
    } else if (value.is_array() && !value.empty() && value.front().is_object()) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            FlatRows(value[i], FormatText("%s[%zu]", path.c_str(), i), rows);
        }
    } else if (value.is_array()) {
        std::string list;
        for (const Json& item : value) {
            if (!list.empty()) list += ", ";
            list += Figure(item);
        }
        rows.push_back({Escaped(path), list});
    } else {
        rows.push_back({Escaped(path), Figure(value)});
    }
}

// Every member of the document that the sections above do not show, such as a further analysis,
// as a table of its figures.
std::string FurtherSections(const Json& doc) {
    static const std::set<std::string, std::less<>> kShown = {
        "schema_version",  "cautions",         "data",
        "units",           "search",           "estimate",
        "standard_errors", "quantiles",        "intervals",
        "quantile_grid",   "design",           "design_grid",
        "design_band",     "strength_at_life", "model",
        "models",          "lack_of_fit",      "notes",
        "lognormal",       "weibull_aic"};
    std::string s;
    if (!doc.is_object()) return s;
    for (const auto& [name, value] : doc.items()) {
        if (kShown.contains(name) || value.is_null()) continue;
        std::vector<std::vector<std::string>> rows;
        FlatRows(value, "", rows);
        if (rows.empty()) continue;
        for (auto& row : rows) {
            if (row[0].empty()) row[0] = Heading(name);
        }
        s += Section(
            ("more-" + name).c_str(), Heading(name),
            Table(Heading(name) + ": every figure of the JSON document", {"Figure", "Value"}, rows),
            false);
    }
    return s;
}

std::string NoteSection(const Json& doc) {
    const Json& notes = At(doc, "notes");
    if (!notes.is_array() || notes.empty()) return {};
    std::string s = "<ul>\n";
    for (const Json& n : notes) s += "<li>" + Figure(n) + "</li>\n";
    return Section("notes", "Notes on the figures", s + "</ul>\n", false);
}

// The JSON document as the content of a script element: every < > & written as a JSON escape, so
// that no text in it can end the element, and the element's text still parses as the same
// document.
std::string ScriptJson(std::string_view json) {
    std::string s;
    s.reserve(json.size());
    for (const char c : json) {
        switch (c) {
            case '<':
                s += "\\u003c";
                break;
            case '>':
                s += "\\u003e";
                break;
            case '&':
                s += "\\u0026";
                break;
            default:
                s += c;
        }
    }
    return s;
}

constexpr std::string_view kStyle = R"(body{font-family:Arial,Helvetica,sans-serif;font-size:11pt;
line-height:1.4;color:#111;max-width:60rem;margin:1.5rem auto;padding:0 1rem}
h1{font-size:1.5rem;margin:0 0 .5rem}h2{font-size:1.15rem;border-bottom:1px solid #999;
margin:1.5rem 0 .5rem}
table{border-collapse:collapse;margin:.5rem 0 1rem;font-size:9.5pt}
caption{text-align:left;font-weight:bold;padding:.25rem 0}
th,td{border:1px solid #bbb;padding:.15rem .4rem;text-align:right;vertical-align:top}
th{background:#eee}table.facts th,table.facts td{text-align:left}
td:first-child{text-align:left}
.cautions li{color:#8a1c00;font-weight:bold}
blockquote.quote{border:2px solid #1f4e8c;background:#f0f5fb;margin:.5rem 0;padding:.5rem 1rem;
font-size:12pt}
figure{margin:.5rem 0}figure svg{max-width:100%;height:auto}figcaption{font-size:9.5pt;color:#444}
pre{font-size:8.5pt;white-space:pre-wrap;background:#f7f7f7;padding:.5rem}
code{font-size:9pt;word-break:break-all}
@page{margin:16mm 14mm 18mm;@bottom-center{content:"Page " counter(page) " of " counter(pages);
font-size:9pt}}
@media print{body{max-width:none;margin:0;padding:0;font-size:10pt}
section.page{break-before:page}h2{break-after:avoid}
tr,figure,svg,blockquote,caption{break-inside:avoid}thead{display:table-header-group}}
)";

}  // namespace

std::string FormatHtmlReport(const HtmlReportParts& parts) {
    const Json doc = Json::parse(parts.json, nullptr, false);
    HtmlReportParts p = parts;
    if (p.title.empty()) {
        // As the diagram names a run: the data file and the model analysed, the Weibull line
        // when the run has no design analysis.
        const std::string model =
            At(doc, "model").is_string() ? At(doc, "model").get<std::string>() : "weibull";
        p.title = FormatText("S-N curve of %s, %s model",
                             std::filesystem::path(p.dataName).filename().string().c_str(),
                             model.c_str());
    }
    std::string s =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
        "style-src 'unsafe-inline'; img-src data:\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    s += "<meta name=\"generator\" content=\"" + Escaped(p.version) + "\">\n";
    s += "<title>" + Escaped(p.title) + "</title>\n<style>\n" + std::string(kStyle) +
         "</style>\n</head>\n<body>\n<header>\n<h1>" + Escaped(p.title) +
         "</h1>\n</header>\n<main>\n";
    s += CautionSection(p);
    s += QuoteSection(p);
    s += DataSection(p, doc);
    s += Section("summary", "Summary", "<pre>" + EscapedLines(p.summary) + "</pre>\n", false);
    if (!p.diagramSvg.empty()) {
        s += Figure("diagram", "S-N diagram", p.diagramSvg,
                    "S-N diagram: the tests, the fitted quantile curves and the design curve on "
                    "logarithmic axes of stress amplitude and life.");
    }
    if (!p.probabilityPlotSvg.empty()) {
        s += Figure("probability-plot", "Probability plot", p.probabilityPlotSvg,
                    "Probability plot of the residuals: the failures' standardized residuals "
                    "against the fitted distribution; points near the line support the model.");
    }
    s += EstimateSection(doc);
    s += ModelSection(doc);
    s += DesignSection(doc);
    s += StrengthSection(doc);
    s += LevelSection(doc);
    s += FurtherSections(doc);
    s += SearchSection(doc);
    s += NoteSection(doc);
    s += "</main>\n<script type=\"application/json\" id=\"sncurve-json\">\n" + ScriptJson(p.json) +
         "</script>\n</body>\n</html>\n";
    return s;
}

}  // namespace sncurve
