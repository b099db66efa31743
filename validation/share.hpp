#pragma once

#include <cmath>
#include <cstdio>
#include <string>

namespace sncurve::validation {

// Hits over tries, with the binomial Monte Carlo error of the share.
struct Share {
    int hits = 0;
    int tries = 0;

    void Add(bool hit) {
        hits += hit ? 1 : 0;
        ++tries;
    }
    double Value() const { return tries > 0 ? static_cast<double>(hits) / tries : NAN; }
    double Error() const {
        const double p = Value();
        return tries > 0 ? std::sqrt(p * (1.0 - p) / tries) : NAN;
    }
    // "0.950 +- 0.007", or "-" without a try.
    std::string Text() const {
        if (tries == 0) return "-";
        char text[64];
        std::snprintf(text, sizeof text, "%.3f +- %.3f", Value(), Error());
        return text;
    }
};

}  // namespace sncurve::validation
