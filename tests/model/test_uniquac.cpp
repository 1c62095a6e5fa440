// UNIQUAC activity coefficients: checked values at 25 C, an independent
// evaluation of the published UNIQUAC form, the Gibbs-Duhem and symmetry
// identities, and analytic derivatives against central differences.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "model/model.hpp"

using namespace merux;

namespace {

using Vec = Arr<double, NAQ>;
using Mat9 = Mat<double, NAQ, NAQ>;

// Written into output arrays before a call. An entry that still equals it exactly afterwards was
// not written.
constexpr double SENTINEL = 12345.678;

// Accepts a if it rounds to the three-digit value e: the tolerance is half a unit of the third
// significant digit, with a little slack for rounding. For e = -17.8, floor(log10(17.8)) = 1, so
// unit = 10^(1 - 2) = 0.1 and the tolerance is 0.05. e must not be zero, since its logarithm is
// taken.
void expectSig3(double a, double e, const char* what) {
    const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(e))) - 2);
    EXPECT_NEAR(a, e, 0.5 * unit * 1.0001) << what;
}

// The order matters: STDSTATE forms the infinite-dilution terms from the PSI that UNIQPSI has just
// stored in MS. Mode 2 forms the temperature derivatives as well. The state stays in MS, so a test
// that moves the temperature must set it back before it evaluates at the old one.
void setTemperature(double T) {
    for (int k = 1; k <= NCOMP; ++k) MS.LNKFAC(k) = 0.0;
    UNIQPSI(2, NAQ, T);
    STDSTATE(NAQ, T);
}

// Turns amounts into mole fractions. The difference tests perturb amounts and come through here,
// so the fractions still sum to 1 after a step. The total must not be zero.
Vec fractions(const Vec& n) {
    double N = 0;
    for (int i = 1; i <= NAQ; ++i) N += n(i);
    Vec x{};
    for (int i = 1; i <= NAQ; ++i) x(i) = n(i) / N;
    return x;
}

double total(const Vec& n) {
    double N = 0;
    for (int i = 1; i <= NAQ; ++i) N += n(i);
    return N;
}

// Evaluates at whatever temperature was set last. Mode 0 writes no derivatives, so both derivative
// pointers may be null.
Vec lngamOf(const Vec& n) {
    Vec x = fractions(n), g{};
    UNIQLNGAM(0, NAQ, x.data(), g.data(), nullptr, nullptr);
    return g;
}

void fill(Vec& v) {
    for (int i = 1; i <= NAQ; ++i) v(i) = SENTINEL;
}
void fill(Mat9& m) {
    for (double& e : m.a) e = SENTINEL;
}

// Amounts: 1 mol/kg NaCl, and a mixture with every species present.
Vec naclMolal() { return Vec{{1000 / 18.01528, 1, 0, 0, 1, 0, 0, 0, 0}}; }
// The smallest amount, 0.01, is far above the difference step of 1e-6 times the total (about
// 5.6e-5), so a downward step keeps each amount positive.
Vec mixture() { return Vec{{50.0, 3.0, 0.2, 0.01, 1.5, 0.4, 0.6, 0.05, 0.02}}; }
Vec pureWater() { return Vec{{1, 0, 0, 0, 0, 0, 0, 0, 0}}; }

// The published UNIQUAC form with tau_ab = PSI(a, b)/PSI(b, b), written from the
// ratios theta_i/x_i and Phi_i/x_i so that absent species are allowed.
Vec publishedForm(const Vec& x) {
    double sq = 0, sr = 0;
    for (int k = 1; k <= NAQ; ++k) sq += QPAR(k) * x(k), sr += RPAR(k) * x(k);
    // Dividing by the diagonal makes tau(b, b) = 1 whatever PSI(b, b) is.
    auto tau = [](int a, int b) { return MS.PSI(a, b) / MS.PSI(b, b); };
    Vec g{};
    for (int i = 1; i <= NAQ; ++i) {
        // phix is Phi_i/x_i, thx is theta_i/x_i and pht is Phi_i/theta_i; x_i has cancelled from
        // all three, so x_i = 0 causes no division by zero. q must not be zero, but it may be as
        // small as 1e-16: pht is then huge while q * pht stays finite.
        const double q = QPAR(i), phix = RPAR(i) / sr, thx = q / sq, pht = phix / thx;
        // The factor 5 is half the usual UNIQUAC coordination number of 10.
        const double comb = std::log(phix) + 1 - phix - 5 * q * (std::log(pht) + 1 - pht);
        double s1 = 0, s2 = 0;
        for (int k = 1; k <= NAQ; ++k) {
            const double thk = QPAR(k) * x(k) / sq;
            s1 += thk * tau(k, i);
            // den is the sum s1 would give for species k; it is formed again for each k because
            // the second residual sum divides by it.
            double den = 0;
            for (int m = 1; m <= NAQ; ++m) den += QPAR(m) * x(m) / sq * tau(m, k);
            s2 += thk * tau(i, k) / den;
        }
        g(i) = comb + q * (1 - std::log(s1) - s2);
    }
    return g;
}

}  // namespace

