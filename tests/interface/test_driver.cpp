// The equilibrium driver: its exits, the feed it prepares (dissolution,
// kilogram-water basis, charge balance, K factors), the phase-list bridge, and
// whole computations whose answers a chemist knows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "eqlb_call.hpp"
#include "tests/golden/suite.hpp"
#include "model/model.hpp"
#include "properties/properties.hpp"

using namespace merux;
using namespace eqlbtest;

namespace {

void expectAll(const double* x, int n, double v, const char* what) {
    for (int i = 0; i < n; ++i) EXPECT_EQ(x[i], v) << what << "(" << i + 1 << ")";
}

}  // namespace

TEST(Driver, AllZeroFeedStopsForLackOfWater) {
    Call c;
    c.kfac(4) = 0.0;
    c.iphase(1) = 10;
    c.TLIM = 123.0;
    c.run();
    EXPECT_EQ(c.IERR, 1);
    expectAll(c.XAQ, NAQ, 0.0, "XAQ");
    expectAll(c.XPH, NCOMP, 0.0, "XPH");
    expectAll(c.PROPS, 20, 0.0, "PROPS");
    expectAll(c.SATR, 36, SATSET, "SATR");
    EXPECT_EQ(c.iphase(1), 10);
    EXPECT_EQ(c.TLIM, 123.0);
    EXPECT_EQ(c.kfac(4), 1e-11);  // raised before the stop
    expectAll(c.XIN, NCOMP, 0.0, "XIN");
}

TEST(Driver, DryNaClIsReturnedAsThePhase) {
    Call c;
    c.xin(10) = 1.0;
    c.kfac(1) = 0.0;  // the dry exit never raises the factors
    c.iphase(1) = 15;
    c.run();
    EXPECT_EQ(c.IERR, 0);
    EXPECT_EQ(c.xph(10), 1.0);
    for (int j = 1; j <= NCOMP; ++j)
        if (j != 10) {
            EXPECT_EQ(c.xph(j), 0.0) << j;
        }
    expectAll(c.XAQ, NAQ, 0.0, "XAQ");
    EXPECT_DOUBLE_EQ(c.props(2), 8.314 * COMPENTH(10, 298.15) / 58.4427693);
    EXPECT_EQ(c.props(10), 2163.0);
    for (int k = 1; k <= 20; ++k)
        if (k != 2 && k != 10) {
            EXPECT_EQ(c.props(k), 0.0) << k;
        }
    EXPECT_EQ(c.kfac(1), 0.0);
    expectAll(c.SATR, 36, SATSET, "SATR");
    EXPECT_EQ(c.iphase(1), 15);
    EXPECT_EQ(c.xin(10), 1.0);  // the caller's feed is kept
}

// The dissolution of a salt into its ions is exact, so the two feeds are one.
TEST(Driver, DissolvedSaltEqualsItsIons) {
    Call salt, ions;
    salt.xin(1) = ions.xin(1) = WKG;
    salt.xin(10) = 1.0;
    ions.xin(2) = ions.xin(5) = 1.0;
    salt.run();
    ions.run();
    EXPECT_EQ(salt.IERR, 0);
    expectSameOutputs(salt, ions);
    EXPECT_EQ(std::memcmp(salt.XIN, ions.XIN, sizeof salt.XIN), 0);
}

// A charge imbalance of the feed goes to the placeholder ion of the opposite
// sign, also when the caller gave placeholder amounts.
TEST(Driver, ChargeImbalanceGoesToPlaceholderIons) {
    struct Case {
        double na, nnplus, cl;
        double nnplus_after, nnminus_after;
    };
    const Case cases[] = {
        {0.0, 0.0, 0.5, 0.5, 0.0},
        {0.0, 0.2, 0.5, 0.5, 0.0},
        {0.5, 0.0, 0.0, 0.0, 0.5},
        {0.3, 0.0, 0.3, 0.0, 0.0},
    };
    for (const Case& k : cases) {
        Call c;
        c.xin(1) = WKG;  // 1 kg: the per-kilogram amounts are the caller's
        c.xin(2) = k.na;
        c.xin(4) = k.nnplus;
        c.xin(5) = k.cl;
        double feed[NCOMP];
        std::memcpy(feed, c.XIN, sizeof feed);
        c.run();
        EXPECT_EQ(c.IERR, 0);
        // the placeholders take part in no reaction: the balanced feed shows in XIN and XAQ
        EXPECT_DOUBLE_EQ(c.xin(4), k.nnplus_after);
        EXPECT_DOUBLE_EQ(c.xin(9), k.nnminus_after);
        EXPECT_DOUBLE_EQ(c.xaq(4), k.nnplus_after);
        EXPECT_DOUBLE_EQ(c.xaq(9), k.nnminus_after);
        expectBalanced(feed, c);
    }
}

