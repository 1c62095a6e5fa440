// Whole computations against what is measured for the system: solubilities and
// transition temperatures, freezing points, mean activity coefficients, water
// activity and vapour pressure, the ion product of water, densities, heat
// capacity and the enthalpy of solution.
//
// The model is a fitted correlation, not the experiment. Each row carries the
// measured value, the data file it comes from (/work/shared/data) and a
// tolerance that covers the offset the model shows there, stated beside it.
// Every equilibrium computed here must in addition conserve each element and
// the charge of the feed, leave every phase of its assemblage exactly
// saturated and no pure phase supersaturated.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "eqlb_call.hpp"

using namespace merux;
using namespace eqlbtest;

namespace {

// Component numbers of the solutes fed.
constexpr int NACL = 10, HYDROHALITE = 11, THENARDITE = 15, MIRABILITE = 16, NAOH = 17, NAOH_H2O = 18, ICE = 24,
              H2SO4L = 25, HCLG = 26;

// Equilibrium ratio of component j in the result (second half of SATR) and
// the ratio of the feed solution (first half).
double eqRatio(Call& c, int j) { return c.satr(18 + j - 9); }
double feedRatio(Call& c, int j) { return c.satr(j - 9); }

bool hasPhase(const Call& c, int j) {
    for (int i = 0; i < 9 && c.IPHASE[i] > 0; ++i)
        if (c.IPHASE[i] == j) return true;
    return false;
}

// Each element and the charge are conserved, each phase of the assemblage is
// saturated and no pure phase is supersaturated in the equilibrium solution.
void expectEquilibrium(const double* feed, Call& c) {
    ASSERT_EQ(c.IERR, 0);
    double nf[NAQ], nr[NAQ], res[NCOMP];
    dissolve(feed, nf);
    for (int j = 0; j < NCOMP; ++j) res[j] = c.XPH[j];
    for (int i = 0; i < NAQ; ++i) res[i] += c.XAQ[i];
    dissolve(res, nr);
    const Elements ef = elements(nf), er = elements(nr);
    double scale = 0.0;
    for (int k = 0; k < 5; ++k) scale += std::fabs(ef.e[k]);
    static const char* name[5] = {"Na", "Cl", "S", "H", "O"};
    for (int k = 0; k < 5; ++k)
        EXPECT_NEAR(er.e[k], ef.e[k], 1e-10 * std::fabs(ef.e[k]) + 1e-14 * scale) << name[k];
    double q = 0.0, qabs = 0.0;
    for (int i = 1; i <= NAQ; ++i) {
        q += CHARGE(i) * c.xaq(i);
        qabs += std::fabs(CHARGE(i) * c.xaq(i));
    }
    EXPECT_LE(std::fabs(q), 1e-10 * qabs) << "charge";
    for (int i = 0; i < 9 && c.IPHASE[i] > 0; ++i)
        EXPECT_NEAR(eqRatio(c, c.IPHASE[i]), 1.0, 1e-8) << "phase " << c.IPHASE[i];
    for (int j = NAQ + 1; j <= NCOMP; ++j)
        if (PHASETYPE(j) == 2) {
            EXPECT_LE(eqRatio(c, j), 1.0 + 1e-8) << "component " << j;
        }
}

// 1 kg of water with the given solutes (component, mol) at TEMP degC.
Call solve(double TEMP, std::initializer_list<std::pair<int, double>> solutes) {
    Call c;
    c.TEMP = TEMP;
    c.xin(1) = WKG;
    for (const auto& [j, n] : solutes) c.xin(j) += n;
    double feed[NCOMP];
    std::memcpy(feed, c.XIN, sizeof feed);
    c.run();
    expectEquilibrium(feed, c);
    return c;
}

// Relative deviation of a model value from a reference.
double rel(double model, double ref) { return model / ref - 1.0; }

}  // namespace

// ---------------------------------------------------------------- solid-liquid equilibria

