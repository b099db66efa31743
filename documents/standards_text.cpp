#include "documents/standards_text.hpp"

#include <cmath>
#include <cstddef>

#include "base/text_format.hpp"

namespace sncurve {
namespace {

constexpr std::size_t kWidth = 100;

// `first` followed by `text`, broken at spaces into lines of at most kWidth, continued lines
// indented by four spaces.
std::string Wrapped(const std::string& first, const std::string& text) {
    std::string s = first;
    std::size_t lineStart = 0;
    std::size_t at = 0;
    bool fresh = true;
    while (at < text.size()) {
        std::size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(at, end - at);
        if (!fresh && s.size() - lineStart + 1 + word.size() > kWidth) {
            s += "\n";
            lineStart = s.size();
            s += "    ";
        } else if (!fresh) {
            s += " ";
        }
        s += word;
        fresh = false;
        at = end + 1;
    }
    return s + "\n";
}

// "95 %", "97.7 %": three digits at most.
std::string Percent(double share) {
    return FormatText("%.3g %%", 100.0 * share);
}

std::string Plural(int count, const char* word) {
    return FormatText("%d %s%s", count, word, count == 1 ? "" : "s");
}

// "N = 1.234e+12 Sa^-3.000" of the line log10 N = intercept + slope log10 Sa.
std::string LineText(double intercept, double slope) {
    return FormatText("N = %s Sa^-%#.4g", LifeText(std::pow(10.0, intercept)).c_str(), -slope);
}

std::string SlopeText(const StandardResult& r) {
    return FormatText("m = %#.4g (%s)", -r.slope, r.slopeFromData ? "the data's" : "fixed");
}

// The recipe's own figure for the summary.
std::string RecipeFigure(const StandardResult& r, const Units& units) {
    if (std::isnan(r.designIntercept)) {
        return FormatText("median %s, s = %#.4g; %s band", LineText(r.intercept, r.slope).c_str(),
                          r.s, Percent(r.confidence).c_str());
    }
    std::string s =
        FormatText("%s, design %s at %s survival", SlopeText(r).c_str(),
                   LineText(r.designIntercept, r.slope).c_str(), Percent(r.survival).c_str());
    if (r.confidence > 0.5) s += FormatText(", %s confidence", Percent(r.confidence).c_str());
    if (!std::isnan(r.fat)) {
        s += FormatText("; FAT %#.4g%s, ", r.fat, UnitAfter(units.stress).c_str());
        s += r.detailCategory > 0 ? FormatText("detail category %d", r.detailCategory)
                                  : std::string("below every detail category");
    }
    return s;
}

// The program's design line beside the recipe's at the middle of the tested range.
std::string ComparisonText(const StandardResult& r, const Units& units) {
    const DesignComparison& c = r.comparison;
    if (std::isnan(c.recipeLife)) return {};
    std::string s = FormatText("; at Sa %s%s the recipe's design life %s", StressText(c.Sa).c_str(),
                               UnitAfter(units.stress).c_str(), LifeText(c.recipeLife).c_str());
    if (std::isnan(c.programLife)) return s + ", the program quotes no bound";
    return s + FormatText(", the program's %s: program / recipe %.3g",
                          LifeText(c.programLife).c_str(), c.factor);
}

std::string RunOutsText(const StandardResult& r) {
    return FormatText("%s, %s left out", Plural(r.regression.failures, "failure").c_str(),
                      Plural(r.regression.runOuts, "run-out").c_str());
}

// What the program's figure beside the recipe's is.
std::string ProgramFigureName(const StandardResult& r) {
    const double oneSided = r.twoSided ? 0.5 * (1.0 + r.confidence) : r.confidence;
    const std::string quantile = FormatText("N_%.3g", 100.0 * (1.0 - r.survival));
    if (r.confidence == 0.5) return "the estimate of " + quantile;
    return FormatText("the one-sided %s lower bound of %s", Percent(oneSided).c_str(),
                      quantile.c_str());
}

std::string PointRows(const std::vector<RecipePoint>& points, bool band) {
    std::string s;
    for (const RecipePoint& p : points) {
        s += FormatText("    %12s  %11s  %11s", StressText(p.Sa).c_str(),
                        LifeText(p.median).c_str(), LifeText(p.lower).c_str());
        s += band ? FormatText("  %11s\n", LifeText(p.upper).c_str()) : "\n";
    }
    return s;
}

std::string Formula(const StandardResult& r) {
    if (std::isnan(r.designIntercept)) {
        return "least squares of y = log10 N on x = log10 Sa, band A + B x -/+ sqrt(2 F) s "
               "sqrt(1/n + (x - xbar)^2 / Sxx)";
    }
    if (!std::isnan(r.fat)) {
        return "log10 C_i = y_i + m x_i, log10 C_k = mean - k s, k the one-sided tolerance "
               "factor (noncentral t, n - 1 degrees of freedom)";
    }
    return r.slopeFromData ? "least squares of y = log10 N on x = log10 Sa, design line 2 s below"
                           : "log10 C_i = y_i + m x_i, design line 2 s below their mean";
}

std::string Details(const StandardResult& r, const Units& units) {
    std::string s = Wrapped(r.name + ": ", Formula(r));
    if (!r.fault.empty()) return s + Wrapped("  ", "not computed: " + r.fault);
    const LogLifeRegression& g = r.regression;
    s += Wrapped(
        "  ", FormatText("n = %d (%s), xbar = %.10g, Sxx = %.10g, %s, log10 N = %.10g %+.10g "
                         "log10 Sa, s = %.10g (%d degrees of freedom), k = %.10g",
                         g.failures, RunOutsText(r).c_str(), g.xMean, g.sxx, SlopeText(r).c_str(),
                         r.intercept, r.slope, r.s, r.degrees, r.k));
    if (!std::isnan(r.F)) {
        s += FormatText("  F(%s; 2, %d) = %.10g, k = sqrt(2 F)\n", Percent(r.confidence).c_str(),
                        r.degrees, r.F);
    }
    if (!std::isnan(r.designIntercept)) {
        s += Wrapped(
            "  ",
            FormatText("design line log10 N = %.10g %+.10g log10 Sa at %s survival%s",
                       r.designIntercept, r.slope, Percent(r.survival).c_str(),
                       r.confidence > 0.5
                           ? FormatText(", %s confidence", Percent(r.confidence).c_str()).c_str()
                           : ", no confidence"));
    }
    if (!std::isnan(r.fat)) {
        s += FormatText("  FAT (strength at 2e6 cycles) = %.10g%s, detail category %s\n", r.fat,
                        UnitAfter(units.stress).c_str(),
                        r.detailCategory > 0 ? std::to_string(r.detailCategory).c_str() : "none");
    }
    const bool band = std::isnan(r.designIntercept);
    const std::string header =
        FormatText("    %12s  %11s  %11s%s\n", ("Sa" + UnitSuffix(units.stress)).c_str(), "median",
                   band ? "lower" : "design", band ? "        upper" : "");
    s += FormatText("  Lives N%s at the tested Sa:\n", UnitSuffix(units.life).c_str()) + header +
         PointRows(r.atLevels, band);
    if (!r.atLives.empty()) {
        s += "  At the Sa where the median reaches each life of --at-life:\n" + header +
             PointRows(r.atLives, band);
    }
    const LinearityTest& t = r.linearity;
    if (band && t.done) {
        s += Wrapped(
            "  ",
            FormatText("Linearity (%d levels): F = %.6g against F(0.95; %d, %d) = %.6g, "
                       "p = %.4g: %s",
                       t.levels, t.statistic, t.lackOfFitDegrees, t.pureErrorDegrees, t.critical,
                       t.pValue,
                       t.linear ? "the straight line stands" : "the straight line is rejected"));
    } else if (band) {
        s += "  Linearity: not tested; it needs three levels or more and a replicate\n";
    }
    const DesignComparison& c = r.comparison;
    if (!std::isnan(c.recipeLife)) {
        s += Wrapped(
            "  ", FormatText("Beside the program at Sa %s%s: the recipe's design life %s, %s %s%s",
                             StressText(c.Sa).c_str(), UnitAfter(units.stress).c_str(),
                             LifeText(c.recipeLife).c_str(), ProgramFigureName(r).c_str(),
                             LifeText(c.programLife).c_str(),
                             std::isnan(c.factor)
                                 ? " (none quoted)"
                                 : FormatText(", program / recipe = %.4g", c.factor).c_str()));
    }
    return s + Wrapped("  ", std::string("The recipe ") + r.ignores + ".");
}

}  // namespace

std::string FormatStandardsSummary(const std::vector<StandardResult>& results, const Units& units) {
    std::string s;
    for (const StandardResult& r : results) {
        if (!r.fault.empty()) {
            s += Wrapped("Standard ", r.fault);
            continue;
        }
        s += Wrapped("Standard " + r.name + " (" + RunOutsText(r) + "): ",
                     RecipeFigure(r, units) + ComparisonText(r, units));
    }
    return s;
}

std::string FormatStandardsDetails(const std::vector<StandardResult>& results, const Units& units) {
    if (results.empty()) return {};
    std::string s = "Standards' recipes (over the failures; the run-outs left out)\n";
    for (const StandardResult& r : results) s += Details(r, units);
    return s;
}

}  // namespace sncurve
