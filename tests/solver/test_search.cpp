// The phase-assemblage search: single-substance feeds, the previous assemblage,
// and whole searches on real chemistry, each checked for mass, element and charge
// balance and for no pure phase left supersaturated.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "solve_fixture.hpp"

using namespace merux;
using namespace merux::testing;

namespace {

constexpr double MW = 0.01801528;  // kg/mol of water

struct Result {
    Feed xaq{};
    std::array<double, NCOMP> phamt{};
    std::array<int, 12> list{};
    int nph = -1;
    int istat = -1;
};

Result search(const Feed& feed, std::initializer_list<int> previous = {}) {
    Result r;
    r.xaq.n[0] = -1.0;
    std::fill(r.list.begin(), r.list.end(), 0);
    std::copy(previous.begin(), previous.end(), r.list.begin());
    PHASESEARCH(feed.n, r.xaq.data(), r.phamt.data(), r.nph, r.list.data(), r.istat);
    return r;
}

// The species amounts that phase j holds, per unit of the phase.
Feed column(int j) {
    Feed c{};
    for (int i = 1; i <= NAQ; ++i) c(i) = STOICH(i, j);
    return c;
}

// Solution plus phases against the feed: mass, every element, the placeholder
// ions and the charge, each to 1e-10 relative.
void expectbalanced(const Feed& feed, const Result& r) {
    Feed total = r.xaq;
    for (int k = 1; k <= r.nph; ++k) {
        const Feed c = column(r.list[k - 1]);
        for (int i = 1; i <= NAQ; ++i) total(i) += r.phamt[k - 1] * c(i);
    }
    auto close = [](double a, double b, const char* what) {
        EXPECT_NEAR(a, b, 1e-10 * std::max(std::fabs(b), 1.0)) << what;
    };
    double mfeed = 0.0, mres = 0.0;
    for (int i = 1; i <= NAQ; ++i) {
        mfeed += feed(i) * MOLMASS(i);
        mres += r.xaq(i) * MOLMASS(i);
    }
    for (int k = 1; k <= r.nph; ++k) mres += r.phamt[k - 1] * MOLMASS(r.list[k - 1]);
    close(mres, mfeed, "mass");
    const Elements a = elements(total), b = elements(feed);
    close(a.O, b.O, "O");
    close(a.H, b.H, "H");
    close(a.Na, b.Na, "Na");
    close(a.Cl, b.Cl, "Cl");
    close(a.S, b.S, "S");
    close(total(NNP), feed(NNP), "NN+");
    close(total(NNM), feed(NNM), "NN-");
    double q = 0.0, qscale = 0.0;  // the solution is neutral
    for (int i = 2; i <= NAQ; ++i) {
        q += CHARGE(i) * r.xaq(i);
        qscale += std::fabs(CHARGE(i) * r.xaq(i));
    }
    EXPECT_NEAR(q, 0.0, 1e-10 * std::max(qscale, 1.0)) << "charge";
}

// The result re-speciated at T as the driver does: every pure phase at most
// saturated, every phase of the assemblage saturated.
void expectsaturated(double T, const Result& r) {
    if (r.xaq(W) <= 0.0) return;
    Feed x = r.xaq;
    AQEQLBT(T, x.data(), 1, x.data());
    std::array<double, NCOMP> si{};
    SATINDEX(x.data(), si.data());
    for (int j = NAQ + 1; j <= NCOMP; ++j)
        if (PHASETYPE(j) == 2) {
            EXPECT_LE(si[j - 1], 1e-8) << "component " << j;
        }
    for (int k = 1; k <= r.nph; ++k) EXPECT_NEAR(si[r.list[k - 1] - 1], 0.0, 1e-8) << "phase " << r.list[k - 1];
}

double molality(const Result& r, int i) { return r.xaq(i) / (r.xaq(W) * MW); }

// A feed of 1 kg of water and the given ions, speciated by the driver's three calls.
Feed speciated(double T, double na, double hp, double cl, double hso4, double so4, double oh) {
    Feed f = perkg(na, hp, cl, hso4, so4, oh);
    speciatefeed(T, f);
    EXPECT_EQ(MS.ITIMEOUT, 0);
    return f;
}

}  // namespace

