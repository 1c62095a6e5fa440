// Enthalpies over R: component enthalpies against the heat-capacity form and the
// steam table, the evaporated-water term, the excess enthalpy against the
// temperature derivative of the excess Gibbs energy, and the system enthalpy
// with the heat capacity the driver forms from it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "propfixture.hpp"

using namespace proptest;

namespace {

constexpr double RINV = 0.12027904738994467;

// Cp(T)/R of component K from the table form a + b T + c/(T - 200)
double cpOverR(int K, double T) {
    return (CPCOEF(1, K) + CPCOEF(2, K) * T + CPCOEF(3, K) / (T - 200.0)) * RINV;
}

// G^E/RT of the amounts n at the temperature state of T: sum n_i ln gamma_i with
// the ions referred to infinite dilution in water, at fixed composition.
double excessGibbsOverRT(double T, const Species& n) {
    setTemperature(T);
    double N = 0.0;
    for (double v : n) N += v;
    Species x, lng, dlngdt;
    for (int i = 0; i < NAQ; ++i) x[i] = n[i] / N;
    Mat<double, NAQ, NAQ> dn{};
    UNIQLNGAM(0, NAQ, x.data(), lng.data(), dn.data(), dlngdt.data());
    int st = 0;
    DEBYEHUCKEL(NAQ, 0, x.data(), lng.data(), dlngdt.data(), dn.data(), st);
    EXPECT_EQ(st, 0);
    double g = 0.0;
    for (int i = 0; i < NAQ; ++i) g += n[i] * lng[i];
    return g;
}

}  // namespace

// ------------------------------------------------------------ component enthalpy

TEST(ComponentEnthalpy, FormationEnthalpyAtReferenceTemperature) {
    for (int K = 1; K <= NCOMP; ++K) EXPECT_EQ(COMPENTH(K, 298.15), 1000.0 * DHF(K) * RINV) << "component " << K;
    EXPECT_NEAR(COMPENTH(1, 298.15), -3.44e4, 0.005e4);
    EXPECT_NEAR(COMPENTH(10, 298.15), -4.94e4, 0.005e4);
}

TEST(ComponentEnthalpy, CheckedValuesAtOtherTemperatures) {
    EXPECT_NEAR(COMPENTH(1, 373.15), -3.37e4, 0.005e4);
    EXPECT_NEAR(COMPENTH(10, 348.15), -4.91e4, 0.005e4);
    // NaCl carries a only: a straight line in T
    EXPECT_NEAR(COMPENTH(10, 348.15), (1000.0 * DHF(10) + 50.5 * 50.0) * RINV, 1e-9);
    // species without thermochemical data add nothing
    for (int K : {3, 4, 9}) EXPECT_EQ(COMPENTH(K, 350.0), 0.0);
}

TEST(ComponentEnthalpy, DerivativeIsTheHeatCapacity) {
    const double h = 1e-3;
    for (int K : {1, 2, 5, 6, 7, 8, 10, 16, 26}) {
        for (double T : {260.0, 298.15, 350.0, 420.0}) {
            const double dH = (COMPENTH(K, T + h) - COMPENTH(K, T - h)) / (2 * h);
            EXPECT_NEAR(dH, cpOverR(K, T), 1e-6)
                << "component " << K << " at " << T << " K";
        }
    }
}

TEST(ComponentEnthalpy, LiquidWaterAgainstSteamTable) {
    // h(T) - h(25 C) of saturated liquid water, kJ/kg
    struct Row {
        double tc, dh;
    };
    const Row rows[] = {{0.01, 0.001 - 104.8}, {50.0, 209.3 - 104.8}, {100.0, 419.04 - 104.8},
                        {140.0, 587.57 - 104.8}};
    for (const Row& r : rows) {
        const double T = 273.15 + r.tc;
        const double dh = (COMPENTH(1, T) - COMPENTH(1, 298.15)) * RGAS / MOLMASS(1);  // J/g = kJ/kg
        EXPECT_NEAR(dh, r.dh, 0.01 * std::fabs(r.dh) + 0.5) << r.tc << " C";
    }
}

TEST(ComponentEnthalpy, FiniteOutsideTheHeatCapacityForm) {
    for (double T : {200.0, 150.0, 1.0})
        for (int K : {1, 2, 10}) EXPECT_TRUE(std::isfinite(COMPENTH(K, T))) << K << " at " << T;
    // continuous from above the form's range for a component without the c term
    EXPECT_NEAR(COMPENTH(10, 200.0), (1000.0 * DHF(10) + 50.5 * (200.0 - 298.15)) * RINV, 1e-9);
}

// ------------------------------------------------------------ evaporated water