// Each test starts from a fresh set-up at 298.15 K, so changes that an earlier test left in the
// shared MS do not carry over.
class Uniquac : public ::testing::Test {
protected:
    void SetUp() override {
        MODELSETUP();
        setTemperature(298.15);
    }
};

// With x(1) = 1 water is its own reference, so ln gamma is 0, and each solute is at infinite
// dilution, where ln gamma is the stored combinatorial plus residual term.
TEST_F(Uniquac, PureWaterGivesInfiniteDilutionTerms) {
    Vec x = pureWater(), g{}, dT{};
    Mat9 G{};
    UNIQLNGAM(3, NAQ, x.data(), g.data(), G.data(), dT.data());
    EXPECT_NEAR(g(1), 0.0, 1e-14);
    for (int i = 2; i <= NAQ; ++i)
        EXPECT_NEAR(g(i), MS.GINFCOMB(i) + MS.GINFRES(i), 1e-12 * (1 + std::fabs(g(i)))) << i;
    expectSig3(g(2), 4.41, "Na+");
    expectSig3(g(5), -17.8, "Cl-");
    expectSig3(g(7), -15.7, "SO4--");
    // Gibbs-Duhem requires the sum over i of x(i) G(i, j) to vanish; here only x(1) is not zero,
    // so the whole water row must be zero.
    for (int j = 1; j <= NAQ; ++j) EXPECT_NEAR(G(1, j), 0.0, 1e-13) << j;
}

// 1 kg of water is 55.51 mol, so the total is 57.51 mol, x(1) = 0.9652 and each ion has 0.0174.
// The expected matrix values agree with Gibbs-Duhem to their three digits: 0.9652 * 0.00407 +
// 0.0174 * (0.545 - 0.772) is about -0.00002.
TEST_F(Uniquac, OneMolalSodiumChloride) {
    Vec x = fractions(naclMolal()), g{}, dT{};
    Mat9 G{};
    EXPECT_NEAR(x(1), 0.965, 0.0005);
    UNIQLNGAM(3, NAQ, x.data(), g.data(), G.data(), dT.data());
    expectSig3(g(1), -0.00121, "ln gamma water");
    expectSig3(g(2), 3.82, "ln gamma Na+");
    expectSig3(g(5), -17.2, "ln gamma Cl-");
    expectSig3(G(1, 1), 0.00407, "G(1,1)");
    expectSig3(G(1, 2), 0.545, "G(1,2)");
    expectSig3(G(1, 5), -0.772, "G(1,5)");
    expectSig3(G(2, 2), -14.4, "G(2,2)");
    expectSig3(G(2, 5), -15.9, "G(2,5)");
    expectSig3(G(5, 5), 58.7, "G(5,5)");
    expectSig3(dT(1), -1.57e-5, "dT water");
    expectSig3(dT(2), -5.82e-3, "dT Na+");
    expectSig3(dT(5), 0.104, "dT Cl-");
}

TEST_F(Uniquac, AgreesWithPublishedForm) {
    for (double T : {273.15, 298.15, 360.0}) {
        setTemperature(T);
        for (const Vec& n : {mixture(), naclMolal(), pureWater()}) {
            Vec x = fractions(n), g{};
            UNIQLNGAM(0, NAQ, x.data(), g.data(), nullptr, nullptr);
            const Vec ref = publishedForm(x);
            for (int i = 1; i <= NAQ; ++i) EXPECT_NEAR(g(i), ref(i), 1e-10 * (1 + std::fabs(ref(i)))) << i;
        }
    }
}

