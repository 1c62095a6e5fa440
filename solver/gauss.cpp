// Dense linear solver: Gaussian elimination with partial pivoting and back
// substitution, in place, right-hand sides stored as the columns after the
// coefficient matrix.
#include <cmath>

#include "solver/solver.hpp"

namespace merux {

void GAUSSSOLVE(int ld, int n, int nrhs, double* Ap, int& status) {
    if (n <= 0) {
        status = 0;
        return;
    }
    const M1<double> A{Ap, ld};
    const int last = n + nrhs;  // last column of the right-hand sides

    // Forward elimination. The later row wins a tie, so that the pivot is the
    // last row of the largest magnitude; the multipliers below the diagonal are
    // not stored and the eliminated entries are not cleared.
    for (int k = 1; k <= n - 1; ++k) {
        int p = k;
        double big = std::fabs(A(k, k));
        for (int m = k + 1; m <= n; ++m) {
            const double a = std::fabs(A(m, k));
            if (a >= big) {
                big = a;
                p = m;
            }
        }
        if (p != k) {
            for (int j = k; j <= last; ++j) {
                const double t = A(k, j);
                A(k, j) = A(p, j);
                A(p, j) = t;
            }
        }
        // the pivot is the same for every row m below it: a vanishing one stops
        // the elimination before any row of this column is reduced
        if (std::fabs(A(k, k)) < 1e-30) {
            status = 1;
            return;
        }
        const double akk = A(k, k);
        for (int m = k + 1; m <= n; ++m) {
            const double f = A(m, k) / akk;  // multiplier of row m
            for (int j = k + 1; j <= last; ++j) A(m, j) = A(m, j) - f * A(k, j);
        }
    }

    // Back substitution, row by row from the bottom, each right-hand side in turn.
    for (int r = n; r >= 1; --r) {
        for (int j = n + 1; j <= last; ++j) {
            if (std::fabs(A(r, r)) < 1e-30) {
                status = 1;
                return;
            }
            A(r, j) = A(r, j) / A(r, r);
            const double xr = A(r, j);  // solution component r of this right-hand side
            for (int i = 1; i <= r - 1; ++i) A(i, j) = A(i, j) - A(i, r) * xr;
        }
    }
    status = 0;
}

}  // namespace merux
