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
