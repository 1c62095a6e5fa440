// The entry points in grams and moles in front of the driver: they build its
// feed, leave their inputs alone and convert a successful result to grams.
#include <gtest/gtest.h>

#include <cstring>

#include "eqlb_call.hpp"

using namespace merux;
using namespace eqlbtest;

namespace {

// The record of one gram or species-mole call.
using Grams = Call;

// 1 kg of water with an excess of NaCl and some Na2SO4, in grams of the species.
Grams brine() {
    Grams g;
    g.XIN[0] = 1000.0;
    g.XIN[1] = 200.0;  // Na+
    g.XIN[4] = 250.0;  // Cl-
    g.XIN[6] = 40.0;   // SO4--
    return g;
}

}  // namespace

TEST(Grams, EqlbWithNoMassStopsAndLeavesGramsZero) {
    Grams g;
    g.eqlb();
    EXPECT_EQ(g.IERR, 1);
    for (double x : g.XAQ) EXPECT_EQ(x, 0.0);
    for (double x : g.XPH) EXPECT_EQ(x, 0.0);
    for (double x : g.XIN) EXPECT_EQ(x, 0.0);
}

// The gram form is the mole form with the masses divided and multiplied by the
// molar masses; the inputs are never written, so a repeated call repeats.
TEST(Grams, EqlbIsEqlbmInGrams) {
    Grams g = brine();
    const Grams before = g;
    g.eqlb();
    ASSERT_EQ(g.IERR, 0);
    EXPECT_EQ(std::memcmp(g.XIN, before.XIN, sizeof g.XIN), 0);

    Grams m = brine();
    for (int i = 1; i <= NAQ; ++i) m.XIN[i - 1] = before.XIN[i - 1] / MOLMASS(i);
    const Grams mbefore = m;
    m.eqlbm();
    EXPECT_EQ(std::memcmp(m.XIN, mbefore.XIN, sizeof m.XIN), 0);
    EXPECT_EQ(m.IERR, 0);
    for (int i = 1; i <= NAQ; ++i) EXPECT_EQ(g.XAQ[i - 1], m.XAQ[i - 1] * MOLMASS(i));
    for (int j = 1; j <= NCOMP; ++j) EXPECT_EQ(g.XPH[j - 1], m.XPH[j - 1] * MOLMASS(j));
    EXPECT_EQ(std::memcmp(g.SATR, m.SATR, sizeof g.SATR), 0);
    EXPECT_EQ(std::memcmp(g.PROPS, m.PROPS, sizeof g.PROPS), 0);
    EXPECT_GT(g.XPH[9], 0.0);  // halite separates

    Grams again = brine();
    again.eqlb();
    expectSameOutputs(g, again);
}

// The species-mole form is the driver with components 10..27 absent and no list.
TEST(Grams, EqlbmIsTheDriverOnTheSpecies) {
    Grams m = brine();
    for (int i = 1; i <= NAQ; ++i) m.XIN[i - 1] /= MOLMASS(i);
    Call c;
    for (int i = 1; i <= NAQ; ++i) c.xin(i) = m.XIN[i - 1];
    m.eqlbm();
    c.run();
    EXPECT_EQ(m.IERR, c.IERR);
    EXPECT_EQ(std::memcmp(m.XAQ, c.XAQ, sizeof m.XAQ), 0);
    EXPECT_EQ(std::memcmp(m.XPH, c.XPH, sizeof m.XPH), 0);
    EXPECT_EQ(std::memcmp(m.SATR, c.SATR, sizeof m.SATR), 0);
    EXPECT_EQ(std::memcmp(m.PROPS, c.PROPS, sizeof m.PROPS), 0);
}