TEST(Driver, KFactorsAreRaisedToTheFloorInPlace) {
    Call c;
    c.xin(1) = WKG;
    c.xin(10) = 1.0;
    c.kfac(2) = 2.5;
    c.kfac(3) = 0.0;
    c.kfac(5) = -2.0;
    c.kfac(7) = 1e-12;
    c.kfac(8) = 1e-11;
    c.run();
    EXPECT_EQ(c.IERR, 0);
    EXPECT_EQ(c.kfac(2), 2.5);
    EXPECT_EQ(c.kfac(3), 1e-11);
    EXPECT_EQ(c.kfac(5), 1e-11);
    EXPECT_EQ(c.kfac(7), 1e-11);
    EXPECT_EQ(c.kfac(8), 1e-11);
    for (int j = 1; j <= NAQ; ++j) EXPECT_EQ(MS.LNKFAC(j), 0.0);
    EXPECT_EQ(MS.LNKFAC(11), std::log(2.5));
    EXPECT_EQ(MS.LNKFAC(12), std::log(1e-11));
    EXPECT_EQ(MS.LNKFAC(14), std::log(1e-11));
    EXPECT_EQ(MS.LNKFAC(10), 0.0);
}

// Water between 1e-11 mol and 1e-11 kg (about 5.55e-10 mol): W = 1, the
// amounts stay in mol and the computation goes on; below 1e-11 mol it stops.
TEST(Driver, SmallestWaterOfTheFeed) {
    Call c;
    c.xin(1) = 3e-10;
    c.run();
    EXPECT_EQ(c.IERR, 0);
    EXPECT_NEAR(c.xin(1), 3e-10, 1e-15);  // per kilogram it would be 55.5
    EXPECT_NEAR(c.xaq(1), 3e-10, 1e-15);
    EXPECT_NE(c.satr(1), SATSET);  // the feed solution was speciated

    Call d;
    d.xin(1) = 0.9e-11;
    d.run();
    EXPECT_EQ(d.IERR, 1);
    EXPECT_EQ(d.xin(1), 0.9e-11);  // neither scaled nor speciated
    expectAll(d.SATR, 36, SATSET, "SATR");
    expectAll(d.XAQ, NAQ, 0.0, "XAQ");
}

TEST(Driver, NegativeTimeLimitAbandonsAtTheFirstEvaluation) {
    Call c;
    c.xin(1) = WKG;
    c.xin(10) = 1.0;
    c.iphase(1) = 10;
    c.TLIM = -1.0;
    c.run();
    EXPECT_EQ(c.IERR, 1);
    EXPECT_EQ(c.TLIM, 0.0);
    expectAll(c.XAQ, NAQ, 0.0, "XAQ");
    expectAll(c.XPH, NCOMP, 0.0, "XPH");
    expectAll(c.PROPS, 20, 0.0, "PROPS");
    expectAll(c.SATR, 36, SATSET, "SATR");
    EXPECT_EQ(c.iphase(1), 10);
    for (int i = 2; i <= 9; ++i) EXPECT_EQ(c.iphase(i), 0);
}

