#include "inference/evidence_cautions.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string_view>

#include "base/text_format.hpp"
#include "inference/caution_codes.hpp"
#include "model/parameter_box.hpp"

namespace sncurve {
namespace {

// Appends a caution; the sentence is built apart, as a string of its own.
void Add(std::vector<Caution>& cautions, const char* code, const std::string& sentence,
         bool withholdsBounds) {
    Caution c;
    c.code = code;
    c.sentence = sentence;
    c.withholdsBounds = withholdsBounds;
    cautions.push_back(std::move(c));
}

// The distinct stress levels at which at least one test failed.
std::size_t FailureLevels(const CensoredSample& sample) {
    std::set<double> levels;
    for (const CensoredLife& r : sample) {
        if (r.failure) levels.insert(r.log10Sa);
    }
    return levels.size();
}

void CheckData(const CensoredSample& sample, std::vector<Caution>& cautions) {
    const auto failures = static_cast<int>(std::count_if(
        sample.begin(), sample.end(), [](const CensoredLife& r) { return r.failure; }));
    const auto n = static_cast<int>(sample.size());
    if (failures < kLeastFailures) {
        Add(cautions, kFewFailuresCode,
            FormatText("Only %d of the %d tests failed: the slope and the scatter rest on "
                       "fewer than %d failures, so no bound is given.",
                       failures, n, kLeastFailures),
            true);
    }
    const std::size_t levels = DistinctStressLevels(sample).size();
    if (levels == 1) {
        Add(cautions, kOneStressLevelCode,
            "Every test is at one stress level: the slope cannot be estimated, "
            "so no bound is given and no slope is printed.",
            true);
    } else if (failures > 0 && FailureLevels(sample) < 2) {
        Add(cautions, kOneFailureLevelCode,
            "Every failure is at one stress level: the data do not fix the slope, "
            "so no bound is given.",
            true);
    }
    if (n < kLeastSpecimens) {
        Add(cautions, kFewSpecimensCode,
            FormatText("Only %d specimens, fewer than %d: the bounds fall short of their "
                       "confidence; the lowest of the methods' bounds is given.",
                       n, kLeastSpecimens),
            false);
    }
}

void CheckFit(const Refinement& fit, const Uncertainty& uncertainty,
              std::vector<Caution>& cautions) {
    const std::span<const char* const> names = fit.model->ParameterNames();
    const ParameterBox box = fit.model->Box();
    if (!fit.converged) return;
    if (!uncertainty.invertible) {
        Add(cautions, kNoInformationCode,
            "The information matrix at the estimate is not positive definite: the "
            "data do not determine every parameter, so no bound is given.",
            true);
    } else {
        std::vector<std::string> vague;
        for (std::size_t j = 0; j < uncertainty.parameter.size(); ++j) {
            const ParameterUncertainty& p = uncertainty.parameter[j];
            if (p.onBound) continue;
            const double estimate = std::abs(fit.estimate[static_cast<Eigen::Index>(j)]);
            if (!std::isfinite(p.standardError) ||
                !(p.standardError <= kLargestRelativeError * estimate)) {
                vague.emplace_back(names[j]);
            }
        }
        if (!vague.empty()) {
            std::string list;
            for (std::size_t i = 0; i < vague.size(); ++i) {
                list += (i == 0 ? "" : (i + 1 == vague.size() ? " and " : ", ")) + vague[i];
            }
            const bool one = vague.size() == 1;
            Add(cautions, kImpreciseCode,
                FormatText("The standard error%s of %s exceed%s %s estimate%s: the data hardly "
                           "determine %s, so no bound is given.",
                           one ? "" : "s", list.c_str(), one ? "s" : "", one ? "its" : "their",
                           one ? "" : "s", one ? "it" : "them"),
                true);
        }
    }
    for (std::size_t j = 0; j < fit.onBound.size(); ++j) {
        const auto k = static_cast<Eigen::Index>(j);
        // A parameter the model holds fixed is no fault of the data.
        if (!fit.onBound[j] || box.lower[k] == box.upper[k]) continue;
        const bool lower = fit.estimate[k] <= box.lower[k];
        // The cost falls outwards: downwards at the lower bound, upwards at the upper one.
        const bool risesBeyond = (lower ? -1.0 : 1.0) * fit.atEstimate.gradient[k] < 0.0;
        Add(cautions, kOnBoundCode,
            FormatText("%s = %.7g lies on its %s bound%s, so it is set by the bound, not "
                       "estimated: the bounds hold with it fixed there and understate the "
                       "uncertainty; the lowest of the methods' bounds is given.",
                       names[j], fit.estimate[k], lower ? "lower" : "upper",
                       risesBeyond ? ": the likelihood rises beyond it" : ""),
            false);
    }
}

// A line whose life grows with the stress is no S-N curve: its bounds describe the fit, not a
// design.
void CheckRise(const Refinement& fit, std::vector<Caution>& cautions) {
    if (!fit.converged || SlopeUndetermined(cautions)) return;
    const std::optional<double> slope = fit.model->Slope(fit.estimate);
    if (!slope || !(*slope < 0.0)) return;
    Add(cautions, kRisingLineCode,
        FormatText("The fitted life grows with the stress (slope k = %.4g): the data contradict a "
                   "falling S-N curve, so no design sentence is quoted; the lowest of the "
                   "methods' bounds is given.",
                   *slope),
        false);
}

}  // namespace

std::vector<Caution> AssessEvidence(const CensoredSample& sample, const Refinement& fit,
                                    const Uncertainty& uncertainty,
                                    const BootstrapResult* bootstrap) {
    std::vector<Caution> cautions;
    CheckData(sample, cautions);
    CheckFit(fit, uncertainty, cautions);
    CheckRise(fit, cautions);
    if (bootstrap != nullptr && bootstrap->requested > 0) {
        const int leftOut = bootstrap->requested - static_cast<int>(bootstrap->fits.size());
        if (leftOut > kLargestLeftOutShare * bootstrap->requested) {
            Add(cautions, kBootstrapLeftOutCode,
                FormatText("%d of the %d bootstrap replicates could not be fitted, more than "
                           "%g %%: the bootstrap-t bounds describe only the data sets that fit "
                           "and are not quoted.",
                           leftOut, bootstrap->requested, 100.0 * kLargestLeftOutShare),
                false);
        }
    }
    return cautions;
}

bool SlopeUndetermined(const std::vector<Caution>& cautions) {
    return std::any_of(cautions.begin(), cautions.end(), [](const Caution& c) {
        return std::string_view(c.code) == "one_stress_level" ||
               std::string_view(c.code) == "one_failure_level";
    });
}

bool WithholdsBounds(const std::vector<Caution>& cautions) {
    return std::any_of(cautions.begin(), cautions.end(),
                       [](const Caution& c) { return c.withholdsBounds; });
}

}  // namespace sncurve