// All 27 components in grams, with the caller's phase list in and out.
TEST(Grams, EqlbxIsTheDriverInGrams) {
    Grams warm;  // a computation first, so that the molar masses are the set-up's
    warm.XIN[0] = 1000.0;
    warm.eqlb();

    Grams x;
    x.XIN[0] = 1000.0;
    x.XIN[9] = 500.0;   // NaCl
    x.XIN[25] = 0.365;  // HCl(g)
    x.IPHASE[0] = 10;
    const Grams before = x;
    x.eqlbx();
    ASSERT_EQ(x.IERR, 0);
    EXPECT_EQ(std::memcmp(x.XIN, before.XIN, sizeof x.XIN), 0);
    EXPECT_EQ(x.IPHASE[0], 10);

    Call c;
    for (int j = 1; j <= NCOMP; ++j) c.xin(j) = before.XIN[j - 1] / MOLMASS(j);
    c.iphase(1) = 10;
    c.run();
    for (int i = 1; i <= NAQ; ++i) EXPECT_EQ(x.XAQ[i - 1], c.xaq(i) * MOLMASS(i));
    for (int j = 1; j <= NCOMP; ++j) EXPECT_EQ(x.XPH[j - 1], c.xph(j) * MOLMASS(j));
    EXPECT_EQ(std::memcmp(x.IPHASE, c.IPHASE, sizeof x.IPHASE), 0);
    EXPECT_EQ(std::memcmp(x.PROPS, c.PROPS, sizeof x.PROPS), 0);
    // the grams balance: what was fed is found in the solution and the halite
    double total = 0.0, back = 0.0;
    for (double w : before.XIN) total += w;
    for (double w : x.XAQ) back += w;
    for (double w : x.XPH) back += w;
    EXPECT_NEAR(back, total, 1e-9 * total);
}

// After a computation the molar masses of 10..27 are the stoichiometric sums:
// 1 g of NaHSO4 comes back as exactly that amount times the same sum.
TEST(Grams, EqlbxLaterCallsUseTheStoichiometricMolarMasses) {
    Grams warm;
    warm.XIN[0] = 1000.0;
    warm.eqlb();
    const double m12 = 22.9897693 + 97.07054;
    ASSERT_EQ(MOLMASS(12), m12);

    Grams x;
    x.XIN[11] = 1.0;  // dry: returned as the phase
    x.eqlbx();
    EXPECT_EQ(x.IERR, 0);
    EXPECT_EQ(x.XPH[11], (1.0 / m12) * m12);
}

// Status 1: the gram outputs stay 0, also where the driver computed amounts.
TEST(Grams, StatusOneLeavesTheGramsZero) {
    Grams g = brine();
    g.TLIM = -1.0;  // abandoned at the first activity evaluation
    g.eqlb();
    EXPECT_EQ(g.IERR, 1);
    EXPECT_EQ(g.TLIM, 0.0);
    for (double x : g.XAQ) EXPECT_EQ(x, 0.0);
    for (double x : g.XPH) EXPECT_EQ(x, 0.0);
    for (double x : g.SATR) EXPECT_EQ(x, SATSET);

    Grams x;
    x.XIN[0] = 1000.0;
    x.XIN[9] = 500.0;
    x.TLIM = -1.0;
    x.eqlbx();
    EXPECT_EQ(x.IERR, 1);
    for (double v : x.XAQ) EXPECT_EQ(v, 0.0);
    for (double v : x.XPH) EXPECT_EQ(v, 0.0);
}

// The driver reports status 1 after filling its outputs (here the bubble
// pressure of a solution with too little water): ratios and properties reach
// the caller, the grams do not.
TEST(Grams, StatusOneAfterAFilledComputation) {
    Grams g;
    g.TEMP = 20.0;
    g.XIN[0] = 5e-10 * MOLMASS(1);
    g.XIN[1] = 9e-11 * MOLMASS(2);
    g.XIN[6] = 4.5e-11 * MOLMASS(7);
    g.eqlb();
    EXPECT_EQ(g.IERR, 1);
    for (double x : g.XAQ) EXPECT_EQ(x, 0.0);
    for (double x : g.XPH) EXPECT_EQ(x, 0.0);
    for (double x : g.SATR) EXPECT_GE(x, 0.0);
    EXPECT_NEAR(g.SATR[18 + 16 - 10], 1.0, 1e-8);  // saturated with mirabilite
    EXPECT_EQ(g.PROPS[3], 1.0);
    EXPECT_NE(g.PROPS[0], 0.0);
}
