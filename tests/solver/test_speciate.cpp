// Aqueous speciation: the listing and seeding of the homogeneous reactions, and
// whole speciations on real solutions.
#include <cmath>

#include "tests/solver/solve_fixture.hpp"

using namespace merux;
using namespace merux::testing;

namespace {

// The seeded and repaired amounts, as the Newton runs would start from them: a
// negative time limit stops the first run at its first activity evaluation.
struct Seeded {
    Feed n;
    int count;
    int list[12];
    int status;
};
Seeded seeded(Feed f) {
    startcomputation(T25, f);
    MS.CPULIMIT = -1.0;
    Seeded s{f, -1, {}, 9};
    SPECIATE(s.n.data(), s.count, s.list, s.status);
    EXPECT_EQ(MS.ITIMEOUT, 1);
    EXPECT_EQ(s.status, 0);  // the timed-out Newton run reports 0
    return s;
}

double waterseed(const Feed& f) {
    const double kgw = 0.001 * MOLMASS(1) * f(W);
    return 10.0 * std::sqrt(std::exp(MS.LNK(1))) * kgw;
}

}  // namespace

TEST(Speciate, PureWaterSeedActsTwice) {
    const Feed f = perkg(0, 0, 0, 0, 0, 0);
    const Seeded s = seeded(f);
    ASSERT_EQ(s.count, 1);
    EXPECT_EQ(s.list[0], 1);
    const double s1 = waterseed(f);
    EXPECT_NEAR(s.n(HP), 2 * s1, 1e-20);
    EXPECT_NEAR(s.n(OHM), 2 * s1, 1e-20);
    EXPECT_NEAR(s.n(W), f(W) - 2 * s1, 1e-13);
    EXPECT_EQ(s.n(HSO4), 0.0);
}

// SO4-- without HSO4- and H+: HSO4- formed backwards by 2e-6 of the sulphate; the
// H+ that this takes exceeds the water seed, and the repair lifts H+ to 1 % of
// its deficit above zero at the expense of water.
TEST(Speciate, SulphateFormsBisulphateAndRepairsHydrogen) {
    const Feed f = perkg(4, 0, 0, 0, 2, 0);
    const Seeded s = seeded(f);
    ASSERT_EQ(s.count, 2);
    EXPECT_EQ(s.list[0], 1);
    EXPECT_EQ(s.list[1], 6);
    const double s1 = waterseed(f);
    EXPECT_NEAR(s.n(HSO4), 4e-6, 1e-18);
    EXPECT_NEAR(s.n(SO4), 2 - 4e-6, 1e-15);
    const double h = 2 * s1 - 4e-6;  // H+ before the repair
    ASSERT_LT(h, 0.0);
    EXPECT_NEAR(s.n(HP), -0.01 * h, 1e-18);
    EXPECT_NEAR(s.n(OHM), 2 * s1 - 1.01 * h, 1e-18);
    EXPECT_NEAR(s.n(W), f(W) - 2 * s1 + 1.01 * h, 1e-13);
}

// Sulphate in such excess over 1 kg of water that the bisulphate seed (2e-6 of
// it) and the repair of the H+ it takes need more than the 55.5 mol of water
// there is (from about 2.75e7 mol/kg on): the solution has no speciation,
// status 1 without a Newton run. Below that the water pays for the seeds.
TEST(Speciate, SeedsThatTakeAllTheWaterLeaveNoSolution) {
    for (const double so4 : {2e7, 3e7, 1e100}) {
        SCOPED_TRACE(so4);
        Feed f = perkg(2 * so4, 0, 0, 0, so4, 0);
        const double water = f(W);
        startcomputation(T25, f);
        int count = -1, list[12] = {}, status = 0;
        SPECIATE(f.data(), count, list, status);
        const double left = water - 1.01 * 2e-6 * so4;  // the water after the repair, about
        if (left > 0.0) {
            EXPECT_GT(f(W), 0.0);
        } else {
            EXPECT_EQ(status, 1);
            EXPECT_LE(f(W), 0.0);
            EXPECT_NEAR(f(W), left, 1e-7 * std::fabs(left));
        }
    }
}

TEST(Speciate, BisulphateListedOnceWithForwardSeed) {
    const Feed f = perkg(1, 0, 0, 1, 0, 0);
    const Seeded s = seeded(f);
    ASSERT_EQ(s.count, 2);
    EXPECT_EQ(s.list[1], 6);
    const double s1 = waterseed(f);
    EXPECT_NEAR(s.n(HSO4), 1 - 2e-6, 1e-15);
    EXPECT_NEAR(s.n(SO4), 2e-6, 1e-18);
    EXPECT_NEAR(s.n(HP), 2 * s1 + 2e-6, 1e-18);
    EXPECT_NEAR(s.n(OHM), 2 * s1, 1e-18);
}

