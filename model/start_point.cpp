#include "model/start_point.hpp"

#include <cmath>
#include <cstddef>
#include <vector>

namespace sncurve {

LeastSquaresLine LeastSquaresStart(const DataTable& table, int n, ParamVector& startVector) {
    const std::size_t records = n > 0 ? static_cast<std::size_t>(n) : 0;
    std::vector<double> logSa(records);
    std::vector<double> logN(records);
    for (std::size_t i = 1; i <= records; ++i) {
        logSa[i - 1] = std::log10(table[i][1]);
        logN[i - 1] = std::log10(table[i][2]);
    }
    const LeastSquaresLine line = FitLine(logSa, logN);
    startVector[1] = line.slope;
    startVector[2] = line.intercept;
    startVector[3] = kStartBeta;
    return line;
}

}  // namespace sncurve
