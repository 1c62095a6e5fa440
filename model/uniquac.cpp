// UNIQUAC activity coefficients of the aqueous species (combinatorial plus
// residual, mole-fraction scale, symmetric convention) with their temperature
// and composition derivatives. Everything that depends on temperature alone
// (SMAT, CVEC, DLNSDT) comes from the last UNIQPSI call; one evaluation takes
// at most 3n + NAQ logarithms and no exponential.
//
// The Newton iteration calls this routine in every step, with n = NAQ, the
// diagonal QMAT of the set-up and a composition whose row sums B_l are
// positive and finite, so that every E(l, i) and ln B_l is finite. For that
// case the loops over species run two species at a time in one SSE2 register,
// and the products with the factor QMAT(l, j) = 0 (l != j) are left out of the
// sums over l: such a product is a zero, and a zero of either sign added to a
// sum that started at +0 changes no bit of it (such a sum is never -0). Every
// element is formed with the operations of the formula in the order it gives,
// so the results are those of the plain loops bit for bit; every other case
// runs the plain loops.
#include <cmath>
#include <cstring>

#include "model/model.hpp"

namespace merux {

namespace {

constexpr double ZHALF = 5.0;  // half the coordination number, z/2

// Two doubles in one vector register: +, -, * and / act on each of them
// exactly as on a double.
typedef double v2 __attribute__((vector_size(16)));
constexpr int NPAIR = (NAQ + 1) / 2;  // species pairs (j, j + 1), the last one padded
static_assert(NAQ % 2 == 1, "the pairs cover species 1..NAQ-1, the last species stands alone");
inline v2 splat(double a) { return v2{a, a}; }

// For each species, the first earlier species with the same q and r (0: none).
struct Twins {
    int of[NAQ + 1];
};
const Twins& twins() {
    static const Twins T = [] {
        Twins t{};
        for (int i = 1; i <= NAQ; ++i)
            for (int k = i - 1; k >= 1; --k)
                if (QPAR(k) == QPAR(i) && RPAR(k) == RPAR(i)) t.of[i] = k;
        return t;
    }();
    return T;
}

// True when every entry of QMAT off the diagonal is +0: the bit patterns of
// the off-diagonal entries ORed together, two at a time.
typedef long long v2i __attribute__((vector_size(16)));
struct OffDiagonal {
    long long mask[NAQ * NAQ + 1];  // all ones off the diagonal, 0 on it and in the padding
};
constexpr OffDiagonal makeOffDiagonal() {
    OffDiagonal m{};
    for (int idx = 0; idx < NAQ * NAQ; ++idx) m.mask[idx] = idx % (NAQ + 1) == 0 ? 0 : -1;
    return m;
}
constexpr OffDiagonal OFFDIAG = makeOffDiagonal();

bool diagonalQ() {
    const double* q = MS.QMAT.data();
    v2i off = {};
    for (int p = 0; p < NAQ * NAQ / 2; ++p) {
        v2i u, m;
        std::memcpy(&u, q + 2 * p, sizeof u);
        std::memcpy(&m, OFFDIAG.mask + 2 * p, sizeof m);
        off |= u & m;
    }
    // the last entry, (NAQ, NAQ), is on the diagonal
    return (off[0] | off[1]) == 0;
}

// The sums over l of row i of the composition derivatives for the pairs of j
// from P0 on, all pairs at once, each summed over l in order: s_j +=
// E(l, j) F(l, i), less E(l, i) QMAT(l, j) in the pair holding j = l (the
// only one where QMAT(l, j) is not 0). A term with F(l, i) = 0 adds a zero
// of either sign to a sum that is never -0 (it starts at +0) and changes no
// bit of it, so the terms are added whatever F(l, i) is.
template <int P0>
inline void Gsums(const double* fi, const double* ei, const v2 (&ET)[NAQ][NPAIR], const v2 (&QD)[NAQ],
                  v2 (&s)[NPAIR]) {
    for (int p = P0; p < NPAIR; ++p) s[p] = v2{};
#pragma GCC unroll 9
    for (int l = 0; l < NAQ; ++l) {
        const v2 f = splat(fi[l]);
#pragma GCC unroll 5
        for (int p = P0; p < NPAIR; ++p) {
            if (l / 2 == p)
                s[p] += ET[l][p] * f - splat(ei[l]) * QD[l];
            else
                s[p] += ET[l][p] * f;
        }
    }
}

// Row i of the composition derivatives from the pair P0 holding j = i on,
// G(i, j) = (1 - v_i)(1 - v_j) + q_i theta'_j (1 - z/2 rho_i rho_j) + s_j,
// stored with its mirror G(j, i); of the pair P0 a lane with j < i is not
// stored, nor the padding lane j = NAQ + 1.
struct GRow {
    int i;
    v2 omvi, qi, zri;  // 1 - v_i, q_i, z/2 rho_i
};
template <int P0>
inline void Grow(const GRow& r, const double* fi, const double* ei, const v2 (&ET)[NAQ][NPAIR], const v2 (&QD)[NAQ],
                 const v2 (&omv)[NPAIR], const v2 (&th)[NPAIR], const v2 (&rh)[NPAIR], const M1<double>& G) {
    v2 s[NPAIR];
    Gsums<P0>(fi, ei, ET, QD, s);
#pragma GCC unroll 5
    for (int p = P0; p < NPAIR; ++p) {
        const v2 g = r.omvi * omv[p] + r.qi * th[p] * (splat(1.0) - r.zri * rh[p]) + s[p];
#pragma GCC unroll 2
        for (int h = 0; h < 2; ++h) {
            const int j = 2 * p + 1 + h;
            if (j > NAQ || (p == P0 && j < r.i)) continue;
            G(r.i, j) = g[h];
            G(j, r.i) = g[h];
        }
    }
}

// ln gamma into UNIQWORK.lngam and lngam(1..n); with mode 2 or more the
// temperature derivatives into dlngdt(1..n); with every mode but 0 and 2 the
// composition derivatives G(i, j) = N d ln gamma_i / d n_j into G (ld 9).
void uniquac(int mode, int n, const double* xp, double* lngamp, double* Gp, double* dlngdtp) {
    const V1<const double> x{xp};
    auto& W = MS.UNIQWORK;
    auto& thetap = W.thetap;
    auto& phip = W.phip;
    auto& v = W.v;
    auto& rho = W.rho;
    auto& A = W.A;
    auto& B = W.B;
    auto& lnB = W.lnB;
    auto& E = W.E;
    auto& F = W.F;
    const auto& QMAT = MS.QMAT;
    const auto& RVEC = MS.RVEC;
    const auto& SMAT = MS.SMAT;
    const auto& CVEC = MS.CVEC;

    // Surface, volume and combinatorial-volume sums of the composition.
    double sq = 0.0, sr = 0.0, sv = 0.0;
    for (int k = 1; k <= n; ++k) {
        sq += QPAR(k) * x(k);
        sr += RPAR(k) * x(k);
        sv += RVEC(k) * x(k);
    }

    // Combinatorial part, with the pure-species constant of CVEC. Species with
    // the same q, r, r' and CVEC (the tables give H+ and the two placeholder
    // ions the same) have the same terms: their logarithms are taken once, and
    // the quotient phi'/theta' of rho and of its logarithm is formed once.
    Arr<double, NAQ> C;
    Arr<double, NAQ> pt;  // phi'_i / theta'_i
    if (n == NAQ) {
        // all species at once, two at a time
        const double* q = QPAR.data();
        const double* r = RPAR.data();
        const double* rv = RVEC.data();
        const v2 sq2 = splat(sq), sr2 = splat(sr), sv2 = splat(sv);
        for (int p = 0; p < NAQ / 2; ++p) {
            v2 qp, rp, rvp;
            std::memcpy(&qp, q + 2 * p, sizeof qp);
            std::memcpy(&rp, r + 2 * p, sizeof rp);
            std::memcpy(&rvp, rv + 2 * p, sizeof rvp);
            const v2 th = qp / sq2, ph = rp / sr2, vv = rvp / sv2;
            const v2 ptp = ph / th;
            const v2 rh = splat(1.0) - ptp;
            std::memcpy(thetap.data() + 2 * p, &th, sizeof th);
            std::memcpy(phip.data() + 2 * p, &ph, sizeof ph);
            std::memcpy(v.data() + 2 * p, &vv, sizeof vv);
            std::memcpy(pt.data() + 2 * p, &ptp, sizeof ptp);
            std::memcpy(rho.data() + 2 * p, &rh, sizeof rh);
        }
    }
    for (int i = (n == NAQ ? NAQ : 1); i <= n; ++i) {
        thetap(i) = QPAR(i) / sq;    // theta_i / x_i
        phip(i) = RPAR(i) / sr;      // Phi_i / x_i
        v(i) = RVEC(i) / sv;
        pt(i) = phip(i) / thetap(i);
        rho(i) = 1.0 - pt(i);
    }
    const Twins& TWIN = twins();
    for (int i = 1; i <= n; ++i) {
        const int twin = TWIN.of[i];
        if (twin != 0 && RVEC(twin) == RVEC(i) && CVEC(twin) == CVEC(i)) {
            C(i) = C(twin);
            continue;
        }
        const double q = QPAR(i);
        C(i) = std::log(v(i)) + CVEC(i) - v(i) - q * std::log(thetap(i)) - ZHALF * q * (std::log(pt(i)) + rho(i));
    }

    // Row sums of the residual part. QMAT times a finite mole fraction: its
    // exact zeros add nothing and are skipped; with QMAT diagonal, only
    // QMAT(l, l) x_l is left of A_l.
    const bool fast = n == NAQ && diagonalQ();
    if (fast) {
        for (int l = 1; l <= NAQ; ++l) A(l) = QMAT(l, l) != 0.0 ? 0.0 + QMAT(l, l) * x(l) : 0.0;
        // B_l for all rows at once, each summed over k in order
        v2 b[NPAIR] = {};
        double b9 = 0.0;
        for (int k = 1; k <= NAQ; ++k) {
            const double* s = SMAT.col(k);
            const v2 xk = splat(x(k));
            for (int p = 0; p < NPAIR - 1; ++p) {
                v2 sp;
                std::memcpy(&sp, s + 2 * p, sizeof sp);
                b[p] += sp * xk;
            }
            b9 += s[NAQ - 1] * x(k);
        }
        for (int p = 0; p < NPAIR - 1; ++p) {
            B(2 * p + 1) = b[p][0];
            B(2 * p + 2) = b[p][1];
        }
        B(NAQ) = b9;
    } else {
        for (int l = 1; l <= NAQ; ++l) {
            double a = 0.0, b = 0.0;
            for (int k = 1; k <= n; ++k) {
                if (QMAT(l, k) != 0.0) a += QMAT(l, k) * x(k);
                b += SMAT(l, k) * x(k);
            }
            A(l) = a;
            B(l) = b;
        }
    }
    // with every B_l positive and finite, E and ln B are finite
    bool finite = true;
    for (int l = 1; l <= NAQ; ++l) {
        lnB(l) = std::log(B(l));
        finite = finite && B(l) > 0.0 && B(l) < HUGE_VAL;
    }

    const V1<double> lngam{lngamp};
    if (!(fast && finite)) {
        for (int i = 1; i <= n; ++i) {
            for (int l = 1; l <= NAQ; ++l) {
                E(l, i) = SMAT(l, i) / B(l);
                F(l, i) = E(l, i) * A(l) - QMAT(l, i);
            }
        }
        // ln gamma = C - sum_l F(l, i) - sum_l QMAT(l, i) ln B_l. The second sum
        // is not thinned to the diagonal here: ln B_l of a composition with
        // negative amounts may be NaN, and then so is every ln gamma.
        for (int i = 1; i <= n; ++i) {
            double sF = 0.0, sQ = 0.0;
            for (int l = 1; l <= NAQ; ++l) {
                sF += F(l, i);
                sQ += QMAT(l, i) * lnB(l);
            }
            W.lngam(i) = C(i) - sF - sQ;
            lngam(i) = W.lngam(i);
        }
    } else {
        // E(l, i) = SMAT(l, i) / B_l and F(l, i) = E(l, i) A_l - QMAT(l, i),
        // column by column
        v2 Bp[NPAIR - 1], Ap[NPAIR - 1];  // B_l and A_l in pairs of rows, the last row apart
        for (int p = 0; p < NPAIR - 1; ++p) {
            Bp[p] = v2{B(2 * p + 1), B(2 * p + 2)};
            Ap[p] = v2{A(2 * p + 1), A(2 * p + 2)};
        }
        for (int i = 1; i <= NAQ; ++i) {
            double* e = E.col(i);
            double* f = F.col(i);
            const double* s = SMAT.col(i);
            const double* qm = QMAT.col(i);
            for (int p = 0; p < NPAIR - 1; ++p) {
                v2 sp, qp;
                std::memcpy(&sp, s + 2 * p, sizeof sp);
                std::memcpy(&qp, qm + 2 * p, sizeof qp);
                const v2 ep = sp / Bp[p];
                const v2 fp = ep * Ap[p] - qp;
                std::memcpy(e + 2 * p, &ep, sizeof ep);
                std::memcpy(f + 2 * p, &fp, sizeof fp);
            }
            const int l = NAQ - 1;  // the last row
            e[l] = s[l] / B.a[l];
            f[l] = e[l] * A.a[l] - qm[l];
        }
        // ln gamma = C - sum_l F(l, i) - sum_l QMAT(l, i) ln B_l; of the second
        // sum only the diagonal term is not zero
        for (int i = 1; i <= NAQ; ++i) {
            const double* f = F.col(i);
            double sF = 0.0;
            for (int l = 0; l < NAQ; ++l) sF += f[l];
            const double sQ = 0.0 + QMAT(i, i) * lnB(i);
            W.lngam(i) = C(i) - sF - sQ;
            lngam(i) = W.lngam(i);
        }
    }

    if (mode == 0) return;

    if (mode >= 2) {
        // D_l = d ln B_l / dT; the combinatorial part does not depend on T.
        const auto& DLNSDT = MS.DLNSDT;
        auto& D = W.D;
        for (int l = 1; l <= NAQ; ++l) {
            double s = 0.0;
            for (int k = 1; k <= n; ++k) s += x(k) * SMAT(l, k) * DLNSDT(l, k);
            D(l) = s / B(l);
        }
        const V1<double> dlngdt{dlngdtp};
        for (int i = 1; i <= n; ++i) {
            double s = 0.0;
            for (int l = 1; l <= NAQ; ++l) s += F(l, i) * (D(l) - DLNSDT(l, i));
            dlngdt(i) = s;
        }
        if (mode == 2) return;
    }

    // N d ln gamma_i / d n_j, symmetric: evaluated on and above the diagonal and mirrored.
    const M1<double> G{Gp, NAQ};
    if (!(fast && finite)) {
        for (int i = 1; i <= n; ++i) {
            for (int j = i; j <= n; ++j) {
                double s = 0.0;
                for (int l = 1; l <= NAQ; ++l) s += E(l, j) * F(l, i) - E(l, i) * QMAT(l, j);
                const double g =
                    (1.0 - v(i)) * (1.0 - v(j)) + QPAR(i) * thetap(j) * (1.0 - ZHALF * rho(i) * rho(j)) + s;
                G(i, j) = g;
                G(j, i) = g;
            }
        }
        return;
    }

    // Row i for all pairs of j from the one holding the diagonal on (a lane
    // below the diagonal comes along and is not stored): for each l in order,
    // s_j += E(l, j) F(l, i) - E(l, i) QMAT(l, j), where QMAT(l, j) is 0 but
    // for j = l (Gsums).
    v2 ET[NAQ][NPAIR];                 // E(l, j) by rows, in pairs of j
    v2 QD[NAQ];                        // QMAT(l, j) of the pair holding j = l
    v2 omv[NPAIR], th[NPAIR], rh[NPAIR];  // 1 - v_j, theta'_j, rho_j
    for (int l = 0; l < NAQ; ++l) {
        for (int p = 0; p < NPAIR; ++p) {
            const int j = 2 * p + 1;  // 1-based first species of the pair
            ET[l][p] = v2{E(l + 1, j), j + 1 <= NAQ ? E(l + 1, j + 1) : 0.0};
        }
        // QMAT(l, j) of the pair holding j = l: the diagonal entry in its
        // lane, +0 (every entry off the diagonal, here) in the other
        const double q = QMAT(l + 1, l + 1);
        QD[l] = l % 2 == 0 ? v2{q, 0.0} : v2{0.0, q};
    }
    for (int p = 0; p < NPAIR; ++p) {
        const int j = 2 * p + 1;
        const bool two = j + 1 <= NAQ;
        omv[p] = v2{1.0 - v(j), two ? 1.0 - v(j + 1) : 0.0};
        th[p] = v2{thetap(j), two ? thetap(j + 1) : 0.0};
        rh[p] = v2{rho(j), two ? rho(j + 1) : 0.0};
    }
    for (int i = 1; i <= NAQ; ++i) {
        const double* fi = F.col(i);
        const double* ei = E.col(i);
        const GRow r{i, splat(1.0 - v(i)), splat(QPAR(i)), splat(ZHALF * rho(i))};
        switch ((i - 1) / 2) {  // from the pair holding j = i
            case 0: Grow<0>(r, fi, ei, ET, QD, omv, th, rh, G); break;
            case 1: Grow<1>(r, fi, ei, ET, QD, omv, th, rh, G); break;
            case 2: Grow<2>(r, fi, ei, ET, QD, omv, th, rh, G); break;
            case 3: Grow<3>(r, fi, ei, ET, QD, omv, th, rh, G); break;
            default: Grow<4>(r, fi, ei, ET, QD, omv, th, rh, G); break;
        }
    }
}

}  // namespace

void UNIQLNGAM(int mode, int n, const double* x, double* lngam, double* dlngdn, double* dlngdt) {
    uniquac(mode, n, x, lngam, dlngdn, dlngdt);
}

void UNIQGAM(int n, int mode, const double* x, double* lngam, double* dlngdt, double* dlngdn) {
    // Modes of the activity model: 0 and 1 ln gamma alone, 2 with d/dT, 3 with
    // the composition derivatives, 4 with both. Any other mode gives ln gamma alone.
    int m = 0;
    switch (mode) {
        case 2: m = 2; break;
        case 3: m = 1; break;
        case 4: m = 3; break;
        default: m = 0; break;
    }
    uniquac(m, n, x, lngam, dlngdn, dlngdt);
}

void UNIQGAM2(int mode, int sel, int n, const double* x, double* value, double* dvdn, double* dvdt) {
    Arr<double, NAQ> lngam;
    Mat<double, NAQ, NAQ> G;
    Arr<double, NAQ> dlngdt;
    uniquac(mode, n, x, lngam.data(), G.data(), dlngdt.data());

    const V1<const double> xv{x};
    const V1<double> val{value};
    Arr<double, NAQ> gam;  // gamma_i
    for (int i = 1; i <= n; ++i) {
        gam(i) = std::exp(lngam(i));
        if (sel == 2)
            val(i) = lngam(i);
        else if (sel == 1)
            val(i) = xv(i) * gam(i);
        else
            val(i) = gam(i);
    }
    if (mode == 0) return;

    if (mode >= 2) {
        // d gamma/dT = gamma d ln gamma/dT, d (x gamma)/dT likewise at fixed x.
        const V1<double> dT{dvdt};
        for (int i = 1; i <= n; ++i) dT(i) = sel == 2 ? dlngdt(i) : val(i) * dlngdt(i);
        if (mode == 2) return;
    }

    const M1<double> dN{dvdn, NAQ};
    for (int i = 1; i <= n; ++i) {
        for (int j = i; j <= n; ++j) {
            const double g = G(i, j);
            if (sel <= 0) {
                // N d gamma_a / d n_b = gamma_a G(a, b)
                dN(i, j) = gam(i) * g;
                dN(j, i) = gam(j) * g;
            } else if (sel == 1) {
                // N d (x_a gamma_a) / d n_b = x_a gamma_a (G(a, b) - 1) + delta_ab gamma_a
                dN(i, j) = xv(i) * gam(i) * (g - 1.0);
                dN(j, i) = xv(j) * gam(j) * (g - 1.0);
                if (i == j) dN(i, i) += gam(i);
            } else {
                dN(i, j) = g;
                dN(j, i) = g;
            }
        }
    }
}

}  // namespace merux
