// Equilibrium of a solution with a given set of pure phases.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "tests/solver/solve_fixture.hpp"

using namespace merux;
using namespace merux::testing;

namespace {

constexpr int NACL = 10, NACL2H2O = 11;

struct Solve {
    Feed n;
    double amt[27];
    int list[12];
    int status;
    int imax = -3;
    double smax = -7.0;
};

// The feed speciated as the driver does, then PHASESOLVE with the given phases.
Solve solve(Feed f, std::initializer_list<int> phases, int statusin = 1, int mode = 1) {
    speciatefeed(T25, f);
    Solve s{f, {}, {}, statusin};
    for (double& a : s.amt) a = 5.0;
    int k = 0;
    for (int p : phases) s.list[k++] = p;
    PHASESOLVE(s.n.data(), s.amt, mode, k, s.list, s.status, s.imax, s.smax);
    return s;
}

Feed nacl(double c) { return perkg(c, 0, c, 0, 0, 0); }

// Everything a phase-set solve leaves for the search and the driver: its
// outputs and the solution state of the last activity evaluation.
struct Outcome {
    Solve s;
    EvalState e;
};

Outcome solvefrom(const Feed& speciated, std::initializer_list<int> phases, int mode = 1) {
    Outcome o{{speciated, {}, {}, 1}, {}};
    for (double& a : o.s.amt) a = 5.0;
    for (int& p : o.s.list) p = -1;
    int k = 0;
    for (int p : phases) o.s.list[k++] = p;
    PHASESOLVE(o.s.n.data(), o.s.amt, mode, k, o.s.list, o.s.status, o.s.imax, o.s.smax);
    EVALSAVE(o.e);
    return o;
}

void expectsame(const Outcome& a, const Outcome& b) {
    EXPECT_EQ(std::memcmp(a.s.n.n, b.s.n.n, sizeof a.s.n.n), 0);
    EXPECT_EQ(std::memcmp(a.s.amt, b.s.amt, sizeof a.s.amt), 0);
    EXPECT_EQ(std::memcmp(a.s.list, b.s.list, sizeof a.s.list), 0);
    EXPECT_EQ(a.s.status, b.s.status);
    EXPECT_EQ(a.s.imax, b.s.imax);
    EXPECT_EQ(std::memcmp(&a.s.smax, &b.s.smax, sizeof a.s.smax), 0);
    EXPECT_EQ(std::memcmp(&a.e, &b.e, sizeof a.e), 0);
}

}  // namespace

TEST(PhaseSolve, NoPhasesSpeciationOnly) {
    const Solve s = solve(nacl(1), {}, 0, -1);
    for (int k = 0; k < 9; ++k) EXPECT_EQ(s.amt[k], 0.0);
    EXPECT_EQ(s.amt[9], 5.0);
    EXPECT_EQ(s.imax, -3);
    EXPECT_EQ(s.smax, -7.0);
    EXPECT_NEAR(s.n(HP) / s.n(OHM), 1.0, 1e-10);
    EXPECT_EQ(s.list[0], 1);  // the speciation's reaction list
}

TEST(PhaseSolve, NoPhasesFullSolve) {
    const Solve s = solve(nacl(1), {}, 0, 1);
    EXPECT_EQ(s.status, 0);
    // the largest index of the pure phases, H2O(g) left out
    double top = -1e30;
    for (int k = 10; k <= 26; ++k) top = std::max(top, MS.LNSATR(k));
    EXPECT_EQ(s.smax, top);
    EXPECT_EQ(MS.LNSATR(s.imax), top);
    EXPECT_LT(s.smax, 0.0);
    EXPECT_LT(std::fabs(MS.LNSATR(1)), 1e-10);
}

// An empty feed: nothing to speciate, and the mass check's 0/0 does not fail it.
TEST(PhaseSolve, EmptyFeed) {
    Feed f{};
    startcomputation(T25, f);
    double amt[12] = {};
    int list[12] = {};
    int status = 0, imax = 0;
    double smax = 0.0;
    PHASESOLVE(f.data(), amt, 1, 0, list, status, imax, smax);
    EXPECT_EQ(status, 0);
}