// Salt in excess with its saturated solution: the solid found and the molality
// of the salt in the solution.
TEST(Chemistry, Solubilities) {
    struct Case {
        double TEMP;
        int salt;
        double amount;  // fed per kg of water, in excess
        int phase;
        double m;    // measured molality of the saturated solution, mol/kg
        double tol;  // relative
    };
    const Case cases[] = {
        // nacl_solubility.csv (Salt Institute; ACS Omega 2020 at 90 degC)
        {-17.78, NACL, 10, HYDROHALITE, 5.3531, 0.01},  // model -0.1 %
        {-6.67, NACL, 10, HYDROHALITE, 5.8659, 0.02},   // -1.1 %
        {10.0, NACL, 10, NACL, 6.1249, 0.02},           // -1.2 %
        {51.67, NACL, 10, NACL, 6.303, 0.015},          // -0.8 %
        {90.0, NACL, 10, NACL, 6.5883, 0.01},           // -0.2 %
        {104.44, NACL, 10, NACL, 6.7503, 0.01},         // -0.4 %
        // na2so4_solubility.csv: 4.76 g and 42.7 g per 100 mL of water (taken as 100 g)
        // at 0 and 100 degC, ACS Omega 2020 at 90 degC
        {0.0, THENARDITE, 3.0, MIRABILITE, 0.3351, 0.03},  // +1.5 %
        {90.0, THENARDITE, 6.0, THENARDITE, 3.0043, 0.01},  // +0.5 %
        {100.0, THENARDITE, 6.0, THENARDITE, 3.0062, 0.01},  // -0.4 %
        // naoh_h2o_phase_points.csv: 52.2 mass % at 20 degC over NaOH.H2O, 76.28 % at 90 over NaOH
        {20.0, NAOH, 32.0, NAOH_H2O, 27.3033, 0.03},  // -1.4 %
        {90.0, NAOH, 90.0, NAOH, 80.4023, 0.10},      // -8 %
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.TEMP << " degC, component " << k.salt);
        Call c = solve(k.TEMP, {{k.salt, k.amount}});
        EXPECT_EQ(c.iphase(1), k.phase);
        EXPECT_EQ(c.iphase(2), 0);
        const double m = k.salt == NACL ? molality(c, 5) : k.salt == NAOH ? molality(c, 2)
                                                                          : molality(c, 6) + molality(c, 7);
        EXPECT_NEAR(rel(m, k.m), 0.0, k.tol) << "m = " << m;
    }
}

// The phase that coexists with the saturated solution changes at the
// transition temperatures: hydrohalite below the NaCl.2H2O/NaCl peritectic
// (0.1 degC measured, about -1.3 degC in the model), mirabilite below the
// Na2SO4.10H2O/Na2SO4 transition (32.384 degC measured, about 32.25 in the
// model), NaOH.H2O below its congruent melting point (65.10 degC measured,
// 64.0 in the model) and a liquid above it.
TEST(Chemistry, TransitionTemperatures) {
    struct Case {
        double TEMP;
        int solute;
        double amount;  // mol per kg of water
        int phase;      // the phase found, 0 for none
    };
    const Case cases[] = {
        // misc_constants.csv, nacl_solubility.csv
        {-3.0, NACL, 10, HYDROHALITE},
        {1.0, NACL, 10, NACL},
        // misc_constants.csv, na2so4_solubility.csv
        {31.9, THENARDITE, 3.5, MIRABILITE},
        {32.9, THENARDITE, 3.5, THENARDITE},
        // naoh_h2o_phase_points.csv: NaOH.H2O of its own composition, as much
        // NaOH as water
        {63.0, NAOH, WKG, NAOH_H2O},
        {66.0, NAOH, WKG, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.TEMP << " degC");
        Call c = solve(k.TEMP, {{k.solute, k.amount}});
        EXPECT_EQ(c.iphase(1), k.phase);
        EXPECT_EQ(c.iphase(2), 0);
        // the other solid of the pair is undersaturated
        const int other = k.phase == HYDROHALITE ? NACL
                          : k.phase == NACL      ? HYDROHALITE
                          : k.phase == MIRABILITE ? THENARDITE
                          : k.phase == THENARDITE ? MIRABILITE
                                                  : 0;
        if (other != 0) {
            EXPECT_LT(eqRatio(c, other), 1.0);
        }
    }
}

