// Activity evaluation of the aqueous solution: time limit, mole fractions,
// ln γ (UNIQUAC + Debye–Hückel, or ideal), the saturation index of every
// component and the Newton rows of a list of equilibrium conditions; and the
// saturation-index vector of the non-aqueous components.
#include <cmath>
#include <cstring>

#include "model/model.hpp"

namespace merux {

namespace {

constexpr int LDA = 50;  // leading dimension of the Newton matrix

// The nonzero entries of each STOICH column, so that the sums over the species
// of a reaction visit only the species that take part in it (the skipped terms
// are exact zeros).
struct StoichColumn {
    int nsp;            // species 1..9 with ν ≠ 0
    int sp[NAQ];
    int nu[NAQ];
    int nion;           // ions 2..9 with ν ≠ 0
    int ion[NAQ];
    double nuion[NAQ];  // their ν, as doubles (exact)
    int npos;           // ions 2..9 with ν > 0
    int pos[NAQ];
    double nuw;         // ν of water
    double d;           // net number of ions, Σ ν(i) over i = 2..9
};

struct StoichSparse {
    StoichColumn col[NCOMP + 1];  // col[k], k = 1..NCOMP; col[0] is an empty column
};

const StoichSparse& stoichsparse() {
    static const StoichSparse S = [] {
        StoichSparse s{};
        for (int k = 1; k <= NCOMP; ++k) {
            StoichColumn& c = s.col[k];
            c.nuw = STOICH(1, k);
            int d = 0;
            for (int i = 1; i <= NAQ; ++i) {
                const int nu = STOICH(i, k);
                if (nu == 0) continue;
                c.sp[c.nsp] = i;
                c.nu[c.nsp++] = nu;
                if (i >= 2) {
                    c.ion[c.nion] = i;
                    c.nuion[c.nion++] = nu;
                    d += nu;
                    if (nu > 0) c.pos[c.npos++] = i;
                }
            }
            c.d = d;
        }
        return s;
    }();
    return S;
}

// ln of the molar mass of water in kg/mol; MOLMASS(1) is a table value that no
// set-up rewrites, so the logarithm is taken once per value.
double lnmw() {
    static double key = -1.0;
    static double val = 0.0;
    if (MOLMASS(1) != key) {
        key = MOLMASS(1);
        val = std::log(0.001 * key);
    }
    return val;
}

}  // namespace

void ACTRESID(const double* np, int mode, const int* condp, const int* reactp, int J, double* Ap, int actflag,
              int& status) {
    const V1<const double> n{np};
    const V1<const int> cond{condp};
    const V1<const int> react{reactp};
    const M1<double> A{Ap, LDA};

    // 1. Time limit: elapsed CPU seconds, truncated toward zero
    const double elapsed = std::trunc(CPUTIMECACHED() - MS.CPUSTART);
    if (elapsed > MS.CPULIMIT) {
        MS.ITIMEOUT = 1;
        return;
    }

    // 2. ln γ starts from zero; the Newton matrix is cleared where it is read
    for (int i = 1; i <= NAQ; ++i) MS.LNGAM(i) = 0.0;
    const bool newton = mode == 3 || mode == 4;
    // rows 1..J+1 and columns 1..J+1 must fit the leading dimension
    const bool rowsfit = newton && J >= 0 && J < LDA;
    if (newton) {
        // The Newton solver reads rows and columns 1..J+1 only; outside the
        // admissible J the matrix is cleared whole and no rows are written.
        if (rowsfit) {
            for (int q = 1; q <= J + 1; ++q)
                for (int r = 1; r <= J + 1; ++r) A(r, q) = 0.0;
        } else {
            std::memset(Ap, 0, sizeof(double) * LDA * LDA);
        }
    }

    // 3. No water: nothing to evaluate
    if (n(1) < 1e-75) return;

    // 4. Mole fractions
    double N = 0.0;  // total amount of the aqueous species
    for (int i = 1; i <= NAQ; ++i) N += n(i);
    auto& x = MS.XMOLE;
    for (int i = 1; i <= NAQ; ++i) x(i) = n(i) / N;

    // 5. Activity coefficients
    if (actflag == 1) {
        if (MS.IVAPFLAG == 1) {
            double unused = 0.0;
            SRKFUG(0, unused);
        }
        // UNIQUAC derivative selector: 0 none, 1 composition, 2 temperature, 3 both
        const int umode = mode == 2 ? 2 : mode == 3 ? 1 : mode == 4 ? 3 : 0;
        UNIQLNGAM(umode, NAQ, x.data(), MS.LNGAM.data(), MS.DLNGDN.data(), MS.DLNGDT.data());
        DEBYEHUCKEL(NAQ, mode, x.data(), MS.LNGAM.data(), MS.DLNGDT.data(), MS.DLNGDN.data(), status);
        if (status != 0) return;  // not electrically neutral
    } else {
        status = 0;
        std::memset(MS.DLNGDN.data(), 0, sizeof(MS.DLNGDN.a));
    }

    // 6. ln x (no floor for water, −170 for an ion at or below 1e-75)
    const double lnx1 = std::log(x(1));
    for (int i = 2; i <= NAQ; ++i) MS.LNX(i) = x(i) > 1e-75 ? std::log(x(i)) : -170.0;
    const double lnMw = lnmw();

    // ln of the mole-fraction activity of each species
    Arr<double, NAQ> lna;
    lna(1) = MS.LNGAM(1) + lnx1;
    for (int i = 2; i <= NAQ; ++i) lna(i) = MS.LNGAM(i) + MS.LNX(i);

    const StoichSparse& SP = stoichsparse();
    const bool vapour = MS.IVAPFLAG * actflag == 1;

    // Row of each component in the condition list (its first position), and the
    // reaction of each extent column: the homogeneous reaction of an aqueous
    // condition, else the listed reaction. A number outside 1..NCOMP is a
    // reaction without species.
    int rowof[NCOMP + 1];
    int colS[LDA];
    if (rowsfit) {
        for (int k = 0; k <= NCOMP; ++k) rowof[k] = 0;
        for (int q = J; q >= 1; --q)
            if (cond(q) >= 1 && cond(q) <= NCOMP) rowof[cond(q)] = q;
        for (int q = 1; q <= J; ++q) {
            const int S = cond(q) <= NAQ ? cond(q) : react(q);
            colS[q - 1] = (S >= 1 && S <= NCOMP) ? S : 0;
        }
    }

    // ∂(ln x_V + ln γ_V)/∂n_W
    auto dlnadn = [&](int V, int W) {
        const double b = (MS.DLNGDN(V, W) - 1.0) / N;
        return V == W && n(W) > 1e-75 ? b + 1.0 / n(W) : b;
    };

    // 7. Saturation indices and Newton rows
    auto& LNSATR = MS.LNSATR;
    for (int k = 1; k <= NCOMP; ++k) {
        LNSATR(k) = 0.0;
        if (k <= NAQ && STOICH(k, k) > 0) continue;  // basis species

        const StoichColumn& c = SP.col[k];
        double sk = 0.0;
        bool absent = false;
        for (int m = 0; m < c.nion; ++m) {
            const int i = c.ion[m];
            if (x(i) < 1e-75) {
                absent = true;
                break;
            }
            sk += c.nuion[m] * lna(i);
        }
        if (absent) {
            LNSATR(k) = -10.0;
            continue;
        }

        double fk = 0.0;  // ln fugacity of a vapour component
        if (PHASETYPE(k) == 3 && vapour) SRKFUG(k, fk);

        // ln K on the molality scale, converted to mole fractions by the net ion count
        const double Sk = c.nuw * lna(1) + sk - MS.LNK(k) - c.d * lnMw - fk;
        LNSATR(k) = Sk;

        const bool collect = Sk > 1e-10 && k > NAQ && PHASETYPE(k) != 3;
        if (!rowsfit) continue;

        int O = rowof[k];
        if (O == 0) {
            if (!collect) continue;
            O = J + 1;  // the collecting row of supersaturated phases outside the list
        }

        for (int q = 1; q <= J; ++q) {
            const StoichColumn& r = SP.col[colS[q - 1]];
            double a = A(O, q);
            for (int mv = 0; mv < c.nsp; ++mv) {
                const int V = c.sp[mv];
                for (int mw = 0; mw < r.nsp; ++mw) {
                    const int W = r.sp[mw];
                    a += (c.nu[mv] * r.nu[mw]) * dlnadn(V, W);
                }
            }
            A(O, q) = a;
        }
        A(O, J + 1) -= Sk;
    }
}

void SATINDEX(const double* np, double* SIp) {
    const V1<const double> n{np};
    const V1<double> SI{SIp};

    for (int j = 1; j <= NCOMP; ++j) SI(j) = 0.0;
    double total = 0.0;
    for (int i = 1; i <= NAQ; ++i) total += n(i);
    if (total < 1e-30) return;

    const StoichSparse& SP = stoichsparse();
    for (int j = NAQ + 1; j <= NCOMP; ++j) {
        // product of the amounts of the ions the component dissolves into
        const StoichColumn& c = SP.col[j];
        double p = 1.0;
        for (int m = 0; m < c.npos; ++m) p *= n(c.pos[m]);
        SI(j) = p > 1e-30 ? MS.LNSATR(j) : -50.0;
    }
}

}  // namespace merux