TEST(EvaporatedWater, HeatOfVaporisationAndSensibleHeat) {
    // about 43.9 kJ/mol from liquid to vapour at 25 C
    EXPECT_NEAR(WATVAPENTH(298.15, 1.0), 5.28e3, 0.005e3);
    EXPECT_NEAR(WATVAPENTH(298.15, 1.0) * RGAS, 43.9e3, 0.05e3);
    // steam table: h''(100 C) - h'(25 C) = 2676.0 - 104.8 kJ/kg
    EXPECT_NEAR(WATVAPENTH(373.15, 1.0) * RGAS / MOLMASS(1), 2676.0 - 104.8, 10.0);
    // at 647.13 K the heat of vaporisation vanishes: only the sensible heat is left
    const double sensible = COMPENTH(1, 647.13) - COMPENTH(1, 298.15);
    EXPECT_NEAR(WATVAPENTH(647.13, 1.0), sensible, 1e-9 * std::fabs(sensible));
    EXPECT_NEAR(WATVAPENTH(647.13, 1.0), 3.32e3, 0.005e3);
    // linear in the amount
    EXPECT_NEAR(WATVAPENTH(330.0, 2.5), 2.5 * WATVAPENTH(330.0, 1.0), 1e-12 * WATVAPENTH(330.0, 2.5));
}

TEST(EvaporatedWater, NothingBelowTheSmallestAmount) {
    for (double v : {1e-21, 0.0, -1.0}) EXPECT_EQ(WATVAPENTH(298.15, v), 0.0) << v;
    EXPECT_GT(WATVAPENTH(298.15, 1e-20), 0.0);
}

TEST(EvaporatedWater, AboveTheCriticalTemperatureOnlySensibleHeat) {
    const double H = WATVAPENTH(700.0, 1.0);
    ASSERT_TRUE(std::isfinite(H));
    EXPECT_NEAR(H, COMPENTH(1, 700.0) - COMPENTH(1, 298.15), 1e-9 * std::fabs(H));
}

// ------------------------------------------------------------ excess enthalpy

TEST(ExcessEnthalpy, IsMinusTSquaredTimesTheDerivativeOfGibbsExcessOverRT) {
    startComputation();
    struct Case {
        const char* what;
        double T;
        Species n;
    };
    const Case cases[] = {
        {"1 m NaCl, 25 C", 298.15, {WATER1KG, 1, 1e-7, 0, 1, 0, 0, 1e-7, 0}},
        {"3 m NaCl, 80 C", 353.15, {WATER1KG, 3, 1e-7, 0, 3, 0, 0, 1e-7, 0}},
        {"Na2SO4 + H2SO4, 50 C", 323.15, {WATER1KG, 1, 0.3, 0, 0, 0.2, 0.55, 1e-12, 0}},
        {"NaOH, 10 C", 283.15, {WATER1KG, 2, 1e-14, 0, 0, 0, 0, 2, 0}},
    };
    const double h = 1e-3;
    for (const Case& c : cases) {
        const double gp = excessGibbsOverRT(c.T + h, c.n);
        const double gm = excessGibbsOverRT(c.T - h, c.n);
        const double fd = -c.T * c.T * (gp - gm) / (2 * h);
        setTemperature(c.T);
        double HE = 0.0;
        EXCESSENTH(c.T, c.n.data(), HE);
        EXPECT_NEAR(HE, fd, 1e-5 * std::fabs(fd) + 1e-6) << c.what;
    }
}

TEST(ExcessEnthalpy, NaClRelativeEnthalpyLikeMeasured) {
    // Relative apparent molar enthalpy of NaCl(aq) at 25 C, phi_L/RT = H^E/(R T m)
    // per kg of water: 0.135 at 0.1 m, 0.087 at 0.5 m, -0.294 at 2 m, -0.505 at 3 m.
    // The fitted activity model follows the dilute values and the turn from the
    // Debye-Hueckel rise to negative values between 0.5 and 2 m.
    auto phiL = [](double m) {
        const Species n = speciated(298.15, {WATER1KG, m, 0, 0, m, 0, 0, 0, 0});
        double HE = 0.0;
        EXCESSENTH(298.15, n.data(), HE);
        return HE / (298.15 * m);
    };
    EXPECT_NEAR(phiL(0.1), 0.135, 0.02);
    EXPECT_GT(phiL(0.5), 0.0);
    const double p2 = phiL(2.0), p3 = phiL(3.0);
    EXPECT_LT(p2, 0.0);
    EXPECT_LT(p3, p2);
}

TEST(ExcessEnthalpy, LeavesItsAmountsAndIsRepeatable) {
    const Species n0 = speciated(310.0, {WATER1KG, 0.5, 0, 0, 0.3, 0, 0.1, 0, 0});
    Species n = n0;
    double H1 = 0.0, H2 = 0.0;
    EXCESSENTH(310.0, n.data(), H1);
    EXCESSENTH(310.0, n.data(), H2);
    EXPECT_EQ(H1, H2);
    EXPECT_EQ(n, n0);
}

TEST(ExcessEnthalpy, NothingForANearlyEmptySolution) {
    startComputation();
    setTemperature(298.15);
    for (const Species& n : {Species{}, Species{1e-11, 1e-11, 0, 0, 1e-11, 0, 0, 0, 0}}) {
        double HE = 123.0;
        EXCESSENTH(298.15, n.data(), HE);
        EXPECT_EQ(HE, 0.0);
    }
    // ions without any water: no solvent for the Debye-Hueckel term, no excess part
    const Species dry{0, 1, 0, 0, 1, 0, 0, 0, 0};
    double HE = 123.0;
    EXCESSENTH(298.15, dry.data(), HE);
    EXPECT_EQ(HE, 0.0);
}