// Just above the ice/hydrohalite eutectic (-21.1 degC and 5.20 mol/kg
// measured, -20.7 degC in the model) the brine over ice and the brine over
// hydrohalite both lie near the eutectic brine; a seawater-like brine at
// -10 degC deposits ice and mirabilite; at 90 degC NaCl and Na2SO4 coexist
// with a brine of 6.43 mol/kg NaCl (model 6.32).
TEST(Chemistry, InvariantBrines) {
    {
        Call ice = solve(-20.5, {{NACL, 4.0}});
        Call hh = solve(-20.5, {{NACL, 5.5}});
        EXPECT_EQ(ice.iphase(1), ICE);
        EXPECT_EQ(hh.iphase(1), HYDROHALITE);
        // nacl_solubility.csv, eutectic row: model 5.19 and 5.24
        EXPECT_NEAR(rel(molality(ice, 5), 5.2008), 0.0, 0.02);
        EXPECT_NEAR(rel(molality(hh, 5), 5.2008), 0.0, 0.02);
        EXPECT_LT(molality(ice, 5), molality(hh, 5));  // the eutectic lies below -20.5 degC
    }
    {
        Call sea = solve(-10.0, {{NACL, 0.48}, {THENARDITE, 0.028}});
        EXPECT_TRUE(hasPhase(sea, ICE));
        EXPECT_TRUE(hasPhase(sea, MIRABILITE));
        EXPECT_EQ(sea.iphase(3), 0);
        // the brine is about the NaCl brine that freezes at -10 degC (2.785 mol/kg
        // freezes 9.94 K below water, crc_concentrative_20C.csv)
        EXPECT_NEAR(molality(sea, 5), 2.8, 0.2);
    }
    {
        // naoh_na2so4_nacl_90C.csv, Table 9 row 15: 25.75 % NaCl, 5.71 % Na2SO4, 68.54 % water
        Call inv = solve(90.0, {{NACL, 8.0}, {THENARDITE, 3.0}});
        EXPECT_TRUE(hasPhase(inv, NACL));
        EXPECT_TRUE(hasPhase(inv, THENARDITE));
        EXPECT_EQ(inv.iphase(3), 0);
        EXPECT_NEAR(rel(molality(inv, 5), 6.429), 0.0, 0.03);  // model -1.7 %
    }
}

// Freezing point: the temperature at which the solution is just saturated
// with ice, found by bisection on the ice ratio of the feed solution, and the
// assemblage on either side of it. Pure water freezes at -0.144 degC in the
// model (its ice and water data put the melting point at 273.006 K), which
// adds about 0.13 K to every dilute depression.
TEST(Chemistry, FreezingPoints) {
    struct Case {
        int solute;
        double m;     // mol/kg
        double dTf;   // measured depression, K (crc_concentrative_20C.csv)
        double tol;   // K
    };
    const Case cases[] = {
        {NACL, 0.173, 0.59, 0.2},     // model 0.708
        {NACL, 1.092, 3.70, 0.15},    // 3.656
        {NACL, 4.278, 16.46, 0.3},    // 16.459
        {THENARDITE, 0.144, 0.61, 0.2},  // 0.731
        {HCLG, 1.143, 4.58, 0.15},    // 4.527
        {HCLG, 3.047, 15.40, 0.4},    // 15.597
        {H2SO4L, 1.008, 4.08, 0.7},   // 4.612 (+13 %)
        {NAOH, 1.042, 3.59, 0.15},    // 3.599
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "component " << k.solute << ", " << k.m << " mol/kg");
        auto iceRatio = [&](double TEMP) {
            Call c;
            c.TEMP = TEMP;
            c.xin(1) = WKG;
            c.xin(k.solute) = k.m;
            c.run();
            return feedRatio(c, ICE);
        };
        double lo = -k.dTf - 2.0, hi = std::fmin(-k.dTf + 2.0, -0.02);
        ASSERT_GT(iceRatio(lo), 1.0);
        ASSERT_LT(iceRatio(hi), 1.0);
        for (int it = 0; it < 30; ++it) {
            const double mid = 0.5 * (lo + hi);
            (iceRatio(mid) > 1.0 ? lo : hi) = mid;
        }
        const double Tf = 0.5 * (lo + hi);
        EXPECT_NEAR(-Tf, k.dTf, k.tol);
        // ice forms just below the freezing point and concentrates the solution
        Call below = solve(Tf - 0.3, {{k.solute, k.m}});
        EXPECT_EQ(below.iphase(1), ICE);
        EXPECT_LT(below.xaq(1), WKG);
        Call above = solve(Tf + 0.01, {{k.solute, k.m}});
        EXPECT_EQ(above.iphase(1), 0);
    }
}