// NaCl at 20 mol/kg stays supersaturated after removing 2, 4 and 8 mol: the trial
// amount ends at 0.8 of the limit without a halving. The solve saturates the
// solution at about 6.1 mol/kg.
TEST(PhaseSolve, SaturatedSodiumChloride) {
    const Solve s = solve(nacl(20), {NACL});
    EXPECT_EQ(SS.TRIALLIM(1), 20.0);
    EXPECT_EQ(SS.TRIALAMT(1), 0.8 * SS.TRIALLIM(1));
    EXPECT_EQ(SS.IBRACKET(1), 2);
    ASSERT_EQ(s.status, 0);
    EXPECT_LE(s.smax, 1e-10);
    EXPECT_LT(std::fabs(MS.LNSATR(NACL)), 1e-10);
    EXPECT_NEAR(s.n(NA), 6.1, 0.05);
    EXPECT_NEAR(s.n(NA) + s.amt[0], 20.0, 1e-12);
    EXPECT_NEAR(s.n(CL) + s.amt[0], 20.0, 1e-12);
    EXPECT_LT(std::fabs(chargesum(s.n)), 1e-10);
    EXPECT_NEAR(s.n(HP) / s.n(OHM), 1.0, 1e-10);
    // the positions after the phase carry the speciation's reaction
    EXPECT_EQ(s.list[1], 1);
}

// 6.6 mol/kg: undersaturated without 0.66 mol, supersaturated without 0.33 mol;
// halved once, doubled once, done at a tenth of the limit.
TEST(PhaseSolve, BracketHalvedThenDoubled) {
    const Solve s = solve(nacl(6.6), {NACL});
    EXPECT_EQ(SS.TRIALAMT(1), 0.1 * SS.TRIALLIM(1));
    EXPECT_EQ(SS.IBRACKET(1), 2);
    ASSERT_EQ(s.status, 0);
    EXPECT_NEAR(s.amt[0], 6.6 - 6.1028, 1e-3);
}

// Ice beside NaCl in a 1 mol/kg brine at -10 °C: the brine stays undersaturated
// in NaCl without any trial amount of it, so the bracketing halves that amount
// from a tenth of its limit until it falls below 1e-10, thirty times.
TEST(PhaseSolve, BracketFloorOfAnUndersaturatedSalt) {
    Feed f = nacl(1);
    speciatefeed(263.15, f);
    double amt[27] = {};
    int list[12] = {24, NACL};
    int status = 1, imax = 0;
    double smax = 0.0;
    PHASESOLVE(f.data(), amt, 1, 2, list, status, imax, smax);
    double expect = 0.1 * SS.TRIALLIM(2);
    while (!(expect < 1e-10)) expect *= 0.5;
    EXPECT_EQ(SS.TRIALLIM(2), 1.0);
    EXPECT_EQ(SS.TRIALAMT(2), expect);
    EXPECT_EQ(SS.TRIALAMT(2), 0.1 * std::ldexp(1.0, -30));
    EXPECT_EQ(SS.IBRACKET(2), 2);
}

// NaCl and NaCl·2H2O at 20 mol/kg both take 0.8 of the 20 mol of Na+ in their
// trials: together 32 mol. The common factor falls in steps of the single-
// precision 0.9 until Na+ stays non-negative: five steps.
TEST(PhaseSolve, SharedIonScaling) {
    const Solve s = solve(nacl(20), {NACL, NACL2H2O}, 0);
    ASSERT_EQ(SS.TRIALAMT(1), 16.0);
    ASSERT_EQ(SS.TRIALAMT(2), 16.0);
    double F = 1.0;
    int steps = 0;
    while (20.0 - (F * 16.0 + F * 16.0) < 0.0) {
        F = F * static_cast<double>(0.9f);
        ++steps;
    }
    EXPECT_EQ(steps, 5);
    EXPECT_EQ(SS.PRECCHG(NA), -(1 * F * 16.0 + 1 * F * 16.0));
    EXPECT_EQ(SS.PRECCHG(W), -(2 * F * 16.0));
    EXPECT_NE(SS.PRECCHG(NA), -(2 * std::pow(0.9, 5) * 16.0));  // not the double 0.9
    // the precipitated state was reached and solved (the two phases cannot both
    // be saturated at 25 °C, so the Newton solve itself may fail)
    EXPECT_NE(s.amt[0], 0.0);
}

