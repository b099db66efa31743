/*
 * Fits a straight line by multiplying the inverse of X^T X by X^T before y is applied, so every
 * product has the two rows the matrix kernels work on.
 */
#include "numeric/least_squares.hpp"

#include <cstddef>
#include <vector>

#include "base/check.hpp"
#include "numeric/matrix.hpp"

namespace sncurve {

LeastSquaresLine FitLine(std::span<const double> x, std::span<const double> y) {
    SNCURVE_CHECK(x.size() == y.size());
    // Normal equations coef = (X^T X)^-1 X^T y.
    const std::size_t points = x.size();
    const int n = static_cast<int>(points);
    Matrix X = MakeMatrix(n, 2);
    Matrix Xt = MakeMatrix(2, n);
    std::vector<double> y1(points + 1, 0.0);  // 1-based copy of y
    for (std::size_t i = 1; i <= points; ++i) {
        y1[i] = y[i - 1];
        X[i][1] = 1.0;
        X[i][2] = x[i - 1];
        Xt[1][i] = X[i][1];
        Xt[2][i] = X[i][2];
    }

    Matrix XtX = MakeMatrix(2, 2);
    // For x = 1, 2, 3 this gives rows (3, 6) and (6, 14), whose determinant is 6.
    ProdMatrMatr(Xt, n, X, n, 2, XtX);
    Matrix XtXInv = MakeMatrix(2, 2);
    InvMatr2x2(XtX, XtXInv);
    Matrix XtXInvXt = MakeMatrix(2, n);
    ProdMatrMatr(XtXInv, 2, Xt, 2, n, XtXInvXt);
    std::vector<double> coef(3, 0.0);  // 1-based: [1] = intercept, [2] = slope
    // With no points both sums are empty, so slope and intercept come out as 0.
    ProdMatrVect(XtXInvXt, y1, coef, n);
    return LeastSquaresLine{coef[2], coef[1]};
}

}  // namespace sncurve