// Pure water where Ice is stable becomes Ice with no solution left.
TEST(Driver, PureWaterBelowFreezingTurnsIntoIce) {
    Call c;
    c.TEMP = -10.0;
    c.xin(1) = WKG;
    for (int i = 2; i <= 9; ++i) c.iphase(i) = 3;  // after the first 0: not a list, returned cleared
    c.run();
    EXPECT_EQ(c.IERR, 0);
    EXPECT_EQ(c.iphase(1), 24);
    for (int i = 2; i <= 9; ++i) EXPECT_EQ(c.iphase(i), 0) << i;
    EXPECT_NEAR(c.xph(24), WKG, 1e-6);
    for (int j = 1; j <= NCOMP; ++j)
        if (j != 24) {
            EXPECT_EQ(c.xph(j), 0.0) << j;
        }
    EXPECT_EQ(c.xaq(1), 1e-30);  // the water floor of the summary properties, times W = 1
    for (int i = 2; i <= NAQ; ++i) EXPECT_EQ(c.xaq(i), 0.0);
    for (int k = 19; k <= 36; ++k) EXPECT_EQ(c.satr(k), 1.0) << k;
    EXPECT_GT(c.satr(24 - 9), 1.0);  // the feed water was supersaturated with Ice
    EXPECT_EQ(c.props(1), 0.0);
    EXPECT_NEAR(c.props(2), 8.314 * COMPENTH(24, 263.15) / MOLMASS(24), 1e-9);
    EXPECT_EQ(c.props(3), 0.0);
    EXPECT_EQ(c.props(4), 1.0);
    EXPECT_EQ(c.props(5), 7.0);
    EXPECT_EQ(c.props(6), 1.0);
    EXPECT_EQ(c.props(7), 1.0);  // no solution: the water activity of pure water
    EXPECT_EQ(c.props(8), 0.0);
    EXPECT_EQ(c.props(9), 0.0);
    EXPECT_DOUBLE_EQ(c.props(10), 916.7);
}

// Stage one of the search: a list that already is the assemblage comes back.
TEST(Driver, PreviousAssemblageIsAcceptedAgain) {
    Call first;
    first.xin(1) = WKG;
    first.xin(10) = 10.0;
    first.run();
    ASSERT_EQ(first.IERR, 0);
    ASSERT_EQ(first.iphase(1), 10);

    Call again;
    again.xin(1) = WKG;
    again.xin(10) = 10.0;
    again.iphase(1) = 10;
    again.iphase(3) = 99;  // after the list's end: never read as a phase
    again.run();
    EXPECT_EQ(again.IERR, 0);
    EXPECT_EQ(again.iphase(1), 10);
    for (int i = 2; i <= 9; ++i) EXPECT_EQ(again.iphase(i), 0);
    for (int i = 1; i <= NAQ; ++i) EXPECT_NEAR(again.xaq(i), first.xaq(i), 1e-10 * (1 + first.xaq(i)));
    EXPECT_NEAR(again.xph(10), first.xph(10), 1e-10);
}

// Caller's phase numbers beyond the components are never used as indices:
// the search then runs as if no list had been given.
TEST(Driver, PhaseListEntriesBeyondTheComponentsAreSkipped) {
    Call plain;
    plain.xin(1) = WKG;
    plain.xin(10) = 10.0;
    plain.run();
    const int lists[][9] = {
        {28, 0, 0, 0, 0, 0, 0, 0, 0},
        {10, 1000000, 0, 0, 0, 0, 0, 0, 0},
        {2147483647, 10, 0, 0, 0, 0, 0, 0, 0},
        {10, 15, 16, 24, 11, 12, 13, 14, 99},
    };
    for (const auto& list : lists) {
        Call c;
        c.xin(1) = WKG;
        c.xin(10) = 10.0;
        std::memcpy(c.IPHASE, list, sizeof c.IPHASE);
        c.run();
        EXPECT_EQ(c.IERR, 0);
        expectSameOutputs(c, plain);
    }
}

// ---------------------------------------------------------------- whole computations

