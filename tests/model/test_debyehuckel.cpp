#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "model/model.hpp"

using namespace merux;

namespace {

void atTemperature(double T) {
    MODELSETUP();
    for (int k = 1; k <= NCOMP; ++k) MS.LNKFAC(k) = 0.0;
    UNIQPSI(2, NAQ, T);
    STDSTATE(NAQ, T);
}

// mole fractions of a set of species amounts
Arr<double, NAQ> fractions(const Arr<double, NAQ>& n) {
    double N = 0;
    for (int i = 1; i <= NAQ; ++i) N += n(i);
    Arr<double, NAQ> x{};
    for (int i = 1; i <= NAQ; ++i) x(i) = n(i) / N;
    return x;
}

// 1 mol of NaCl per kilogram of water
Arr<double, NAQ> nacl1() {
    Arr<double, NAQ> n{};
    n(1) = 1000.0 / 18.01528;
    n(2) = 1.0;
    n(5) = 1.0;
    return n;
}

// Outputs of one call, each array started from a recognisable fill.
struct DHOut {
    Arr<double, NAQ> lngam;
    Arr<double, NAQ> dlngdt;
    Mat<double, 9, 9> dlngdn;
    int status;
};

DHOut runDH(int n, int mode, const Arr<double, NAQ>& x, double fill = 0.0) {
    DHOut o;
    for (int i = 1; i <= NAQ; ++i) o.lngam(i) = o.dlngdt(i) = fill;
    for (double& v : o.dlngdn.a) v = fill;
    o.status = 7;
    DEBYEHUCKEL(n, mode, x.data(), o.lngam.data(), o.dlngdt.data(), o.dlngdn.data(), o.status);
    return o;
}

bool sameBits(const DHOut& a, const DHOut& b) {
    return std::memcmp(&a.lngam, &b.lngam, sizeof a.lngam) == 0 &&
           std::memcmp(&a.dlngdt, &b.dlngdt, sizeof a.dlngdt) == 0 &&
           std::memcmp(&a.dlngdn, &b.dlngdn, sizeof a.dlngdn) == 0 && a.status == b.status;
}

}  // namespace

TEST(DebyeHuckel, OneMolalSodiumChloride) {
    atTemperature(298.15);
    const auto x = fractions(nacl1());
    const double Mw = 0.001 * MOLMASS(1);
    const double I = 0.5 * (x(2) + x(5)) / (Mw * x(1));
    ASSERT_NEAR(I, 1.0, 1e-13);  // I = 1, √I = 1, D = 2.5

    const DHOut o = runDH(NAQ, 0, x);
    EXPECT_EQ(o.status, 0);
    const double A = MS.ADH;
    // water: 2 Mw (D − 1/D − 2 ln D)/3.375 · A, about 0.00285 A
    EXPECT_NEAR(o.lngam(1), 2 * Mw * (2.1 - 2 * std::log(2.5)) / 3.375 * A, 1e-15);
    EXPECT_NEAR(o.lngam(1) / A, 0.00285, 5e-6);
    // ions: −z² A/2.5 before the infinite-dilution terms
    for (int i = 2; i <= NAQ; ++i) {
        const int z2 = CHARGE(i) * CHARGE(i);
        EXPECT_NEAR(o.lngam(i), -z2 * A / 2.5 - MS.GINFCOMB(i) - MS.GINFRES(i), 1e-12) << i;
    }
}