TEST(MatchComp, FirstMatchingComponent) {
    struct Case {
        const char* what;
        Feed x;
        int match, kpos;
    };
    const Case cases[] = {
        {"water is Ice, never H2O(g)", {{55.5, 0, 0, 0, 0, 0, 0, 0, 0}}, 24, 1},
        {"water with traces of H+ and OH-", {{55.5, 0, 1e-7, 0, 0, 0, 0, 1e-7, 0}}, 24, 1},
        {"water : Na+ : Cl- = 2 : 1 : 1", {{1.4, 0.7, 0, 0, 0.7, 0, 0, 0, 0}}, 11, CL},
        {"Na2SO4.10H2O", {{30, 6, 0, 0, 0, 0, 3, 0, 0}}, 16, SO4},
        {"H2SO4(l) as H+ and HSO4-", {{0, 0, 2, 0, 0, 2, 0, 0, 0}}, 25, HSO4},
        {"NaCl", {{0, 1, 0, 0, 1, 0, 0, 0, 0}}, 10, CL},
        {"no substance of this composition", {{0, 1, 0, 0, 0.9, 0, 0, 0, 0}}, 0, -5},
        {"an empty feed", {{0, 0, 0, 0, 0, 0, 0, 0, 0}}, 0, -5},
    };
    for (const Case& c : cases) {
        int match = 0, kpos = -5;
        MATCHCOMP(NAQ, c.x.n, match, kpos);
        EXPECT_EQ(match, c.match) << c.what;
        if (c.kpos != -5) {
            EXPECT_EQ(kpos, c.kpos) << c.what;
        }
    }
    // the test runs only while MATCH is 0
    int match = 12, kpos = -5;
    MATCHCOMP(NAQ, cases[0].x.n, match, kpos);
    EXPECT_EQ(match, 12);
    EXPECT_EQ(kpos, -5);
    // the deviation limit is 1e-5: 4e-6 of the feed moved from Cl- to Na+ gives 8e-6
    Feed near{{0, 0.5 + 4e-6, 0, 0, 0.5 - 4e-6, 0, 0, 0, 0}};
    match = 0;
    MATCHCOMP(NAQ, near.n, match, kpos);
    EXPECT_EQ(match, 10);
    Feed far{{0, 0.5 + 6e-6, 0, 0, 0.5 - 6e-6, 0, 0, 0, 0}};
    match = 0;
    MATCHCOMP(NAQ, far.n, match, kpos);
    EXPECT_EQ(match, 0);
}

TEST(PhaseSearch, TimedOutAtEntry) {
    Feed f = perkg(1, 0, 1, 0, 0, 0);
    startcomputation(T25, f);
    MS.ITIMEOUT = 1;
    Result r;
    r.xaq.n[0] = -1.0;
    r.phamt.fill(-1.0);
    r.list = {10, 15, 0, 5, 5, 5, 5, 5, 5, 5, 5, 5};
    const std::array<int, 12> list0 = r.list;
    PHASESEARCH(f.n, r.xaq.data(), r.phamt.data(), r.nph, r.list.data(), r.istat);
    EXPECT_EQ(r.istat, 0);
    EXPECT_EQ(r.nph, 0);
    for (double v : r.phamt) EXPECT_EQ(v, 0.0);
    EXPECT_EQ(r.xaq.n[0], -1.0);
    EXPECT_EQ(r.list, list0);
}

