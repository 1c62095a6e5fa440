// Newton iteration on reaction extents, on the real activity model.
#include <cmath>
#include <cstring>
#include <limits>

#include "tests/solver/solve_fixture.hpp"

using namespace merux;
using namespace merux::testing;

namespace {

class Newton : public ::testing::Test {
protected:
    void SetUp() override { startcomputation(T25, perkg(1, 0, 1, 0, 0, 0)); }
    double amt[12] = {};
    int water[1] = {1};
    int status = 7;
    int imax = -3;
    double smax = 0.0;
};

}  // namespace

// No conditions: one evaluation, no step; pure water leaves every salt at -10,
// the lowest component number wins the tie, and H2O(g) (about -3.4) never counts.
TEST_F(Newton, NoConditions) {
    Feed f = perkg(0, 0, 0, 0, 0, 0);
    const Feed f0 = f;
    NEWTONEQ(f.data(), amt, 1, 0, 0, water, water, status, imax, smax);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(smax, -10.0);
    EXPECT_EQ(imax, 10);
    EXPECT_GT(MS.LNSATR(27), -10.0);
    for (int i = 1; i <= NAQ; ++i) EXPECT_EQ(f(i), f0(i));

    // a charge imbalance above 1e-10 fails even without a step
    f(NNP) = 1e-9;
    status = 7;
    NEWTONEQ(f.data(), amt, 1, 0, 0, water, water, status, imax, smax);
    EXPECT_EQ(status, 1);
}

TEST_F(Newton, NoWaterReturnsAtOnce) {
    Feed f = perkg(1, 1e-7, 1, 0, 0, 1e-7);
    f(W) = 1e-71;
    NEWTONEQ(f.data(), amt, 1, 0, 1, water, water, status, imax, smax);
    EXPECT_EQ(status, 7);
    EXPECT_EQ(imax, -3);
    EXPECT_EQ(smax, 1.0);
}

TEST_F(Newton, TimeOutReturnsAfterTheEvaluation) {
    MS.CPULIMIT = -1.0;
    Feed f = perkg(1, 1e-9, 1, 0, 0, 1e-9);
    const Feed f0 = f;
    NEWTONEQ(f.data(), amt, 1, 0, 1, water, water, status, imax, smax);
    EXPECT_EQ(MS.ITIMEOUT, 1);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(smax, 1.0);
    EXPECT_EQ(imax, -3);
    for (int i = 1; i <= NAQ; ++i) EXPECT_EQ(f(i), f0(i));
}

// H+ and OH- at 1e-10 want to grow some seven-fold: the step is cut so that they
// grow by 95 %. The imbalance of NN+ fails the iteration after its first step,
// which stays applied, so the cut step is visible.
TEST_F(Newton, StepLimitAppliesToIncreases) {
    Feed f = perkg(0, 1e-10, 0, 0, 0, 1e-10);
    f(NNP) = 1e-9;
    const Feed f0 = f;
    NEWTONEQ(f.data(), amt, -1, 0, 1, water, water, status, imax, smax);
    EXPECT_EQ(status, 1);
    EXPECT_NEAR(f(HP), 1.95e-10, 1e-24);
    EXPECT_NEAR(f(OHM), 1.95e-10, 1e-24);
    EXPECT_NEAR(f(W), f0(W) - 0.95e-10, 1e-13);
    // the reactant amount follows the damped extent
    EXPECT_NEAR(amt[0], -0.95e-10, 1e-24);
}

// The water condition moved along the HSO4- reaction: HSO4- and SO4-- are absent
// but change. With the activity model the halving never lets an absent species
// change and the iteration fails; the ideal iteration lets HSO4- go negative.
TEST_F(Newton, AbsentSpeciesThatWouldChange) {
    int bisulfate[1] = {6};
    Feed f = perkg(1, 1e-9, 1, 0, 0, 1e-9);
    Feed g = f;
    NEWTONEQ(f.data(), amt, 1, 0, 1, water, bisulfate, status, imax, smax);
    EXPECT_EQ(status, 1);
    EXPECT_LT(std::fabs(f(SO4)), 1e-6 * 1e-9);

    NEWTONEQ(g.data(), amt, -1, 0, 1, water, bisulfate, status, imax, smax);
    EXPECT_LT(g(HSO4), 0.0);
    EXPECT_NEAR(g(SO4), -g(HSO4), 1e-20);
}

// A NaN amount passes every comparison of the iteration: it must not end as converged.
TEST_F(Newton, NonFiniteAmountsFail) {
    for (int flag : {-1, 1}) {
        Feed f = perkg(1, 1e-7, 1, 0, 0, 1e-7);
        f(NNP) = std::numeric_limits<double>::quiet_NaN();
        status = 7;
        NEWTONEQ(f.data(), amt, flag, 0, 1, water, water, status, imax, smax);
        EXPECT_EQ(status, 1) << "flag " << flag;
    }
}

