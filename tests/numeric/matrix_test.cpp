/*
 * Checks the matrix helpers, which count rows and columns from 1 and keep a spare slot 0 in each
 * direction. FromRows turns ordinary row lists into that layout, and the tests compare products
 * and inverses with hand-computed entries. Besides plain results they fix the order of summation,
 * the use of an input as output, the dimension check and the sign of zeros.
 */
#include "numeric/matrix.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <vector>

namespace sncurve {
namespace {

// Builds a 1-based matrix from rows given 0-based.
Matrix FromRows(std::initializer_list<std::initializer_list<double>> rows) {
    const int nRows = static_cast<int>(rows.size());
    // The width comes from the first row, so no later row may be longer. An empty list gives 0
    // columns without reading a first row.
    const int nCols = nRows > 0 ? static_cast<int>(rows.begin()->size()) : 0;
    Matrix m = MakeMatrix(nRows, nCols);
    std::size_t i = 1;
    for (const auto& row : rows) {
        std::size_t j = 1;
        for (double x : row) m[i][j++] = x;
        ++i;
    }
    return m;
}

TEST(MakeMatrix, HasSlotZeroAndIsZeroFilled) {
    const Matrix m = MakeMatrix(2, 3);
    ASSERT_EQ(m.size(), 3u);
    for (const auto& row : m) {
        ASSERT_EQ(row.size(), 4u);
        for (double x : row) EXPECT_EQ(x, 0.0);
    }
}

TEST(ProdMatrMatr, MultipliesTwoRowsByAnyColumns) {
    const Matrix A = FromRows({{1, 2, 3}, {4, 5, 6}});
    const Matrix B = FromRows({{7, 8}, {9, 10}, {11, 12}});
    Matrix out = MakeMatrix(2, 2);
    // The sizes are the columns of A, the rows of B and the columns of B. Entry (1, 1) is 1 * 7 +
    // 2 * 9 + 3 * 11 = 58.
    ProdMatrMatr(A, 3, B, 3, 2, out);
    EXPECT_EQ(out[1][1], 58.0);
    EXPECT_EQ(out[1][2], 64.0);
    EXPECT_EQ(out[2][1], 139.0);
    EXPECT_EQ(out[2][2], 154.0);
}

TEST(ProdMatrMatr, SumsInIncreasingOrderOfK) {
    // 1 + 1e17 rounds to 1e17, so only the order 1, 1e17, -1e17 gives 0.
    const Matrix A = FromRows({{1, 1e17, -1e17}, {-1e17, 1e17, 1}});
    const Matrix B = FromRows({{1}, {1}, {1}});
    Matrix out = MakeMatrix(2, 1);
    ProdMatrMatr(A, 3, B, 3, 1, out);
    // Summing backwards would give 1 here, as -1e17 and 1e17 cancel before the 1 is added.
    EXPECT_EQ(out[1][1], 0.0);
    EXPECT_EQ(out[2][1], 1.0);
}

TEST(ProdMatrMatr, OutMayBeEitherInput) {
    const Matrix A0 = FromRows({{1, 2}, {3, 4}});
    const Matrix B0 = FromRows({{5, 6}, {7, 8}});
    const Matrix expected = FromRows({{19, 22}, {43, 50}});

    Matrix A = A0;
    // Needs results held back until their inputs are read: with 19 already stored in A[1][1],
    // entry (1, 2) would be 19 * 6 + 2 * 8 = 130 instead of 22.
    ProdMatrMatr(A, 2, B0, 2, 2, A);
    EXPECT_EQ(A, expected);

    Matrix B = B0;
    ProdMatrMatr(A0, 2, B, 2, 2, B);
    EXPECT_EQ(B, expected);
}

TEST(ProdMatrMatr, ZeroColumnsWritesNothing) {
    const Matrix A = FromRows({{1, 2}, {3, 4}});
    const Matrix B = FromRows({{5, 6}, {7, 8}});
    Matrix out = FromRows({{-1, -1}, {-1, -1}});
    const Matrix before = out;
    ProdMatrMatr(A, 2, B, 2, 0, out);
    EXPECT_EQ(out, before);
}

TEST(ProdMatrMatrDeathTest, MismatchedDimensionsAreADefect) {
    const Matrix A = FromRows({{1, 2, 3}, {4, 5, 6}});
    const Matrix B = FromRows({{1, 2}, {3, 4}});
    Matrix out = MakeMatrix(2, 2);
    // A has 3 columns but B has 2 rows. The check ends the process, so the call runs in a child
    // process whose error output must contain this text.
    EXPECT_DEATH(ProdMatrMatr(A, 3, B, 2, 2, out), "internal check failed: p == q");
}

TEST(ProdMatrVect, MultipliesTwoRowsByVectorInIncreasingOrder) {
    // Row 2 sums to 0 only in the order 4, 1e17, -1e17.
    const Matrix M = FromRows({{1, 2, 3}, {1, 1e17, -1e17}});
    const std::vector<double> v = {0, 4, 1, 1};
    std::vector<double> out = {-1, -1, -1};
    ProdMatrVect(M, v, out, 3);
    // Slot 0 is not part of the result and keeps its filler.
    EXPECT_EQ(out[0], -1.0);
    EXPECT_EQ(out[1], 9.0);
    EXPECT_EQ(out[2], 0.0);
}

TEST(InvMatr2x2, InvertsWithGuardedDeterminant) {
    struct Case {
        const char* name;
        Matrix in;
        Matrix expected;
    };
    const Case cases[] = {
        // Not symmetric: row 1 column 2 comes from a12, row 2 column 1 from a21.
        {"general", FromRows({{4, 1}, {2, 3}}), FromRows({{0.3, -0.1}, {-0.2, 0.4}})},
        {"zero", FromRows({{0, 0}, {0, 0}}), FromRows({{0, -0.0}, {-0.0, 0}})},
        // det = -1e-40 is replaced by +1e-30, not by -1e-30.
        {"tiny negative det", FromRows({{1e-20, 0}, {0, -1e-20}}),
         FromRows({{-1e-20 / 1e-30, -0.0}, {-0.0, 1e-20 / 1e-30}})},
        // |det| of exactly 1e-30 is left alone, sign included.
        {"det exactly -1e-30", FromRows({{-1e-30, 0}, {0, 1}}),
         FromRows({{1 / -1e-30, 0.0}, {0.0, 1}})},
    };
    for (const Case& c : cases) {
        Matrix out = MakeMatrix(2, 2);
        InvMatr2x2(c.in, out);
        for (std::size_t i = 1; i <= 2; ++i) {
            for (std::size_t j = 1; j <= 2; ++j) {
                EXPECT_EQ(out[i][j], c.expected[i][j]) << c.name << " (" << i << "," << j << ")";
                // Needed beside the equality check because 0.0 == -0.0 holds. A negated zero entry
                // over a positive determinant gives -0, over a negative one +0.
                EXPECT_EQ(std::signbit(out[i][j]), std::signbit(c.expected[i][j]))
                    << c.name << " (" << i << "," << j << ")";
            }
        }
    }
}

}  // namespace
}  // namespace sncurve