// Feeds of one substance's composition, with the feed index put into LNSATR as a
// speciation would have left it.
TEST(PhaseSearch, SingleSubstanceFeeds) {
    struct Case {
        const char* what;
        Feed x;
        int comp;
        double lnsatr;  // LNSATR(comp) of the feed solution
        int nph;
        double amount;
    };
    const Case cases[] = {
        {"pure water, Ice supersaturated", {{55.5, 0, 0, 0, 0, 0, 0, 0, 0}}, 24, 0.3, 1, 55.5},
        {"pure water, Ice at the limit -0.01", {{55.5, 0, 0, 0, 0, 0, 0, 0, 0}}, 24, -0.01, 1, 55.5},
        {"NaCl.2H2O: the amount of Cl-", {{1.4, 0.7, 0, 0, 0.7, 0, 0, 0, 0}}, 11, 0.0, 1, 0.7},
        {"no water: no index test", {{0, 1, 0, 0, 1, 0, 0, 0, 0}}, 10, -100.0, 1, 1.0},
        {"water of exactly 1e-10: no index test", {{1e-10, 1, 0, 0, 1, 0, 0, 0, 0}}, 10, -100.0, 1, 1.0},
        {"a feed below 1e-10 mol", {{5e-11, 0, 0, 0, 0, 0, 0, 0, 0}}, 24, 0.0, 0, 5e-11},
    };
    for (const Case& c : cases) {
        startcomputation(T25, c.x);
        for (int j = 1; j <= NCOMP; ++j) MS.LNSATR(j) = -3.0;
        MS.LNSATR(c.comp) = c.lnsatr;
        Result r;
        r.phamt.fill(-1.0);
        r.list.fill(-2);
        r.list[0] = 0;
        PHASESEARCH(c.x.n, r.xaq.data(), r.phamt.data(), r.nph, r.list.data(), r.istat);
        EXPECT_EQ(r.istat, 0) << c.what;
        EXPECT_EQ(r.nph, c.nph) << c.what;
        EXPECT_EQ(r.list[0], c.comp) << c.what;
        EXPECT_EQ(r.list[1], -2) << c.what;  // nothing after the one entry
        EXPECT_DOUBLE_EQ(r.phamt[0], c.amount) << c.what;
        for (int j = 2; j <= NCOMP; ++j) EXPECT_EQ(r.phamt[j - 1], 0.0) << c.what;
        for (double v : r.xaq.n) EXPECT_EQ(v, 0.0) << c.what;
        if (c.nph == 1 && c.x(W) != 1e-10) expectbalanced(c.x, r);  // that water is not kept
    }
}

TEST(PhaseSearch, PureWaterFreezesBelowZero) {
    const double T = 273.15 - 5.0;
    const Feed f = speciated(T, 0, 0, 0, 0, 0, 0);
    const Result r = search(f);
    EXPECT_EQ(r.istat, 0);
    ASSERT_EQ(r.nph, 1);
    EXPECT_EQ(r.list[0], 24);
    EXPECT_EQ(r.phamt[0], f(W));
    for (double v : r.xaq.n) EXPECT_EQ(v, 0.0);
}

// Pure water above 0 °C: Ice is undersaturated in the feed, so the general search
// runs and finds no phase; the solution is the water itself.
TEST(PhaseSearch, PureWaterStaysLiquidAboveZero) {
    const Feed f = speciated(T25, 0, 0, 0, 0, 0, 0);
    const Result r = search(f);
    EXPECT_EQ(r.istat, 0);
    EXPECT_EQ(r.nph, 0);
    EXPECT_NEAR(r.xaq(W), f(W), 1e-10 * f(W));
    expectbalanced(f, r);
}

TEST(PhaseSearch, UndersaturatedBrineLeavesNoPhase) {
    const Feed f = speciated(T25, 1, 0, 1, 0, 0, 0);
    const Result r = search(f);
    EXPECT_EQ(r.istat, 0);
    EXPECT_EQ(r.nph, 0);
    EXPECT_NEAR(r.xaq(NA), 1.0, 1e-12);
    expectbalanced(f, r);
    expectsaturated(T25, r);
}

struct SaltCase {
    const char* what;
    double tempC;
    double na, cl, so4;  // mol per kg of water in the feed
    std::array<int, 2> phases;  // expected assemblage in list order (0: none)
    int ion;                    // the solution's molality of this species ...
    double mlo, mhi;            // ... lies in this range
};

class SaltSearch : public ::testing::TestWithParam<SaltCase> {};

std::string saltcasename(const ::testing::TestParamInfo<SaltCase>& i) { return i.param.what; }

TEST_P(SaltSearch, AssemblageAndSolubility) {
    const SaltCase& c = GetParam();
    const double T = 273.15 + c.tempC;
    const Feed f = speciated(T, c.na, 0, c.cl, 0, c.so4, 0);
    const Result r = search(f);
    EXPECT_EQ(r.istat, 0);
    const int n = c.phases[1] > 0 ? 2 : 1;
    ASSERT_EQ(r.nph, n);
    for (int k = 0; k < n; ++k) EXPECT_EQ(r.list[k], c.phases[k]) << "position " << k + 1;
    for (int k = 0; k < n; ++k) EXPECT_GT(r.phamt[k], 0.0);
    const double m = molality(r, c.ion);
    EXPECT_GE(m, c.mlo);
    EXPECT_LE(m, c.mhi);
    expectbalanced(f, r);
    expectsaturated(T, r);
}