// Water dissociation in 1 mol/kg NaCl from a poor start: converged, the index of
// the water reaction zero, H+ = OH- by the charge balance.
TEST_F(Newton, WaterDissociationConverges) {
    for (int flag : {-1, 1}) {
        Feed f = perkg(1, 1e-3, 1, 0, 0, 1e-3);
        const Feed f0 = f;
        const Elements e0 = elements(f);
        status = 7;
        amt[0] = 0.0;
        NEWTONEQ(f.data(), amt, flag, 0, 1, water, water, status, imax, smax);
        EXPECT_EQ(status, 0);
        // re-evaluate the returned amounts
        int st = 0;
        ACTRESID(f.data(), 0, water, water, 1, SS.JACRHS.data(), flag, st);
        EXPECT_LT(std::fabs(MS.LNSATR(1)), 1e-10);
        EXPECT_NEAR(f(HP) / f(OHM), 1.0, 1e-12);
        const Elements e = elements(f);
        EXPECT_NEAR(e.O, e0.O, 1e-12 * e0.O);
        EXPECT_NEAR(e.H, e0.H, 1e-12 * e0.H);
        // the tally is the extent of the dissociation run backwards
        EXPECT_NEAR(amt[0], f(W) - f0(W), 1e-12);
    }
}

// Water dissociation in pure water from a tiny seed of H+ and OH-, ideal: each
// iteration at most multiplies the seed by 1.95 (the 95 % limit), so reaching
// about 1e-7 mol from s takes at least ln(1e-7 / s) / ln 1.95 iterations. From
// 1e-52 that is 156, within the 180 allowed; from 1e-62 it is 190, beyond them.
TEST_F(Newton, IterationLimit) {
    struct Case {
        double seed;
        int status;
    };
    for (const Case c : {Case{1e-52, 0}, Case{1e-62, 1}}) {
        Feed f = perkg(0, c.seed, 0, 0, 0, c.seed);
        status = 7;
        amt[0] = 0.0;
        NEWTONEQ(f.data(), amt, -1, 0, 1, water, water, status, imax, smax);
        EXPECT_EQ(status, c.status) << c.seed;
        if (c.status == 0) {
            EXPECT_NEAR(f(HP), 1.0e-7, 0.2e-7) << c.seed;
        }
    }
}

// An index of exactly -1 on a condition fails the iteration, although the step
// is fine; one ulp away it does not. Ice in an ideal solution whose ln x_w is
// about -1.03 (50 mol Na+ and Cl- to 55.5 mol of water), with ln K of Ice set
// so that the index of the start is -1 or its neighbour: the solve adds water
// until ln x_w reaches ln K.
TEST_F(Newton, IndexOfMinusOneFails) {
    int ice[1] = {24};
    const Feed f0 = perkg(50, 0, 50, 0, 0, 0);
    MS.LNK(24) = 0.0;
    int st = 0;
    ACTRESID(f0.n, 0, ice, ice, 1, SS.JACRHS.data(), -1, st);
    const double lnxw = MS.LNSATR(24);  // ln x_w of the feed
    ASSERT_LT(lnxw, -1.0);
    const double exact = lnxw + 1.0;  // exact: lnxw is a multiple of 2^-52
    ASSERT_EQ(lnxw - exact, -1.0);
    struct Case {
        double lnk;
        int status;
    };
    for (const Case c : {Case{exact, 1}, Case{exact + 0x1p-52, 0}}) {
        MS.LNK(24) = c.lnk;
        Feed f = f0;
        amt[0] = 0.0;
        status = 7;
        NEWTONEQ(f.data(), amt, -1, 0, 1, ice, ice, status, imax, smax);
        EXPECT_EQ(status, c.status) << c.lnk - exact;
        EXPECT_GT(f(W), f0(W)) << c.lnk - exact;  // the first step is applied either way
    }
}

