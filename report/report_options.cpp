/*
 * Turns the command-line arguments into a ReportOptions in one pass from left to right. Options
 * and the two file names may be mixed in any order. ok starts false and is set only for help or a
 * complete command line, so an error path just fills message and returns.
 */
#include "report/report_options.hpp"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace sncurve {
namespace {

bool ParseProbabilities(const std::string& list, std::vector<double>& out) {
    out.clear();
    std::stringstream in(list);
    for (std::string item; std::getline(in, item, ',');) {
        char* end = nullptr;
        const double p = std::strtod(item.c_str(), &end);
        // The end pointer must reach the end of the item, so "0.5x" fails. Writing the range test
        // as a negation also refuses NaN, which fails both comparisons.
        if (item.empty() || end != item.c_str() + item.size() || !(p > 0.0 && p < 1.0))
            return false;
        out.push_back(p);
    }
    // getline yields no empty item after a final comma, so "0.1," gets through the loop and is
    // caught here. Testing out first keeps back() off an empty list.
    if (out.empty() || list.back() == ',') return false;
    // The result is increasing and without repeats: 0.9,0.1,0.9 becomes 0.1,0.9.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return true;
}

// run.txt gives run.svg and run.out gives run.out.svg; a bare .txt has no stem and becomes
// .txt.svg.
std::string DefaultSvgPath(const std::string& resultPath) {
    const std::string ext = ".txt";
    if (resultPath.size() > ext.size() &&
        resultPath.compare(resultPath.size() - ext.size(), ext.size(), ext) == 0) {
        return resultPath.substr(0, resultPath.size() - ext.size()) + ".svg";
    }
    return resultPath + ".svg";
}

}  // namespace

ReportOptions ParseReportOptions(const std::vector<std::string>& args) {
    ReportOptions o;
    o.probabilities = {0.1, 0.5, 0.9};
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-h" || a == "--help") {
            o.help = true;
            o.ok = true;
            return o;
        }
        if (a == "-o" || a == "-p" || a == "--unit") {
            if (i + 1 >= args.size()) {
                o.message = "option " + a + " needs a value";
                return o;
            }
            const std::string& value = args[++i];
            if (a == "-o") {
                o.svgPath = value;
            } else if (a == "--unit") {
                o.stressUnit = value;
            } else if (!ParseProbabilities(value, o.probabilities)) {
                o.message = "-p wants probabilities between 0 and 1, such as 0.1,0.5,0.9; got \"" +
                            value + "\"";
                return o;
            }
        } else if (a.size() > 1 && a[0] == '-') {
            o.message = "unknown option " + a;
            return o;
        } else {
            positional.push_back(a);
        }
    }
    if (positional.size() != 2) {
        o.message = "expected two files, DATA and RESULT";
        return o;
    }
    o.dataPath = positional[0];
    o.resultPath = positional[1];
    // Has to wait until the loop is done, because RESULT may come after the options.
    if (o.svgPath.empty()) o.svgPath = DefaultSvgPath(o.resultPath);
    o.ok = true;
    return o;
}

}  // namespace sncurve
