#include "numeric/least_squares.hpp"

#include <cmath>
#include <cstddef>
#include <vector>

#include "numeric/matrix.hpp"

namespace sncurve {

LeastSquaresLine LeastSquaresStart(const DataTable& table, int n, ParamVector& startVector) {
    // Normal equations coef = (X^T X)^-1 X^T y, built with the matrix kernels so
    // that every sum runs in the same order on every run.
    Matrix X = MakeMatrix(n, 2);
    Matrix Xt = MakeMatrix(2, n);
    const std::size_t records = n > 0 ? static_cast<std::size_t>(n) : 0;
    std::vector<double> y(records + 1, 0.0);  // 1-based
    for (std::size_t i = 1; i <= records; ++i) {
        const double logSa = std::log10(table[i][1]);
        y[i] = std::log10(table[i][2]);
        X[i][1] = 1.0;
        X[i][2] = logSa;
        Xt[1][i] = X[i][1];
        Xt[2][i] = X[i][2];
    }

    Matrix XtX = MakeMatrix(2, 2);
    ProdMatrMatr(Xt, n, X, n, 2, XtX);
    Matrix XtXInv = MakeMatrix(2, 2);
    InvMatr2x2(XtX, XtXInv);
    Matrix XtXInvXt = MakeMatrix(2, n);
    ProdMatrMatr(XtXInv, 2, Xt, 2, n, XtXInvXt);
    std::vector<double> coef(3, 0.0);  // 1-based: [1] = intercept, [2] = slope
    ProdMatrVect(XtXInvXt, y, coef, n);

    const LeastSquaresLine line{coef[2], coef[1]};
    startVector[1] = line.slope;
    startVector[2] = line.intercept;
    startVector[3] = kStartBeta;
    return line;
}

}  // namespace sncurve