// ---------------------------------------------------------------- solution properties

// Mean molal activity coefficient, PROPS(6).
TEST(Chemistry, MeanActivityCoefficients) {
    struct Case {
        double TEMP;
        int solute;
        double m, gamma, tol;  // tol relative
    };
    const Case cases[] = {
        // gamma_pm_25C.csv (Robinson-Stokes table of the CRC)
        {25, NACL, 0.1, 0.778, 0.02},      // model -0.9 %
        {25, NACL, 1.0, 0.657, 0.06},      // -4.4 %
        {25, HCLG, 0.1, 0.796, 0.02},      // -0.5 %
        {25, HCLG, 1.0, 0.809, 0.03},      // -1.5 %
        {25, NAOH, 0.1, 0.766, 0.02},      // -0.0 %
        {25, NAOH, 1.0, 0.678, 0.11},      // -9.4 %
        {25, THENARDITE, 0.1, 0.445, 0.05},  // +3.5 %
        {25, THENARDITE, 1.0, 0.201, 0.05},  // +3.9 %
        // nacl_gamma_pitzer1984.csv
        {0, NACL, 1.0, 0.635, 0.05},    // -3.6 %
        {100, NACL, 1.0, 0.622, 0.08},  // -6.5 %
        {100, NACL, 6.0, 0.868, 0.04},  // -2.4 %
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.TEMP << " degC, component " << k.solute << ", " << k.m << " mol/kg");
        Call c = solve(k.TEMP, {{k.solute, k.m}});
        EXPECT_EQ(c.iphase(1), 0);
        EXPECT_NEAR(rel(c.props(6), k.gamma), 0.0, k.tol) << c.props(6);
    }
}

// Water activity PROPS(7) and bubble pressure PROPS(4) of NaCl solutions
// (nacl_water_activity_vapour_pressure_derived.csv: ln a_w = -2 m M_w phi of
// the Pitzer tables, p = p_sat a_w).
TEST(Chemistry, WaterActivityAndVapourPressureOfBrines) {
    struct Case {
        double TEMP, m, aw, p_kPa;
        double tol_aw, tol_p;  // relative
    };
    const Case cases[] = {
        {25, 1.0, 0.96687, 3.064, 0.001, 0.002},      // a_w +0.04 %, p +0.06 %
        {25, 4.0, 0.85167, 2.699, 0.008, 0.008},      // -0.6 %, -0.6 %
        {100, 1.0, 0.96694, 98.0653, 0.001, 0.008},   // +0.09 %, -0.6 %
        {100, 6.0, 0.76967, 78.058, 0.004, 0.015},    // -0.25 %, -1.1 %
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.TEMP << " degC, " << k.m << " mol/kg");
        Call c = solve(k.TEMP, {{NACL, k.m}});
        EXPECT_NEAR(rel(c.props(7), k.aw), 0.0, k.tol_aw);
        EXPECT_NEAR(rel(100.0 * c.props(4), k.p_kPa), 0.0, k.tol_p);
    }
}

// Pure water: its vapour pressure (water_vapour_pressure.csv), the ion product
// from the pH at neutrality, pKw = 2 pH (pKw_vs_T.csv, Marshall & Franck),
// and the density of liquid water.
TEST(Chemistry, PureWater) {
    struct Case {
        double TEMP;
        double p_kPa, tol_p;  // tol relative
        double pKw, tol_pKw;
        double rho, tol_rho;  // kg/m3
    };
    const Case cases[] = {
        {25, 3.169, 0.002, 13.995, 0.01, 997.05, 0.1},    // p +0.02 %, pKw 13.995
        {60, 19.932, 0.003, 13.034, 0.01, 983.2, 0.2},    // -0.14 %, 13.033
        {100, 101.33, 0.01, 12.265, 0.03, 958.35, 0.2},   // -0.56 %, 12.278
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.TEMP << " degC");
        Call c = solve(k.TEMP, {});
        EXPECT_EQ(c.iphase(1), 0);
        EXPECT_NEAR(rel(100.0 * c.props(4), k.p_kPa), 0.0, k.tol_p);
        EXPECT_NEAR(2.0 * c.props(5), k.pKw, k.tol_pKw);
        EXPECT_NEAR(c.xaq(3), c.xaq(8), 1e-12 * c.xaq(3));  // neutral: as much H+ as OH-
        EXPECT_NEAR(c.props(9), k.rho, k.tol_rho);
    }
}