TEST(DebyeHuckel, NeutralityBoundaryOnMoleFractions) {
    atTemperature(298.15);
    Arr<double, NAQ> x{};
    x(1) = 0.999;
    x(2) = 0.001;  // σ exactly 0.001: accepted
    DHOut o = runDH(NAQ, 4, x, 0.5);
    EXPECT_EQ(o.status, 0);
    EXPECT_NE(o.lngam(2), 0.5);

    // just above: refused, nothing written but the status
    x(2) = std::nextafter(0.001, 1.0);
    DHOut before = runDH(NAQ, 0, x, 0.5);  // a refused call writes no array
    DHOut ref;
    for (int i = 1; i <= NAQ; ++i) ref.lngam(i) = ref.dlngdt(i) = 0.5;
    for (double& v : ref.dlngdn.a) v = 0.5;
    ref.status = -10;
    const Arr<double, NAQ> workBefore = MS.DHWORK;
    o = runDH(NAQ, 4, x, 0.5);
    EXPECT_TRUE(sameBits(o, ref));
    EXPECT_TRUE(sameBits(before, ref));
    EXPECT_EQ(std::memcmp(&workBefore, &MS.DHWORK, sizeof workBefore), 0);

    // an imbalance in amounts counts after division by the total amount:
    // 0.05 mol excess charge in 55.5 mol of water is below 0.001
    Arr<double, NAQ> n = nacl1();
    n(2) += 0.05;
    EXPECT_EQ(runDH(NAQ, 0, fractions(n)).status, 0);
    n(2) += 0.01;
    EXPECT_EQ(runDH(NAQ, 0, fractions(n)).status, -10);
}

TEST(DebyeHuckel, ModesChooseTheDerivatives) {
    atTemperature(310.0);
    Arr<double, NAQ> n = nacl1();
    n(7) = 0.3;  // Na2SO4 on top
    n(2) += 0.6;
    const auto x = fractions(n);
    const double fill = 0.25;

    const DHOut m0 = runDH(NAQ, 0, x, fill);
    const DHOut m2 = runDH(NAQ, 2, x, fill);
    const DHOut m3 = runDH(NAQ, 3, x, fill);
    const DHOut m4 = runDH(NAQ, 4, x, fill);

    // ln γ terms are the same in every mode
    for (int mode : {-1, 1, 2, 3, 4, 5, 6, 9}) {
        const DHOut o = runDH(NAQ, mode, x, fill);
        EXPECT_EQ(std::memcmp(&o.lngam, &m0.lngam, sizeof m0.lngam), 0) << mode;
    }
    // 0, 1, −1: no derivative touched
    for (int mode : {-1, 1}) EXPECT_TRUE(sameBits(runDH(NAQ, mode, x, fill), m0)) << mode;
    for (int i = 1; i <= NAQ; ++i) EXPECT_EQ(m0.dlngdt(i), fill);
    for (double v : m0.dlngdn.a) EXPECT_EQ(v, fill);
    // 2 and 5: temperature only; 3: composition only; 4 and 6+: both
    EXPECT_TRUE(sameBits(runDH(NAQ, 5, x, fill), m2));
    EXPECT_EQ(std::memcmp(&m2.dlngdn, &m0.dlngdn, sizeof m0.dlngdn), 0);
    EXPECT_EQ(std::memcmp(&m3.dlngdt, &m0.dlngdt, sizeof m0.dlngdt), 0);
    EXPECT_NE(std::memcmp(&m3.dlngdn, &m0.dlngdn, sizeof m0.dlngdn), 0);
    EXPECT_EQ(std::memcmp(&m4.dlngdt, &m2.dlngdt, sizeof m2.dlngdt), 0);
    EXPECT_EQ(std::memcmp(&m4.dlngdn, &m3.dlngdn, sizeof m3.dlngdn), 0);
    EXPECT_TRUE(sameBits(runDH(NAQ, 6, x, fill), m4));
    EXPECT_TRUE(sameBits(runDH(NAQ, 7, x, fill), m4));
}

