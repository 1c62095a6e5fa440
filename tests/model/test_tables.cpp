/*
 * Checks the model's constant tables in two ways: single entries against exact literals, so that a
 * shifted index or a wrong digit shows, and whole tables against the rules that tie their entries
 * together. Stoichiometric columns must reproduce the molar masses and carry no net charge, and
 * interaction coefficients must not depend on the order of the pair. The component masses come
 * from a copy made at static initialisation, so the result does not depend on which tests ran
 * before.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "model/tables.hpp"

using namespace merux;

namespace {

// Snapshot of the molar masses taken during static initialisation, before any
// test (and so before any set-up) can rewrite entries 10..27.
const Arr<double, NCOMP> LOADED = MOLMASS;

// Reads the live MOLMASS, not the snapshot; i stops at NAQ, below the entries that the set-up
// rewrites, so the sum is the same before and after it.
double stoichSum(int j) {
    double s = 0;
    for (int i = 1; i <= NAQ; ++i) s += STOICH(i, j) * MOLMASS(i);
    return s;
}

}  // namespace

TEST(Tables, MolarMassesAsLoaded) {
    EXPECT_EQ(LOADED(12), 120.060309);
    EXPECT_EQ(LOADED(15), 142.042139);
    EXPECT_EQ(LOADED(16), 322.194939);
    EXPECT_EQ(LOADED(1), 18.01528);
    EXPECT_EQ(LOADED(4), 199);
    EXPECT_EQ(LOADED(9), 199);
    // The stoichiometric sums that the set-up writes stay within 4e-7 g/mol (as decimals).
    for (int j = NION + 2; j <= NCOMP; ++j) EXPECT_NEAR(stoichSum(j), LOADED(j), 4.000001e-7) << "component " << j;
    // ... and some are exact: NaCl, NaOH, NaOH.2H2O, Ice, H2SO4(l), HCl(g), H2O(g).
    for (int j : {10, 17, 19, 24, 25, 26, 27}) EXPECT_EQ(stoichSum(j), LOADED(j)) << "component " << j;
}

TEST(Tables, SpotValues) {
    EXPECT_EQ(DHF(16), -4323.844);
    EXPECT_EQ(DGF(8), -157.2481);
    EXPECT_EQ(CPCOEF(1, 1), 58.36952);
    EXPECT_EQ(CPCOEF(2, 7), -3.029703);
    EXPECT_EQ(CPCOEF(3, 8), -51473);
    EXPECT_EQ(CPCOEF(1, 27), 33.577);
    EXPECT_EQ(SOLIDRHO(24), 916.7);
    EXPECT_EQ(TCRIT(27), 647.096);
    EXPECT_EQ(PCRIT(26), 83.1);
    EXPECT_EQ(ACENTRIC(27), 0.344);
    EXPECT_EQ(QPAR(3), 1e-16);
    EXPECT_EQ(RPAR(7), 14.43);
    EXPECT_EQ(UIJPAR(1, 1, 2), 639.2041);
    EXPECT_EQ(UIJPAR(2, 8, 2), -2.0999);
    EXPECT_EQ(UIJPAR(1, 5, 5), 2282.937);
    EXPECT_EQ(VIONCOEF(3, 4), -2.545e-7);
    EXPECT_EQ(VIONCOEF(6, 7), -0.0007432);
    EXPECT_EQ(RHOWCOEF(7), 0.01687985);
    EXPECT_EQ(STOICH(1, 16), 10);
    EXPECT_EQ(STOICH(6, 6), -1);
    EXPECT_EQ(COMPID(24), 555);
    EXPECT_EQ(PHASETYPE(26), 2);
    EXPECT_EQ(PHASETYPE(27), 3);
}

TEST(Tables, ReactionColumnsAreChargeNeutral) {
    for (int j = 1; j <= NCOMP; ++j) {
        // A unit column sums to the charge of its own species, which need not be zero. Column 6 is
        // a reaction, with -1 on its own species, so it must balance.
        if (j > 1 && j <= NAQ && j != 6) continue;  // basis species are unit vectors
        int z = 0;
        for (int i = 1; i <= NAQ; ++i) z += CHARGE(i) * STOICH(i, j);
        EXPECT_EQ(z, 0) << "component " << j;
    }
    for (int j = 2; j <= NAQ; ++j) {
        if (j == 6) continue;
        for (int i = 1; i <= NAQ; ++i) EXPECT_EQ(STOICH(i, j), i == j ? 1 : 0);
    }
}

TEST(Tables, InteractionEnergiesSymmetric) {
    for (int i = 1; i <= NAQ; ++i)
        for (int j = 1; j <= NAQ; ++j) {
            for (int k = 1; k <= 3; ++k) EXPECT_EQ(UIJPAR(k, i, j), UIJPAR(k, j, i));
            const double u0 = UIJPAR(1, i, j);
            if (u0 == 10000 || u0 == 1e9 || u0 == 1e10) {
                EXPECT_EQ(UIJPAR(2, i, j), 0);
            }
            EXPECT_EQ(UIJPAR(3, i, j), 0);
        }
    for (int i : {1, 2, 3, 4, 9}) EXPECT_EQ(UIJPAR(1, i, i), 0);
}

TEST(Tables, TextFields) {
    const char* ice = COMPNAME(24).c;
    EXPECT_EQ(std::memcmp(ice, "Ice", 3), 0);
    for (int k = 3; k < 40; ++k) EXPECT_EQ(ice[k], ' ');
    const char* f = COMPFORM(11).c;
    // The literal is split because a hex escape takes every hex digit that follows: unsplit, the 2
    // of 2H2O would join it. The text is 4 + 1 + 4 = 9 bytes, so f[9] is the first padding blank.
    EXPECT_EQ(std::memcmp(f, "NaCl\xB7" "2H2O", 9), 0);
    EXPECT_EQ(f[9], ' ');
    EXPECT_EQ(std::memcmp(COMPFORM(14).c, "Na2SO4\xB7" "NaHSO4 ", 14), 0);
    EXPECT_EQ(std::memcmp(COMPNAME(14).c, "Sodium sulfate bisulfate Na3H(SO4)2 ", 36), 0);
}