TEST_F(Uniquac, GibbsDuhemAndSymmetry) {
    for (const Vec& n : {mixture(), naclMolal(), pureWater()}) {
        Vec x = fractions(n), g{};
        Mat9 G{};
        UNIQLNGAM(1, NAQ, x.data(), g.data(), G.data(), nullptr);
        for (int j = 1; j <= NAQ; ++j) {
            double s = 0, scale = 0;
            for (int i = 1; i <= NAQ; ++i) {
                s += x(i) * G(i, j);
                scale += std::fabs(x(i) * G(i, j));
                // Exact equality, not closeness: both halves of the matrix must hold the same
                // value.
                EXPECT_EQ(G(i, j), G(j, i));
            }
            // The terms cancel, so the rounding error grows with their size; the tolerance follows
            // the sum of their magnitudes.
            EXPECT_NEAR(s, 0.0, 1e-13 * (1 + scale)) << j;
        }
    }
}

// G(i, j) is N d ln gamma_i / d n_j with the other amounts held, which is why the step is taken in
// an amount, the fractions are renormalised and the quotient is multiplied by N.
TEST_F(Uniquac, CompositionDerivativesMatchDifferences) {
    for (const Vec& n0 : {mixture(), naclMolal()}) {
        Vec x = fractions(n0), g{};
        Mat9 G{};
        UNIQLNGAM(1, NAQ, x.data(), g.data(), G.data(), nullptr);
        const double N = total(n0);
        for (int j = 1; j <= NAQ; ++j) {
            const double h = 1e-6 * N;
            Vec up = n0, dn = n0;
            up(j) += h;
            // For a species absent from the NaCl solution this gives a slightly negative amount,
            // about -5.75e-5. The formula still holds there, since ln gamma depends on x through
            // sums and takes no logarithm of x itself.
            dn(j) -= h;
            const Vec gu = lngamOf(up), gd = lngamOf(dn);
            for (int i = 1; i <= NAQ; ++i) {
                const double fd = N * (gu(i) - gd(i)) / (2 * h);
                EXPECT_NEAR(G(i, j), fd, 1e-6 * (1 + std::fabs(fd))) << i << "," << j;
            }
        }
    }
}

TEST_F(Uniquac, TemperatureDerivativesMatchDifferences) {
    for (double T : {280.0, 298.15, 350.0}) {
        for (const Vec& n : {mixture(), naclMolal(), pureWater()}) {
            Vec x = fractions(n), g{}, dT{};
            const double h = 1e-3;
            setTemperature(T + h);
            Vec gu{}, gd{};
            UNIQLNGAM(0, NAQ, x.data(), gu.data(), nullptr, nullptr);
            setTemperature(T - h);
            UNIQLNGAM(0, NAQ, x.data(), gd.data(), nullptr, nullptr);
            // The analytic derivative must be taken at the midpoint, so the state is moved back
            // from T - h first. x stays fixed throughout.
            setTemperature(T);
            UNIQLNGAM(2, NAQ, x.data(), g.data(), nullptr, dT.data());
            for (int i = 1; i <= NAQ; ++i) {
                const double fd = (gu(i) - gd(i)) / (2 * h);
                // The 1e-4 puts a floor of 1e-10 under the tolerance, for derivatives that are
                // zero, as for water in pure water.
                EXPECT_NEAR(dT(i), fd, 1e-6 * (std::fabs(fd) + 1e-4)) << i << " at " << T;
            }
        }
    }
}

TEST_F(Uniquac, ModesWriteOnlyTheirOutputs) {
    Vec x = fractions(mixture());
    Vec gRef{}, dTRef{};
    Mat9 GRef{};
    UNIQLNGAM(3, NAQ, x.data(), gRef.data(), GRef.data(), dTRef.data());
    struct Case {
        int mode;
        bool comp, temp;
    };
    // The cases fit one rule: composition derivatives for a mode other than 0 and 2, temperature
    // derivatives from mode 2 upwards. Hence -1 acts as 1, and 5 as 3.
    for (Case c : {Case{0, false, false}, Case{1, true, false}, Case{2, false, true}, Case{3, true, true},
                   Case{-1, true, false}, Case{5, true, true}}) {
        Vec g{}, dT{};
        Mat9 G{};
        fill(dT);
        fill(G);
        UNIQLNGAM(c.mode, NAQ, x.data(), g.data(), G.data(), dT.data());
        EXPECT_EQ(std::memcmp(&g, &gRef, sizeof g), 0) << c.mode;
        for (int i = 1; i <= NAQ; ++i) {
            EXPECT_EQ(dT(i), c.temp ? dTRef(i) : SENTINEL) << c.mode;
            for (int j = 1; j <= NAQ; ++j) EXPECT_EQ(G(i, j), c.comp ? GRef(i, j) : SENTINEL) << c.mode;
        }
    }
}

