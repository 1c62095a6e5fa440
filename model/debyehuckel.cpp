// Long-range electrostatic term of the aqueous activity model: an extended
// Debye–Hückel form on the molality scale, evaluated from mole fractions, added
// to the UNIQUAC ln γ of every species; the ions are then moved to the
// asymmetric convention (infinite dilution in water) by subtracting their
// UNIQUAC infinite-dilution terms.
#include <cmath>

#include "model/model.hpp"

namespace merux {

namespace {

// The terms of this routine depend on an ion only through z², and the ions of
// the data set carry few distinct z². Each term is evaluated once per distinct
// z² (or pair of them) with exactly the expression of the formula, so the bits
// are those of the term-by-term evaluation.
struct ChargeClasses {
    int m = 0;          // distinct z² among the ions
    int z2[NAQ];        // z² of class c (0-based)
    int cls[NAQ + 1];   // class of ion i = 2..NAQ
};

const ChargeClasses& chargeclasses() {
    static const ChargeClasses C = [] {
        ChargeClasses c;
        for (int i = 2; i <= NAQ; ++i) {
            const int z2 = CHARGE(i) * CHARGE(i);
            int k = 0;
            while (k < c.m && c.z2[k] != z2) ++k;
            if (k == c.m) c.z2[c.m++] = z2;
            c.cls[i] = k;
        }
        return c;
    }();
    return C;
}

}  // namespace

void DEBYEHUCKEL(int n, int mode, const double* xp, double* lngamp, double* dlngdtp,
                 double* dlngdnp, int& status) {
    const V1<const double> x{xp};
    const V1<double> lngam{lngamp};
    const V1<double> dlngdt{dlngdtp};
    const M1<double> C{dlngdnp, 9};
    Arr<double, NAQ>& work = MS.DHWORK;  // d(term)/dT: water in 1, ions in 2..n
    if (n > NAQ) n = NAQ;                // the species of the model are all there is

    // molar mass of water, kg/mol
    const double Mw = MOLMASS(1) * 0.001;

    // charge sum and Σ z² x over the ions
    double sigma = 0.0;
    double S2 = 0.0;
    for (int i = 2; i <= n; ++i) {
        const int z = CHARGE(i);
        sigma += z * x(i);
        S2 += (z * z) * x(i);
    }
    // ionic strength on the molality scale
    const double I = 0.5 * S2 / (Mw * x(1));

    // an electrically charged solution is refused before anything is written
    if (std::fabs(sigma) > 0.001) {
        status = -10;
        return;
    }
    status = 0;

    const double ADH = MS.ADH;
    const double DADT = MS.DADT;
    const double s = std::sqrt(I);
    const double D = 1.0 + MS.BDH * s;

    // ion terms −z² A √I / D, and their temperature derivative (A → dA/dT)
    const ChargeClasses& Z = chargeclasses();
    double tz[NAQ], wz[NAQ];
    for (int c = 0; c < Z.m; ++c) {
        tz[c] = -Z.z2[c] * ADH * s / D;
        wz[c] = -Z.z2[c] * DADT * s / D;
    }
    for (int i = 2; i <= n; ++i) {
        lngam(i) += tz[Z.cls[i]];
        work(i) = wz[Z.cls[i]];
    }

    // water term; the divisor is the fixed 3.375 (b³ for b = 1.5)
    const double Dterm = D - 1.0 / D - 2.0 * std::log(D);
    lngam(1) += 2.0 * ADH * Mw * Dterm / 3.375;
    work(1) = 2.0 * DADT * Mw * Dterm / 3.375;

    // ions referred to infinite dilution in water
    for (int i = 2; i <= n; ++i) lngam(i) = lngam(i) - MS.GINFCOMB(i) - MS.GINFRES(i);

    const bool tderiv = mode == 2 || mode >= 4;
    const bool nderiv = mode == 3 || mode == 4 || mode >= 6;

    if (tderiv) {
        // the bracket is −d(GINFRES(i)/q_i)/dT; GINFCOMB does not depend on T
        const auto& psi = MS.PSI;
        const auto& dpsi = MS.DPSIDT;
        dlngdt(1) += work(1);
        for (int i = 2; i <= n; ++i) {
            const double bracket =
                (dpsi(i, 1) - psi(i, 1) * dpsi(1, 1) / psi(1, 1)) / psi(1, 1) +
                dpsi(1, i) / psi(1, i) - dpsi(i, i) / psi(i, i);
            dlngdt(i) += QPAR(i) * bracket + work(i);
        }
    }

    if (!nderiv || s < 1e-20) return;

    // N ∂/∂n_j of the terms above at constant T: I depends only on n_i/n_1
    C(1, 1) -= I * Mw * ADH * s / (x(1) * (D * D));

    // ion–ion terms z_i² z_j² A / (4 Mw x_1 D² √I), and water–ion terms
    // z_j² A √I / (2 x_1 D²), placed symmetrically
    const double den = 4.0 * Mw * x(1) * (D * D) * s;
    double ii[NAQ][NAQ], wi[NAQ];
    for (int b = 0; b < Z.m; ++b) {
        for (int a = 0; a < Z.m; ++a) ii[b][a] = (Z.z2[a] * Z.z2[b]) * ADH / den;
        wi[b] = Z.z2[b] * ADH * s / (2.0 * x(1) * (D * D));
    }
    for (int j = 2; j <= n; ++j) {
        const double* iij = ii[Z.cls[j]];
        for (int i = 2; i <= n; ++i) C(i, j) -= iij[Z.cls[i]];
    }
    for (int j = 2; j <= n; ++j) {
        C(1, j) += wi[Z.cls[j]];
        C(j, 1) += wi[Z.cls[j]];
    }
}

}  // namespace merux
