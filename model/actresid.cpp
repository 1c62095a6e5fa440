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

// Two doubles in one vector register, for clearing storage two at a time with
// plain stores (the compiler turns a loop of stores of 0 into a string store
// or a memset call, whose start-up costs more than these small clears).
typedef double v2 __attribute__((vector_size(16)));
constexpr int NCLEAR = 16;  // rows of a Newton column cleared with fixed stores

// A(1..rows, q) = 0 for q = 1..cols; with up to NCLEAR rows, rows 1..NCLEAR.
void clearnewton(double* A, int rows, int cols) {
    const v2 zero = {};
    for (int q = 0; q < cols; ++q) {
        double* c = A + q * LDA;
        if (rows <= NCLEAR) {
#pragma GCC unroll 8
            for (int r = 0; r < NCLEAR; r += 2) std::memcpy(c + r, &zero, sizeof zero);
        } else {
            for (int r = 0; r < rows; ++r) c[r] = 0.0;
        }
    }
}

// The 9 x 9 composition derivatives set to 0.
void clearderivatives(Mat<double, NAQ, NAQ>& G) {
    const v2 zero = {};
#pragma GCC unroll 40
    for (int k = 0; k < NAQ * NAQ / 2; ++k) std::memcpy(G.a + 2 * k, &zero, sizeof zero);
    G.a[NAQ * NAQ - 1] = 0.0;
}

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
    unsigned ionmask;   // bit i set for each ion i with ν ≠ 0
    bool basis;         // an aqueous species that is its own basis (ν(k, k) > 0): no index, no row
    bool vapour;        // a member of the vapour phase (phase type 3)
    bool pure;          // a pure phase that the collecting row takes when supersaturated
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
                    c.ionmask |= 1u << i;
                    d += nu;
                    if (nu > 0) c.pos[c.npos++] = i;
                }
            }
            c.d = d;
            c.basis = k <= NAQ && STOICH(k, k) > 0;
            c.vapour = PHASETYPE(k) == 3;
            c.pure = k > NAQ && PHASETYPE(k) != 3;
        }
        return s;
    }();
    return S;
}

// ln of the molar mass of water in kg/mol and the terms d_k ln Mw that convert
// ln K from the molality scale to mole fractions; MOLMASS(1) is a table value
// that no set-up rewrites, so they are formed once per value.
struct MolalityTerms {
    double key = -1.0;          // the MOLMASS(1) they were formed from
    double lnMw = 0.0;
    double dlnMw[NCOMP + 1] = {};  // d_k ln Mw
};
const MolalityTerms& molalityterms(const StoichSparse& SP) {
    static MolalityTerms T;
    if (MOLMASS(1) != T.key) {
        T.key = MOLMASS(1);
        T.lnMw = std::log(0.001 * T.key);
        for (int k = 1; k <= NCOMP; ++k) T.dlnMw[k] = SP.col[k].d * T.lnMw;
    }
    return T;
}

// Saturation index of component k from the ln activities lna(1..9) of the
// species: 0 for a basis species, -10 with a constituent ion absent (bit set
// in absent), else the sum of the activities minus ln K on the mole-fraction
// scale and, with the vapour term on, the ln fugacity of a vapour component.
inline double componentindex(const StoichColumn& c, int k, const Arr<double, NAQ>& lna, unsigned absent,
                             const MolalityTerms& MT, bool vapour) {
    if (c.basis) return 0.0;
    if (c.ionmask & absent) return -10.0;
    double sk = 0.0;
    for (int m = 0; m < c.nion; ++m) sk += c.nuion[m] * lna(c.ion[m]);

    double fk = 0.0;  // ln fugacity of a vapour component
    if (c.vapour && vapour) SRKFUG(k, fk);

    // ln K on the molality scale, converted to mole fractions by the net ion count
    return c.nuw * lna(1) + sk - MS.LNK(k) - MT.dlnMw[k] - fk;
}

}  // namespace

void PHASEINDICES() {
    auto& D = MS.DEFERRED;
    if (D.pending == 0) return;
    D.pending = 0;
    const StoichSparse& SP = stoichsparse();
    const MolalityTerms& MT = molalityterms(SP);
    for (int k = NAQ + 1; k <= NCOMP; ++k)
        MS.LNSATR(k) = componentindex(SP.col[k], k, D.lna, D.absent, MT, false);
}

void EVALSAVE(EvalState& s) {
    PHASEINDICES();
    s.XMOLE = MS.XMOLE;
    s.LNGAM = MS.LNGAM;
    s.DLNGDN = MS.DLNGDN;
    s.LNSATR = MS.LNSATR;
    s.LNX = MS.LNX;
}

void EVALRESTORE(const EvalState& s) {
    MS.XMOLE = s.XMOLE;
    MS.LNGAM = s.LNGAM;
    MS.DLNGDN = s.DLNGDN;
    MS.LNSATR = s.LNSATR;
    MS.LNX = s.LNX;
    MS.DEFERRED.pending = 0;
}

