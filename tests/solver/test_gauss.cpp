// Dense solve by Gaussian elimination with partial pivoting.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "solver/solver.hpp"

using namespace merux;

namespace {

using M50 = Mat<double, 50, 50>;

// A filled with a marker, so that untouched storage is visible.
M50 marked() {
    M50 A;
    for (double& a : A.a) a = 777.0;
    return A;
}

}  // namespace

TEST(Gauss, OrderZeroTouchesNothing) {
    M50 A = marked();
    int status = 5;
    GAUSSSOLVE(50, 0, 1, A.data(), status);
    EXPECT_EQ(status, 0);
    for (double a : A.a) ASSERT_EQ(a, 777.0);
}

TEST(Gauss, OrderOne) {
    M50 A = marked();
    A(1, 1) = 4.0;
    A(1, 2) = 3.0;
    int status = 5;
    GAUSSSOLVE(50, 1, 1, A.data(), status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(A(1, 2), 0.75);

    // a pivot of exactly 1e-30 passes, anything smaller is singular
    A(1, 1) = 1e-30;
    A(1, 2) = 2e-30;
    GAUSSSOLVE(50, 1, 1, A.data(), status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(A(1, 2), 2.0);
    A(1, 1) = std::nextafter(1e-30, 0.0);
    A(1, 2) = 1.0;
    GAUSSSOLVE(50, 1, 1, A.data(), status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(A(1, 2), 1.0);
}

// First column (2, -2, 1): equal magnitudes in rows 1 and 2, the later row wins.
TEST(Gauss, TieGoesToTheLaterRow) {
    M50 A = marked();
    const double a0[3][4] = {{2, 1, 1, 5}, {-2, 3, 1, 1}, {1, 1, 4, 9}};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 4; ++j) A(i, j) = a0[i - 1][j - 1];
    int status = 5;
    GAUSSSOLVE(50, 3, 1, A.data(), status);
    ASSERT_EQ(status, 0);
    // row 1 of the reduced matrix is the former row 2
    EXPECT_EQ(A(1, 1), -2.0);
    EXPECT_EQ(A(1, 2), 3.0);
    EXPECT_EQ(A(1, 3), 1.0);
    // entries below the diagonal keep their values after the interchange
    EXPECT_EQ(A(2, 1), 2.0);
    EXPECT_EQ(A(3, 1), 1.0);
    // the solution of the original system
    const double x[3] = {A(1, 4), A(2, 4), A(3, 4)};
    for (int i = 0; i < 3; ++i) {
        const double r = a0[i][0] * x[0] + a0[i][1] * x[1] + a0[i][2] * x[2] - a0[i][3];
        EXPECT_NEAR(r, 0.0, 1e-14);
    }
    // storage outside rows 1..3, columns 1..4 untouched
    EXPECT_EQ(A(4, 1), 777.0);
    EXPECT_EQ(A(1, 5), 777.0);
}

TEST(Gauss, DominantDiagonalIsNotExchanged) {
    M50 A = marked();
    const double a0[2][3] = {{5, 1, 7}, {-3, 2, 1}};
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 3; ++j) A(i, j) = a0[i - 1][j - 1];
    int status = 5;
    GAUSSSOLVE(50, 2, 1, A.data(), status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(A(1, 1), 5.0);
    EXPECT_EQ(A(1, 2), 1.0);
    EXPECT_EQ(A(2, 1), -3.0);  // kept, not cleared
    // x = (1, 2): 5 + 2 = 7, -3 + 4 = 1
    EXPECT_NEAR(A(1, 3), 1.0, 1e-15);
    EXPECT_NEAR(A(2, 3), 2.0, 1e-15);
}

TEST(Gauss, SingularMatrices) {
    // two equal rows: the second pivot vanishes
    M50 A = marked();
    const double a0[3][4] = {{1, 2, 3, 1}, {1, 2, 3, 1}, {0, 1, 1, 1}};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 4; ++j) A(i, j) = a0[i - 1][j - 1];
    int status = 5;
    GAUSSSOLVE(50, 3, 1, A.data(), status);
    EXPECT_EQ(status, 1);
    // column 1 eliminated (rows 1 and 2 exchanged on the tie): the reduced rows stay
    EXPECT_EQ(A(1, 1), 1.0);
    EXPECT_EQ(A(2, 2), 1.0);  // row 3 moved up as the larger pivot of column 2
    EXPECT_EQ(A(3, 2), 0.0);  // the former row 1 minus row 2
    EXPECT_EQ(A(3, 4), 0.0);

    // without a right-hand side a vanishing last pivot goes unreported
    M50 B = marked();
    B(1, 1) = 1.0;
    B(1, 2) = 1.0;
    B(2, 1) = 1.0;
    B(2, 2) = 1.0;
    GAUSSSOLVE(50, 2, 0, B.data(), status);
    EXPECT_EQ(status, 0);
    // the same matrix with a right-hand side fails in the back substitution
    B(1, 1) = B(1, 2) = B(2, 1) = B(2, 2) = 1.0;
    B(1, 3) = B(2, 3) = 1.0;
    GAUSSSOLVE(50, 2, 1, B.data(), status);
    EXPECT_EQ(status, 1);
}

// Random well-conditioned systems of the orders the Newton iteration uses, two
// right-hand sides at once: residuals vanish, and each column equals its own solve.
TEST(Gauss, RandomSystemsSolve) {
    std::mt19937 gen(12345);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int n = 1; n <= 12; ++n) {
        M50 A0{};
        for (int i = 1; i <= n; ++i) {
            for (int j = 1; j <= n + 2; ++j) A0(i, j) = u(gen);
            A0(i, i) += (i % 2 ? 3.0 : -3.0);
        }
        M50 A = A0;
        int status = 5;
        GAUSSSOLVE(50, n, 2, A.data(), status);
        ASSERT_EQ(status, 0);
        for (int r = 1; r <= 2; ++r) {
            for (int i = 1; i <= n; ++i) {
                double s = -A0(i, n + r);
                for (int j = 1; j <= n; ++j) s += A0(i, j) * A(j, n + r);
                EXPECT_NEAR(s, 0.0, 1e-13) << "n=" << n << " rhs " << r;
            }
            M50 B = A0;
            for (int i = 1; i <= n; ++i) B(i, n + 1) = A0(i, n + r);
            GAUSSSOLVE(50, n, 1, B.data(), status);
            for (int i = 1; i <= n; ++i) EXPECT_EQ(B(i, n + 1), A(i, n + r));
        }
    }
}