// ------------------------------------------------------------ system enthalpy

TEST(SystemEnthalpy, PhasesSolutionAndVapour) {
    const double T = 318.15;
    Species x = speciated(T, {WATER1KG, 2, 0, 0, 2, 0, 0, 0, 0});
    const double phamt[3] = {0.7, 0.2, 0.0};
    const int iphase[3] = {10, 15, 0};
    double HSOL = 0, HPH = 0, HVAP = 0;
    SYSENTHALPY(T, x.data(), phamt, 1.5, iphase, 2, HSOL, HPH, HVAP);
    EXPECT_NEAR(HPH, 0.7 * COMPENTH(10, T) + 0.2 * COMPENTH(15, T), 1e-12 * std::fabs(HPH));
    double hid = 0.0;
    for (int i = 1; i <= NAQ; ++i) hid += x[i - 1] * COMPENTH(i, T);
    double hexc = 0.0;
    EXCESSENTH(T, x.data(), hexc);
    EXPECT_NEAR(HSOL, hid + hexc, 1e-12 * std::fabs(HSOL));
    EXPECT_NEAR(HVAP, WATVAPENTH(T, 1.5), 1e-10 * HVAP);
    // no phases, no vapour
    SYSENTHALPY(T, x.data(), phamt, 0.0, iphase, 0, HSOL, HPH, HVAP);
    EXPECT_EQ(HPH, 0.0);
    EXPECT_EQ(HVAP, 0.0);
}

TEST(SystemEnthalpy, WithoutWaterNoSpeciationAndIdealPartAlone) {
    startComputation();
    const double T = 330.0;
    // 1e-15 mol water: the amounts are used as they are; their sum is below 1e-10
    Species x{1e-15, 2e-11, 1e-11, 0, 1e-11, 0, 0, 0, 0};
    const Species x0 = x;
    double HSOL = 0, HPH = 1, HVAP = 1;
    SYSENTHALPY(T, x.data(), nullptr, 0.0, nullptr, 0, HSOL, HPH, HVAP);
    EXPECT_EQ(x, x0);
    double hid = 0.0;
    for (int i = 1; i <= NAQ; ++i) hid = hid + x0[i - 1] * COMPENTH(i, T);
    EXPECT_EQ(HSOL, hid);
    EXPECT_EQ(HPH, 0.0);
    EXPECT_EQ(HVAP, 0.0);
}

TEST(SystemEnthalpy, TimeOutWritesOnlyThePhases) {
    startComputation();
    MS.ITIMEOUT = 1;
    Species x{};  // no water: nothing is speciated, the flag is tested all the same
    const double phamt[1] = {1.0};
    const int iphase[1] = {24};
    double HSOL = -1, HPH = -1, HVAP = -1;
    SYSENTHALPY(280.0, x.data(), phamt, 1.0, iphase, 1, HSOL, HPH, HVAP);
    EXPECT_EQ(HPH, COMPENTH(24, 280.0));
    EXPECT_EQ(HSOL, -1.0);
    EXPECT_EQ(HVAP, -1.0);
    MS.ITIMEOUT = 0;
}

TEST(SystemEnthalpy, HeatCapacityAsTheDriverFormsIt) {
    // forward difference over +1 K: the system enthalpy at T against the
    // solution re-speciated at T + 1 K with its excess enthalpy there
    struct Case {
        const char* what;
        double T;
        Species feed;
        double cp, tol;  // J/(g K)
    };
    const Case cases[] = {
        {"pure water, 25 C", 298.15, {WATER1KG, 0, 0, 0, 0, 0, 0, 0, 0}, 4.18, 0.01},
        {"pure water, 60 C", 333.15, {WATER1KG, 0, 0, 0, 0, 0, 0, 0, 0}, 4.185, 0.02},
        // 1 mol/kg NaCl at 25 C: about 3.89 J/(g K) measured
        {"1 m NaCl, 25 C", 298.15, {WATER1KG, 1, 0, 0, 1, 0, 0, 0, 0}, 3.89, 0.1},
    };
    for (const Case& c : cases) {
        Species x = speciated(c.T, c.feed);
        double HSOL = 0, HPH = 0, HVAP = 0;
        SYSENTHALPY(c.T, x.data(), nullptr, 0.0, nullptr, 0, HSOL, HPH, HVAP);
        const double msol = solutionMass(x);
        AQEQLBT(c.T + 1, x.data(), 1, x.data());
        double HEXC = 0.0;
        EXCESSENTH(c.T + 1, x.data(), HEXC);
        double H1 = 0.0;
        for (int i = 1; i <= NAQ; ++i) H1 = H1 + COMPENTH(i, c.T + 1) * x[i - 1];
        H1 = H1 + HEXC;
        const double cp = (H1 - HSOL) * RGAS / msol;
        EXPECT_NEAR(cp, c.cp, c.tol) << c.what;
    }
}