INSTANTIATE_TEST_SUITE_P(
    Chemistry, SaltSearch,
    ::testing::Values(
        // halite at 25 °C, handbook solubility 6.15 mol/kg
        SaltCase{"HaliteAt25C", 25.0, 10, 10, 0, {10, 0}, NA, 6.15 * 0.97, 6.15 * 1.03},
        // below the 32.4 °C transition the decahydrate (mirabilite), about 1.35 mol/kg at 20 °C
        SaltCase{"MirabiliteAt20C", 20.0, 6, 0, 3, {16, 0}, SO4, 1.0, 1.8},
        // above it the anhydrous salt (thenardite), about 3.4 mol/kg at 40 °C
        SaltCase{"ThenarditeAt40C", 40.0, 10, 0, 5, {15, 0}, SO4, 2.9, 3.9},
        // below the 0.1 °C transition the dihydrate (hydrohalite), about 5.9 mol/kg at -5 °C
        SaltCase{"HydrohaliteAtMinus5C", -5.0, 10, 10, 0, {11, 0}, NA, 5.9 * 0.97, 5.9 * 1.03},
        // ice from a 1 mol/kg brine at -10 °C: the brine concentrates to the
        // molality that freezes at -10 °C, about 2.8 mol/kg
        SaltCase{"IceFromBrine", -10.0, 1, 1, 0, {24, 0}, NA, 2.8 * 0.95, 2.8 * 1.05}),
    saltcasename);

// The previous assemblage is taken when it is the equilibrium one; a wrong one
// falls through to the general search; a list that names a component beyond the
// tables counts as none.
TEST(PhaseSearch, PreviousAssemblage) {
    const Feed f = speciated(T25, 10, 0, 10, 0, 0, 0);
    const Result fresh = search(f);
    ASSERT_EQ(fresh.nph, 1);
    ASSERT_EQ(fresh.list[0], 10);
    for (std::initializer_list<int> previous :
         {std::initializer_list<int>{10}, {16}, {15, 11}, {99}, {10, 99}, {-1, 10}, {0, 10}}) {
        const Result r = search(f, previous);
        EXPECT_EQ(r.istat, 0);
        ASSERT_EQ(r.nph, 1) << "previous list starting " << *previous.begin();
        EXPECT_EQ(r.list[0], 10);
        EXPECT_NEAR(r.phamt[0], fresh.phamt[0], 1e-12 * fresh.phamt[0]);
        for (int i = 1; i <= NAQ; ++i) EXPECT_NEAR(r.xaq(i), fresh.xaq(i), 1e-12 * std::fabs(fresh.xaq(i)) + 1e-300);
        expectbalanced(f, r);
    }
}

// NaCl and Na2SO4 both in excess at 25 °C: in a brine saturated with NaCl the
// sulphate separates anhydrous.
TEST(PhaseSearch, HaliteWithThenardite) {
    const Feed f = speciated(T25, 16, 0, 10, 0, 3, 0);
    const Result r = search(f);
    EXPECT_EQ(r.istat, 0);
    ASSERT_EQ(r.nph, 2);
    EXPECT_EQ(r.list[0], 10);
    EXPECT_EQ(r.list[1], 15);
    expectbalanced(f, r);
    expectsaturated(T25, r);
}

// A time limit already passed ends the search at its first solve.
TEST(PhaseSearch, TimeLimitEndsTheSearch) {
    const Feed f = speciated(T25, 10, 0, 10, 0, 0, 0);
    MS.CPULIMIT = -1.0;
    const Result r = search(f);
    EXPECT_EQ(MS.ITIMEOUT, 1);
    EXPECT_EQ(r.nph, 0);  // the phase-free solve was the one interrupted
}

