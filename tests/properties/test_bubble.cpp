// Bubble pressure: pure water against the steam table, the lowering by salt
// against measured water activities, the identities at the converged point, the
// reach of the damped iteration and its ends without convergence.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/properties/vapourfixture.hpp"

namespace {

using namespace vaptest;

// Saturation pressure of water, bar (steam tables: 3.169 kPa at 25 C, 101.33 kPa at 100 C).
struct SteamPoint {
    double tc;
    double psat;
};

TEST(BubblePressure, PureWaterIsTheSaturationPressure) {
    for (const SteamPoint c : {SteamPoint{25.0, 0.03169}, SteamPoint{100.0, 1.0133}}) {
        SCOPED_TRACE(c.tc);
        const double T = c.tc + TK;
        const Species x = nacl(0.0);  // water alone, no ions
        start(T, x);
        const Species before = x;
        const Bubble b = bubble(T, x);

        EXPECT_EQ(b.status, 0);
        EXPECT_NEAR(b.P, c.psat, 0.01 * c.psat);  // the model's K of H2O(g) and the SRK vapour
        EXPECT_EQ(b.vlist[0], 27);
        EXPECT_EQ(MS.NVAPLIST, 1);
        EXPECT_EQ(MS.IVAPLIST(1), 27);
        EXPECT_EQ(MS.YVAP(1), 1.0);
        for (int i = 0; i < NAQ; ++i) EXPECT_EQ(x[i], before[i]);

        // water activity 1: the fugacity the solution imposes is 1/K of H2O(l) = H2O(g)
        EXPECT_NEAR(PS.PVAP(1), std::exp(-MS.LNK(27)), 1e-12 * PS.PVAP(1));
        // the result is the last iterate and solves phi(P) P = p
        EXPECT_EQ(b.P, PS.XBUB(2));
        const double lnphi = lnphiWater(T, b.P);
        EXPECT_LT(lnphi, 0.0);  // an attracting vapour: P above the ideal-gas estimate
        EXPECT_GT(b.P, PS.PVAP(1));
        EXPECT_NEAR(std::exp(lnphi) * b.P, PS.PVAP(1), 1e-10 * PS.PVAP(1));
    }
}

// Water activity of NaCl(aq): a_w = exp(-2 m Mw phi) with Pitzer's osmotic coefficients.
struct SaltPoint {
    double tc;
    double m;
    double aw;
};

TEST(BubblePressure, SaltLowersItByTheWaterActivity) {
    for (const SaltPoint c : {SaltPoint{25.0, 1.0, 0.96687}, SaltPoint{25.0, 5.0, 0.80704},
                              SaltPoint{100.0, 1.0, 0.96694}, SaltPoint{100.0, 5.0, 0.81171}}) {
        SCOPED_TRACE(testing::Message() << c.tc << " C, " << c.m << " mol/kg");
        const double T = c.tc + TK;
        const Bubble water = bubble(T, speciated(T, nacl(0.0)));
        const Species x = speciated(T, nacl(c.m));
        const Bubble salt = bubble(T, x);

        EXPECT_EQ(salt.status, 0);
        EXPECT_EQ(salt.vlist[0], 27);
        EXPECT_EQ(MS.NVAPLIST, 1);
        EXPECT_NEAR(salt.P / water.P, c.aw, 0.01);

        // the imposed fugacity is x_w gamma_w / K, from the activity evaluation of x
        EXPECT_NEAR(PS.PVAP(1) * std::exp(MS.LNK(27)), MS.XMOLE(1) * std::exp(MS.LNGAM(1)), 1e-12);
        EXPECT_NEAR(std::exp(lnphiWater(T, salt.P)) * salt.P, PS.PVAP(1), 1e-10 * PS.PVAP(1));
    }
    const double T = 25.0 + TK;
    EXPECT_GT(bubble(T, speciated(T, nacl(1.0))).P, bubble(T, speciated(T, nacl(5.0))).P);
}

TEST(BubblePressure, DoesNotDependOnTheStartPressure) {
    const double T = 100.0 + TK;
    const Species x = speciated(T, nacl(1.0));
    const Bubble ref = bubble(T, x, 1.0);
    const double p = PS.PVAP(1);
    for (const double Pstart : {0.2, 3.0, 40.0}) {
        SCOPED_TRACE(Pstart);
        const Bubble b = bubble(T, x, Pstart);
        EXPECT_EQ(b.status, 0);
        EXPECT_NEAR(PS.PVAP(1), p, 1e-13 * p);
        EXPECT_NEAR(b.P, ref.P, 1e-10 * ref.P);
    }
}

TEST(BubblePressure, TooLittleWaterLeavesEverythingUntouched) {
    const double T = 25.0 + TK;
    for (const double w : {0.99e-10, 0.0, -1.0}) {
        SCOPED_TRACE(w);
        Species x = nacl(0.0);
        x[0] = w;
        start(T, x);
        MS.NVAPLIST = 5;
        MS.YVAP(1) = 0.25;
        MS.PSYS = 7.25;
        MS.IVAPFLAG = 1;
        int vlist[NAQ] = {-3, -3, -3, -3, -3, -3, -3, -3, -3};
        int status = -1;
        BUBBLEP(x.data(), vlist, status);
        EXPECT_EQ(status, 1);
        EXPECT_EQ(MS.PSYS, 7.25);
        EXPECT_EQ(MS.NVAPLIST, 5);
        EXPECT_EQ(MS.YVAP(1), 0.25);
        EXPECT_EQ(vlist[0], -3);
    }
    // exactly 1e-10 mol is enough water: the bubble pressure of pure water
    Species x{};
    x[0] = 1e-10;
    start(T, x);
    const Bubble b = bubble(T, x);
    EXPECT_EQ(b.status, 0);
    EXPECT_NEAR(b.P, bubble(T, speciated(T, nacl(0.0))).P, 1e-9);
}

TEST(BubblePressure, TimeOutInTheFirstEvaluation) {
    const double T = 25.0 + TK;
    const Species x = speciated(T, nacl(1.0));
    MS.CPULIMIT = -1.0;
    MS.PSYS = 3.5;
    MS.IVAPFLAG = 1;
    int vlist[NAQ] = {};
    int status = -1;
    BUBBLEP(x.data(), vlist, status);
    EXPECT_EQ(MS.ITIMEOUT, 1);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(MS.PSYS, 3.5);
}

// Above 1000 bar the fugacity coefficient stays at its value of the first
// evaluation (1 bar) and the residual is linear in P: the damped iteration moves
// 2.5 bar a step until it lands on P0/phi, and the step after the landing is the
// one that shows convergence. ln K of H2O(g) places the fugacity p = P0 so that
// the bubble pressure lies d bar above it.
struct Reach {
    double d;        // bar between P0 and the bubble pressure
    bool converged;  // tested after steps 1..24 only
};

TEST(BubblePressure, ReachOfTheDampedIteration) {
    const double T = 100.0 + TK;
    const Species x = nacl(0.0);
    start(T, x);
    const double lnphi1 = lnphiWater(T, 1.0);
    const double phi1 = std::exp(lnphi1);
    for (const Reach c : {Reach{30.0, true}, Reach{56.25, true},  // lands at step 23, converged at 24
                          Reach{58.75, false},                    // would be converged at step 25
                          Reach{61.25, false}, Reach{200.0, false}}) {
        SCOPED_TRACE(c.d);
        start(T, x);
        const double p = c.d / (1.0 / phi1 - 1.0);
        ASSERT_GT(p, 1000.0);
        MS.LNK(27) = -std::log(p);
        const Bubble b = bubble(T, x);

        const double P0 = PS.PVAP(1);
        EXPECT_NEAR(P0, p, 1e-12 * p);
        EXPECT_EQ(MS.LNFVAP(1), 0.0);        // no fugacity evaluated above 1000 bar
        EXPECT_EQ(MS.LNPHIVAP(1), lnphi1);   // the coefficient of the 1-bar evaluation
        const double Pb = P0 / phi1;
        if (c.converged) {
            EXPECT_EQ(b.status, 0);
            EXPECT_NEAR(b.P, Pb, 1e-12 * Pb);
        } else {
            EXPECT_EQ(b.status, 1);
            EXPECT_EQ(b.P, P0);
        }
        if (c.d < 62.5) EXPECT_NEAR(PS.XBUB(2), Pb, 1e-12 * Pb);  // reached within 25 steps
        else EXPECT_NEAR(PS.XBUB(2), P0 + 25 * 2.5, 1e-9 * Pb);    // 25 full steps of 2.5 bar
    }
}

// The residuals: p - phi(P; YVAP) P y and y - 1, phi mixed with YVAP rather than
// with the y being evaluated, ln phi capped at 500.
TEST(BubblePressure, Residuals) {
    const double T = 100.0 + TK;
    start(T, nacl(0.0));
    MS.NVAPLIST = 1;
    MS.IVAPLIST(1) = 27;
    struct Case {
        double P, y, lnphiFrozen;
    };
    for (const Case c : {Case{0.8, 0.7, 0.0}, Case{20.0, 1.2, 0.0}, Case{1500.0, 0.9, -0.1},
                         Case{2000.0, 1e-220, 600.0}}) {
        SCOPED_TRACE(c.P);
        const double lnphi = c.P <= 1000.0 ? lnphiWater(T, c.P) : c.lnphiFrozen;
        MS.YVAP(1) = 1.0;
        MS.LNPHIVAP(1) = c.lnphiFrozen;
        MS.TSYS = T;
        const double p[1] = {3.0};
        const double X[2] = {c.y, c.P};
        double R[2] = {};
        BUBBLERES(2, p, X, R);
        EXPECT_EQ(MS.PSYS, c.P);
        EXPECT_EQ(MS.LNPHIVAP(1), lnphi);
        EXPECT_DOUBLE_EQ(R[0], 3.0 - std::exp(std::fmin(lnphi, 500.0)) * c.P * c.y);
        EXPECT_EQ(R[1], -1.0 + c.y);
    }
}

// A Newton matrix that GAUSSSOLVE finds singular (phi = e^-100 frozen above
// 1000 bar makes the fugacity of the vapour vanish beside p) gives no step.
TEST(BubblePressure, SingularMatrixEndsAsNotConverged) {
    const double T = 100.0 + TK;
    const Species x = nacl(0.0);
    start(T, x);
    MS.LNPHIVAP(1) = -100.0;
    MS.LNK(27) = -std::log(2000.0);
    const Bubble b = bubble(T, x, 2000.0);  // the first evaluation above 1000 bar too
    EXPECT_EQ(b.status, 1);
    EXPECT_EQ(b.P, PS.PVAP(1));
    EXPECT_NEAR(b.P, 2000.0, 1e-9);
    EXPECT_EQ(PS.XBUB(2), PS.PVAP(1));  // no step was taken
    EXPECT_EQ(MS.YVAP(1), 1.0);
}

// A fugacity that underflows to 0 leaves no variable to difference: the iteration
// ends at once with P0 = 0, and no NaN composition.
TEST(BubblePressure, ZeroFugacityEndsAsNotConverged) {
    const double T = 25.0 + TK;
    const Species x = nacl(0.0);
    start(T, x);
    MS.LNK(27) = 1000.0;
    const Bubble b = bubble(T, x);
    EXPECT_EQ(b.status, 1);
    EXPECT_EQ(b.P, 0.0);
    EXPECT_EQ(MS.YVAP(1), 0.0);
    EXPECT_EQ(PS.XBUB(1), 0.0);
}

}  // namespace
