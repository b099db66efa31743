#include "documents/comparison_summary.hpp"

#include <cmath>
#include <cstddef>

#include "base/text_format.hpp"
#include "documents/comparison_text.hpp"
#include "documents/quantity_text.hpp"

namespace sncurve {
namespace {

std::string PValueText(double p) {
    return FormatText("%.2g", p);
}

std::string FactorText(double factor) {
    return std::isnan(factor) ? std::string(text::kNoBound) : FormatText("%.3g", factor);
}

std::string TestLine(const char* name, const LikelihoodRatioTest& test,
                     const std::string& sentence) {
    return FormatText(text::kComparisonTest, name, test.statistic, test.degreesOfFreedom,
                      (PValueText(test.pValue) + ":").c_str(), sentence.c_str());
}

bool Shown(const LikelihoodRatioTest& test) {
    return test.pValue < kComparisonLevel;
}

std::string PositionSentence(const ConditionComparison& c, const LineComparison& m) {
    if (!Shown(m.samePosition)) return text::kNoPositionDifference;
    if (m.factors.size() != 1) return text::kPositionsDiffer;
    const GroupFactor& f = m.factors.front();
    const std::string& name = c.names[static_cast<std::size_t>(f.group)];
    return FormatText(f.life > 1.0 ? text::kLivesLonger : text::kLivesShorter, name.c_str());
}

const char* FitName(NestedFit fit) {
    switch (fit) {
        case NestedFit::kSeparate:
            return text::kSeparateFitName;
        case NestedFit::kCommonScatter:
            return text::kCommonScatterFitName;
        case NestedFit::kCommonSlope:
            return text::kCommonSlopeFitName;
        case NestedFit::kOneCurve:
            break;
    }
    return text::kOneCurveFitName;
}

std::string FitsText(const ConditionComparison& c, const LineComparison& m) {
    std::string out =
        FormatText(text::kFitsHeading, text::kFitsHeadingFit, text::kFitsHeadingLogLikelihood,
                   text::kFitsHeadingParameters, text::kFitsHeadingGroups);
    const auto names = m.model->ParameterNames();
    for (std::size_t f = 0; f < kNestedFits.size(); ++f) {
        const GroupedFit& fit = m.fits[f];
        for (std::size_t g = 0; g < fit.groupEstimates.size(); ++g) {
            std::string values;
            for (std::size_t j = 0; j < names.size(); ++j) {
                values += (j > 0 ? ", " : "") +
                          FormatText(text::kParameterValue, names[j],
                                     fit.groupEstimates[g][static_cast<Eigen::Index>(j)]);
            }
            const std::string estimate =
                FormatText(text::kGroupEstimate, c.names[g].c_str(), values.c_str());
            if (g == 0) {
                out += FormatText(text::kFitsRow, FitName(kNestedFits[f]), fit.logLikelihood,
                                  fit.parameters, estimate.c_str(),
                                  fit.converged ? "" : text::kFitNotConverged);
            } else {
                out += FormatText(text::kFitsMoreGroups, "", "", "", estimate.c_str());
            }
        }
    }
    return out;
}

// The name of design sample s: a group's, or the pool's after them.
std::string SampleName(const ConditionComparison& c, std::size_t s) {
    return s < c.names.size() ? c.names[s] : std::string(text::kPooledName);
}

std::string Equation(const char* name, double C, double log10C, double k) {
    return FormatText("%s = %s Sa^-%#.4g", name, ConstantText(C, log10C).c_str(), k);
}

// Each group's and the pool's design line, their strengths at the reference lives and the
// cautions of each as a single data set; with details, their estimates too.
std::string DesignText(const ConditionComparison& c, const LineComparison& m, bool details) {
    std::string out;
    if (m.designs.empty()) return out;
    const GroupDesign& first = m.designs.front();
    if (first.designed) {
        const std::string quantile = QuantileName(first.designProbability);
        out += FormatText(text::kDesignLinesHeading, quantile.c_str(),
                          PercentText(first.designConfidence).c_str());
        for (std::size_t s = 0; s < m.designs.size(); ++s) {
            const GroupDesign& d = m.designs[s];
            const std::string name = SampleName(c, s);
            if (!d.designed || !d.terms) {
                out += FormatText(text::kNoDesignLine, name.c_str(), text::kNoFit);
                continue;
            }
            if (d.basis == DesignBasis::kNone || std::isnan(d.terms->log10DesignC)) {
                out += FormatText(
                    text::kNoDesignLine, name.c_str(),
                    d.basis == DesignBasis::kNone ? text::kBoundsWithheld : text::kNoBoundGiven);
            } else {
                out += FormatText(
                    text::kDesignLine, name.c_str(),
                    Equation("N", d.terms->designC, d.terms->log10DesignC, d.terms->slope).c_str(),
                    BasisName(d.basis));
            }
            if (details) {
                out += FormatText(
                    text::kDesignEstimates, "",
                    Equation("N_50", d.terms->medianC, d.terms->log10MedianC, d.terms->slope)
                        .c_str(),
                    Equation(quantile.c_str(), d.terms->quantileC, d.terms->log10QuantileC,
                             d.terms->slope)
                        .c_str());
            }
        }
        for (std::size_t l = 0; l < first.referenceLives.size(); ++l) {
            out += FormatText(text::kStrengthsHeading, LifeText(first.referenceLives[l]).c_str(),
                              quantile.c_str());
            for (std::size_t s = 0; s < m.designs.size(); ++s) {
                const GroupDesign& d = m.designs[s];
                if (d.strengths.size() <= l) {
                    out += FormatText(text::kNoStrength, SampleName(c, s).c_str());
                    continue;
                }
                const LifeStrength& strength = d.strengths[l];
                out += FormatText(
                    text::kStrengthRow, SampleName(c, s).c_str(),
                    StressText(strength.median.Sa).c_str(), StressText(strength.design.Sa).c_str(),
                    BoundText(DesignLower(strength.design, d.basis), StressText).c_str(),
                    strength.median.extrapolation || strength.design.extrapolation
                        ? text::kExtrapolated
                        : "");
            }
        }
    }
    for (std::size_t s = 0; s < m.designs.size(); ++s) {
        for (const Caution& caution : m.designs[s].cautions) {
            out += FormatText(text::kSampleCaution, SampleName(c, s).c_str(),
                              caution.sentence.c_str());
        }
    }
    return out;
}

std::string ModelText(const ConditionComparison& c, const LineComparison& m, bool details) {
    std::string out =
        FormatText(text::kComparisonModel, std::string(m.model->Description()).c_str());
    out += TestLine(text::kSameScatterName, m.sameScatter,
                    Shown(m.sameScatter) ? text::kScatterDiffers : text::kNoScatterDifference);
    out += TestLine(text::kSameSlopeName, m.sameSlope,
                    Shown(m.sameSlope) ? text::kSlopeDiffers : text::kNoSlopeDifference);
    out += TestLine(text::kSamePositionName, m.samePosition, PositionSentence(c, m));
    out += TestLine(text::kAllAtOnceName, m.allAtOnce,
                    Shown(m.allAtOnce) ? text::kCurvesDiffer : text::kNoCurveDifference);
    const std::string& reference = c.names[static_cast<std::size_t>(c.reference)];
    for (const GroupFactor& f : m.factors) {
        out += FormatText(
            text::kLifeFactor, c.names[static_cast<std::size_t>(f.group)].c_str(),
            reference.c_str(), FactorText(f.life).c_str(), FactorText(f.lifeWald.lower).c_str(),
            FactorText(f.lifeWald.upper).c_str(), FactorText(f.lifeProfile.lower).c_str(),
            FactorText(f.lifeProfile.upper).c_str());
        out += FormatText(text::kStrengthFactor, FactorText(f.strength).c_str(),
                          FactorText(f.strengthWald.lower).c_str(),
                          FactorText(f.strengthWald.upper).c_str(),
                          FactorText(f.strengthProfile.lower).c_str(),
                          FactorText(f.strengthProfile.upper).c_str(), m.commonSlope);
    }
    switch (m.choice) {
        case CurveChoice::kOneCurve:
            out += text::kUseOneCurve;
            break;
        case CurveChoice::kShiftedCurves:
            out += text::kUseShiftedCurves;
            break;
        case CurveChoice::kSeparateCurves:
            out += text::kUseSeparateCurves;
            break;
    }
    out += DesignText(c, m, details);
    if (details) out += FitsText(c, m);
    return out;
}

}  // namespace

std::string ComparisonSummaryText(const ConditionComparison& c, bool details) {
    std::string groups;
    for (std::size_t g = 0; g < c.names.size(); ++g) {
        groups += (g > 0 ? "; " : "") + FormatText(text::kComparisonGroup, c.names[g].c_str(),
                                                   c.checks[g].tests, c.checks[g].failures);
    }
    std::string out =
        FormatText(text::kComparisonHeading, static_cast<int>(c.names.size()), groups.c_str());
    out += FormatText(text::kComparisonReference,
                      c.names[static_cast<std::size_t>(c.reference)].c_str());
    for (const LineComparison& m : c.models) out += ModelText(c, m, details);
    for (std::size_t g = 0; g < c.names.size(); ++g) {
        const GroupCheck& check = c.checks[g];
        if (!check.tooSmall) continue;
        out += FormatText(text::kGroupTooSmall, c.names[g].c_str(), check.failures,
                          check.failureLevels);
    }
    return out;
}

}  // namespace sncurve