// A feed just below saturation gives a slightly negative NaCl amount: -2e-10 is
// rejected with the feed restored, -5e-11 accepted.
TEST(PhaseSolve, NegativeAmountRule) {
    Solve ref = solve(nacl(20), {NACL});
    ASSERT_EQ(ref.status, 0);
    const double sat = ref.n(NA);
    for (double d : {-2e-10, -5e-11}) {
        Feed f = nacl(sat + d);
        speciatefeed(T25, f);
        const Feed feed = f;
        double amt[27];
        int list[12] = {NACL};
        int status = 1, imax = 0;
        double smax = 0.0;
        PHASESOLVE(f.data(), amt, 1, 1, list, status, imax, smax);
        if (d < -1e-10) {
            EXPECT_EQ(status, 1);
            for (int i = 1; i <= NAQ; ++i) EXPECT_EQ(f(i), feed(i));
            for (int k = 0; k < 9; ++k) EXPECT_EQ(amt[k], 0.0);
        } else {
            EXPECT_EQ(status, 0);
            EXPECT_NEAR(amt[0], d, 1e-12);
        }
        // without the rejection mode the negative amount is returned
        f = feed;
        status = 0;
        PHASESOLVE(f.data(), amt, 1, 1, list, status, imax, smax);
        EXPECT_EQ(status, 0);
        EXPECT_NEAR(amt[0], d, 1e-12);
    }
}

// A solution that is undersaturated is rejected as a set (negative amount).
TEST(PhaseSolve, UndersaturatedPhaseRejected) {
    const Solve s = solve(nacl(3), {NACL});
    EXPECT_EQ(s.status, 1);
    EXPECT_EQ(s.amt[0], 0.0);
}

// An amount that is already negative can never be precipitated from: the scaling
// ends as a failed solve instead of looping, and the feed comes back.
TEST(PhaseSolve, NegativeSpeciesEndsTheScaling) {
    for (int statusin : {1, 0}) {
        Feed f = perkg(1, 0, 1, 0, 0, 0);
        startcomputation(T25, f);
        f(NA) = -0.1;
        f(NNP) = 1.1;
        const Feed feed = f;
        double amt[27] = {};
        int list[12] = {NACL};
        int status = statusin, imax = 0;
        double smax = 0.0;
        PHASESOLVE(f.data(), amt, 1, 1, list, status, imax, smax);
        EXPECT_EQ(status, 1);
        if (statusin == 1) {
            for (int i = 1; i <= NAQ; ++i) EXPECT_EQ(f(i), feed(i));
        }
    }
}

// The common factor of the trial amounts. A species that the amounts would use
// up exactly is scaled like one that would go negative; a species at exactly 0
// that an amount consumes stays short at every factor, and the loop ends below
// its floor as a failed solve (products with 0.9f alone settle on a subnormal
// value and never end it).
TEST(PhaseSolve, TrialAmountScaling) {
    const double F09 = static_cast<double>(0.9f);
    auto steps = [&](int k) {  // k steps of the single-precision 0.9
        double F = 1.0;
        for (int j = 0; j < k; ++j) F = F * F09;
        return F;
    };
    // a limit for which 0.2 L + 0.8 L is exactly L
    double L = 3.0;
    while (0.2 * L + 0.8 * L != L) L = L + 0.01;
    struct Case {
        const char* what;
        double na, cl;  // mol
        double a1, a2;  // trial amounts of NaCl and NaCl.2H2O
        bool ok;
        double F;  // the factor found (ok), or the bound it ended below
    };
    const Case cases[] = {
        {"enough of everything", 1.0, 1.0, 0.2, 0.7, true, 1.0},
        {"Na+ used up exactly", L, L, 0.2 * L, 0.8 * L, true, steps(1)},
        {"Na+ short", 1.0, 1.0, 0.9, 0.9, true, steps(6)},  // 1.8 F < 1 from F = 0.531
        {"Na+ at exactly 0", 0.0, 1.0, 0.0, 0.5, false, 1e-20},
    };
    for (const Case& c : cases) {
        Feed f = perkg(c.na, 0, c.cl, 0, 0, 0);
        const int list[2] = {NACL, NACL2H2O};
        const double amt[2] = {c.a1, c.a2};
        double chg[9];
        double F = -1.0;
        const bool ok = SCALETRIAL(f.data(), 2, list, amt, chg, F);
        EXPECT_EQ(ok, c.ok) << c.what;
        if (c.ok) {
            EXPECT_EQ(F, c.F) << c.what;
            EXPECT_EQ(chg[NA - 1], -(F * c.a1 + F * c.a2)) << c.what;
            EXPECT_EQ(chg[W - 1], -(2 * F * c.a2)) << c.what;
            EXPECT_GT(f(NA) + chg[NA - 1], 0.0) << c.what;
        } else {
            EXPECT_LT(F, c.F) << c.what;
            EXPECT_GE(F, c.F * F09) << c.what;
        }
    }
}