// A solid in excess at equilibrium with its saturated solution.
TEST(Driver, SaltsSaturateAsMeasured) {
    struct Case {
        double TEMP;
        int salt;       // component fed in excess
        double amount;  // mol per kg of water
        int phase;      // the phase expected
        double m, tol;  // molality of the salt in the saturated solution, mol/kg
    };
    const Case cases[] = {
        {25.0, 10, 10.0, 10, 6.15, 0.15},  // halite
        {20.0, 15, 3.0, 16, 1.35, 0.2},    // mirabilite below the 32.4 degC transition
        {40.0, 15, 6.0, 15, 3.37, 0.3},    // thenardite above it
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.salt);
        Call c;
        c.TEMP = k.TEMP;
        c.xin(1) = WKG;
        c.xin(k.salt) = k.amount;
        double feed[NCOMP];
        std::memcpy(feed, c.XIN, sizeof feed);
        c.run();
        EXPECT_EQ(c.IERR, 0);
        EXPECT_EQ(c.iphase(1), k.phase);
        for (int i = 2; i <= 9; ++i) EXPECT_EQ(c.iphase(i), 0);
        for (int j = 1; j <= NCOMP; ++j)
            if (j != k.phase) {
                EXPECT_EQ(c.xph(j), 0.0) << j;
            }
        EXPECT_GT(c.xph(k.phase), 0.0);
        const double m = k.salt == 10 ? molality(c, 5) : molality(c, 6) + molality(c, 7);
        EXPECT_NEAR(m, k.m, k.tol);
        // saturated with its phase, supersaturated with nothing
        EXPECT_NEAR(c.satr(18 + k.phase - 9), 1.0, 1e-8);
        for (int j = 19; j <= 36; ++j) EXPECT_LE(c.satr(j), 1.0 + 1e-9) << j;
        EXPECT_GT(c.satr(k.phase - 9), 1.0);  // the feed was supersaturated
        expectBalanced(feed, c);
    }
}

// A 0.5 mol/kg NaCl solution at -5 degC freezes out ice until the brine
// reaches the molality whose freezing point is -5 degC (about 1.49 mol/kg).
TEST(Driver, NaClBrineFreezes) {
    Call c;
    c.TEMP = -5.0;
    c.xin(1) = WKG;
    c.xin(10) = 0.5;
    double feed[NCOMP];
    std::memcpy(feed, c.XIN, sizeof feed);
    c.run();
    EXPECT_EQ(c.IERR, 0);
    EXPECT_EQ(c.iphase(1), 24);
    EXPECT_EQ(c.iphase(2), 0);
    const double m = molality(c, 5);
    EXPECT_NEAR(m, 1.49, 0.1);
    EXPECT_NEAR(c.xph(24), WKG - c.xaq(1), 1e-6);
    EXPECT_NEAR(c.satr(18 + 24 - 9), 1.0, 1e-8);
    expectBalanced(feed, c);
}

// HCl gas dissolved in water: a strong acid, pH = -log10(m gamma).
TEST(Driver, DiluteHydrochloricAcid) {
    Call c;
    c.xin(1) = WKG;
    c.xin(26) = 0.01;
    double feed[NCOMP];
    std::memcpy(feed, c.XIN, sizeof feed);
    c.run();
    EXPECT_EQ(c.IERR, 0);
    EXPECT_EQ(c.iphase(1), 0);
    expectAll(c.XPH, NCOMP, 0.0, "XPH");
    EXPECT_NEAR(c.props(5), 2.04, 0.03);
    EXPECT_NEAR(c.props(8), 0.01, 1e-4);
    EXPECT_NEAR(c.xaq(3), 0.01, 1e-6);
    expectBalanced(feed, c);
}

// Pure water at 25 degC: the properties a user checks first.
TEST(Driver, PureWaterProperties) {
    Call c;
    c.xin(1) = WKG;
    c.run();
    EXPECT_EQ(c.IERR, 0);
    EXPECT_EQ(c.iphase(1), 0);
    EXPECT_NEAR(c.props(3), 4.18, 0.02);      // J/(g K)
    EXPECT_NEAR(c.props(4), 0.0317, 0.0005);  // bar
    EXPECT_NEAR(c.props(5), 7.0, 0.05);
    EXPECT_NEAR(c.props(7), 1.0, 1e-6);
    EXPECT_NEAR(c.props(9), 997.0, 1.0);
    EXPECT_EQ(c.props(2), 0.0);
    EXPECT_EQ(c.props(10), 0.0);
    for (int k = 11; k <= 20; ++k) EXPECT_EQ(c.props(k), 0.0);
    // 1 kg of liquid water: -285.83 kJ/mol over 18.01528 g/mol
    EXPECT_NEAR(c.props(1), -285830.0 / 18.01528, 1.0);
}

