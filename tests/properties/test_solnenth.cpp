// Solution enthalpy relative to the ideal solution of the same feed.
#include <gtest/gtest.h>

#include <cmath>

#include "propfixture.hpp"

using namespace proptest;

namespace {

double relEnthalpy(double T, const Species& x, int mode) {
    double h = 0.0;
    Species copy = x;
    SOLNENTH(T, copy.data(), mode, h);
    EXPECT_EQ(copy, x) << "the feed is not changed";
    return h;
}

}  // namespace

TEST(SolutionEnthalpy, ZeroFeedGivesZero) {
    startComputation();
    for (int mode : {1, 0, 2}) {
        double h = 99.0;
        const Species x{};
        SOLNENTH(320.0, x.data(), mode, h);
        EXPECT_EQ(h, 0.0) << mode;
    }
}

TEST(SolutionEnthalpy, AtTheReferenceTemperatureTheTwoModesAreOpposite) {
    startComputation();
    const Species x{WATER1KG, 1.0, 0, 0, 0.4, 0, 0.3, 0, 0};
    const double h1 = relEnthalpy(298.15, x, 1);
    const double h2 = relEnthalpy(298.15, x, 2);
    EXPECT_EQ(h1, -h2);
}

TEST(SolutionEnthalpy, FullyDissociatedSaltIsItsExcessEnthalpy) {
    // NaCl does not change its speciation between the ideal and the real
    // solution (beyond the water dissociation), so the relative enthalpy at T
    // against the ideal solution at T is the excess enthalpy alone.
    const double T = 318.15;
    const Species feed{WATER1KG, 2, 0, 0, 2, 0, 0, 0, 0};
    const Species x = speciated(T, feed);
    double HE = 0.0;
    EXCESSENTH(T, x.data(), HE);
    const double h = relEnthalpy(T, feed, 2);
    EXPECT_NEAR(h, -HE, 1e-3 * std::fabs(HE) + 0.05);
}

TEST(SolutionEnthalpy, ModeOneGrowsByTheHeatOfWarming) {
    // against the fixed reference at 298.15 K, the relative enthalpy of 1 kg of
    // water with 1 mol NaCl rises by about Cp dT: 3.9 J/(g K) x 1058 g x 10 K
    startComputation();
    const Species x{WATER1KG, 1, 0, 0, 1, 0, 0, 0, 0};
    const double h25 = relEnthalpy(298.15, x, 1);
    const double h35 = relEnthalpy(308.15, x, 1);
    const double dHJ = (h35 - h25) * RGAS;
    EXPECT_NEAR(dHJ, 3.9 * 1058.44 * 10.0, 0.03 * 3.9 * 1058.44 * 10.0);
}

TEST(SolutionEnthalpy, ModeOneLeavesTheModelAtTheReferenceTemperature) {
    startComputation();
    setTemperature(298.15);
    static ModelState at25;
    at25 = MS;
    const Species x{WATER1KG, 0.5, 0, 0, 0.5, 0, 0, 0, 0};
    relEnthalpy(350.0, x, 1);
    for (int k = 1; k <= NCOMP; ++k) EXPECT_EQ(MS.LNK(k), at25.LNK(k)) << k;
    EXPECT_EQ(MS.ADH, at25.ADH);
    EXPECT_EQ(MS.DADT, at25.DADT);
    for (int i = 1; i <= NAQ; ++i)
        for (int j = 1; j <= NAQ; ++j) EXPECT_EQ(MS.SMAT(i, j), at25.SMAT(i, j));
    // any other mode leaves it at T
    relEnthalpy(350.0, x, 0);
    const double adhAfter = MS.ADH, lnk1After = MS.LNK(1);
    setTemperature(350.0);
    EXPECT_EQ(adhAfter, MS.ADH);
    EXPECT_EQ(lnk1After, MS.LNK(1));
}

TEST(SolutionEnthalpy, TimeOutLeavesTheResult) {
    startComputation();
    MS.ITIMEOUT = 1;
    const Species x{1e-16, 1e-3, 0, 0, 1e-3, 0, 0, 0, 0};  // too little water to speciate
    Species copy = x;
    double h = 42.0;
    SOLNENTH(300.0, copy.data(), 1, h);
    EXPECT_EQ(h, 42.0);
    EXPECT_EQ(copy, x);
    MS.ITIMEOUT = 0;
}
