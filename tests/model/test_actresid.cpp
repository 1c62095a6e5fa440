#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "model/model.hpp"
#include "tests/common/model_setup.hpp"

using namespace merux;

namespace {

constexpr double MWATER = 1000.0 / 18.01528;  // mol of water in 1 kg

// a fresh computation at T (K)
using setup::startComputation;

using Amounts = Arr<double, NAQ>;

// m mol of NaCl in 1 kg of water
Amounts nacl(double m) {
    Amounts n{};
    n(1) = MWATER;
    n(2) = m;
    n(5) = m;
    return n;
}

// every species but the placeholders present, electrically neutral
Amounts mixed() {
    Amounts n{};
    n(1) = MWATER;
    n(3) = 0.01;    // H+
    n(5) = 0.9;     // Cl-
    n(6) = 0.02;    // HSO4-
    n(7) = 0.05;    // SO4--
    n(8) = 0.001;   // OH-
    n(2) = 0.9 + 0.02 + 2 * 0.05 + 0.001 - 0.01;  // Na+
    return n;
}

struct Newton {
    Mat<double, 50, 50> A;
    int status = 0;
};

int runAct(const Amounts& n, int mode, std::vector<int> cond = {}, std::vector<int> react = {}, int act = 1,
           Newton* out = nullptr) {
    static Newton scratch;
    Newton& w = out ? *out : scratch;
    if (react.empty()) react = cond;
    cond.push_back(0);
    react.push_back(0);
    ACTRESID(n.data(), mode, cond.data(), react.data(), static_cast<int>(cond.size()) - 1, w.A.data(), act,
             w.status);
    return w.status;
}

double lnMw() { return std::log(0.001 * MOLMASS(1)); }

// the reaction column of extent q: the homogeneous reaction of an aqueous
// condition, otherwise the listed reaction
int reactionOf(int c, int r) { return c <= NAQ ? c : r; }

Amounts along(const Amounts& n, int S, double h) {
    Amounts m = n;
    for (int i = 1; i <= NAQ; ++i) m(i) += h * STOICH(i, S);
    return m;
}

// d LNSATR(k) / d extent of reaction S, central difference at fixed temperature
double dIndex(const Amounts& n, int k, int S, int act) {
    double nmin = 1e300;
    for (int i = 1; i <= NAQ; ++i)
        if (STOICH(i, S) != 0) nmin = std::min(nmin, n(i));
    const double h = 1e-4 * nmin;
    runAct(along(n, S, h), 0, {}, {}, act);
    const double p = MS.LNSATR(k);
    runAct(along(n, S, -h), 0, {}, {}, act);
    const double m = MS.LNSATR(k);
    return (p - m) / (2 * h);
}

}  // namespace