// The result scales with the amount of water: the specific properties and the
// ratios do not change, the amounts scale by W.
TEST(Driver, AmountsScaleWithTheWater) {
    Call one, tenth;
    one.xin(1) = WKG;
    one.xin(10) = 8.0;
    tenth.xin(1) = 0.1 * WKG;
    tenth.xin(10) = 0.8;
    one.run();
    tenth.run();
    ASSERT_EQ(one.IERR, 0);
    ASSERT_EQ(tenth.IERR, 0);
    EXPECT_EQ(tenth.iphase(1), one.iphase(1));
    for (int i = 1; i <= NAQ; ++i) EXPECT_NEAR(tenth.xaq(i), 0.1 * one.xaq(i), 1e-9 * (1 + one.xaq(i)));
    for (int j = 1; j <= NCOMP; ++j) EXPECT_NEAR(tenth.xph(j), 0.1 * one.xph(j), 1e-9);
    for (int k = 1; k <= 10; ++k) EXPECT_NEAR(tenth.props(k), one.props(k), 1e-7 * (1 + std::fabs(one.props(k))));
}

TEST(Driver, SameCallTwiceGivesIdenticalBytes) {
    auto make = [] {
        Call c;
        c.TEMP = 30.0;
        c.xin(1) = WKG;
        c.xin(10) = 7.0;
        c.xin(15) = 1.0;
        c.xin(3) = 0.01;
        return c;
    };
    Call a = make(), b = make();
    a.run();
    b.run();
    expectSameOutputs(a, b);
    EXPECT_EQ(std::memcmp(a.XIN, b.XIN, sizeof a.XIN), 0);
}

// Chloride lowers the water activity of the brine so far that at 25 degC
// thenardite and mirabilite coexist with one invariant brine; this feed lies
// in that three-phase field. The starting amounts of the two sulphates, 0.2
// and 0.8 of the sulphate there is, add up to all of it exactly: the solve
// must not start from a solution without sulphate.
TEST(Driver, TwoSulphatesWhoseTrialAmountsUseUpTheSulphate) {
    static eqlbsuite::BatchFeed batch[eqlbsuite::NBATCH];
    eqlbsuite::batch(batch);
    const double* mol = batch[105].mol;  // Na+ 7.17259, Cl- 2.73770, SO4-- 2.21745 mol/kg
    Call c;
    c.xin(1) = WKG;
    for (int i = 2; i <= NAQ; ++i) c.xin(i) = mol[i - 1];
    double feed[NCOMP];
    std::memcpy(feed, c.XIN, sizeof feed);
    c.run();
    ASSERT_EQ(c.IERR, 0);
    int got[2] = {c.iphase(1), c.iphase(2)};
    if (got[0] > got[1]) std::swap(got[0], got[1]);
    EXPECT_EQ(got[0], 15);
    EXPECT_EQ(got[1], 16);
    EXPECT_EQ(c.iphase(3), 0);
    EXPECT_NEAR(c.xph(15), 0.0397, 0.0005);
    EXPECT_NEAR(c.xph(16), 0.905, 0.001);
    EXPECT_NEAR(c.satr(18 + 15 - 9), 1.0, 1e-10);
    EXPECT_NEAR(c.satr(18 + 16 - 9), 1.0, 1e-10);
    for (int j = 19; j <= 36; ++j) EXPECT_LE(std::log(c.satr(j)), 1e-10) << j;
    expectBalanced(feed, c, 1e-12);
}

// 17 mol NaOH per kg of water at 0 degC has no liquid answer: the starting
// amounts of NaOH.4H2O and 2NaOH.7H2O use up the water exactly. The search
// must not take such a set as solved: a clean failure with no phase.
TEST(Driver, NaOHHydratesThatUseUpTheWater) {
    Call c;
    c.TEMP = 0.0;
    c.xin(1) = WKG;
    c.xin(17) = 17.0;
    c.run();
    EXPECT_EQ(c.IERR, 1);
    for (int i = 1; i <= 9; ++i) EXPECT_EQ(c.iphase(i), 0) << i;
    expectAll(c.XPH, NCOMP, 0.0, "XPH");
}

// ---------------------------------------------------------------- results over a trace of water

