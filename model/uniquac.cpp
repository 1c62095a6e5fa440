// UNIQUAC activity coefficients of the aqueous species (combinatorial plus
// residual, mole-fraction scale, symmetric convention) with their temperature
// and composition derivatives. Everything that depends on temperature alone
// (SMAT, CVEC, DLNSDT) comes from the last UNIQPSI call; one evaluation takes
// 3n + NAQ logarithms and no exponential.
#include <cmath>

#include "model/model.hpp"

namespace merux {

namespace {

constexpr double ZHALF = 5.0;  // half the coordination number, z/2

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

    // Combinatorial part, with the pure-species constant of CVEC.
    Arr<double, NAQ> C;
    for (int i = 1; i <= n; ++i) {
        const double q = QPAR(i);
        thetap(i) = q / sq;          // theta_i / x_i
        phip(i) = RPAR(i) / sr;      // Phi_i / x_i
        v(i) = RVEC(i) / sv;
        rho(i) = 1.0 - phip(i) / thetap(i);
        C(i) = std::log(v(i)) + CVEC(i) - v(i) - q * std::log(thetap(i)) -
               ZHALF * q * (std::log(phip(i) / thetap(i)) + rho(i));
    }

    // Row sums of the residual part. QMAT times a finite mole fraction: its exact
    // zeros add nothing and are skipped.
    for (int l = 1; l <= NAQ; ++l) {
        double a = 0.0, b = 0.0;
        for (int k = 1; k <= n; ++k) {
            if (QMAT(l, k) != 0.0) a += QMAT(l, k) * x(k);
            b += SMAT(l, k) * x(k);
        }
        A(l) = a;
        B(l) = b;
        lnB(l) = std::log(b);
    }
    for (int i = 1; i <= n; ++i) {
        for (int l = 1; l <= NAQ; ++l) {
            E(l, i) = SMAT(l, i) / B(l);
            F(l, i) = E(l, i) * A(l) - QMAT(l, i);
        }
    }

    // ln gamma = C - sum_l F(l, i) - sum_l QMAT(l, i) ln B_l. The second sum is
    // not thinned to the diagonal: ln B_l of a composition with negative amounts
    // may be NaN, and then so is every ln gamma.
    const V1<double> lngam{lngamp};
    for (int i = 1; i <= n; ++i) {
        double sF = 0.0, sQ = 0.0;
        for (int l = 1; l <= NAQ; ++l) {
            sF += F(l, i);
            sQ += QMAT(l, i) * lnB(l);
        }
        W.lngam(i) = C(i) - sF - sQ;
        lngam(i) = W.lngam(i);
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
    for (int i = 1; i <= n; ++i) {
        for (int j = i; j <= n; ++j) {
            double s = 0.0;
            for (int l = 1; l <= NAQ; ++l) s += E(l, j) * F(l, i) - E(l, i) * QMAT(l, j);
            const double g = (1.0 - v(i)) * (1.0 - v(j)) + QPAR(i) * thetap(j) * (1.0 - ZHALF * rho(i) * rho(j)) + s;
            G(i, j) = g;
            G(j, i) = g;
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
