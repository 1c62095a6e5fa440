// Allocation of a feed without water to the simple salts, and amounts rewritten in
// the basis species.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "model/model.hpp"
#include "solver/solver.hpp"

using namespace merux;

namespace {

// species: 1 H2O, 2 Na+, 3 H+, 4 NN+, 5 Cl-, 6 HSO4-, 7 SO4--, 8 OH-, 9 NN-
using Species = std::array<double, 9>;

class DryFeed : public ::testing::Test {
protected:
    void SetUp() override {
        MODELSETUP();
        MS.ITIMEOUT = 0;
    }
};

double feedmass(const Species& x) {
    double m = 0.0;
    for (int i = 1; i <= NAQ; ++i) m += x[i - 1] * MOLMASS(i);
    return m;
}

}  // namespace

// PHAMT by SIMPLELIST position: 1 water, 2 NaCl, 3 NaHSO4, 4 Na2SO4, 5 NaOH, 6 Ice,
// 7 H2SO4(l), 8 HCl(g), 9 H2O(g).
TEST_F(DryFeed, AllocationBySimpleComponent) {
    ASSERT_EQ(MS.NSIMPLE, 9);
    struct Case {
        const char* what;
        Species x;
        std::array<double, 9> expect;
        bool allplaced;  // every ion ends in a component
    };
    const Case cases[] = {
        {"NaCl", {0, 1, 0, 0, 1, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0, 0, 0, 0}, true},
        {"NaCl then Na2SO4 from the Na+ left", {0, 3, 0, 0, 1, 0, 1, 0, 0}, {0, 1, 0, 1, 0, 0, 0, 0, 0}, true},
        // no simple component pairs H+ with SO4--: the leftover's molar mass names H2SO4(l)
        {"H+ and SO4-- as H2SO4(l)", {0, 0, 2, 0, 0, 0, 1, 0, 0}, {0, 0, 0, 0, 0, 0, 1, 0, 0}, true},
        {"neutralisation into water", {0, 1, 1, 0, 1, 0, 0, 1, 0}, {1, 1, 0, 0, 0, 0, 0, 0, 0}, true},
        // SO4-- left without a cation partner is dropped
        {"NaHSO4, half a Na2SO4", {0, 2, 0, 0, 0, 1, 1, 0, 0}, {0, 0, 1, 0.5, 0, 0, 0, 0, 0}, false},
        {"HCl(g)", {0, 0, 1, 0, 1, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 1, 0}, true},
        {"NaOH and water", {0, 1, 0.25, 0, 0, 0, 0, 1.25, 0}, {0.25, 0, 0, 0, 1, 0, 0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        std::array<double, NCOMP> phamt;
        phamt.fill(-1.0);
        SALTCOMBINE(c.x.data(), phamt.data());
        double placed = 0.0;
        for (int p = 1; p <= 9; ++p) {
            EXPECT_NEAR(phamt[p - 1], c.expect[p - 1], 1e-15) << c.what << ", position " << p;
            placed += phamt[p - 1] * MOLMASS(MS.SIMPLELIST(p));
        }
        for (int p = 10; p <= NCOMP; ++p) EXPECT_EQ(phamt[p - 1], 0.0) << c.what;
        if (c.allplaced) {
            EXPECT_NEAR(placed, feedmass(c.x), 1e-12 * feedmass(c.x)) << c.what;
        }
    }
}

TEST_F(DryFeed, PhaseListOfTheSearch) {
    struct Case {
        const char* what;
        Species x;
        int nph;
        std::array<int, 2> list;
        std::array<double, 2> amt;
    };
    const Case cases[] = {
        {"NaCl and Na2SO4", {0, 3, 0, 0, 1, 0, 1, 0, 0}, 2, {10, 15}, {1, 1}},
        {"water first, then NaCl", {0, 1, 1, 0, 1, 0, 0, 1, 0}, 2, {1, 10}, {1, 1}},
        {"H2SO4(l)", {0, 0, 2, 0, 0, 0, 1, 0, 0}, 1, {25, 0}, {1, 0}},
        {"NaHSO4 and Na2SO4", {0, 2, 0, 0, 0, 1, 1, 0, 0}, 2, {12, 15}, {1, 0.5}},
        {"water just below the dry limit", {0.99e-10, 3, 0, 0, 1, 0, 1, 0, 0}, 2, {10, 15}, {1, 1}},
        {"a feed of less than 1e-10 mol", {0, 3e-11, 0, 0, 1e-11, 0, 1e-11, 0, 0}, 0, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        std::array<double, 9> xaq;
        xaq.fill(-1.0);
        std::array<double, NCOMP> phamt;
        phamt.fill(-1.0);
        std::array<int, 12> list;
        list.fill(-3);
        list[0] = 0;
        int nph = -1, istat = 7;
        PHASESEARCH(c.x.data(), xaq.data(), phamt.data(), nph, list.data(), istat);
        EXPECT_EQ(istat, 0) << c.what;
        ASSERT_EQ(nph, c.nph) << c.what;
        for (int k = 1; k <= nph; ++k) {
            EXPECT_EQ(list[k - 1], c.list[k - 1]) << c.what;
            EXPECT_NEAR(phamt[k - 1], c.amt[k - 1], 1e-15) << c.what;
        }
        // after the list only amounts too small to be listed (the caller clears them)
        for (int k = nph + 1; k <= 9; ++k) EXPECT_LE(phamt[k - 1], 1e-10) << c.what << ", position " << k;
        for (int k = 10; k <= NCOMP; ++k) EXPECT_EQ(phamt[k - 1], 0.0) << c.what << ", position " << k;
        for (double v : xaq) EXPECT_EQ(v, 0.0) << c.what;
    }
}

TEST_F(DryFeed, BasisReduction) {
    struct Case {
        Species src;
        Species expect;
    };
    const Case cases[] = {
        {{55, 0, 0.1, 0, 0, 0.2, 0.3, 0.5, 0}, {55.3, 0, 0, 0, 0, 0, 0.5, 0.2, 0}},
        {{55, 0, 1, 0, 0, 0, 0, 0.4, 0}, {55.4, 0, 0.6, 0, 0, 0, 0, 0, 0}},
        {{2, 0.7, 0.05, 0.01, 0.8, 0.4, 0.1, 0, 0.02}, {2, 0.7, 0.45, 0.01, 0.8, 0, 0.5, 0, 0.02}},
    };
    for (const Case& c : cases) {
        Species dst;
        dst.fill(-1.0);
        const Species src = c.src;
        BASISREDUCE(src.data(), dst.data());
        for (int i = 0; i < 9; ++i) EXPECT_NEAR(dst[i], c.expect[i], 1e-14) << "species " << i + 1;
        EXPECT_EQ(src, c.src);  // the source is not changed
    }
}

// Closed form of the reduction with non-negative amounts: HSO4- split into H+ and
// SO4--, then H+ neutralised with OH-; charge and every element conserved.
TEST_F(DryFeed, BasisReductionConservesElementsAndCharge) {
    const Species feeds[] = {
        {10, 1, 1e-3, 0, 0.5, 0.3, 0.2, 2e-4, 0},
        {0, 0, 0, 0, 0, 0, 0, 3, 0},
        {5, 0.2, 0, 0.1, 0.3, 0.05, 0, 0.4, 0},
        {1, 0, 0.7, 0, 0.2, 0.9, 0.3, 1.6, 0},
    };
    for (const Species& s : feeds) {
        Species d;
        BASISREDUCE(s.data(), d.data());
        const double a = std::min(s[2] + s[5], s[7]);
        EXPECT_NEAR(d[5], 0.0, 1e-15);
        EXPECT_NEAR(d[6], s[6] + s[5], 1e-14);
        EXPECT_NEAR(d[2], s[2] + s[5] - a, 1e-14);
        EXPECT_NEAR(d[7], s[7] - a, 1e-14);
        EXPECT_NEAR(d[0], s[0] + a, 1e-14);
        double qs = 0, qd = 0;
        for (int i = 1; i <= NAQ; ++i) {
            qs += CHARGE(i) * s[i - 1];
            qd += CHARGE(i) * d[i - 1];
        }
        EXPECT_NEAR(qd, qs, 1e-14);
        // hydrogen and oxygen
        const double Hs = 2 * s[0] + s[2] + s[5] + s[7], Hd = 2 * d[0] + d[2] + d[5] + d[7];
        const double Os = s[0] + 4 * (s[5] + s[6]) + s[7], Od = d[0] + 4 * (d[5] + d[6]) + d[7];
        EXPECT_NEAR(Hd, Hs, 1e-13);
        EXPECT_NEAR(Od, Os, 1e-13);
    }
}
