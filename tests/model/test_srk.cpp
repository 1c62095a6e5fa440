#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>

#include "model/model.hpp"

using namespace merux;

namespace {

// Vapour of the given components and mole fractions at T (K) and P (bar).
void vapour(double T, double P, std::initializer_list<int> comps, std::initializer_list<double> ys) {
    MODELSETUP();
    MS.TSYS = T;
    MS.PSYS = P;
    MS.NVAPLIST = 0;
    for (int c : comps) MS.IVAPLIST(++MS.NVAPLIST) = c;
    int p = 0;
    for (double y : ys) MS.YVAP(++p) = y;
}

double computeMode() {
    double v = 0.0;
    SRKFUG(0, v);
    return v;
}

// the residual of the monic cubic at a root
double cubic(double a2, double a1, double a0, double z) { return ((z + a2) * z + a1) * z + a0; }

}  // namespace

TEST(Srk, WaterVapourAt100CAnd1Bar) {
    vapour(373.15, 1.0, {27}, {1.0});
    computeMode();
    const double T = 373.15, P = 1.0;
    const double w = ACENTRIC(27);
    const double m = 0.48 + 1.574 * w - 0.176 * w * w;
    EXPECT_NEAR(m, 1.00, 0.005);
    const double alpha = std::pow(1 + m * (1 - std::sqrt(T / TCRIT(27))), 2);
    EXPECT_NEAR(alpha, 1.54, 0.005);
    EXPECT_NEAR(MS.SRKA(1), 1.25e3, 5);
    EXPECT_NEAR(MS.SRKB(1), 0.254, 0.0005);
    const double A = MS.SRKA(1) * P / (T * T), B = MS.SRKB(1) * P / T;
    EXPECT_NEAR(A, 0.00897, 0.000005);
    EXPECT_NEAR(B, 0.000681, 0.0000005);

    // three real roots, the largest taken
    double re[3] = {MS.ZROOTS(1), MS.ZROOTS(2), MS.ZROOTS(3)};
    std::sort(re, re + 3);
    EXPECT_NEAR(re[0], 0.000818, 5e-7);
    EXPECT_NEAR(re[1], 0.00753, 5e-6);
    EXPECT_NEAR(re[2], 0.992, 5e-4);
    for (int k = 4; k <= 6; ++k) EXPECT_LT(std::fabs(MS.ZROOTS(k)), 1e-10);
    const double Z = re[2];

    // y = 1: ln φ = (Z − 1) − ln(Z − B) − (A/B) ln(1 + B/Z); at 1 bar ln f = ln φ
    EXPECT_NEAR(MS.LNPHIVAP(1), (Z - 1) - std::log(Z - B) - A / B * std::log(1 + B / Z), 1e-14);
    EXPECT_NEAR(MS.LNPHIVAP(1), -0.00832, 5e-6);
    EXPECT_EQ(MS.LNFVAP(1), MS.LNPHIVAP(1));
    for (int p = 2; p <= 9; ++p) EXPECT_EQ(MS.LNFVAP(p), 0.0);

    // look-up: the stored value for a listed component, the caller's value otherwise
    double v = 3.5;
    SRKFUG(27, v);
    EXPECT_EQ(v, MS.LNFVAP(1));
    v = 3.5;
    SRKFUG(26, v);
    EXPECT_EQ(v, 3.5);
}

TEST(Srk, PressureLimitOfTheFugacityModel) {
    vapour(600.0, 1000.0, {27}, {1.0});
    computeMode();  // exactly 1000 bar is evaluated
    const double lnphi = MS.LNPHIVAP(1);
    EXPECT_NE(MS.LNFVAP(1), 0.0);
    EXPECT_NE(lnphi, 0.0);

    MS.PSYS = 1000.0000001;  // above: ln f = 0, ln φ kept
    computeMode();
    EXPECT_EQ(MS.LNFVAP(1), 0.0);
    EXPECT_EQ(MS.LNPHIVAP(1), lnphi);
}