// A real time-out on the process CPU clock as the activity evaluation reads
// it (cached). With every equilibrium constant at the floor of 1e-11 every
// pure phase is supersaturated and no set is accepted, so the search tries
// every set of up to 10 phases, over a second of CPU time here. With the
// computation's start set 0.95 s back and a limit of 0 the clock shows a whole
// second 0.05 s later: the search is cut off then, not before, and returns at
// once from there.
TEST(PhaseSearch, TimeLimitCutsOffOnTheProcessClock) {
    const double T = 273.15 + 220.203;  // a chloride-sulphate brine
    Feed f = perkg(8.4489, 0, 13.5706, 0, 9.1346, 0);
    f(NNP) = -chargesum(f);  // the driver's charge balance
    startcomputation(T, f);
    for (int j = NAQ + 1; j <= NCOMP; ++j) MS.LNKFAC(j) = std::log(1e-11);
    for (int mode : {-1, -1, 1}) AQEQLBT(T, f.data(), mode, f.data());
    ASSERT_EQ(MS.ITIMEOUT, 0);

    const double t0 = CPUTIME();
    MS.CPUSTART = t0 - 0.95;
    MS.CPULIMIT = 0.0;
    search(f);
    const double spent = CPUTIME() - t0;
    EXPECT_EQ(MS.ITIMEOUT, 1);
    EXPECT_GE(spent, 0.05 - 1e-9);
    EXPECT_LE(spent, 0.05 + 0.4);
}

// Below the NaCl.2H2O-Ice eutectic (-21.1 °C) no liquid remains, so no set of
// phases can be solved together with a solution: every trial is rejected and the
// search reports failure with the feed given back.
TEST(PhaseSearch, NoSolvableSetBelowTheEutectic) {
    const double T = 273.15 - 25.0;
    const Feed f = speciated(T, 3, 0, 3, 0, 0, 0);
    const Result r = search(f);
    EXPECT_EQ(MS.ITIMEOUT, 0);
    EXPECT_EQ(r.istat, 1);
    EXPECT_EQ(r.nph, 0);
    for (int i = 1; i <= NAQ; ++i) EXPECT_EQ(r.xaq(i), f(i)) << "species " << i;
}

namespace {

// One phase-set solve of the feed, as the search runs it (rejection mode).
struct SetSolve {
    int status;
    double smax;
};
SetSolve solveset(const Feed& feed, const std::vector<int>& phases) {
    Feed x = feed;
    double amt[NCOMP] = {};
    int list[12] = {};
    int k = 0;
    for (int p : phases) list[k++] = p;
    int status = 1, imax = 0;
    double smax = 0.0;
    PHASESOLVE(x.data(), amt, 1, k, list, status, imax, smax);
    return {status, smax};
}

// ln K of component b shifted so that its index in the solution saturated with
// phase a is eps.
void placeindex(const Feed& feed, int a, int b, double eps) {
    solveset(feed, {a});
    MS.LNK(b) += MS.LNSATR(b) - eps;
}

}  // namespace

// The order of the trials and the acceptance bound, on a NaCl brine at 25 °C
// (20 mol/kg, halite and the dihydrate both supersaturated) with ln K of a
// second phase placed so that its index in the halite-saturated solution is
// eps. A set is accepted when no index exceeds 1e-10, and the first accepted
// set in the order of the trials is the result.
TEST(PhaseSearch, OrderOfTheTrialsAndTheAcceptanceBound) {
    struct Case {
        const char* what;
        Feed feed;
        int second;  // the phase whose ln K is placed
        double eps;
        std::vector<int> other;  // another set that would be accepted, or is solved
        bool otheraccepted;
        std::array<int, 2> expect;  // the result
    };
    const Case cases[] = {
        // both single phases acceptable: the lower rank, halite, is tried first
        {"dihydrate at 3e-11", perkg(20, 0, 20, 0, 0, 0), 11, 3e-11, {11}, true, {10, 0}},
        // halite leaves the dihydrate at 1.5e-10: solved, not accepted
        {"dihydrate at 1.5e-10", perkg(20, 0, 20, 0, 0, 0), 11, 1.5e-10, {10}, false, {11, 0}},
        // thenardite just undersaturated beside halite: halite alone and the
        // pair are both acceptable, the smaller set comes first
        {"thenardite at -3e-11", perkg(20.2, 0, 20, 0, 0.1, 0), 15, -3e-11, {10, 15}, true, {10, 0}},
    };
    for (const Case& c : cases) {
        Feed f = c.feed;
        speciatefeed(T25, f);
        placeindex(f, 10, c.second, c.eps);
        const SetSolve o = solveset(f, c.other);
        ASSERT_EQ(o.status, 0) << c.what;
        if (c.otheraccepted) {
            ASSERT_LE(o.smax, 1e-10) << c.what;
        } else {
            ASSERT_GT(o.smax, 1e-10) << c.what;
            ASSERT_LE(o.smax, 1e-6) << c.what;
        }
        const Result r = search(f);
        EXPECT_EQ(r.istat, 0) << c.what;
        const int n = c.expect[1] > 0 ? 2 : 1;
        ASSERT_EQ(r.nph, n) << c.what;
        for (int k = 0; k < n; ++k) EXPECT_EQ(r.list[k], c.expect[k]) << c.what;
    }
}

