// Summary properties and densities: water and solid densities, the solution
// density against measured NaCl solutions, the ionic strength, and pH, mean
// activity coefficient and water activity of solved solutions.
#include <gtest/gtest.h>

#include <cmath>

#include "propfixture.hpp"

using namespace proptest;

namespace {

using Phases = std::array<double, NCOMP>;

double solidDensity(const Phases& x) {
    double rho = -1.0;
    SOLIDDENS(x.data(), rho);
    return rho;
}

}  // namespace

// ------------------------------------------------------------ densities

TEST(WaterDensity, KellEquation) {
    double rho = 0.0;
    WATERDENS(298.15, rho);
    EXPECT_NEAR(rho, 997.05, 0.05);
    WATERDENS(373.15, rho);
    EXPECT_NEAR(rho, 958.4, 0.2);
    WATERDENS(277.13, rho);  // the maximum near 4 C
    EXPECT_NEAR(rho, 999.97, 0.01);
    // at and below 0 C exactly the density of 0 C
    for (double T : {273.15, 263.15, 200.0}) {
        WATERDENS(T, rho);
        EXPECT_EQ(rho, 999.83952) << T;
    }
}

TEST(SolidDensity, HarmonicMeanOfThePhases) {
    MODELSETUP();
    Phases x{};
    x[10 - 1] = 1.0;
    EXPECT_NEAR(solidDensity(x), 2163.0, 1e-9);
    x[27 - 1] = 1.0;  // H2O(g) beside it is not a solid and is not counted
    EXPECT_NEAR(solidDensity(x), 2163.0, 1e-9);
    x[27 - 1] = 0.0;
    x[15 - 1] = 1.0;  // with Na2SO4: mass over the sum of the volumes
    const double M = 0.001 * (MOLMASS(10) + MOLMASS(15));
    const double V = 0.001 * (MOLMASS(10) / 2163.0 + MOLMASS(15) / 2663.0);
    EXPECT_NEAR(solidDensity(x), M / V, 1e-9);
    EXPECT_NEAR(solidDensity(x), 2.49e3, 0.005e3);
    // a phase without a density among them: no mean density
    x[26 - 1] = 2e-10;
    EXPECT_EQ(solidDensity(x), 0.0);
}

TEST(SolidDensity, WhatCounts) {
    MODELSETUP();
    struct Case {
        const char* what;
        int j;
        double amount;
        double rho;
    };
    const Case cases[] = {
        {"Ice is a solid", 24, 1.0, 916.7},
        {"H2O(g) never counts", 27, 1.0, 0.0},
        {"HCl(g) alone", 26, 1.0, 0.0},
        {"1e-10 mol does not count", 10, 1e-10, 0.0},
        {"too little volume", 10, 2e-9, 0.0},  // 1.2e-10 kg, 5.4e-14 m3
        {"negative amount", 10, -1.0, 0.0},
    };
    for (const Case& c : cases) {
        Phases x{};
        x[c.j - 1] = c.amount;
        EXPECT_NEAR(solidDensity(x), c.rho, 1e-9) << c.what;
    }
}

TEST(SolutionDensity, PureWaterAndMassWithoutVolume) {
    MODELSETUP();
    const double T = 310.0;
    double rhow = 0.0, rho = 0.0;
    WATERDENS(T, rhow);
    const Species water{WATER1KG, 0, 0, 0, 0, 0, 0, 0, 0};
    for (double I : {0.0, 1.0, 4.0}) {
        SOLNDENS(T, water.data(), I, rho);
        EXPECT_NEAR(rho, rhow, 1e-10 * rhow) << I;
    }
    // NN- carries 199 g/mol of mass and no volume
    const Species nn{WATER1KG, 0, 0, 0, 0, 0, 0, 0, 1.0};
    SOLNDENS(T, nn.data(), 0.5, rho);
    EXPECT_NEAR(rho, rhow * (1.0 + 0.199), 1e-8 * rho);
    // an empty solution has no density
    const Species empty{1e-30, 0, 0, 0, 0, 0, 0, 0, 0};
    SOLNDENS(T, empty.data(), 0.0, rho);
    EXPECT_EQ(rho, 0.0);
}

TEST(SolutionDensity, NaClSolutionsNearMeasured) {
    MODELSETUP();
    struct Row {
        double tc, m, rho;  // kg/m3
    };
    const Row rows[] = {{25, 1.0, 1036.23}, {25, 0.1, 1001.17}, {25, 3.0, 1105.77}, {50, 1.0, 1025.88},
                        {50, 2.0, 1060.89}, {100, 1.0, 995.98}};
    for (const Row& r : rows) {
        const Species n{WATER1KG, r.m, 0, 0, r.m, 0, 0, 0, 0};
        double I = 0.0, rho = 0.0;
        IONSTR(n.data(), I);
        SOLNDENS(273.15 + r.tc, n.data(), I, rho);
        EXPECT_NEAR(rho, r.rho, 5e-4 * r.rho) << r.m << " mol/kg at " << r.tc << " C";
    }
}