TEST(Srk, IdealGasLimit) {
    vapour(373.15, 1e-9, {27}, {0.7});
    computeMode();
    // A, B → 0: roots → 1, 0, 0; ln φ → 0; ln f → ln(y P)
    double re[3] = {MS.ZROOTS(1), MS.ZROOTS(2), MS.ZROOTS(3)};
    std::sort(re, re + 3);
    EXPECT_NEAR(re[2], 1.0, 1e-10);
    EXPECT_NEAR(re[1], 0.0, 1e-6);
    EXPECT_NEAR(MS.LNPHIVAP(1), 0.0, 1e-10);
    EXPECT_NEAR(MS.LNFVAP(1), std::log(0.7e-9), 1e-10);
}

TEST(Srk, MixtureWithANegativeMoleFraction) {
    // a and b stay positive; the fugacity of the negative member goes through |y|
    vapour(400.0, 2.0, {27, 26}, {1.2, -0.2});
    computeMode();
    for (int p = 1; p <= 2; ++p) {
        EXPECT_TRUE(std::isfinite(MS.LNFVAP(p))) << p;
        EXPECT_NEAR(MS.LNFVAP(p), std::log(std::fabs(MS.YVAP(p)) * 2.0) + MS.LNPHIVAP(p), 1e-15);
    }
    // the fugacity coefficients obey Σ y_i ln φ_i = ln φ of the mixture
    const double T = 400.0, P = 2.0;
    double a = 0, b = 0;
    for (int p = 1; p <= 2; ++p) {
        b += MS.YVAP(p) * MS.SRKB(p);
        for (int q = 1; q <= 2; ++q) a += MS.YVAP(p) * MS.YVAP(q) * std::sqrt(MS.SRKA(p) * MS.SRKA(q));
    }
    const double A = a * P / (T * T), B = b * P / T;
    double Z = 0;
    CUBICROOT(-1.0, A - B - B * B, -A * B, Z);
    const double lnphimix = (Z - 1) - std::log(Z - B) - A / B * std::log(1 + B / Z);
    EXPECT_NEAR(MS.YVAP(1) * MS.LNPHIVAP(1) + MS.YVAP(2) * MS.LNPHIVAP(2), lnphimix, 1e-13);
}

TEST(Srk, EmptyVapourList) {
    vapour(373.15, 1.0, {27}, {1.0});
    computeMode();
    const double lnphi = MS.LNPHIVAP(1);
    MS.NVAPLIST = 0;
    for (int p = 1; p <= 9; ++p) MS.LNFVAP(p) = 1.0;
    computeMode();
    for (int p = 1; p <= 9; ++p) EXPECT_EQ(MS.LNFVAP(p), 0.0);
    EXPECT_EQ(MS.LNPHIVAP(1), lnphi);
    double v = 2.0;
    SRKFUG(27, v);
    EXPECT_EQ(v, 2.0);
}

TEST(CubicRoot, RootsOfKnownCubics) {
    struct Case {
        double a2, a1, a0, Z;
        bool triple;  // only the real parts are stored then
    };
    const Case cases[] = {
        {-6.0, 11.0, -6.0, 3.0, false},                // 1, 2, 3
        {0.0, 0.0, -1.0, 1.0, false},                  // one real root, two complex
        {6.0, 11.0, 6.0, 1e-10, false},                // −1, −2, −3: none above 1e-10
        {-1.0, 1.0 / 3.0, -1.0 / 27.0, 1.0 / 3.0, true},  // (Z − 1/3)³, the SRK form with p = q = 0
        {3.0, 3.0, 1.0, 1e-10, true},                  // (Z + 1)³: triple root −1
        {-1.5, 0.5, 0.0, 1.0, false},                  // 0, 0.5, 1
    };
    for (const Case& c : cases) {
        double Z = -1;
        CUBICROOT(c.a2, c.a1, c.a0, Z);
        EXPECT_NEAR(Z, c.Z, 1e-9 * c.Z) << c.a2 << " " << c.a1 << " " << c.a0;
        // every stored root solves the cubic (in complex arithmetic)
        for (int k = 1; k <= 3; ++k) {
            const std::complex<double> z(MS.ZROOTS(k), c.triple ? 0.0 : MS.ZROOTS(k + 3));
            const std::complex<double> r = ((z + c.a2) * z + c.a1) * z + c.a0;
            EXPECT_LT(std::abs(r), 1e-9) << k;
        }
    }

    // the triple roots: real parts −a2/3, Z = max(−a2/3, 1e-10)
    double Z = 0;
    CUBICROOT(-1.0, 1.0 / 3.0, -1.0 / 27.0, Z);
    EXPECT_EQ(Z, 1.0 / 3.0);
    EXPECT_EQ(MS.ZROOTS(1), 1.0 / 3.0);
    EXPECT_EQ(MS.ZROOTS(6), 0.0);
    CUBICROOT(3.0, 3.0, 1.0, Z);
    EXPECT_EQ(Z, 1e-10);
    EXPECT_EQ(MS.ZROOTS(3), -1.0);

    // one real root: two of the roots carry an imaginary part ±√3/2
    CUBICROOT(0.0, 0.0, -1.0, Z);
    int complexRoots = 0;
    for (int k = 4; k <= 6; ++k) complexRoots += std::fabs(std::fabs(MS.ZROOTS(k)) - std::sqrt(0.75)) < 1e-12;
    EXPECT_EQ(complexRoots, 2);
    EXPECT_NEAR(cubic(0.0, 0.0, -1.0, Z), 0.0, 1e-15);
}