TEST_F(Uniquac, FewerSpeciesLeaveTheRestUntouched) {
    // Water and Na+ only (n = 2): entries after n keep what they held; the
    // matrix is still addressed with leading dimension 9.
    const double x[2] = {0.9, 0.1};
    Vec g{}, dT{};
    Mat9 G{};
    fill(g);
    fill(dT);
    fill(G);
    UNIQLNGAM(3, 2, x, g.data(), G.data(), dT.data());
    for (int i = 3; i <= NAQ; ++i) {
        EXPECT_EQ(g(i), SENTINEL);
        EXPECT_EQ(dT(i), SENTINEL);
    }
    for (int i = 1; i <= NAQ; ++i) {
        for (int j = 1; j <= NAQ; ++j) {
            // A wrong leading dimension shows here: with 2 in place of 9, entry (2, 2) would land
            // at offset 3, which lies outside the 2 by 2 block.
            if (i > 2 || j > 2) {
                EXPECT_EQ(G(i, j), SENTINEL);
            }
        }
    }
    EXPECT_NEAR(x[0] * G(1, 1) + x[1] * G(2, 1), 0.0, 1e-13);
    EXPECT_EQ(G(1, 2), G(2, 1));
}

TEST_F(Uniquac, SecondEntryMapsTheActivityModes) {
    Vec x = fractions(mixture());
    // Indexed by the mode of UNIQGAM: 0 and 1 give values only, 2 adds the temperature
    // derivatives, 3 the composition derivatives and 4 both. UNIQGAM also takes the temperature
    // vector before the matrix, the reverse of UNIQLNGAM.
    const int mapped[5] = {0, 0, 2, 1, 3};
    for (int mode = 0; mode <= 4; ++mode) {
        Vec g1{}, d1{}, g2{}, d2{};
        Mat9 G1{}, G2{};
        // Both sets start from the same sentinel, so the byte comparisons also show that the two
        // entries leave the same outputs unwritten.
        fill(d1), fill(d2), fill(G1), fill(G2);
        UNIQLNGAM(mapped[mode], NAQ, x.data(), g1.data(), G1.data(), d1.data());
        UNIQGAM(NAQ, mode, x.data(), g2.data(), d2.data(), G2.data());
        EXPECT_EQ(std::memcmp(&g1, &g2, sizeof g1), 0) << mode;
        EXPECT_EQ(std::memcmp(&d1, &d2, sizeof d1), 0) << mode;
        EXPECT_EQ(std::memcmp(&G1, &G2, sizeof G1), 0) << mode;
    }
}

TEST_F(Uniquac, VariantLogSelectorIsTheMainRoutine) {
    Vec x = fractions(mixture());
    for (int mode = 0; mode <= 3; ++mode) {
        Vec g1{}, d1{}, g2{}, d2{};
        Mat9 G1{}, G2{};
        fill(d1), fill(d2), fill(G1), fill(G2);
        UNIQLNGAM(mode, NAQ, x.data(), g1.data(), G1.data(), d1.data());
        UNIQGAM2(mode, 2, NAQ, x.data(), g2.data(), G2.data(), d2.data());
        EXPECT_EQ(std::memcmp(&g1, &g2, sizeof g1), 0) << mode;
        EXPECT_EQ(std::memcmp(&d1, &d2, sizeof d1), 0) << mode;
        EXPECT_EQ(std::memcmp(&G1, &G2, sizeof G1), 0) << mode;
    }
}

