// One call of the equilibrium driver with every argument in a record, filled
// with recognisable values so that a test sees what the call wrote and what it
// left as given; plus the balances every result must satisfy.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "interface/driver.hpp"
#include "model/tables.hpp"

namespace eqlbtest {

using namespace merux;

inline constexpr double WKG = 1000.0 / 18.01528;  // mol of water in 1 kg
inline constexpr double UNSET = -777.0;           // what the caller's output arrays hold before the call
inline constexpr double SATSET = -3.0;            // the caller's saturation ratios before the call

struct Call {
    double TEMP = 25.0;
    double XIN[NCOMP] = {};
    double KFAC[NCOMP - NAQ];
    double XAQ[NAQ];
    double XPH[NCOMP];
    int IPHASE[9] = {};
    double SATR[36];
    double PROPS[20];
    double TLIM = 600.0;
    int IERR = -99;

    Call() {
        for (double& k : KFAC) k = 1.0;
        for (double& x : XAQ) x = UNSET;
        for (double& x : XPH) x = UNSET;
        for (double& x : PROPS) x = UNSET;
        for (double& x : SATR) x = SATSET;
    }
    // 1-based views, numbered as the components
    double& xin(int j) { return XIN[j - 1]; }
    double& xaq(int i) { return XAQ[i - 1]; }
    double& xph(int j) { return XPH[j - 1]; }
    double& satr(int k) { return SATR[k - 1]; }
    double& props(int k) { return PROPS[k - 1]; }
    double& kfac(int k) { return KFAC[k - 1]; }
    int& iphase(int i) { return IPHASE[i - 1]; }

    // The driver, with the feed in mol of the 27 components.
    void run() { EQLBMM(TEMP, XIN, KFAC, XAQ, XPH, IPHASE, SATR, PROPS, TLIM, IERR); }
    // The entry points in front of it: mol or g of the 9 species, g of the 27
    // components with the phase list; the record's amounts are then in those units.
    void eqlbm() { EQLBM(TEMP, XIN, KFAC, XAQ, XPH, SATR, PROPS, TLIM, IERR); }
    void eqlb() { EQLB(TEMP, XIN, KFAC, XAQ, XPH, SATR, PROPS, TLIM, IERR); }
    void eqlbx() { EQLBX(TEMP, XIN, KFAC, XAQ, XPH, IPHASE, SATR, PROPS, TLIM, IERR); }
};

// Byte equality of every output of two calls.
inline void expectSameOutputs(const Call& a, const Call& b) {
    EXPECT_EQ(a.IERR, b.IERR);
    EXPECT_EQ(std::memcmp(a.XAQ, b.XAQ, sizeof a.XAQ), 0);
    EXPECT_EQ(std::memcmp(a.XPH, b.XPH, sizeof a.XPH), 0);
    EXPECT_EQ(std::memcmp(a.IPHASE, b.IPHASE, sizeof a.IPHASE), 0);
    EXPECT_EQ(std::memcmp(a.SATR, b.SATR, sizeof a.SATR), 0);
    EXPECT_EQ(std::memcmp(a.PROPS, b.PROPS, sizeof a.PROPS), 0);
    EXPECT_EQ(std::memcmp(&a.TLIM, &b.TLIM, sizeof a.TLIM), 0);
    EXPECT_EQ(std::memcmp(a.KFAC, b.KFAC, sizeof a.KFAC), 0);
}

// Amounts of the elements Na, Cl, S, H, O and of the placeholder ions in a set
// of species amounts.
struct Elements {
    double e[7];
};
inline Elements elements(const double* n) {
    return {{n[1], n[4], n[5] + n[6], 2 * n[0] + n[2] + n[5] + n[7], n[0] + 4 * n[5] + 4 * n[6] + n[7], n[3],
             n[8]}};
}
// A 27-component amount vector dissolved into the 9 species.
inline void dissolve(const double* x, double* n) {
    for (int i = 1; i <= NAQ; ++i) n[i - 1] = x[i - 1];
    for (int j = NAQ + 1; j <= NCOMP; ++j)
        for (int i = 1; i <= NAQ; ++i) n[i - 1] += STOICH(i, j) * x[j - 1];
}

// Every element of the caller's feed (x, 27 components, mol) is found again in
// the solution and the separate phases of the result, and the solution is
// electrically neutral. The placeholder ions are left out: the driver adds to
// them to balance the feed's charge.
inline void expectBalanced(const double* feed, const Call& c, double rel = 1e-9) {
    double nf[NAQ], nr[NAQ];
    dissolve(feed, nf);
    double res[NCOMP];
    for (int j = 1; j <= NCOMP; ++j) res[j - 1] = c.XPH[j - 1];
    for (int i = 1; i <= NAQ; ++i) res[i - 1] += c.XAQ[i - 1];
    dissolve(res, nr);
    const Elements ef = elements(nf), er = elements(nr);
    double scale = 0.0;
    for (int k = 0; k < 5; ++k) scale += std::fabs(ef.e[k]);
    static const char* name[5] = {"Na", "Cl", "S", "H", "O"};
    for (int k = 0; k < 5; ++k) EXPECT_NEAR(er.e[k], ef.e[k], rel * scale) << name[k];
    double q = 0.0, qabs = 0.0;
    for (int i = 1; i <= NAQ; ++i) {
        q += CHARGE(i) * c.XAQ[i - 1];
        qabs += std::fabs(CHARGE(i) * c.XAQ[i - 1]);
    }
    EXPECT_LE(std::fabs(q), rel * (qabs + 1e-300)) << "charge";
}

// A result with status 0 holds no amount below zero (-0 is none). Only the exit
// for a feed without aqueous species hands back the caller's components as
// given, negative ones included; its callers leave it out.
inline void expectNoNegativeAmount(const Call& c) {
    if (c.IERR != 0) return;
    for (int i = 1; i <= NAQ; ++i) EXPECT_FALSE(c.XAQ[i - 1] < 0.0) << "XAQ " << i << " " << c.XAQ[i - 1];
    for (int j = 1; j <= NCOMP; ++j) EXPECT_FALSE(c.XPH[j - 1] < 0.0) << "XPH " << j << " " << c.XPH[j - 1];
}

// Molality of species i in the solution of a result.
inline double molality(const Call& c, int i) { return c.XAQ[i - 1] / (c.XAQ[0] * 0.001 * MOLMASS(1)); }

}  // namespace eqlbtest