TEST(ActResid, TimeLimitBoundary) {
    startComputation(298.15);
    const Amounts n = nacl(1.0);
    // a start time on a 1/1024 s grid, so that start − 11 and the elapsed
    // difference are formed without rounding below 11
    const double t0 = std::ldexp(std::floor(std::ldexp(CPUTIME(), 10)), -10);
    MS.CPULIMIT = 10.0;

    MS.CPUSTART = t0 - 10.9;  // 10.9 s elapsed: passes
    EXPECT_EQ(runAct(n, 0), 0);
    EXPECT_EQ(MS.ITIMEOUT, 0);

    MS.CPUSTART = t0 - 11.0;  // 11.0 s: times out, nothing else written
    const auto lnsatr = MS.LNSATR;
    const auto xmole = MS.XMOLE;
    const auto lngam = MS.LNGAM;
    Newton w;
    for (double& v : w.A.a) v = 0.125;
    w.status = 42;
    runAct(nacl(3.0), 3, {1}, {}, 1, &w);
    EXPECT_EQ(MS.ITIMEOUT, 1);
    EXPECT_EQ(w.status, 42);
    EXPECT_EQ(std::memcmp(&lnsatr, &MS.LNSATR, sizeof lnsatr), 0);
    EXPECT_EQ(std::memcmp(&xmole, &MS.XMOLE, sizeof xmole), 0);
    EXPECT_EQ(std::memcmp(&lngam, &MS.LNGAM, sizeof lngam), 0);
    for (double v : w.A.a) EXPECT_EQ(v, 0.125);

    // limit 0 runs within the first second; a negative limit stops at once
    MS.ITIMEOUT = 0;
    MS.CPUSTART = CPUTIME();
    MS.CPULIMIT = 0.0;
    runAct(n, 0);
    EXPECT_EQ(MS.ITIMEOUT, 0);
    MS.CPULIMIT = -1e-9;
    runAct(n, 0);
    EXPECT_EQ(MS.ITIMEOUT, 1);

    // huge, infinite or undefined limits never time out
    for (double lim : {1e300, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        MS.ITIMEOUT = 0;
        MS.CPULIMIT = lim;
        MS.CPUSTART = -1e6;
        runAct(n, 0);
        EXPECT_EQ(MS.ITIMEOUT, 0) << lim;
    }
    MS.CPULIMIT = std::numeric_limits<double>::infinity();
}

TEST(ActResid, PureWater) {
    startComputation(263.15);
    Amounts n{};
    n(1) = MWATER;
    EXPECT_EQ(runAct(n, 0), 0);
    const double lnaw = MS.LNGAM(1) + std::log(MS.XMOLE(1));
    EXPECT_NEAR(lnaw, 0.0, 1e-14);
    EXPECT_EQ(MS.LNSATR(1), -10.0);  // H+ and OH- absent
    EXPECT_EQ(MS.LNSATR(6), -10.0);
    for (int k : {2, 3, 4, 5, 7, 8, 9}) EXPECT_EQ(MS.LNSATR(k), 0.0);
    for (int k = 10; k <= 26; ++k) {
        if (k == 24) continue;
        EXPECT_EQ(MS.LNSATR(k), -10.0) << k;
    }
    EXPECT_EQ(MS.LNSATR(24), lnaw - MS.LNK(24));  // Ice: below 0 °C supersaturated over pure water
    EXPECT_GT(MS.LNSATR(24), 0.0);
    EXPECT_EQ(MS.LNSATR(27), lnaw - MS.LNK(27));

    // with the vapour term: minus the ln fugacity of the vapour at TSYS, PSYS
    MS.TSYS = 263.15;
    MS.PSYS = 1.0;
    MS.NVAPLIST = 1;
    MS.IVAPLIST(1) = 27;
    MS.YVAP(1) = 1.0;
    MS.IVAPFLAG = 1;
    runAct(n, 0);
    const double lnf = MS.LNFVAP(1);
    EXPECT_NE(lnf, 0.0);
    EXPECT_EQ(MS.LNSATR(27), lnaw - MS.LNK(27) - lnf);
    EXPECT_EQ(MS.LNSATR(24), lnaw - MS.LNK(24));
    // an ideal solution takes no vapour term
    runAct(n, 0, {}, {}, -1);
    EXPECT_EQ(MS.LNSATR(27), -MS.LNK(27));
    MS.IVAPFLAG = 0;
}

TEST(ActResid, AbsenceThresholdOfAConstituent) {
    startComputation(298.15);
    Amounts n{};
    n(1) = 1.0;
    n(2) = 1e-75;
    n(5) = 1e-75;  // the total stays 1, so x = 1e-75 exactly
    runAct(n, 0);
    ASSERT_EQ(MS.XMOLE(5), 1e-75);
    const double expect = (MS.LNGAM(2) - 170.0) + (MS.LNGAM(5) - 170.0) - MS.LNK(10) - 2 * lnMw();
    EXPECT_NEAR(MS.LNSATR(10), expect, 1e-12);
    EXPECT_EQ(MS.LNX(5), -170.0);

    n(5) = std::nextafter(1e-75, 0.0);
    runAct(n, 0);
    EXPECT_EQ(MS.LNSATR(10), -10.0);
    EXPECT_EQ(MS.LNSATR(26), -10.0);  // HCl(g): H+ absent as well
}

// Each index against its molal form ν_w ln a_w + Σ_ions ν ln(m γ_m) − LNK, with
// m = n_i/(Mw n_w), ln γ_m = LNGAM(i) + ln x_w and a_w = x_w γ_w.
TEST(ActResid, IndicesAgainstMolalForm) {
    for (double T : {273.15, 298.15, 353.15}) {
        startComputation(T);
        const Amounts n = mixed();
        ASSERT_EQ(runAct(n, 0), 0);
        const double Mw = 0.001 * MOLMASS(1);
        const double lnxw = std::log(MS.XMOLE(1));
        int checked = 0;
        for (int k = 1; k <= NCOMP; ++k) {
            if (k <= NAQ && STOICH(k, k) > 0) {
                EXPECT_EQ(MS.LNSATR(k), 0.0);
                continue;
            }
            if (k == 4 || k == 9) continue;
            double s = STOICH(1, k) * (lnxw + MS.LNGAM(1));
            for (int i = 2; i <= NAQ; ++i)
                if (STOICH(i, k) != 0) s += STOICH(i, k) * (std::log(n(i) / (Mw * n(1))) + MS.LNGAM(i) + lnxw);
            s -= MS.LNK(k);
            EXPECT_NEAR(MS.LNSATR(k), s, 1e-10 * (1 + std::fabs(s))) << "T " << T << " k " << k;
            ++checked;
        }
        EXPECT_EQ(checked, 20);
    }
}

// What a chemist knows of NaCl(aq) at 25 °C; the model sits a few percent off.
TEST(ActResid, SodiumChlorideAt25C) {
    startComputation(298.15);
    runAct(nacl(1.0), 0);
    const double lnxw = std::log(MS.XMOLE(1));
    const double gpm = std::exp(0.5 * (MS.LNGAM(2) + MS.LNGAM(5)) + lnxw);  // mean molal γ±
    EXPECT_NEAR(gpm, 0.657, 0.06);
    EXPECT_NEAR(std::exp(MS.LNGAM(1) + lnxw), 0.9669, 0.003);  // water activity

    // halite saturates near 6.15 mol/kg
    runAct(nacl(5.5), 0);
    EXPECT_LT(MS.LNSATR(10), 0.0);
    runAct(nacl(6.8), 0);
    EXPECT_GT(MS.LNSATR(10), 0.0);
}

// N ∂ln γ_i/∂n_j of UNIQUAC and Debye–Hückel together against a central
// difference of LNGAM; Gibbs–Duhem and symmetry of the whole matrix.
TEST(ActResid, CompositionDerivativesOfTheFullModel) {
    startComputation(298.15);
    for (const Amounts& n0 : {mixed(), nacl(4.0)}) {
        Amounts n = n0;
        double N = 0;
        for (int i = 1; i <= NAQ; ++i) N += n(i);
        ASSERT_EQ(runAct(n, 3, {1}), 0);
        const auto G = MS.DLNGDN;
        const auto x = MS.XMOLE;
        for (int j = 1; j <= NAQ; ++j) {
            double gd = 0;
            for (int i = 1; i <= NAQ; ++i) {
                gd += x(i) * G(i, j);
                EXPECT_EQ(G(i, j), G(j, i));
            }
            EXPECT_NEAR(gd, 0.0, 1e-12) << j;

            const double h = 1e-5 * (n(j) > 1 ? n(j) : 1.0);
            Amounts p = n, m = n;
            p(j) += h;
            m(j) -= h;
            runAct(p, 0);
            const auto gp = MS.LNGAM;
            runAct(m, 0);
            const auto gm = MS.LNGAM;
            for (int i = 1; i <= NAQ; ++i) {
                const double fd = N * (gp(i) - gm(i)) / (2 * h);
                EXPECT_NEAR(G(i, j), fd, 1e-5 * (1 + std::fabs(fd))) << i << "," << j;
            }
        }
    }
}

// The Newton rows against a difference quotient of the indices along each
// reaction's STOICH column; the collecting row sums those of the supersaturated
// phases outside the list.
TEST(ActResid, NewtonRowsMatchDifferenceQuotients) {
    struct Case {
        Amounts n;
        std::vector<int> cond, react;
        int act;
    };
    Amounts brine = mixed();  // NaCl-saturated acid brine
    brine(2) += 6.0;
    brine(5) += 6.0;
    const Case cases[] = {
        {mixed(), {1, 6}, {}, 1},
        {mixed(), {10, 15, 1, 6}, {}, 1},
        {brine, {1, 6}, {}, 1},
        {brine, {15, 1, 6}, {}, 1},
        {brine, {12, 6}, {12, 12}, 1},  // an aqueous condition takes its own reaction, not the listed one
        {brine, {1, 6}, {}, -1},
    };
    startComputation(298.15);
    for (const Case& c : cases) {
        Newton w;
        for (double& v : w.A.a) v = 0.0;
        ASSERT_EQ(runAct(c.n, 3, c.cond, c.react, c.act, &w), 0);
        const int J = static_cast<int>(c.cond.size());
        const auto lnsatr = MS.LNSATR;
        const std::vector<int> react = c.react.empty() ? c.cond : c.react;

        // the supersaturated pure phases outside the list
        std::vector<int> outside;
        for (int k = NAQ + 1; k <= NCOMP; ++k) {
            bool listed = false;
            for (int q : c.cond) listed |= q == k;
            if (!listed && lnsatr(k) > 1e-10 && PHASETYPE(k) != 3) outside.push_back(k);
        }
        if (c.n(2) > 6) {
            EXPECT_FALSE(outside.empty());
        }

        for (int q = 1; q <= J; ++q) {
            const int S = reactionOf(c.cond[q - 1], react[q - 1]);
            for (int r = 1; r <= J; ++r) {
                const double fd = dIndex(c.n, c.cond[r - 1], S, c.act);
                EXPECT_NEAR(w.A(r, q), fd, 1e-6 * (1 + std::fabs(fd))) << "row " << r << " col " << q;
            }
            double fd = 0;
            for (int k : outside) fd += dIndex(c.n, k, S, c.act);
            EXPECT_NEAR(w.A(J + 1, q), fd, 1e-6 * (1 + std::fabs(fd))) << "collecting row, col " << q;
        }
        double rhs = 0;
        for (int k : outside) rhs -= lnsatr(k);
        EXPECT_NEAR(w.A(J + 1, J + 1), rhs, 1e-12);
        for (int r = 1; r <= J; ++r) EXPECT_EQ(w.A(r, J + 1), -lnsatr(c.cond[r - 1]));
    }
}

TEST(ActResid, IdealSolutionRows) {
    startComputation(298.15);
    const Amounts n = mixed();
    for (double& v : MS.DLNGDN.a) v = 3.0;
    Newton w;
    ASSERT_EQ(runAct(n, 3, {1, 6, 10}, {}, -1, &w), 0);
    for (int i = 1; i <= NAQ; ++i) EXPECT_EQ(MS.LNGAM(i), 0.0);
    for (double v : MS.DLNGDN.a) EXPECT_EQ(v, 0.0);
    double N = 0;
    for (int i = 1; i <= NAQ; ++i) N += n(i);
    // ν ν (δ − 1/N) summed over the species of condition and reaction
    const int cond[] = {1, 6, 10};
    for (int r = 1; r <= 3; ++r)
        for (int q = 1; q <= 3; ++q) {
            double e = 0;
            for (int V = 1; V <= NAQ; ++V)
                for (int W = 1; W <= NAQ; ++W) {
                    const int nu = STOICH(V, cond[r - 1]) * STOICH(W, cond[q - 1]);
                    if (nu != 0) e += nu * ((V == W ? 1.0 / n(W) : 0.0) - 1.0 / N);
                }
            EXPECT_NEAR(w.A(r, q), e, 1e-12 * std::fabs(e)) << r << "," << q;
        }
}

TEST(ActResid, RowsOfRepeatedAndAbsentConditions) {
    startComputation(298.15);
    Newton w;
    for (double& v : w.A.a) v = 9.0;
    // no sulphate: NaHSO4 has index −10 and no row; NaCl listed twice fills its first row only
    ASSERT_EQ(runAct(nacl(2.0), 3, {10, 10, 12}, {}, 1, &w), 0);
    EXPECT_EQ(MS.LNSATR(12), -10.0);
    EXPECT_NE(w.A(1, 1), 0.0);
    EXPECT_EQ(w.A(1, 4), -MS.LNSATR(10));
    for (int q = 1; q <= 4; ++q) {
        EXPECT_EQ(w.A(2, q), 0.0);
        EXPECT_EQ(w.A(3, q), 0.0);
        EXPECT_EQ(w.A(4, q), 0.0);  // nothing supersaturated outside the list
    }
}

TEST(ActResid, NoConditions) {
    startComputation(298.15);
    Amounts n = nacl(7.0);
    n(3) = n(8) = 1e-7;
    Newton w;
    for (double& v : w.A.a) v = 5.0;
    ASSERT_EQ(runAct(n, 3, {}, {}, 1, &w), 0);
    double sum = 0;
    for (int k = 10; k <= 26; ++k) {
        if (MS.LNSATR(k) > 1e-10) sum += MS.LNSATR(k);
    }
    EXPECT_GT(sum, 0.0);
    EXPECT_EQ(w.A(1, 1), -sum);

    // mode 0 leaves the matrix alone
    for (double& v : w.A.a) v = 5.0;
    runAct(n, 0, {10}, {}, 1, &w);
    for (double v : w.A.a) EXPECT_EQ(v, 5.0);
}

// Lists the matrix cannot hold and component numbers outside the tables: the
// matrix is cleared, nothing is written beyond it, the indices are those of
// mode 0, and a column without a reaction stays zero.
TEST(ActResid, ListsOutsideTheMatrix) {
    startComputation(298.15);
    const Amounts n = mixed();
    ASSERT_EQ(runAct(n, 0), 0);
    const auto lnsatr = MS.LNSATR;

    // the 50 x 50 matrix inside a larger buffer, marked on both sides
    static double buf[3 * 2500];
    for (double& v : buf) v = 4.0;
    double* A = buf + 2500;
    int cond[64], react[64];
    for (int q = 0; q < 64; ++q) cond[q] = react[q] = 10;
    for (int J : {50, 63, -1}) {
        for (double& v : buf) v = 4.0;
        int status = 7;
        ACTRESID(n.data(), 3, cond, react, J, A, 1, status);
        EXPECT_EQ(status, 0) << J;
        for (int i = 0; i < 2500; ++i) {
            ASSERT_EQ(buf[i], 4.0) << J;
            ASSERT_EQ(A[i], 0.0) << J;
            ASSERT_EQ(buf[5000 + i], 4.0) << J;
        }
        EXPECT_EQ(std::memcmp(&lnsatr, &MS.LNSATR, sizeof lnsatr), 0) << J;
    }

    // condition 0 has no reaction column; component 99 is in no table
    Newton one, two;
    ASSERT_EQ(runAct(n, 3, {10}, {}, 1, &one), 0);
    ASSERT_EQ(runAct(n, 3, {0, 10, 99}, {0, 10, 99}, 1, &two), 0);
    for (int r = 1; r <= 4; ++r) {
        EXPECT_EQ(two.A(r, 1), 0.0) << r;
        EXPECT_EQ(two.A(r, 3), 0.0) << r;
    }
    EXPECT_EQ(two.A(2, 2), one.A(1, 1));
    EXPECT_EQ(two.A(2, 4), one.A(1, 2));
    EXPECT_EQ(two.A(4, 2), one.A(2, 1));  // the collecting row
}

TEST(ActResid, DerivativeModes) {
    startComputation(298.15);
    const Amounts n = mixed();
    // mode 3 maps to composition derivatives only: DLNGDT is not refreshed
    for (int i = 1; i <= NAQ; ++i) MS.DLNGDT(i) = 0.5;
    runAct(n, 3, {1});
    for (int i = 1; i <= NAQ; ++i) EXPECT_EQ(MS.DLNGDT(i), 0.5);

    // mode 2: ∂ln γ/∂T of the full model against a central difference
    runAct(n, 2);
    const auto dT = MS.DLNGDT;
    const double h = 1e-3;
    startComputation(298.15 + h);
    runAct(n, 0);
    const auto gp = MS.LNGAM;
    startComputation(298.15 - h);
    runAct(n, 0);
    const auto gm = MS.LNGAM;
    for (int i = 1; i <= NAQ; ++i) {
        const double fd = (gp(i) - gm(i)) / (2 * h);
        EXPECT_NEAR(dT(i), fd, 1e-9 + 1e-6 * std::fabs(fd)) << i;
    }
}

TEST(ActResid, EarlyReturns) {
    startComputation(298.15);
    runAct(mixed(), 0);
    const auto lnsatr = MS.LNSATR;
    const auto xmole = MS.XMOLE;

    // no water: ln γ and the readable matrix cleared, nothing else
    Amounts dry = mixed();
    dry(1) = std::nextafter(1e-75, 0.0);
    Newton w;
    for (double& v : w.A.a) v = 2.0;
    w.status = 42;
    ACTRESID(dry.data(), 3, std::vector<int>{1, 6}.data(), std::vector<int>{1, 6}.data(), 2, w.A.data(), 1,
             w.status);
    EXPECT_EQ(w.status, 42);
    for (int i = 1; i <= NAQ; ++i) EXPECT_EQ(MS.LNGAM(i), 0.0);
    for (int r = 1; r <= 3; ++r)
        for (int q = 1; q <= 3; ++q) EXPECT_EQ(w.A(r, q), 0.0);
    EXPECT_EQ(std::memcmp(&lnsatr, &MS.LNSATR, sizeof lnsatr), 0);
    EXPECT_EQ(std::memcmp(&xmole, &MS.XMOLE, sizeof xmole), 0);

    // not electrically neutral: status −10, indices kept
    Amounts charged = mixed();
    charged(2) += 0.2;
    EXPECT_EQ(runAct(charged, 0), -10);
    EXPECT_EQ(std::memcmp(&lnsatr, &MS.LNSATR, sizeof lnsatr), 0);
}

TEST(SatIndex, CutsAndEmptySolution) {
    startComputation(298.15);
    Arr<double, NCOMP> SI;
    for (int j = 1; j <= NCOMP; ++j) SI(j) = 7.0;
    Amounts empty{};
    empty(1) = 0.9e-30;
    SATINDEX(empty.data(), SI.data());
    for (int j = 1; j <= NCOMP; ++j) EXPECT_EQ(SI(j), 0.0);

    // Na2SO4 solution: components needing Cl- or OH- are cut to −50; Ice, which
    // needs no ion, and H2SO4(l), whose HSO4- and H+ are present, keep LNSATR
    Amounts n{};
    n(1) = MWATER;
    n(2) = 2.0;
    n(7) = 0.99;
    n(6) = 0.01;
    n(3) = 0.01;
    runAct(n, 0);
    for (int j = 1; j <= NCOMP; ++j) MS.LNSATR(j) = 0.5 + j;  // whatever LNSATR holds
    SATINDEX(n.data(), SI.data());
    for (int j = 1; j <= NAQ; ++j) EXPECT_EQ(SI(j), 0.0);
    for (int j : {10, 11, 17, 18, 19, 20, 21, 22, 23, 26}) EXPECT_EQ(SI(j), -50.0) << j;
    for (int j : {12, 13, 14, 15, 16, 24, 25, 27}) EXPECT_EQ(SI(j), 0.5 + j) << j;

    // a product of present amounts below 1e-30 counts as absent
    n(3) = 1e-16;
    n(6) = 1e-15;
    SATINDEX(n.data(), SI.data());
    EXPECT_EQ(SI(25), -50.0);
    EXPECT_EQ(SI(12), 0.5 + 12);

    // a product of exactly 1e-30 is not above the bound; the next double is
    n(2) = 1.0;
    n(7) = 1e-30;
    SATINDEX(n.data(), SI.data());
    EXPECT_EQ(SI(15), -50.0);
    n(7) = std::nextafter(1e-30, 1.0);
    SATINDEX(n.data(), SI.data());
    EXPECT_EQ(SI(15), 0.5 + 15);
}

// A pure phase outside the list joins the collecting row only above an index of
// 1e-10: NaCl placed at 5e-11 leaves the row empty, at 2e-10 fills it.
TEST(ActResid, CollectingRowThreshold) {
    startComputation(298.15);
    Amounts n = nacl(1.0);
    n(3) = n(8) = 1e-7;
    runAct(n, 0);
    const double lnk = MS.LNK(10) + MS.LNSATR(10);  // ln K that saturates NaCl here
    struct Case {
        double index;
        bool collected;
    };
    for (const Case c : {Case{5e-11, false}, Case{2e-10, true}}) {
        MS.LNK(10) = lnk - c.index;
        Newton w;
        ASSERT_EQ(runAct(n, 3, {1}, {}, 1, &w), 0);
        ASSERT_NEAR(MS.LNSATR(10), c.index, 1e-14);
        if (c.collected) {
            EXPECT_EQ(w.A(2, 2), -MS.LNSATR(10)) << c.index;
            EXPECT_NE(w.A(2, 1), 0.0) << c.index;
        } else {
            EXPECT_EQ(w.A(2, 2), 0.0) << c.index;
            EXPECT_EQ(w.A(2, 1), 0.0) << c.index;
        }
    }
}

// The 1/n(W) term of a species in both the condition and the reaction counts
// only above 1e-75 mol: Na+ and Cl- at exactly 1e-75 (mole fraction 1e-75, so
// NaCl still has an index and a row) give the row without it, at 2e-75 with
// it; both in the element-by-element form (ideal, one condition) and in the
// column table of the activity model (two conditions).
TEST(ActResid, ReciprocalAmountAboveTheAbsenceBound) {
    startComputation(298.15);
    struct Case {
        int act;
        std::vector<int> cond;
    };
    for (const Case& c : {Case{-1, {10}}, Case{1, {10, 1}}}) {
        for (double trace : {1e-75, 2e-75}) {
            Amounts n{};
            n(1) = 1.0;
            n(2) = n(5) = trace;
            Newton w;
            ASSERT_EQ(runAct(n, 3, c.cond, {}, c.act, &w), 0);
            ASSERT_NE(MS.LNSATR(10), -10.0);
            const double N = 1.0;  // the traces vanish beside the water
            double e = 0.0;
            for (int V : {2, 5})
                for (int W : {2, 5}) e += (MS.DLNGDN(V, W) - 1.0) / N + (V == W && trace > 1e-75 ? 1.0 / trace : 0.0);
            EXPECT_NEAR(w.A(1, 1), e, 1e-12 * std::fabs(e)) << c.act << " " << trace;
        }
    }
}

// The rows of a Newton run without phase conditions: rows 1..J bit for bit
// those of the plain evaluation, no collecting row, the aqueous indices at
// once; PHASEINDICES then gives every other index of the plain evaluation,
// also after a non-neutral evaluation that stopped before its indices.
TEST(ActResid, PhaseFreeRowsAndLaterIndicesAreThoseOfThePlainEvaluation) {
    startComputation(298.15);
    Amounts n = mixed();
    n(2) += 10.0;  // NaCl well beyond halite saturation
    n(5) += 10.0;
    Amounts charged = n;
    charged(2) += 1.0;
    int cond[2] = {1, 6};
    for (int act : {1, -1}) {
        SCOPED_TRACE(act);
        Newton plain, free;
        ACTRESID(n.data(), 3, cond, cond, 2, plain.A.data(), act, plain.status);
        ASSERT_EQ(plain.status, 0);
        const auto full = MS.LNSATR;
        ASSERT_GT(full(10), 1e-10);
        ASSERT_NE(plain.A(3, 1), 0.0);  // halite in the collecting row

        for (int k = 1; k <= NCOMP; ++k) MS.LNSATR(k) = 7.0;
        ACTRESID(n.data(), 3, cond, cond, 2, free.A.data(), act, free.status, true);
        ASSERT_EQ(free.status, 0);
        for (int q = 1; q <= 3; ++q) {
            for (int r = 1; r <= 2; ++r) EXPECT_EQ(std::memcmp(&free.A(r, q), &plain.A(r, q), sizeof(double)), 0);
            EXPECT_EQ(free.A(3, q), 0.0);
        }
        EXPECT_EQ(std::memcmp(&MS.LNSATR, &full, NAQ * sizeof(double)), 0);
        if (act == 1) {
            int status = 0;
            ACTRESID(charged.data(), 3, cond, cond, 2, free.A.data(), act, status, true);
            ASSERT_EQ(status, -10);
        }
        PHASEINDICES();
        EXPECT_EQ(std::memcmp(&MS.LNSATR, &full, sizeof full), 0);
        MS.LNSATR(10) = 7.0;
        PHASEINDICES();  // formed once: nothing left to form
        EXPECT_EQ(MS.LNSATR(10), 7.0);
    }
}
