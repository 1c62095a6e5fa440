// Newton iteration on reaction extents: the saturation indices of a list of
// equilibrium conditions are driven to zero by moving the species amounts along
// a parallel list of reactions (STOICH columns).
#include <cmath>
#include <cstdint>
#include <cstring>

#include "model/model.hpp"
#include "solver/solver.hpp"

namespace merux {

namespace {

// A run that has not converged by iteration REPFROM is looked at for a
// repeat: amounts at the start of an iteration equal bit for bit to those at
// the start of one p <= NREPEAT iterations earlier. Each iteration is a
// function of its starting amounts alone (the activity evaluation reads
// nothing else that changes within a run), so from there on the run goes
// through the same p iterations again and again, each with the same extent
// steps, until the iteration limit ends it.
constexpr int REPFROM = 24;
constexpr int ITERMAX = 180;

unsigned long long amountkey(const double* n) {
    unsigned long long h = 0;
    for (int i = 0; i < NAQ; ++i) {
        std::uint64_t b;
        std::memcpy(&b, n + i, sizeof b);
        h = (h ^ b) * 0x100000001b3ULL;
    }
    return h;
}

}  // namespace

void NEWTONEQ(double* np, double* reactamt, int actflag, int J1, int J2, const int* condp,
              const int* reactp, int& status, int& IMAX, double& SMAX) {
    const V1<double> n{np};
    const V1<double> amt{reactamt};
    const V1<const int> cond{condp};
    const V1<const int> react{reactp};
    auto& A = SS.JACRHS;
    auto& dn = SS.DELTAN;

    const int J = J1 + J2;  // conditions, one row and one extent each
    SMAX = 1.0;
    if (n(1) < 1e-70) return;  // no water: nothing to iterate on
    status = 0;

    bool failed = false;
    bool watch = SS.NOREPEATJUMP == 0;  // a repeat may still be looked for
    for (int iter = 1;; ++iter) {
        const int slot = iter % SS.NREPEAT;
        int actstat = 0;
        ACTRESID(np, 3, condp, reactp, J, A.data(), actflag, actstat, J1 == 0);
        if (MS.ITIMEOUT == 1) {
            PHASEINDICES();
            return;
        }

        // Fold the collecting row (supersaturated phases outside the list) into
        // the last condition, so that the step also works against them.
        if (J1 > 0) {
            const double dJ = J;
            for (int q = 1; q <= J + 1; ++q) A(J, q) = A(J, q) + A(J + 1, q) / dJ;
        }

        int gstat = 0;
        GAUSSSOLVE(50, J, 1, A.data(), gstat);
        if (gstat == 1) {
            failed = true;
            break;
        }
        // undamped extents x_j stand in column J+1

        // full change of each species along the reactions
        for (int i = 1; i <= NAQ; ++i) {
            double s = 0.0;
            for (int j = 1; j <= J; ++j) s = s + STOICH(i, react(j)) * A(j, J + 1);
            dn(i) = s;
        }

        // step factor: no present species changes by more than 95 % of its amount
        double H = 1.0;
        for (int i = 1; i <= NAQ; ++i) {
            const double adn = std::fabs(dn(i));
            if (n(i) > 1e-70 && adn > 1e-70) {
                if (H * adn > 0.95 * n(i)) H = 0.95 * n(i) / adn;
            }
        }

        // Halving pass: with the activity model on, an amount may neither go
        // negative nor change by more than half; each violation halves H and
        // restarts the pass until its counter reaches 20.
        double c[NAQ + 1];  // applied change of species i
        int nneg = 0;
        int nlarge = 0;
        for (int i = 1; i <= NAQ;) {
            c[i] = H * dn(i);
            if (actflag == 1) {
                if (n(i) + c[i] < 0.0) {
                    ++nneg;
                    H = H / 2.0;
                    if (nneg < 20) {
                        i = 1;
                        continue;
                    }
                    failed = true;
                }
                if (std::fabs(c[i]) > 0.5 * std::fabs(n(i))) {
                    ++nlarge;
                    H = H / 2.0;
                    if (nlarge < 20) {
                        i = 1;
                        continue;
                    }
                    failed = true;
                }
            }
            ++i;
        }

        for (int i = 1; i <= NAQ; ++i) n(i) = n(i) + c[i];

        // Convergence on the indices before the step and the undamped extents;
        // the reactant amounts follow the damped step.
        double total = 0.0;
        for (int j = 1; j <= J; ++j) {
            const double S = MS.LNSATR(cond(j));
            const double x = A(j, J + 1);
            total += std::fabs(S) + std::fabs(x);
            if (std::fabs(S + 1.0) < 1e-70) failed = true;
            const double hx = H * x;
            amt(j) = amt(j) - hx;
            if (j <= 50) SS.REPHX[slot][j - 1] = hx;
        }

        double charge = 0.0;
        for (int i = 2; i <= NAQ; ++i) charge = charge + CHARGE(i) * n(i);
        if (std::fabs(charge) > 1e-10) failed = true;

        // A NaN passes every test above as if converged: a non-finite total or
        // amount is a failed iteration.
        if (!std::isfinite(total)) failed = true;
        for (int i = 1; i <= NAQ; ++i)
            if (!std::isfinite(n(i))) failed = true;

        if (iter == ITERMAX && total > 1e-10) failed = true;  // iteration limit
        if (!(total > 1e-10) || failed) break;

        // The amounts that start the next iteration, against those that
        // started each of the last NREPEAT; then kept in its slot. A repeat
        // of the last p iterations: the whole periods that fit before the
        // limit are taken at once, their extent steps applied in their order;
        // the iterations left (fewer than p) are made.
        if (watch && iter >= REPFROM - SS.NREPEAT) {
            const unsigned long long key = amountkey(np);
            int p = 0;
            if (iter >= REPFROM && J <= 50)
                for (int q = 1; q <= SS.NREPEAT && p == 0; ++q) {
                    const int s = (iter + 1 - q) % SS.NREPEAT;
                    if (SS.REPKEY[s] == key && std::memcmp(SS.REPN[s], np, sizeof SS.REPN[s]) == 0) p = q;
                }
            if (p == 0) {
                const int next = (iter + 1) % SS.NREPEAT;
                std::memcpy(SS.REPN[next], np, sizeof SS.REPN[next]);
                SS.REPKEY[next] = key;
            } else {
                watch = false;
                const int K = (ITERMAX - iter) / p * p;
                for (int m = 0; m < K; ++m) {
                    const double* hx = SS.REPHX[(iter + 1 - p + m % p) % SS.NREPEAT];
                    for (int j = 1; j <= J; ++j) amt(j) = amt(j) - hx[j - 1];
                }
                iter += K;
                if (iter == ITERMAX) {  // the limit, in the state of the iteration repeated last
                    failed = true;
                    break;
                }
            }
        }
    }

    // Largest saturation index of the pure phases (vapour excluded), from the
    // last activity evaluation; a tie keeps the lower component number.
    PHASEINDICES();
    SMAX = -1e30;
    for (int k = NION + 2; k <= NCOMP; ++k) {
        if (PHASETYPE(k) != 3 && MS.LNSATR(k) > SMAX) {
            SMAX = MS.LNSATR(k);
            IMAX = k;
        }
    }
    if (failed) status = 1;
}

}  // namespace merux