// The caller's assemblage is tried first, as one set in its own order: halite
// and thenardite given as (thenardite, halite) come back in that order, where
// the search alone lists them by component number.
TEST(PhaseSearch, PreviousAssemblageKeepsItsOrder) {
    const Feed f = speciated(T25, 16, 0, 10, 0, 3, 0);
    const Result fresh = search(f);
    ASSERT_EQ(fresh.nph, 2);
    ASSERT_EQ(fresh.list[0], 10);
    const Result r = search(f, {15, 10});
    EXPECT_EQ(r.istat, 0);
    ASSERT_EQ(r.nph, 2);
    EXPECT_EQ(r.list[0], 15);
    EXPECT_EQ(r.list[1], 10);
    EXPECT_NEAR(r.phamt[0], fresh.phamt[1], 1e-10 * fresh.phamt[1]);
    EXPECT_NEAR(r.phamt[1], fresh.phamt[0], 1e-10 * fresh.phamt[0]);
    expectbalanced(f, r);
}

// The fallback, where no set is accepted: near-pure water with a trace of NaCl
// (1e-25 mol) at 25 °C, ln K of halite and of the dihydrate placed so that
// both start at an index of 1, and ln K of Ice so that Ice stands at about
// 1.2e-10 in every solution of this water (its activity does not notice the
// trace). Ice cannot be saturated (removing water leaves H+ and OH- at their
// molality), no set of two or three of the phases is accepted either, and each
// salt alone leaves Ice above 1e-10: no set is accepted in either stage, and
// the set of stage 3 with the smallest largest index is solved again.
TEST(PhaseSearch, FallbackTakesTheBestSet) {
    struct Case {
        const char* what;
        double eps;  // index of the dihydrate in the halite-saturated solution
        int expect;  // the phase of the result
    };
    const Case cases[] = {
        // both salts leave Ice at the same index: the first of the equal sets stays
        {"equal sets", 0.0, 10},
        // halite leaves the dihydrate at 3e-10, above Ice: the dihydrate, tried
        // second, leaves the smaller largest index
        {"dihydrate better", 3e-10, 11},
    };
    for (const Case& c : cases) {
        Feed f = perkg(1e-25, 0, 1e-25, 0, 0, 0);
        speciatefeed(T25, f);
        MS.LNK(10) += MS.LNSATR(10) - 1.0;
        MS.LNK(11) += MS.LNSATR(11) - 1.0;
        MS.LNK(24) += MS.LNSATR(24) - 1.2e-10;
        placeindex(f, 10, 11, c.eps);

        const SetSolve halite = solveset(f, {10}), dihydrate = solveset(f, {11});
        ASSERT_EQ(halite.status, 0) << c.what;
        ASSERT_EQ(dihydrate.status, 0) << c.what;
        ASSERT_GT(dihydrate.smax, 1e-10) << c.what;
        if (c.expect == 10) {
            ASSERT_EQ(halite.smax, dihydrate.smax) << c.what;  // an exact tie
        } else {
            ASSERT_GT(halite.smax, dihydrate.smax) << c.what;
        }
        for (const std::vector<int>& s : {std::vector<int>{24}, {10, 11}, {10, 24}, {11, 24}, {10, 11, 24}}) {
            const SetSolve o = solveset(f, s);
            ASSERT_TRUE(o.status == 1 || o.smax > 1e-10) << c.what << ", a set from " << s[0];
        }

        // The feed has the composition of Ice; with its feed index below -0.01
        // the general search runs.
        MS.LNSATR(24) = -1.0;
        const Result r = search(f);
        EXPECT_EQ(r.istat, 0) << c.what;
        ASSERT_EQ(r.nph, 1) << c.what;
        EXPECT_EQ(r.list[0], c.expect) << c.what;
        EXPECT_GT(r.phamt[0], 0.0) << c.what;
    }
}