// Below 1e-11 kg of water the computation runs on the caller's own amounts
// (W = 1), and there the phase-set solve's tolerance of -1e-10 mol on a phase
// amount is a large part of the feed: ice at -2.6e-11 mol (5.6 % of the water)
// or mirabilite at -1.5e-11 mol is no answer, and must not come with status 0.
TEST(Driver, NoNegativeAmountWithStatusZero) {
    Call a;  // through the 9-species call
    a.TEMP = -41.430374277074279;
    a.TLIM = 1.0;
    a.xin(1) = 4.658853695535156e-10;
    a.xin(8) = 7.9949476006493855e-05;
    a.eqlbm();
    SCOPED_TRACE("OH- over a trace of water");
    expectNoNegativeAmount(a);

    Call b;
    b.TEMP = 35.437388651161129;
    b.TLIM = 1.0;
    b.xin(1) = 2.9191991584761926e-10;
    b.xin(2) = 5.8199979674945369e-07;
    b.xin(4) = 2.5875866263969774e-07;
    b.xin(7) = 7.146445926002985e-10;
    b.run();
    SCOPED_TRACE("Na2SO4 and NN+ over a trace of water");
    expectNoNegativeAmount(b);
}

// 3.2e-11 mol of water and 4.6e-11 mol of ice at 40.8 degC: the feed has the
// composition of ice, and with less than 1e-10 mol in all the single-substance
// result keeps no phase: nothing of the feed is left in the result, which is
// therefore no answer (status 1), not an empty success.
TEST(Driver, ResultThatLosesTheFeedIsAFailure) {
    Call c;
    c.TEMP = 40.8;
    c.xin(1) = 3.2e-11;
    c.xin(24) = 4.6e-11;
    c.run();
    EXPECT_EQ(c.IERR, 1);
    EXPECT_EQ(c.TLIM, 600.0);
    expectAll(c.XPH, NCOMP, 0.0, "XPH");
    EXPECT_EQ(c.iphase(1), 0);
}

// ---------------------------------------------------------------- status 1 with the outputs filled

// 5e-10 mol of water with enough Na2SO4 to bind nearly all of it as
// mirabilite: the solution left holds less than 1e-10 mol of water, so the
// bubble pressure cannot be formed (status 1, 1 bar), but everything else is.
TEST(Driver, BubblePressureOfTooLittleWater) {
    Call c;
    c.TEMP = 20.0;
    c.xin(1) = 5e-10;
    c.xin(15) = 4.5e-11;
    double feed[NCOMP];
    std::memcpy(feed, c.XIN, sizeof feed);
    c.run();
    EXPECT_EQ(c.IERR, 1);
    EXPECT_EQ(c.TLIM, 600.0);
    EXPECT_EQ(c.iphase(1), 16);
    EXPECT_GT(c.xph(16), 4e-11);
    EXPECT_GT(c.xaq(1), 0.0);
    EXPECT_LT(c.xaq(1), 1e-10);
    EXPECT_EQ(c.props(4), 1.0);
    EXPECT_NE(c.props(1), 0.0);
    EXPECT_NE(c.props(2), 0.0);
    EXPECT_NE(c.props(5), 0.0);
    EXPECT_NEAR(c.satr(18 + 16 - 9), 1.0, 1e-8);
    expectBalanced(feed, c);
}

// A feed for which the search finds no solvable set of phases: status 1, no
// phase, and the solution the search left with its ratios and properties.
TEST(Driver, NoSolvablePhaseSet) {
    Call c;
    c.TEMP = 101.177;
    c.xin(1) = 0.7397;
    c.xin(5) = 9.26;
    c.xin(10) = 4.831;
    c.xin(15) = 0.008211;
    c.xin(25) = 0.08655;
    c.iphase(1) = 12;
    c.run();
    EXPECT_EQ(c.IERR, 1);
    for (int i = 1; i <= 9; ++i) EXPECT_EQ(c.iphase(i), 0);
    expectAll(c.XPH, NCOMP, 0.0, "XPH");
    EXPECT_GT(c.xaq(1), 0.0);
    EXPECT_GT(c.satr(19), 1.0);  // NaCl left supersaturated
    for (int k = 1; k <= 8; ++k)
        if (k != 2) {
            EXPECT_NE(c.props(k), 0.0) << k;
        }
}
