/*
 * Turns the records into base-10 logarithms, fits their line and stores it as a start vector with
 * a fixed shape.
 */
#include "model/start_point.hpp"

#include <cmath>
#include <cstddef>
#include <vector>

namespace sncurve {

LeastSquaresLine LeastSquaresStart(std::span<const TestRecord> table, ParamVector& startVector) {
    std::vector<double> logSa(table.size());
    std::vector<double> logN(table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        // Sa and N must be positive for finite logarithms.
        logSa[i] = std::log10(table[i].Sa);
        logN[i] = std::log10(table[i].N);
    }
    const LeastSquaresLine line = FitLine(logSa, logN);
    startVector[1] = line.slope;
    startVector[2] = line.intercept;
    startVector[3] = kStartBeta;
    return line;
}

}  // namespace sncurve
