/*
 * Collects the cautions that a run's texts and its document give the reader. AnalysisCautions
 * judges, in this order, whether the refinement finished, whether the result file seems to fit the
 * data, and whether another model beats the analysed one; RunCautions puts the cautions already
 * stored with the analysis in front of these. Both take a null design, in which case the run's own
 * refinement and stored cautions stand in for the design's.
 */
#include "documents/run_cautions.hpp"

#include <algorithm>

#include "base/text_format.hpp"
#include "inference/caution_codes.hpp"
#include "inference/design_analysis.hpp"
#include "inference/failed_fit.hpp"
#include "inference/run_analysis.hpp"

namespace sncurve {

std::vector<Caution> AnalysisCautions(const RunAnalysis& a, const DesignAnalysis* design) {
    std::vector<Caution> cautions;
    const Refinement& fit = design != nullptr ? design->fit : a.refined;
    // A fit that failed says so in its own caution.
    if (!fit.converged && !(design != nullptr && FitFailed(design->fit))) {
        cautions.push_back({kRefinementStoppedCode,
                            FormatText("the refinement stopped with %s; its point may not be "
                                       "the maximum.",
                                       DescribeNewtonStop(fit.stop)),
                            false});
    }
    // Costs are negative log-likelihoods, so the excess of cost is the shortfall in likelihood: a
    // best cost of 105.2 against a start cost of 100 is reported as 5.2 units below.
    if (ForeignResult(a)) {
        cautions.push_back(
            {kForeignResultCode,
             FormatText("the result file's best repetition lies %.4g log-likelihood units below "
                        "the search's first start on these data (their least-squares line), where "
                        "every search of these data starts and which it keeps if nothing is "
                        "better: the file may not belong to the data.",
                        a.bestCost - a.searchStartCost),
             false});
    }
    // The empty test must come before front(), which has no meaning on an empty table. Nothing is
    // said when the leading entry is unranked or is the analysed model itself.
    if (design != nullptr && !design->models.empty() && Ranked(design->models.front()) &&
        design->models.front().model != design->fit.model) {
        const auto analysed =
            std::find_if(design->models.begin(), design->models.end(),
                         [&](const ModelChoice& m) { return m.model == design->fit.model; });
        // Only converged fits are compared: the AIC of another point means nothing.
        const double difference = analysed->aic - design->models.front().aic;
        // An AIC of 112 against a best of 100 differs by 12 and is reported; 109 against 100 is
        // not.
        if (Ranked(*analysed) && difference >= 10.0) {
            const std::string best(design->models.front().model->Name());
            cautions.push_back({kModelBeatenCode,
                                FormatText("the model analysed is clearly beaten: the AIC of %s "
                                           "is lower by %.3g; --model %s analyses it.",
                                           best.c_str(), difference, best.c_str()),
                                false});
        }
    }
    return cautions;
}

std::vector<Caution> RunCautions(const RunAnalysis& a, const DesignAnalysis* design) {
    std::vector<Caution> cautions = design != nullptr ? design->cautions : a.cautions;
    // The stored cautions were copied, so the analysis stays unchanged; those moved here come from
    // a temporary that lives until the loop ends.
    for (Caution& c : AnalysisCautions(a, design)) cautions.push_back(std::move(c));
    return cautions;
}

}  // namespace sncurve