TEST(Ifind, FirstPositionOrEnd) {
    const int list[] = {27, 5, 26, 5};
    int pos = -1;
    EXPECT_FALSE(IFIND(0, list, 27, pos));
    EXPECT_EQ(pos, 1);
    EXPECT_FALSE(IFIND(-3, list, 27, pos));
    EXPECT_EQ(pos, 1);
    EXPECT_TRUE(IFIND(4, list, 5, pos));
    EXPECT_EQ(pos, 2);
    EXPECT_TRUE(IFIND(4, list, 26, pos));
    EXPECT_EQ(pos, 3);
    EXPECT_FALSE(IFIND(4, list, 9, pos));
    EXPECT_EQ(pos, 5);
    EXPECT_FALSE(IFIND(2, list, 26, pos));  // beyond n is not searched
    EXPECT_EQ(pos, 3);
}

// Three real roots with |u|² exactly 1e-10: the first test (at most 1e-10)
// takes the other sign of w, the second (below 1e-10) does not take the triple
// root. For Z³ + p Z + q (a2 = 0) with q tiny and p < 0 the roots are about
// √3 r, 0 and −√3 r, r = (1e-10)^(1/6); u = −q/2 − i √(−Δ) has an argument
// near −π/2, which gives them in that order (the other sign of w would give
// √3 r, −√3 r, 0).
TEST(CubicRoot, BoundOnTheCubeOfTheFirstPart) {
    // |u|² = (q/2)² + (√(−Δ))², Δ = p³/27 + 0.25 q²: a p and q that make it 1e-10
    auto u2 = [](double p, double q) {
        const double s = std::sqrt(-(p * p * p / 27.0 + 0.25 * (q * q)));
        const double re = -q / 2.0;
        return re * re + s * s;
    };
    const double p0 = -3.0 * std::cbrt(1e-10);
    const double ulp = p0 - std::nextafter(p0, -1.0);
    double p = 0.0, q = 0.0;
    bool found = false;
    for (int j = 0; j < 200 && !found; ++j)
        for (int k = -300; k <= 300 && !found; ++k) {
            q = j * 1e-14;
            p = p0 + k * ulp;
            found = u2(p, q) == 1e-10;
        }
    ASSERT_TRUE(found);
    ASSERT_EQ(u2(p, q), 1e-10);
    double Z = 0.0;
    CUBICROOT(0.0, p, q, Z);
    const double r3 = std::sqrt(3.0) * std::pow(1e-10, 1.0 / 6.0);
    EXPECT_NEAR(Z, r3, 1e-9);
    EXPECT_NEAR(MS.ZROOTS(1), r3, 1e-9);
    EXPECT_NEAR(MS.ZROOTS(2), 0.0, 1e-9);
    EXPECT_NEAR(MS.ZROOTS(3), -r3, 1e-9);
    for (int k = 4; k <= 6; ++k) EXPECT_LT(std::fabs(MS.ZROOTS(k)), 1e-10) << k;
}