// pH of hydrochloric acid, -log10(m gamma) with the mean coefficient
// (hcl_pH_derived.csv from the Hamer & Wu coefficients).
TEST(Chemistry, PHOfHydrochloricAcid) {
    const double cases[][2] = {{0.001, 3.0155}, {0.01, 2.0434}, {0.1, 1.0985}};  // model 3.0153, 2.0435, 1.1014
    for (const auto& k : cases) {
        SCOPED_TRACE(k[0]);
        Call c = solve(25.0, {{HCLG, k[0]}});
        EXPECT_NEAR(c.props(5), k[1], 0.01);
    }
}

// Solution density PROPS(9): NaCl at 25 degC (nacl_density_pitzer1984.csv)
// and the other electrolytes at 20 degC (crc_concentrative_20C.csv).
TEST(Chemistry, SolutionDensities) {
    struct Case {
        double TEMP;
        int solute;
        double m, rho, tol;  // g/cm3, tol relative
    };
    const Case cases[] = {
        {25, NACL, 1.0, 1.03623, 0.0005},    // model +0.02 %
        {25, NACL, 3.0, 1.10577, 0.0005},    // +0.01 %
        {25, NACL, 6.0, 1.19423, 0.002},     // -0.13 %
        {20, HCLG, 3.047, 1.0476, 0.004},    // -0.27 %
        {20, THENARDITE, 1.052, 1.1201, 0.004},  // -0.23 %
        {20, NAOH, 5.121, 1.1861, 0.002},    // +0.03 %
        {20, H2SO4L, 5.252, 1.2518, 0.002},  // -0.14 %
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.TEMP << " degC, component " << k.solute << ", " << k.m << " mol/kg");
        Call c = solve(k.TEMP, {{k.solute, k.m}});
        EXPECT_EQ(c.iphase(1), 0);
        EXPECT_NEAR(rel(c.props(9) / 1000.0, k.rho), 0.0, k.tol);
    }
}

// Specific heat capacity PROPS(3) of hydrochloric acid at 20 degC
// (hcl_solution_properties_20C.csv, International Critical Tables).
TEST(Chemistry, HeatCapacityOfHydrochloricAcid) {
    const double cases[][3] = {
        {3.047, 3.47, 0.03},   // J/(g K); model +1.3 %
        {6.857, 2.99, 0.03},   // +0.1 %
        {11.754, 2.60, 0.03},  // +1.0 %
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k[0]);
        Call c = solve(20.0, {{HCLG, k[0]}});
        EXPECT_NEAR(rel(c.props(3), k[1]), 0.0, k[2]);
    }
}

// Dissolving halite is endothermic: 3.88 kJ/mol at infinite dilution
// (misc_constants.csv), plus phi_L = 0.135 RT at 0.1 mol/kg
// (nacl_phiL_pitzer1984.csv): 4.21 kJ/mol. The model (formation enthalpies
// 3.575 kJ/mol apart) gives 3.93. The enthalpy of the solution, PROPS(1)
// times its mass, less that of the water and of the dry salt (the dry-feed
// result, PROPS(2) times its mass).
TEST(Chemistry, EnthalpyOfSolutionOfHalite) {
    const double m = 0.1;
    Call water = solve(25.0, {});
    Call brine = solve(25.0, {{NACL, m}});
    Call salt;
    salt.xin(NACL) = 1.0;
    salt.run();
    ASSERT_EQ(salt.IERR, 0);
    auto solutionMass = [](Call& c) {
        double s = 0.0;
        for (int i = 1; i <= NAQ; ++i) s += c.xaq(i) * MOLMASS(i);
        return s;
    };
    const double dH = (brine.props(1) * solutionMass(brine) - water.props(1) * solutionMass(water) -
                       m * salt.props(2) * MOLMASS(NACL)) / m;  // J/mol
    EXPECT_NEAR(dH, 4215.0, 400.0);
}