// Candidate reactions for NaCl·2H2O with Na+, Cl-, H+ and OH- present.
TEST(PhaseSolve, CandidateList) {
    Feed f = perkg(1, 1e-7, 1, 0, 0, 1e-7);
    startcomputation(T25, f);
    const int list[1] = {NACL2H2O};
    int cand[9] = {}, count = -1;
    CANDLIST(f.data(), 1, list, count, cand);
    const int expect[9] = {10, 1, 17, 26, 1, 1, 1, 1, 1};
    EXPECT_EQ(count, 4);
    for (int k = 0; k < 9; ++k) EXPECT_EQ(cand[k], expect[k]) << k;
    EXPECT_EQ(SS.ISPFLAG(NA), 2);
    EXPECT_EQ(SS.ISPFLAG(CL), 2);
    EXPECT_EQ(SS.ISPFLAG(HP), 1);
    EXPECT_EQ(SS.ISPFLAG(OHM), 1);

    // the candidate mode of PHASESOLVE (phases with status 0) takes this list
    Feed g = perkg(1, 1e-7, 1, 0, 0, 1e-7);
    speciatefeed(T25, g);
    double amt[27] = {};
    int plist[12] = {NACL2H2O};
    int status = 0, imax = 0;
    double smax = 0.0;
    PHASESOLVE(g.data(), amt, 1, 1, plist, status, imax, smax);
    for (int k = 1; k <= 9; ++k) EXPECT_EQ(SS.ISOLVLIST(k), expect[k - 1]) << k;
}

TEST(PhaseSolve, TimeOutReturnsAfterTheSpeciation) {
    Feed f = nacl(20);
    speciatefeed(T25, f);
    MS.CPULIMIT = -1.0;
    double amt[27];
    for (double& a : amt) a = 5.0;
    int list[12] = {NACL};
    int status = 1, imax = -3;
    double smax = -7.0;
    PHASESOLVE(f.data(), amt, 1, 1, list, status, imax, smax);
    EXPECT_EQ(MS.ITIMEOUT, 1);
    for (int k = 0; k < 9; ++k) EXPECT_EQ(amt[k], 0.0);
    EXPECT_EQ(imax, -3);
    EXPECT_EQ(smax, -7.0);
}

// A phase whose largest amount is 0 keeps a trial amount of 0 that no doubling
// can move: without water every trial run returns at once and leaves the index
// as it was, here a stale positive Ice index. The bracketing must still end.
TEST(PhaseSolve, ZeroTrialAmountEndsTheBracketing) {
    Feed f{};
    startcomputation(T25, f);
    MS.LNSATR(24) = 5.0;
    double amt[27] = {};
    int list[12] = {24};
    int status = 1, imax = 0;
    double smax = 0.0;
    PHASESOLVE(f.data(), amt, 1, 1, list, status, imax, smax);
    EXPECT_EQ(SS.TRIALLIM(1), 0.0);
    EXPECT_EQ(SS.TRIALAMT(1), 0.0);
    EXPECT_EQ(SS.IBRACKET(1), 2);
    EXPECT_EQ(status, 1);  // nothing solved: the rejection mode keeps its 1
    EXPECT_EQ(amt[0], 0.0);
}