// gamma (selector 0) and x gamma (selector 1) with their derivatives, against
// central differences in the amounts and in temperature.
TEST_F(Uniquac, VariantDerivativesMatchDifferences) {
    const Vec n0 = mixture();
    const double N = total(n0);
    auto valueOf = [](int sel, const Vec& n) {
        Vec x = fractions(n), v{};
        UNIQGAM2(0, sel, NAQ, x.data(), v.data(), nullptr, nullptr);
        return v;
    };
    for (int sel : {0, 1}) {
        Vec x = fractions(n0), v{}, dT{};
        Mat9 dN{};
        UNIQGAM2(3, sel, NAQ, x.data(), v.data(), dN.data(), dT.data());
        Vec lg{};
        UNIQLNGAM(0, NAQ, x.data(), lg.data(), nullptr, nullptr);
        for (int i = 1; i <= NAQ; ++i) {
            EXPECT_EQ(v(i), sel == 0 ? std::exp(lg(i)) : x(i) * std::exp(lg(i)));
            // The work area in MS holds ln gamma, although the routine returned gamma or x gamma.
            EXPECT_EQ(MS.UNIQWORK.lngam(i), lg(i));
        }
        for (int j = 1; j <= NAQ; ++j) {
            const double h = 1e-6 * N;
            Vec up = n0, dn = n0;
            up(j) += h;
            dn(j) -= h;
            const Vec vu = valueOf(sel, up), vd = valueOf(sel, dn);
            for (int i = 1; i <= NAQ; ++i) {
                const double fd = N * (vu(i) - vd(i)) / (2 * h);
                // The tolerance scales with the value and has no absolute part: gamma can be tiny
                // (ln gamma = -17.2 is about 3.4e-8), and a fixed 1e-6 would accept any derivative
                // of that size.
                EXPECT_NEAR(dN(i, j), fd, 1e-6 * (std::fabs(fd) + std::fabs(v(i)))) << sel << ": " << i << "," << j;
            }
        }
        const double h = 1e-3;
        setTemperature(298.15 + h);
        const Vec tu = valueOf(sel, n0);
        setTemperature(298.15 - h);
        const Vec td = valueOf(sel, n0);
        // Restores the temperature for the next selector, whose analytic values are formed at the
        // top of the loop.
        setTemperature(298.15);
        for (int i = 1; i <= NAQ; ++i) {
            const double fd = (tu(i) - td(i)) / (2 * h);
            EXPECT_NEAR(dT(i), fd, 1e-6 * (std::fabs(fd) + 1e-4 * std::fabs(v(i)))) << sel << ": " << i;
        }
    }
}

// The derivative of x_i gamma_i is gamma_i (delta_ij - x_i + x_i G(i, j)). For a solute x_i = 0,
// which leaves gamma_i on the diagonal and 0 elsewhere. For water x = gamma = 1 and G(1, j) = 0,
// which gives 1 - 1 = 0 for j = 1 and -1 for every other j.
TEST_F(Uniquac, VariantActivitiesOfPureWater) {
    Vec x = pureWater(), v{}, dT{};
    Mat9 dN{};
    UNIQGAM2(1, 1, NAQ, x.data(), v.data(), dN.data(), dT.data());
    EXPECT_NEAR(v(1), 1.0, 1e-14);
    for (int i = 2; i <= NAQ; ++i) {
        EXPECT_EQ(v(i), 0.0);
        for (int j = 1; j <= NAQ; ++j) {
            if (j == i) {
                const double gam = std::exp(MS.GINFCOMB(i) + MS.GINFRES(i));
                EXPECT_NEAR(dN(i, i), gam, 1e-12 * gam);
            } else {
                EXPECT_EQ(dN(i, j), 0.0) << i << "," << j;
            }
        }
    }
    EXPECT_NEAR(dN(1, 1), 0.0, 1e-13);
    for (int j = 2; j <= NAQ; ++j) EXPECT_NEAR(dN(1, j), -1.0, 1e-13);
}

// Since d gamma = gamma d ln gamma, row a of the selector 0 matrix is row a of the log matrix
// times gamma_a. The result is not symmetric, so the factor must belong to the row.
TEST_F(Uniquac, VariantGammaSelectorScalesTheLogMatrix) {
    Vec x = fractions(naclMolal()), v0{}, v2{};
    Mat9 G0{}, G2{};
    UNIQGAM2(1, 0, NAQ, x.data(), v0.data(), G0.data(), nullptr);
    UNIQGAM2(1, 2, NAQ, x.data(), v2.data(), G2.data(), nullptr);
    for (int a = 1; a <= NAQ; ++a)
        for (int b = 1; b <= NAQ; ++b) EXPECT_EQ(G0(a, b), v0(a) * G2(a, b));
}
