#include "numeric/matrix.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "base/check.hpp"

namespace sncurve {

namespace {

// Smallest determinant magnitude the inverse divides by.
constexpr double kMinDeterminant = 1e-30;

// Number of 1-based entries a count asks for; a negative count asks for none.
std::size_t Entries(int count) {
    return static_cast<std::size_t>(std::max(count, 0));
}

}  // namespace

Matrix MakeMatrix(int rows, int cols) {
    return Matrix(Entries(rows) + 1, std::vector<double>(Entries(cols) + 1, 0.0));
}

void ProdMatrMatr(const Matrix& A, int p, const Matrix& B, int q, int r, Matrix& out) {
    // The inner dimensions agree at every call of the program.
    SNCURVE_CHECK(p == q);
    // Every sum is formed before out is written, so out may alias A or B.
    const std::size_t inner = Entries(p);
    const std::size_t cols = Entries(r);
    Matrix product = MakeMatrix(2, r);
    for (std::size_t i = 1; i <= 2; ++i) {
        for (std::size_t j = 1; j <= cols; ++j) {
            double sum = 0.0;
            for (std::size_t k = 1; k <= inner; ++k) sum += A[i][k] * B[k][j];
            product[i][j] = sum;
        }
    }
    for (std::size_t i = 1; i <= 2; ++i) {
        for (std::size_t j = 1; j <= cols; ++j) out[i][j] = product[i][j];
    }
}

void ProdMatrVect(const Matrix& M, const std::vector<double>& v, std::vector<double>& out, int n) {
    const std::size_t inner = Entries(n);
    double product[3] = {0.0, 0.0, 0.0};  // 1-based: slots 1..2
    for (std::size_t i = 1; i <= 2; ++i) {
        double sum = 0.0;
        for (std::size_t k = 1; k <= inner; ++k) sum += M[i][k] * v[k];
        product[i] = sum;
    }
    out[1] = product[1];
    out[2] = product[2];
}

void InvMatr2x2(const Matrix& in, Matrix& out) {
    const double a11 = in[1][1];
    const double a12 = in[1][2];
    const double a21 = in[2][1];
    const double a22 = in[2][2];
    double det = a11 * a22 - a12 * a21;
    // The guard is the positive bound whatever the sign of a tiny determinant.
    if (std::fabs(det) < kMinDeterminant) det = kMinDeterminant;
    out[1][1] = a22 / det;
    out[1][2] = -(a12 / det);
    out[2][1] = -(a21 / det);
    out[2][2] = a11 / det;
}

}  // namespace sncurve
