/*
 * Converts between the two parameter layouts by shifting each index by one.
 */
#include "model/parameters.hpp"

namespace sncurve {

Eigen::VectorXd LineParameters(double slope, double intercept, double scatter) {
    Eigen::VectorXd p(3);
    p << slope, intercept, scatter;
    return p;
}

// Reads up to p[3], so p needs at least four entries.
Eigen::VectorXd FromParamVector(const ParamVector& p) {
    return LineParameters(p[1], p[2], p[3]);
}

ParamVector ToParamVector(const Eigen::VectorXd& p) {
    return {0.0, p[kA1], p[kA0], p[kBeta]};
}

}  // namespace sncurve