// Whole solves of a supersaturated solution with the phase that should separate,
// against measured solubilities (mol per kg of water left in the solution).
TEST(PhaseSolve, SolubilitiesAgainstMeasuredData) {
    struct Case {
        const char* what;
        double T;
        Feed feed;
        int phase;
        double m;    // measured molality of the saturated solution
        int ion;     // the species that gives it
        double per;  // its amount per formula unit
        double tol;  // relative: 3 % for a measured value, 5 % for a recalled one
    };
    const Case cases[] = {
        {"NaCl 25 C", 298.15, nacl(20), NACL, 6.165, NA, 1, 0.03},
        {"NaCl 100 C", 373.15, nacl(20), NACL, 6.694, NA, 1, 0.03},
        {"Na2SO4.10H2O 25 C", 298.15, perkg(6, 0, 0, 0, 3, 0), 16, 1.974, NA, 2, 0.05},
        {"Na2SO4 90 C", 363.15, perkg(8, 0, 0, 0, 4, 0), 15, 3.004, NA, 2, 0.03},
        // ice from 1 mol/kg NaCl at -10 C leaves the brine that freezes there
        // (14 % NaCl, 2.785 mol/kg, freezes 9.94 K below water)
        {"Ice -10 C", 263.15, nacl(1), 24, 2.785, NA, 1, 0.03},
    };
    for (const Case& c : cases) {
        Feed f = c.feed;
        const Elements e0 = elements(f);
        speciatefeed(c.T, f);
        double amt[27] = {};
        int list[12] = {c.phase};
        int status = 1, imax = 0;
        double smax = 0.0;
        PHASESOLVE(f.data(), amt, 1, 1, list, status, imax, smax);
        ASSERT_EQ(status, 0) << c.what;
        EXPECT_LT(std::fabs(MS.LNSATR(c.phase)), 1e-10) << c.what;
        const double kgw = 0.001 * MOLMASS(1) * f(W);
        EXPECT_NEAR(f(c.ion) / c.per / kgw, c.m, c.tol * c.m) << c.what;
        // the phase and the solution together hold the feed
        Feed tot = f;
        for (int i = 1; i <= NAQ; ++i) tot(i) += STOICH(i, c.phase) * amt[0];
        const Elements e = elements(tot);
        EXPECT_NEAR(e.O, e0.O, 1e-10 * e0.O) << c.what;
        EXPECT_NEAR(e.Na, e0.Na, 1e-10 * e0.Na) << c.what;
        EXPECT_LT(std::fabs(chargesum(f)), 1e-10) << c.what;
    }
}

// Inside a search the solves from one feed take the opening speciation pair
// from the first: every output and the solution state are the bytes of solves
// that speciate for themselves, whatever set and state came before (a solve
// in mode 0 ends after the pair and shows it as it is); a pair cut by the
// time limit is not kept.
TEST(PhaseSolve, KeptOpeningPairGivesTheBytesOfTheSpeciation) {
    Feed f = perkg(14, 0, 8, 0, 3, 0);
    speciatefeed(T25, f);
    constexpr int THENARDITE = 15, MIRABILITE = 16;
    auto all = [&] {
        return std::vector<Outcome>{solvefrom(f, {NACL}), solvefrom(f, {}), solvefrom(f, {THENARDITE}),
                                    solvefrom(f, {NACL, THENARDITE}), solvefrom(f, {MIRABILITE}),
                                    solvefrom(f, {NACL, MIRABILITE}, 0), solvefrom(f, {NACL, MIRABILITE}),
                                    solvefrom(f, {}, 0)};
    };
    PAIRRESET(false);
    const std::vector<Outcome> plain = all();

    PAIRRESET(true);
    MS.CPULIMIT = -1.0;
    solvefrom(f, {THENARDITE});
    ASSERT_EQ(MS.ITIMEOUT, 1);
    MS.ITIMEOUT = 0;
    MS.CPULIMIT = std::numeric_limits<double>::infinity();
    const std::vector<Outcome> kept = all();
    PAIRRESET(false);
    for (size_t k = 0; k < plain.size(); ++k) {
        SCOPED_TRACE(k);
        expectsame(kept[k], plain[k]);
    }
    EXPECT_EQ(plain[3].s.status, 0);  // halite and thenardite: the equilibrium set
}