TEST(DebyeHuckel, SolutionWithoutIons) {
    atTemperature(298.15);
    Arr<double, NAQ> x{};
    x(1) = 1.0;
    const DHOut o = runDH(NAQ, 4, x);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.lngam(1), 0.0);
    EXPECT_EQ(o.dlngdt(1), 0.0);
    for (int i = 2; i <= NAQ; ++i) EXPECT_EQ(o.lngam(i), -MS.GINFCOMB(i) - MS.GINFRES(i));
    for (double v : o.dlngdn.a) EXPECT_EQ(v, 0.0);  // √I = 0: no composition term

    // the derivative bracket of the ions is −dGINFRES/dT
    const double h = 1e-3;
    atTemperature(298.15 + h);
    const Arr<double, NAQ> gp = MS.GINFRES;
    atTemperature(298.15 - h);
    const Arr<double, NAQ> gm = MS.GINFRES;
    for (int i = 2; i <= NAQ; ++i) {
        const double fd = -(gp(i) - gm(i)) / (2 * h);
        EXPECT_NEAR(o.dlngdt(i), fd, 1e-7 * (1 + std::fabs(fd))) << i;
    }

    // a single species: only the water term, which is 0
    DHOut one = runDH(1, 4, x, 0.5);
    EXPECT_EQ(one.status, 0);
    EXPECT_EQ(one.lngam(1), 0.5);
    for (int i = 2; i <= NAQ; ++i) EXPECT_EQ(one.lngam(i), 0.5);
}

// The temperature derivative of everything the routine adds, against a central
// difference between two temperature states.
TEST(DebyeHuckel, TemperatureDerivativeMatchesDifferenceQuotient) {
    Arr<double, NAQ> n = nacl1();
    n(2) = 2.5;
    n(5) = 1.5;
    n(7) = 0.4;
    n(6) = 0.1;
    n(3) = 0.1;
    const auto x = fractions(n);
    for (double T : {273.15, 298.15, 350.0}) {
        const double h = 1e-3;
        atTemperature(T);
        const DHOut o = runDH(NAQ, 2, x);
        atTemperature(T + h);
        const DHOut p = runDH(NAQ, 0, x);
        atTemperature(T - h);
        const DHOut m = runDH(NAQ, 0, x);
        for (int i = 1; i <= NAQ; ++i) {
            const double fd = (p.lngam(i) - m.lngam(i)) / (2 * h);
            EXPECT_NEAR(o.dlngdt(i), fd, 1e-8 + 1e-6 * std::fabs(fd)) << "T " << T << " i " << i;
        }
    }
}

// N ∂/∂n_j of the Debye–Hückel terms, against a central difference in the amounts;
// and Gibbs–Duhem, Σ_i x_i N ∂ln γ_i/∂n_j = 0, which these terms satisfy alone.
TEST(DebyeHuckel, CompositionDerivativesMatchDifferenceQuotient) {
    atTemperature(298.15);
    Arr<double, NAQ> n = nacl1();
    n(2) = 3.0;
    n(5) = 2.0;
    n(7) = 0.4;
    n(6) = 0.2;
    double N = 0;
    for (int i = 1; i <= NAQ; ++i) N += n(i);
    const auto x = fractions(n);
    const DHOut o = runDH(NAQ, 3, x);

    for (int j = 1; j <= NAQ; ++j) {
        // a small excess charge of the perturbed amounts stays far inside the
        // neutrality tolerance; an absent ion may go slightly negative
        const double h = 1e-6 * (n(j) > 1 ? n(j) : 1.0);
        Arr<double, NAQ> np = n, nm = n;
        np(j) += h;
        nm(j) -= h;
        const double step = np(j) - nm(j);
        const DHOut p = runDH(NAQ, 0, fractions(np));
        const DHOut m = runDH(NAQ, 0, fractions(nm));
        ASSERT_EQ(p.status, 0);
        ASSERT_EQ(m.status, 0);
        for (int i = 1; i <= NAQ; ++i) {
            const double fd = N * (p.lngam(i) - m.lngam(i)) / step;
            EXPECT_NEAR(o.dlngdn(i, j), fd, 2e-6 * (1 + std::fabs(fd))) << i << "," << j;
        }
        double gd = 0;
        for (int i = 1; i <= NAQ; ++i) gd += x(i) * o.dlngdn(i, j);
        EXPECT_NEAR(gd, 0.0, 1e-15) << j;
        for (int i = 1; i <= NAQ; ++i) EXPECT_EQ(o.dlngdn(i, j), o.dlngdn(j, i));
    }
}
