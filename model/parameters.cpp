#include "model/parameters.hpp"

namespace sncurve {

Parameters FromParamVector(const ParamVector& p) {
    return Parameters(p[1], p[2], p[3]);
}

ParamVector ToParamVector(const Parameters& p) {
    return {0.0, p[kA1], p[kA0], p[kBeta]};
}

}  // namespace sncurve