void ACTRESID(const double* np, int mode, const int* condp, const int* reactp, int J, double* Ap, int actflag,
              int& status, bool phasefree) {
    const V1<const double> n{np};
    const V1<const int> cond{condp};
    const V1<const int> react{reactp};
    const M1<double> A{Ap, LDA};

    ++MS.NEVAL;
    MS.EVALDONE = 0;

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
        // The Newton solver reads rows and columns 1..J+1 only (a few rows
        // more are cleared with them); outside the admissible J the matrix is
        // cleared whole and no rows are written.
        if (rowsfit) {
            clearnewton(Ap, J + 1, J + 1);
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
        clearderivatives(MS.DLNGDN);
    }

    // 6. ln x (no floor for water, −170 for an ion at or below 1e-75)
    const double lnx1 = std::log(x(1));
    for (int i = 2; i <= NAQ; ++i) MS.LNX(i) = x(i) > 1e-75 ? std::log(x(i)) : -170.0;

    // ln of the mole-fraction activity of each species
    Arr<double, NAQ> lna;
    lna(1) = MS.LNGAM(1) + lnx1;
    for (int i = 2; i <= NAQ; ++i) lna(i) = MS.LNGAM(i) + MS.LNX(i);

    const StoichSparse& SP = stoichsparse();
    const MolalityTerms& MT = molalityterms(SP);
    const bool vapour = MS.IVAPFLAG * actflag == 1;

    // ions absent from the solution (x_i < 1e-75): bit i
    unsigned absent = 0;
    for (int i = 2; i <= NAQ; ++i)
        if (x(i) < 1e-75) absent |= 1u << i;

    // Row of each component in the condition list (its first position), and the
    // reaction of each extent column: the homogeneous reaction of an aqueous
    // condition, else the listed reaction. A number outside 1..NCOMP is a
    // reaction without species.
    unsigned char rowof[NCOMP + 1];  // positions up to J < LDA
    int colS[LDA];
    bool aqueousrows = true;  // every condition an aqueous species (or none)
    if (rowsfit) {
        for (int k = 0; k <= NCOMP; ++k) rowof[k] = 0;
        for (int q = J; q >= 1; --q) {
            if (cond(q) >= 1 && cond(q) <= NCOMP) rowof[cond(q)] = q;
            if (cond(q) > NAQ) aqueousrows = false;
        }
        for (int q = 1; q <= J; ++q) {
            const int S = cond(q) <= NAQ ? cond(q) : react(q);
            colS[q - 1] = (S >= 1 && S <= NCOMP) ? S : 0;
        }
    }

    // ∂(ln x_V + ln γ_V)/∂n_W; for an ideal solution every DLNGDN(V, W) is 0
    // and the quotient (0 - 1)/N is the same for all pairs
    const bool ideal = actflag != 1;
    const double b0 = (0.0 - 1.0) / N;
    auto dlnadn = [&](int V, int W) {
        const double b = ideal ? b0 : (MS.DLNGDN(V, W) - 1.0) / N;
        return V == W && n(W) > 1e-75 ? b + 1.0 / n(W) : b;
    };
    // With the activity model and several conditions the rows meet the same
    // pairs again and again: the columns W of the listed reactions are formed
    // for all V at once, two V at a time, each element as dlnadn forms it.
    const bool table = !ideal && rowsfit && J >= 2;
    double dlcol[NAQ + 1][NAQ + 1];  // dlcol[W][V - 1]
    if (table) {
        bool done[NAQ + 1] = {};
        const v2 N2 = {N, N}, one = {1.0, 1.0};
        for (int q = 1; q <= J; ++q) {
            const StoichColumn& r = SP.col[colS[q - 1]];
            for (int mw = 0; mw < r.nsp; ++mw) {
                const int W = r.sp[mw];
                if (done[W]) continue;
                done[W] = true;
                const double* g = MS.DLNGDN.col(W);
                double* d = dlcol[W];
                for (int p = 0; p + 1 < NAQ; p += 2) {
                    v2 gp;
                    std::memcpy(&gp, g + p, sizeof gp);
                    const v2 bp = (gp - one) / N2;
                    std::memcpy(d + p, &bp, sizeof bp);
                }
                d[NAQ - 1] = (g[NAQ - 1] - 1.0) / N;
                if (n(W) > 1e-75) d[W - 1] = d[W - 1] + 1.0 / n(W);
            }
        }
    }

    // 7. Saturation indices and Newton rows. A Newton run without phase
    // conditions reads neither the collecting row nor, until its end, the
    // indices of the non-aqueous components: with aqueous conditions alone
    // (and no vapour term) those indices are left for PHASEINDICES, which
    // forms them from the activities kept here.
    phasefree = phasefree && rowsfit;
    const bool defer = phasefree && aqueousrows && !vapour;
    auto& LNSATR = MS.LNSATR;
    auto& D = MS.DEFERRED;
    D.pending = 0;
    for (int k = 1; k <= (defer ? NAQ : NCOMP); ++k) {
        const StoichColumn& c = SP.col[k];
        const double Sk = componentindex(c, k, lna, absent, MT, vapour);
        LNSATR(k) = Sk;
        if (c.basis || (c.ionmask & absent)) continue;

        if (!rowsfit) continue;

        int O = rowof[k];
        if (O == 0) {
            if (phasefree || !(Sk > 1e-10 && c.pure)) continue;
            O = J + 1;  // the collecting row of supersaturated phases outside the list
        }

        for (int q = 1; q <= J; ++q) {
            const StoichColumn& r = SP.col[colS[q - 1]];
            double a = A(O, q);
            for (int mv = 0; mv < c.nsp; ++mv) {
                const int V = c.sp[mv];
                for (int mw = 0; mw < r.nsp; ++mw) {
                    const int W = r.sp[mw];
                    a += (c.nu[mv] * r.nu[mw]) * (table ? dlcol[W][V - 1] : dlnadn(V, W));
                }
            }
            A(O, q) = a;
        }
        A(O, J + 1) -= Sk;
    }
    if (defer) {
        for (int i = 1; i <= NAQ; ++i) D.lna(i) = lna(i);
        D.absent = absent;
        D.pending = 1;
    }
    MS.EVALDONE = 1;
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