TEST(Speciate, NoWaterSeedAboveTheIonProduct) {
    const Feed f = perkg(1, 1e-3, 1, 0, 0, 1e-3);
    const Seeded s = seeded(f);
    ASSERT_EQ(s.count, 1);
    for (int i = 1; i <= NAQ; ++i) EXPECT_EQ(s.n(i), f(i)) << i;
}

// Whole speciations at 25 °C: both homogeneous conditions hold, the charge is
// balanced, and every element is conserved.
TEST(Speciate, RealSolutionsReachHomogeneousEquilibrium) {
    struct Case {
        const char* what;
        Feed f;
        bool sulphate;
    };
    const Case cases[] = {
        {"NaCl 1 mol/kg", perkg(1, 0, 1, 0, 0, 0), false},
        {"Na2SO4 1 mol/kg", perkg(2, 0, 0, 0, 1, 0), true},
        {"H2SO4 1 mol/kg", perkg(0, 2, 0, 0, 1, 0), true},
        {"NaHSO4 0.5 mol/kg", perkg(0.5, 0, 0, 0.5, 0, 0), true},
        {"NaOH 0.1 mol/kg", perkg(0.1, 0, 0, 0, 0, 0.1), false},
        {"HCl 2 mol/kg", perkg(0, 2, 2, 0, 0, 0), false},
    };
    for (const Case& c : cases) {
        Feed f = c.f;
        const Elements e0 = elements(f);
        speciatefeed(T25, f);
        EXPECT_LT(std::fabs(MS.LNSATR(1)), 1e-10) << c.what;
        if (c.sulphate) {
            EXPECT_LT(std::fabs(MS.LNSATR(6)), 1e-10) << c.what;
        }
        EXPECT_LT(std::fabs(chargesum(f)), 1e-10) << c.what;
        const Elements e = elements(f);
        EXPECT_NEAR(e.O, e0.O, 1e-10 * e0.O) << c.what;
        EXPECT_NEAR(e.H, e0.H, 1e-10 * e0.H) << c.what;
        EXPECT_NEAR(e.Na, e0.Na, 1e-10 * e0.Na) << c.what;
        EXPECT_NEAR(e.Cl, e0.Cl, 1e-10 * e0.Cl) << c.what;
        EXPECT_NEAR(e.S, e0.S, 1e-10 * e0.S) << c.what;
        for (int i = 1; i <= NAQ; ++i) EXPECT_GE(f(i), 0.0) << c.what << " species " << i;
    }
}

// 1 mol/kg NaCl is neutral: H+ = OH-, at about 1.5e-7 mol/kg (pKw 14 with the
// activity coefficients of the salt).
TEST(Speciate, SodiumChlorideIsNeutral) {
    Feed f = perkg(1, 0, 1, 0, 0, 0);
    speciatefeed(T25, f);
    EXPECT_NEAR(f(HP) / f(OHM), 1.0, 1e-10);
    EXPECT_GT(f(HP), 0.5e-7);
    EXPECT_LT(f(HP), 3e-7);
    EXPECT_EQ(f(HSO4), 0.0);
}

// Sulphuric acid dissociates nearly fully to HSO4-, which then partly dissociates.
TEST(Speciate, SulphuricAcidIsAcidic) {
    Feed f = perkg(0, 2, 0, 0, 1, 0);
    speciatefeed(T25, f);
    EXPECT_GT(f(HSO4), 0.1);
    EXPECT_GT(f(SO4), 0.01);
    EXPECT_LT(f(OHM), 1e-12);
}

TEST(Speciate, TemperatureChange) {
    // water at 1e-15 exactly: copied, not speciated, but the temperature is set
    Feed f = perkg(1, 0, 1, 0, 0, 0);
    startcomputation(T25, f);
    f(W) = 1e-15;
    Feed g{};
    AQEQLBT(373.15, f.data(), 1, g.data());
    for (int i = 1; i <= NAQ; ++i) EXPECT_EQ(g(i), f(i));
    EXPECT_NEAR(MS.LNK(1), -28.3, 0.05);

    // speciation only, then with the Newton solve: the same equilibrium
    Feed a = perkg(2, 0, 0, 0, 1, 0);
    startcomputation(T25, a);
    Feed b = a;
    AQEQLBT(T25, a.data(), -1, a.data());
    AQEQLBT(T25, b.data(), 1, b.data());
    for (int i = 1; i <= NAQ; ++i) EXPECT_NEAR(a(i), b(i), 1e-10 * (std::fabs(a(i)) + 1e-12)) << i;

    // hotter water dissociates more
    Feed c = perkg(1, 0, 1, 0, 0, 0);
    speciatefeed(T25, c);
    const double h25 = c(HP);
    AQEQLBT(373.15, c.data(), 1, c.data());
    EXPECT_GT(c(HP), 5 * h25);
    EXPECT_NEAR(c(HP) / c(OHM), 1.0, 1e-10);
}
