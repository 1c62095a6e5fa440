// Vapour-liquid split: a salt solution below its bubble pressure gives water
// alone to the vapour, conserves mass and elements and leaves a liquid at its
// bubble point; no split at or above the bubble pressure; the salt-free variant,
// its charge test and listing; the early ends.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "tests/properties/vapourfixture.hpp"

namespace {

using namespace vaptest;

struct Split {
    Species liq{};
    Species vap{};
    double P = 0.0;  // the pressure argument after the call
    double HSOL = 0.0;
    double HPH = 0.0;
};

Split vapeqlb(double T, double P, const Species& feed, double check = 0.0) {
    start(T, feed);
    Split s;
    s.P = P;
    VAPEQLB(T, s.P, feed.data(), s.liq.data(), s.vap.data(), check, s.HSOL, s.HPH);
    return s;
}

// Enthalpy over R of the solution x at the model state of T: ideal plus excess part.
double solutionEnthalpy(double T, const Species& x) {
    double H = 0.0;
    for (int i = 1; i <= NAQ; ++i) H += x[i - 1] * COMPENTH(i, T);
    double Hex = 0.0;
    EXCESSENTH(T, x.data(), Hex);
    return H + Hex;
}

// Bubble pressure of the speciated feed: the split's pressure when there is none.
double bubblePressure(double T, const Species& feed) {
    vapeqlb(T, 1e3, feed);
    return MS.PSYS;
}

struct BelowBubble {
    double tc;
    double m;  // mol/kg NaCl
    double P;  // bar, below the bubble pressure
};

TEST(VapourSplit, SaltSolutionBelowItsBubblePressureLosesWaterOnly) {
    for (const BelowBubble c : {BelowBubble{100.0, 1.0, 0.9}, BelowBubble{100.0, 1.0, 0.97},
                                BelowBubble{25.0, 5.0, 0.024}}) {
        SCOPED_TRACE(testing::Message() << c.tc << " C, " << c.m << " mol/kg, " << c.P << " bar");
        const double T = c.tc + TK;
        const Species feed = nacl(c.m);
        const Split s = vapeqlb(T, c.P, feed);

        EXPECT_EQ(s.P, c.P);
        EXPECT_EQ(MS.PSYS, c.P);
        EXPECT_EQ(MS.TSYS, T);
        EXPECT_EQ(MS.IVAPFLAG, 0);

        // water, and only water, has left
        EXPECT_GT(s.vap[0], 0.01);
        for (int i = 1; i < NAQ; ++i) EXPECT_EQ(s.vap[i], 0.0);
        EXPECT_NEAR(mass(s.liq) + s.vap[0] * MOLMASS(27), mass(feed), 1e-12 * mass(feed));
        EXPECT_NEAR(s.liq[1], feed[1], 1e-12);  // Na+
        EXPECT_NEAR(s.liq[4], feed[4], 1e-12);  // Cl-
        // oxygen in water and OH-, hydrogen in water, H+ and OH-
        EXPECT_NEAR(s.liq[0] + s.liq[7] + s.vap[0], feed[0], 1e-12 * feed[0]);
        EXPECT_NEAR(2 * s.liq[0] + s.liq[2] + s.liq[7] + 2 * s.vap[0], 2 * feed[0], 1e-12 * feed[0]);

        // enthalpies: the liquid with its excess part, the vapour as H2O(g)
        EXPECT_NEAR(s.HPH, s.vap[0] * COMPENTH(27, T), 1e-12 * std::fabs(s.HPH));
        EXPECT_NEAR(s.HSOL, solutionEnthalpy(T, s.liq), 1e-12 * std::fabs(s.HSOL));

        // the liquid left is at its bubble point at P
        const Bubble b = bubble(T, s.liq);
        EXPECT_EQ(b.status, 0);
        EXPECT_NEAR(b.P, c.P, 1e-8 * c.P);

        // the mass check finds nothing to object to
        const Split checked = vapeqlb(T, c.P, feed, 1.0);
        for (int i = 0; i < NAQ; ++i) {
            EXPECT_EQ(checked.liq[i], s.liq[i]);
            EXPECT_EQ(checked.vap[i], s.vap[i]);
        }
    }
}

// Pb - P at most 1e-10 bar: no split, PSYS the bubble pressure.
TEST(VapourSplit, NoSplitAtOrAboveTheBubblePressure) {
    const double T = 100.0 + TK;
    const Species feed = nacl(1.0);
    const double Pb = bubblePressure(T, feed);
    const Species speciatedFeed = speciated(T, feed);
    for (const double dP : {0.5, 0.0, -0.5e-10}) {
        SCOPED_TRACE(dP);
        const Split s = vapeqlb(T, Pb + dP, feed);
        EXPECT_EQ(s.P, Pb + dP);
        EXPECT_NEAR(MS.PSYS, Pb, 1e-14);
        EXPECT_EQ(MS.IVAPFLAG, 0);
        for (int i = 0; i < NAQ; ++i) {
            EXPECT_EQ(s.vap[i], 0.0);
            EXPECT_NEAR(s.liq[i], speciatedFeed[i], 1e-12 * feed[0]);
        }
        EXPECT_EQ(s.HPH, 0.0);
        EXPECT_NEAR(s.HSOL, solutionEnthalpy(T, s.liq), 1e-12 * std::fabs(s.HSOL));
    }
    // 1e-8 bar below: a split, and a small one
    const Split s = vapeqlb(T, Pb - 1e-8, feed);
    EXPECT_GT(s.vap[0], 0.0);
    EXPECT_LT(s.vap[0], 1e-3);
}

// A pressure that is not a positive number has no vapour: no bubble pressure
// (whose first fugacity evaluation would be made at P) and no split; the
// liquid is speciated at T as it is below its bubble pressure's reach, P comes
// back as given and PSYS keeps what it held. Both drivers.
TEST(VapourSplit, NoVapourAtAPressureThatIsNotPositive) {
    const double T = 100.0 + TK;
    const Species feed = nacl(1.0);
    const Split ref = vapeqlb(T, 1e3, feed);  // far above the bubble pressure: no split
    ASSERT_EQ(ref.HPH, 0.0);
    constexpr double PHELD = 7.25;  // what PSYS holds before the call
    for (const double P : {0.0, -1.0, std::nan("")}) {
        SCOPED_TRACE(P);
        start(T, feed);
        MS.PSYS = PHELD;
        Split s;
        s.P = P;
        s.vap.fill(-4.0);
        VAPEQLB(T, s.P, feed.data(), s.liq.data(), s.vap.data(), 1.0, s.HSOL, s.HPH);
        EXPECT_EQ(std::memcmp(&s.P, &P, sizeof P), 0);
        EXPECT_EQ(MS.PSYS, PHELD);
        EXPECT_EQ(MS.NVAPLIST, 0);
        EXPECT_EQ(MS.IVAPFLAG, 0);
        for (int i = 0; i < NAQ; ++i) {
            EXPECT_EQ(s.vap[i], 0.0);
            EXPECT_EQ(s.liq[i], ref.liq[i]);
        }
        EXPECT_EQ(s.HPH, 0.0);
        EXPECT_EQ(s.HSOL, ref.HSOL);

        start(T, feed);
        MS.PSYS = PHELD;
        Species liq;
        liq.fill(-4.0);
        int ivout[NAQ] = {-4};
        double xvout[NAQ] = {-4.0};
        int nvout = -4, ivstat = -4;
        double Parg = P;
        VAPEQLB2(T, Parg, 0, feed.data(), ivout, liq.data(), xvout, nvout, ivstat);
        EXPECT_EQ(std::memcmp(&Parg, &P, sizeof P), 0);
        EXPECT_EQ(MS.PSYS, PHELD);
        EXPECT_EQ(nvout, 0);
        EXPECT_EQ(ivstat, 0);
        EXPECT_EQ(ivout[0], -4);
        for (int i = 0; i < NAQ; ++i) EXPECT_NEAR(liq[i], ref.liq[i], 1e-12 * std::fabs(ref.liq[i]));
    }
}

TEST(VapourSplit, TooLittleFeedWater) {
    const double T = 100.0 + TK;
    Species feed = nacl(1.0);
    feed[0] = 0.5e-10;
    start(T, feed);
    Species liq;
    liq.fill(-4.0);
    Species vap;
    vap.fill(-4.0);
    double P = 0.5, HSOL = -4.0, HPH = -4.0;
    VAPEQLB(T, P, feed.data(), liq.data(), vap.data(), 0.0, HSOL, HPH);
    for (int i = 0; i < NAQ; ++i) {
        EXPECT_EQ(liq[i], -4.0);
        EXPECT_EQ(vap[i], 0.0);
    }
    EXPECT_EQ(HSOL, 0.0);
    EXPECT_EQ(HPH, 0.0);
    EXPECT_EQ(P, 0.5);

    int ivout[NAQ] = {-4};
    double xvout[NAQ] = {-4.0};
    int nvout = -4, ivstat = -4;
    start(T, feed);
    VAPEQLB2(T, P, 0, feed.data(), ivout, liq.data(), xvout, nvout, ivstat);
    EXPECT_EQ(nvout, 0);
    EXPECT_EQ(ivstat, 0);
    EXPECT_EQ(liq[0], -4.0);
}

// A split that does not conserve mass (here through a molar mass of H2O(g) that
// is not that of water) is discarded when the check is on: the liquid before
// the split, no vapour.
TEST(VapourSplit, CheckDiscardsASplitThatLosesMass) {
    const double T = 100.0 + TK;
    const Species feed = nacl(1.0);
    const Species speciatedFeed = speciated(T, feed);
    for (const double check : {0.0, 1.0}) {
        SCOPED_TRACE(check);
        start(T, feed);
        MOLMASS(27) = 1.5 * MOLMASS(1);
        Split s;
        s.P = 0.9;
        VAPEQLB(T, s.P, feed.data(), s.liq.data(), s.vap.data(), check, s.HSOL, s.HPH);
        if (check > 0.0) {
            for (int i = 0; i < NAQ; ++i) {
                EXPECT_EQ(s.vap[i], 0.0);
                EXPECT_NEAR(s.liq[i], speciatedFeed[i], 1e-12 * feed[0]);
            }
            EXPECT_EQ(s.HPH, 0.0);
        } else {
            EXPECT_GT(s.vap[0], 0.01);  // kept without the check
        }
    }
    MODELSETUP();  // the molar masses of the tables again
}

struct ChargeTest {
    int nchk;
    bool proceeds;  // no charged species above 1e-5 mol among the first nchk
};

TEST(VapourSplit, SaltFreeVariantChargeTestAndListing) {
    const double T = 100.0 + TK;
    const Species feed = nacl(1.0);
    const double P = 0.9;
    const Split ref = vapeqlb(T, P, feed);

    for (const ChargeTest c : {ChargeTest{9, false}, ChargeTest{2, false}, ChargeTest{100, false},
                               ChargeTest{1, true}, ChargeTest{0, true}, ChargeTest{-5, true}}) {
        SCOPED_TRACE(c.nchk);
        start(T, feed);
        Species liq;
        liq.fill(-4.0);
        int ivout[NAQ];
        double xvout[NAQ];
        for (int i = 0; i < NAQ; ++i) {
            ivout[i] = -4;
            xvout[i] = -4.0;
        }
        int nvout = -4, ivstat = -4;
        double Parg = P;
        VAPEQLB2(T, Parg, c.nchk, feed.data(), ivout, liq.data(), xvout, nvout, ivstat);
        if (!c.proceeds) {
            // the reduced feed holds Na+ and Cl-: nothing else is written
            EXPECT_EQ(ivstat, 0);
            EXPECT_EQ(nvout, -4);
            EXPECT_EQ(ivout[0], -4);
            EXPECT_EQ(liq[0], -4.0);
            EXPECT_EQ(PS.VAPSPEC(2), 1.0);
            EXPECT_EQ(PS.VAPSPEC(5), 1.0);
            continue;
        }
        // the same split as VAPEQLB, the evaporated water listed as H2O(g)
        EXPECT_EQ(ivstat, 1);
        EXPECT_EQ(nvout, 1);
        EXPECT_EQ(ivout[0], 27);
        EXPECT_EQ(xvout[0], ref.vap[0]);
        EXPECT_EQ(ivout[1], -4);
        EXPECT_EQ(PS.VAPSPEC(1), ref.vap[0]);
        // (VAPEQLB's liquid is re-speciated once more by its enthalpy evaluation)
        for (int i = 0; i < NAQ; ++i) EXPECT_NEAR(liq[i], ref.liq[i], 1e-12 * std::fabs(ref.liq[i]));
        EXPECT_EQ(Parg, P);
        EXPECT_EQ(MS.IVAPFLAG, 0);
    }
}

TEST(VapourSplit, SaltFreeVariantListsNothingBelow1e5Mol) {
    const double T = 100.0 + TK;
    const Species feed = nacl(1.0);
    const double Pb = bubblePressure(T, feed);
    start(T, feed);
    Species liq{};
    int ivout[NAQ] = {-4};
    double xvout[NAQ] = {-4.0};
    int nvout = -4, ivstat = -4;
    double P = Pb - 2e-9;  // about 3e-6 mol of water evaporates
    VAPEQLB2(T, P, 0, feed.data(), ivout, liq.data(), xvout, nvout, ivstat);
    EXPECT_GT(PS.VAPSPEC(1), 0.0);
    EXPECT_LT(PS.VAPSPEC(1), 1e-5);
    EXPECT_EQ(nvout, 0);
    EXPECT_EQ(ivstat, 0);
    EXPECT_EQ(ivout[0], -4);
}

TEST(VapourSplit, TimeOutEndsTheSplit) {
    const double T = 100.0 + TK;
    const Species feed = nacl(1.0);

    start(T, feed);
    MS.CPULIMIT = -1.0;
    Species liq{}, vap;
    vap.fill(-4.0);
    double P = 0.9, HSOL = -4.0, HPH = -4.0;
    VAPEQLB(T, P, feed.data(), liq.data(), vap.data(), 0.0, HSOL, HPH);
    EXPECT_EQ(MS.ITIMEOUT, 1);
    EXPECT_EQ(vap[0], 0.0);
    EXPECT_EQ(HSOL, 0.0);
    EXPECT_EQ(HPH, 0.0);
    EXPECT_EQ(MS.IVAPFLAG, 0);  // ended at the first speciation

    start(T, feed);
    MS.CPULIMIT = -1.0;
    int ivout[NAQ] = {-4};
    double xvout[NAQ] = {-4.0};
    int nvout = -4, ivstat = -4;
    VAPEQLB2(T, P, 0, feed.data(), ivout, liq.data(), xvout, nvout, ivstat);
    EXPECT_EQ(ivstat, 1);
    EXPECT_EQ(nvout, -4);
}

}  // namespace
