#pragma once

#include <vector>

namespace sncurve {

// A 1-based table of 1-based rows: element (i, j) is slot j of row i; row 0 and
// slot 0 of every row hold no data.
using Matrix = std::vector<std::vector<double>>;

// A zero matrix with room for rows 1..rows and columns 1..cols.
Matrix MakeMatrix(int rows, int cols);

// out (rows 1..2, columns 1..r) = A (rows 1..2, columns 1..p) times B (rows 1..q,
// columns 1..r); p must equal q.
// out may be the same matrix as A or B.
void ProdMatrMatr(const Matrix& A, int p, const Matrix& B, int q, int r, Matrix& out);

// out[1..2] = M (rows 1..2, columns 1..n) times v[1..n]; out may be v.
void ProdMatrVect(const Matrix& M, const std::vector<double>& v, std::vector<double>& out, int n);

// out (rows and columns 1..2) = inverse of in, with the determinant's magnitude
// kept at least 1e-30 so a singular in divides by 1e-30 instead of 0.
void InvMatr2x2(const Matrix& in, Matrix& out);

}  // namespace sncurve