// ------------------------------------------------------------ ionic strength

TEST(IonicStrength, MolalAndWithoutWater) {
    MODELSETUP();
    struct Case {
        const char* what;
        Species n;
        double I;
    };
    const Case cases[] = {
        {"1 m NaCl", {WATER1KG, 1, 0, 0, 1, 0, 0, 0, 0}, 1.0},
        {"1 m Na2SO4", {WATER1KG, 2, 0, 0, 0, 0, 1, 0, 0}, 3.0},
        {"0.5 kg water, 0.1 mol NaHSO4", {WATER1KG / 2, 0.1, 0, 0, 0, 0.1, 0, 0, 0}, 0.2},
        {"no water: sum z^2 n", {1e-10, 1, 0, 0, 0, 0, 1, 0, 0}, 5.0},
    };
    for (const Case& c : cases) {
        double I = -1.0;
        IONSTR(c.n.data(), I);
        EXPECT_NEAR(I, c.I, 1e-12 * c.I) << c.what;
    }
}

// ------------------------------------------------------------ pH, gamma, water activity

TEST(SummaryProperties, EmptySolution) {
    startComputation();
    MS.LNGAM(1) = -0.25;  // what the last activity evaluation left
    Species n{};
    double I = -1, pH = -1, g = -1, aw = -1;
    SOLNPROPS(n.data(), I, pH, g, aw);
    EXPECT_EQ(n[0], 1e-30);
    EXPECT_EQ(pH, 7.0);
    EXPECT_EQ(I, 0.0);
    EXPECT_EQ(g, 1.0);
    // the total, 1e-30, is not above 1e-30: the mole fraction of water is taken as 1
    EXPECT_EQ(aw, std::exp(-0.25));
}

TEST(SummaryProperties, TinyWaterIsRaisedInPlace) {
    startComputation();
    Species n{0.5e-30, 1e-3, 0, 0, 1e-3, 0, 0, 0, 0};
    double I, pH, g, aw;
    SOLNPROPS(n.data(), I, pH, g, aw);
    EXPECT_EQ(n[0], 1e-30);
    EXPECT_EQ(pH, 7.0);  // no H+
    EXPECT_TRUE(std::isfinite(I) && std::isfinite(g) && std::isfinite(aw));
}

TEST(SummaryProperties, HydrochloricAcid) {
    // 0.01 mol/kg HCl at 25 C: pH about 2.04 (gamma+- 0.905)
    Species n = speciated(298.15, {WATER1KG, 0, 0.01, 0, 0.01, 0, 0, 0, 0});
    double I, pH, g, aw;
    SOLNPROPS(n.data(), I, pH, g, aw);
    EXPECT_NEAR(pH, 2.04, 0.04);
    EXPECT_NEAR(g, 0.905, 0.03);
    EXPECT_NEAR(I, 0.01, 1e-6);
    EXPECT_NEAR(aw, 0.99966, 1e-4);  // ln aw = -Mw phi sum m, phi about 0.95
    // pH is formed with the mean coefficient of all ions, not that of H+
    const double mH = n[2] / (0.001 * MOLMASS(1) * n[0]);
    EXPECT_NEAR(pH, -std::log10(mH * g), 1e-12);
}

TEST(SummaryProperties, SodiumChlorideAndPureWater) {
    struct Case {
        const char* what;
        Species feed;
        double I, g, aw, pH;
        double gtol, awtol, pHtol;
    };
    const Case cases[] = {
        // gamma+- of NaCl is 0.657 at 1 m (the model is some 4 % low), aw 0.9669
        {"1 m NaCl", {WATER1KG, 1, 0, 0, 1, 0, 0, 0, 0}, 1.0, 0.657, 0.9669, 7.0, 0.05, 0.002, 0.3},
        {"pure water", {WATER1KG, 0, 0, 0, 0, 0, 0, 0, 0}, 1e-7, 1.0, 1.0, 7.0, 1e-3, 1e-6, 0.05},
    };
    for (const Case& c : cases) {
        Species n = speciated(298.15, c.feed);
        double I, pH, g, aw;
        SOLNPROPS(n.data(), I, pH, g, aw);
        EXPECT_NEAR(I, c.I, 0.02 * c.I) << c.what;
        EXPECT_NEAR(g, c.g, c.gtol) << c.what;
        EXPECT_NEAR(aw, c.aw, c.awtol) << c.what;
        EXPECT_NEAR(pH, c.pH, c.pHtol) << c.what;
        double Is = 0.0;
        IONSTR(n.data(), Is);
        EXPECT_NEAR(I, Is, 1e-12 * Is) << c.what;
    }
}