// The halving limits of 20, each on its own counter. The condition is the HSO4-
// dissociation, its index set 5e-11 off equilibrium (so that one step
// converges), while the extent moves the water reaction: H2O = H+ + OH-. OH- is
// held below 1e-70, at which it neither limits the step nor counts for the
// 95 % rule, while the extent x is far larger (the extent hardly depends on
// the OH- amount). The rule: H starts at 1 and is halved while OH- would go
// negative (the negative counter), then while it would change by more than
// half its amount (the large counter); a counter that reaches 20 fails the
// iteration. With the index negative x > 0: OH- grows, and only the large
// counter halves, until x / 2^k <= 0.5 n(OH-). With it positive x < 0: the
// negative counter halves until OH- stays non-negative, then the large counter
// once more. At 1e-71 that is 17 large or 16 negative halvings; the OH- amount
// is then set so that either counter needs exactly 19 halvings (converged)
// or 20 (failed), and the change of OH- is the one the halvings leave.
TEST_F(Newton, HalvingCountersAllowTwentyHalvings) {
    int cond[1] = {6};
    int react[1] = {1};
    // 1 mol/kg HCl with a trace of sulphate, neutral, OH- at a
    auto prepare = [&](double target, double a) {
        Feed f = perkg(0, 1, 1, 0, 0, 0);
        f(SO4) = 1e-56;
        f(HSO4) = 1e-54;
        f(OHM) = a;
        f(NA) = f(HSO4) + 2 * f(SO4) + f(OHM);
        // HSO4- set so that the index of the condition is the target
        int st = 0;
        ACTRESID(f.n, 0, cond, react, 1, SS.JACRHS.data(), 1, st);
        f(HSO4) = f(HSO4) * std::exp(MS.LNSATR(6) - target);
        f(NA) = f(HSO4) + 2 * f(SO4) + f(OHM);
        ACTRESID(f.n, 0, cond, react, 1, SS.JACRHS.data(), 1, st);
        EXPECT_NEAR(MS.LNSATR(6), target, 1e-13);
        return f;
    };
    struct Case {
        double target;
        int halvings;  // of the counter that acts; 0: OH- at 1e-71
    };
    const Case cases[] = {{-5e-11, 0}, {5e-11, 0}, {-5e-11, 19}, {-5e-11, 20}, {5e-11, 19}, {5e-11, 20}};
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "index " << k.target << ", halvings " << k.halvings);
        double a = 1e-71;
        if (k.halvings > 0) {
            // the extent at 1e-71, then the amount that takes k halvings
            Feed g = prepare(k.target, a);
            amt[0] = 0.0;
            NEWTONEQ(g.data(), amt, 1, 0, 1, cond, react, status, imax, smax);
            const double x = std::fabs(SS.JACRHS(1, 2));
            a = (k.target < 0 ? 2 * x : x) / std::exp2(k.halvings - 0.5);
        }
        Feed f = prepare(k.target, a);
        const Feed start = f;
        amt[0] = 0.0;
        status = 7;
        NEWTONEQ(f.data(), amt, 1, 0, 1, cond, react, status, imax, smax);
        const double x = SS.JACRHS(1, 2);  // the extent of the one iteration
        ASSERT_GT(std::fabs(x), 1e-70);
        ASSERT_EQ(start(OHM), a);
        // the halvings of the rule, from H = 1, for OH- (the only species
        // that sets one off): a counter below 20 restarts the pass with the
        // halved H; at 20 the pass goes on, with the change of OH- as it was
        int neg = 0, large = 0;
        double H = 1.0, c = 0.0;
        for (;;) {
            c = H * x;
            if (a + c < 0.0) {
                ++neg;
                H /= 2.0;
                if (neg < 20) continue;
            }
            if (std::fabs(c) > 0.5 * a) {
                ++large;
                H /= 2.0;
                if (large < 20) continue;
            }
            break;
        }
        if (k.target < 0) {
            EXPECT_EQ(neg, 0);
            EXPECT_EQ(large, k.halvings > 0 ? k.halvings : 17);
        } else {
            EXPECT_EQ(neg, k.halvings > 0 ? k.halvings : 16);
            EXPECT_EQ(large, 1);
        }
        EXPECT_EQ(status, neg < 20 && large < 20 ? 0 : 1);
        EXPECT_EQ(f(OHM), a + c);
        EXPECT_EQ(amt[0], -H * x);
    }
}

// A run with mirabilite from one of the golden batch feeds (25 degC) that does
// not converge: from iteration 20 on its amounts go round the same 4
// iterations until the limit. Taking the whole periods at once ends it as the
// run that makes all 180 iterations ends: amounts, reactant amounts, status,
// IMAX, SMAX and indices bit for bit.
TEST_F(Newton, RepeatingRunEndsAsTheRunOfEveryIteration) {
    const double n0[NAQ] = {0x1.103573b2afdf1p+5, 0x1.0aba3899c46bdp+2, 0x1.ed29e1b5178d4p-27,
                            0x0p+0,               0x1.8bf7c49c25e91p+1, 0x1.08d2f42a7ef0ep-22,
                            0x1.12f950e82e364p-1, 0x1.183c433827ab9p-22, 0x0p+0};
    const int cond[3] = {16, 1, 6};  // mirabilite, water, HSO4-
    struct Out {
        double n[NAQ];
        double amt[3];
        int status = 7, imax = -3;
        double smax = 0.0;
        Arr<double, NCOMP> lnsatr;
    };
    auto run = [&](int nojump) {
        Out o;
        std::memcpy(o.n, n0, sizeof o.n);
        o.amt[0] = 0x1.12f950e82e365p+1;
        o.amt[1] = o.amt[2] = 0.0;
        SS.NOREPEATJUMP = nojump;
        NEWTONEQ(o.n, o.amt, 1, 1, 2, cond, cond, o.status, o.imax, o.smax);
        SS.NOREPEATJUMP = 0;
        o.lnsatr = MS.LNSATR;
        return o;
    };
    const Out every = run(1);
    const Out jump = run(0);
    EXPECT_EQ(every.status, 1);
    EXPECT_EQ(std::memcmp(jump.n, every.n, sizeof jump.n), 0);
    EXPECT_EQ(std::memcmp(jump.amt, every.amt, sizeof jump.amt), 0);
    EXPECT_EQ(jump.status, every.status);
    EXPECT_EQ(jump.imax, every.imax);
    EXPECT_EQ(std::memcmp(&jump.smax, &every.smax, sizeof jump.smax), 0);
    EXPECT_EQ(std::memcmp(&jump.lnsatr, &every.lnsatr, sizeof jump.lnsatr), 0);
}
