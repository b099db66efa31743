/*
 * Fits the three-parameter log-normal line by maximum likelihood and reports its log-likelihood
 * and AIC; an empty sample returns the defaults, not converged.
 */
#include "inference/lognormal_fit.hpp"

#include "inference/refine.hpp"
#include "model/lognormal_line.hpp"

namespace sncurve {

double Aic3(double logLikelihood) {
    return 2.0 * 3.0 - 2.0 * logLikelihood;
}

LogNormalFit FitLogNormal(const CensoredSample& sample) {
    LogNormalFit f;
    if (sample.empty()) return f;
    const Model& model = LogNormalLine();
    const Refinement r = RefineEstimate(model, sample, model.Start(sample));
    f.converged = r.converged;
    f.stop = r.stop;
    f.estimate = r.estimate;
    // The refinement minimises the negative log-likelihood, hence the sign. A value of -100 gives
    // an AIC of 6 + 200 = 206.
    f.logLikelihood = -r.atEstimate.value;
    f.aic = Aic3(f.logLikelihood);
    return f;
}

}  // namespace sncurve
