// Model set-up and temperature-dependent parameters: the checked values of the
// data set, and the identities that the temperature derivatives must satisfy.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "model/model.hpp"
#include "tests/common/model_setup.hpp"

using namespace merux;

namespace {

// |a - e| within half a unit of the third significant digit of e.
void expectSig3(double a, double e, const char* what) {
    // The unit is the place value of the third digit: e = -32.2 gives floor(log10) = 1, so unit =
    // 0.1 and the tolerance is 0.05. e must not be zero, since its logarithm has no finite value.
    // The factor 1.0001 admits values lying right on the rounding edge.
    const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(e))) - 2);
    EXPECT_NEAR(a, e, 0.5 * unit * 1.0001) << what;
}

using setup::setTemperature;

// STDSTATE adds LNKFAC to ln K, and MS is shared by the tests, so a factor left nonzero would
// shift every later check of LNK.
void clearFactors() {
    for (int k = 1; k <= NCOMP; ++k) MS.LNKFAC(k) = 0.0;
}

}  // namespace

TEST(ModelSetup, SurfaceVolumeAndIonIndices) {
    MODELSETUP();
    // Species 3, 4 and 9 carry 1e-16 instead of 0 because CVEC takes the logarithm of q times PSI.
    // With q = 0 that would be 0 times minus infinity, which is NaN.
    const double q[NAQ] = {1.4, 1.17, 1e-16, 1e-16, 10.4, 10.53, 14.13, 9.01, 1e-16};
    const double r[NAQ] = {0.92, 1.29, 0.13779, 0.13779, 10.82, 10.01, 14.43, 10.06, 0.13779};
    for (int i = 1; i <= NAQ; ++i) {
        for (int j = 1; j <= NAQ; ++j) EXPECT_EQ(MS.QMAT(i, j), i == j ? q[i - 1] : 0.0);
        EXPECT_EQ(MS.RVEC(i), r[i - 1]);
    }
    EXPECT_EQ(MS.IHPLUS, 3);
    EXPECT_EQ(MS.IOHMINUS, 8);
    EXPECT_EQ(MS.OMEGAA, 0.4274802335403413);
    EXPECT_EQ(MS.OMEGAB, 0.08664034996495773);
}

TEST(ModelSetup, SimpleComponents) {
    MODELSETUP();
    const int expected[] = {1, 10, 12, 15, 17, 24, 25, 26, 27};
    ASSERT_EQ(MS.NSIMPLE, 9);
    for (int m = 1; m <= 9; ++m) EXPECT_EQ(MS.SIMPLELIST(m), expected[m - 1]);
}

TEST(ModelSetup, InfiniteDilutionCombinatorialTerms) {
    MODELSETUP();
    // The table starts at species 2, hence the index i - 2; water has no entry here.
    const double g[] = {0.874, -1.24e-5, -1.24e-5, -1.86, -3.42, -3.94, 0.0703, -1.24e-5};
    for (int i = 2; i <= NAQ; ++i) expectSig3(MS.GINFCOMB(i), g[i - 2], "GINFCOMB");
}

TEST(ModelSetup, MolarMassesFromStoichiometry) {
    MODELSETUP();
    // Exact comparison holds only while the products are summed in a matching order, as another
    // order may change the last bit.
    EXPECT_EQ(MOLMASS(12), 22.9897693 + 97.07054);
    EXPECT_EQ(MOLMASS(14), 3 * 22.9897693 + 97.07054 + 96.0626);
    EXPECT_EQ(MOLMASS(15), 2 * 22.9897693 + 96.0626);
    EXPECT_EQ(MOLMASS(24), 18.01528);
    EXPECT_EQ(MOLMASS(10), 58.4427693);
    EXPECT_EQ(MOLMASS(17), 39.9971093);
    EXPECT_EQ(MOLMASS(19), 76.0276693);
    EXPECT_EQ(MOLMASS(25), 98.07848);
    EXPECT_EQ(MOLMASS(26), 36.46094);
    EXPECT_EQ(MOLMASS(27), 18.01528);
    // The species keep their table values.
    EXPECT_EQ(MOLMASS(1), 18.01528);
    EXPECT_EQ(MOLMASS(4), 199.0);
}

TEST(ModelSetup, RepeatedRunChangesNothing) {
    MODELSETUP();
    // The snapshot follows the first run, so the test compares the state after one run with the
    // state after two. The byte comparison covers every field of MS, LNKFAC included.
    static ModelState first;
    first = MS;
    const Arr<double, NCOMP> mm = MOLMASS;
    MODELSETUP();
    EXPECT_EQ(std::memcmp(&first, &MS, sizeof(ModelState)), 0);
    EXPECT_EQ(std::memcmp(&mm, &MOLMASS, sizeof(mm)), 0);
}

TEST(TemperatureState, LnKAtReferenceTemperature) {
    MODELSETUP();
    clearFactors();
    setTemperature(298.15);
    expectSig3(MS.LNK(1), -32.2, "ln Kw");
    expectSig3(MS.LNK(6), -4.59, "HSO4-");
    expectSig3(MS.LNK(10), 3.60, "NaCl");
    expectSig3(MS.LNK(15), -0.683, "Na2SO4");
    // At this temperature component 24 holds a fixed value instead of one computed from DGF, which
    // is why the loop below skips it.
    EXPECT_EQ(MS.LNK(24), 100000.0);
    for (int k : {2, 3, 4, 5, 7, 8, 9}) EXPECT_EQ(MS.LNK(k), 0.0) << k;
    // At Tr every heat-capacity and enthalpy term vanishes: ln K = 1000 dG/(R Tr).
    for (int k = 10; k <= NCOMP; ++k) {
        if (k == 24) continue;
        double dG = DGF(k);
        // The species contributions, weighted by stoichiometry, are taken off the component's own
        // value, leaving the Gibbs energy of forming it from them.
        for (int i = 1; i <= NAQ; ++i) dG -= STOICH(i, k) * DGF(i);
        EXPECT_NEAR(MS.LNK(k), 1000.0 * dG / (8.314 * 298.15), 1e-12 * (1 + std::fabs(MS.LNK(k)))) << k;
    }
    // pKw = 14.0
    EXPECT_NEAR(-MS.LNK(1) / std::log(10.0), 14.0, 0.05);
}

TEST(TemperatureState, LnKAtBoilingPointAndIce) {
    MODELSETUP();
    clearFactors();
    setTemperature(373.15);
    expectSig3(MS.LNK(1), -28.3, "ln Kw");
    expectSig3(MS.LNK(10), 3.56, "NaCl");
    expectSig3(MS.LNK(27), 0.000768, "H2O(g)");
    // 273.14 and 273.15 bracket the switch for component 24: the lower one still gives a computed
    // ln K, the upper one the fixed 100000.
    setTemperature(273.14);
    expectSig3(MS.LNK(24), 0.00135, "Ice at 273.14 K");
    setTemperature(273.15);
    EXPECT_EQ(MS.LNK(24), 100000.0);
    setTemperature(263.15);
    expectSig3(MS.LNK(24), -0.101, "Ice at -10 C");
}

TEST(TemperatureState, FactorsOnK) {
    MODELSETUP();
    for (double T : {263.15, 298.15, 340.0}) {
        clearFactors();
        setTemperature(T);
        const Arr<double, NCOMP> base = MS.LNK;
        for (int k = 10; k <= NCOMP; ++k) MS.LNKFAC(k) = 1.0;
        STDSTATE(NAQ, T);
        for (int k = 1; k <= NCOMP; ++k) {
            // The fixed value of component 24 above 273.14 takes no factor. At 263.15 its ln K is
            // computed and rises by 1 like the others. Components below 10 kept a factor of 0 and
            // must not move.
            if (k >= 10 && !(k == 24 && T > 273.14))
                EXPECT_EQ(MS.LNK(k), base(k) + 1.0) << k << " at " << T;
            else
                EXPECT_EQ(MS.LNK(k), base(k)) << k << " at " << T;
        }
    }
    clearFactors();
}

// Gibbs-Helmholtz: ln K = 1000 G/(R T) with G the Gibbs energy of forming the
// component from its species, so d ln K/dT = -1000 H(T)/(R T^2) with
// H(T) = dH + int dCp, Cp = a + bT + c/(T - 200).
TEST(TemperatureState, LnKObeysVantHoff) {
    MODELSETUP();
    clearFactors();
    for (double T : {280.0, 330.0, 420.0}) {
        const double h = 1e-3;
        setTemperature(T + h);
        const Arr<double, NCOMP> up = MS.LNK;
        setTemperature(T - h);
        const Arr<double, NCOMP> dn = MS.LNK;
        // Component 24 is left out because its ln K is constant at these temperatures and has no
        // van 't Hoff slope.
        for (int k : {1, 6, 10, 11, 15, 16, 20, 25, 26, 27}) {
            double d[5] = {DHF(k), CPCOEF(1, k), CPCOEF(2, k), CPCOEF(3, k), 0};
            for (int i = 1; i <= NAQ; ++i) {
                // Components 1 and 6 are species themselves, and d already starts from their own
                // values, so they must not be subtracted from themselves.
                if (i == k) continue;
                d[0] -= STOICH(i, k) * DHF(i);
                d[1] -= STOICH(i, k) * CPCOEF(1, i);
                d[2] -= STOICH(i, k) * CPCOEF(2, i);
                d[3] -= STOICH(i, k) * CPCOEF(3, i);
            }
            const double Tr = 298.15;
            // This is the closed integral of Cp from Tr to T. The factor 0.001 brings the heat
            // capacity terms to the unit of DHF, and the logarithm needs T above 200.
            const double H = d[0] + 0.001 * (d[1] * (T - Tr) + 0.5 * d[2] * (T * T - Tr * Tr) +
                                             d[3] * std::log((T - 200.0) / (Tr - 200.0)));
            const double slope = -1000.0 * H / (8.314 * T * T);
            EXPECT_NEAR((up(k) - dn(k)) / (2 * h), slope, 1e-6 * (1 + std::fabs(slope))) << k << " at " << T;
        }
    }
}

TEST(TemperatureState, DebyeHuckelParameters) {
    for (double T : {273.15, 298.15, 350.0}) {
        STDSTATE(NAQ, T);
        EXPECT_EQ(MS.BDH, 1.5);
        const double h = 1e-3;
        STDSTATE(NAQ, T + h);
        const double up = MS.ADH;
        STDSTATE(NAQ, T - h);
        const double dn = MS.ADH;
        // The last call left MS at T - h, so the state must be rebuilt at T before DADT is read.
        STDSTATE(NAQ, T);
        EXPECT_NEAR((up - dn) / (2 * h), MS.DADT, 1e-10);
    }
    STDSTATE(NAQ, 273.15);
    EXPECT_EQ(MS.ADH, 1.131);
}

TEST(TemperatureState, InteractionTermsAndClamp) {
    MODELSETUP();
    for (double T : {210.0, 298.15, 500.0}) {
        UNIQPSI(2, NAQ, T);
        for (int i : {1, 2, 3, 4, 9}) EXPECT_EQ(MS.PSI(i, i), 1.0);
        EXPECT_EQ(MS.PSI(2, 3), 1.9287498479639178e-22);  // u0 = 1e9
        EXPECT_EQ(MS.PSI(5, 4), 1.9287498479639178e-22);  // u0 = 1e10
        // The exponent here is about -10000/210 = -47.6, still above the limit of -50 reached at
        // 200 K.
        EXPECT_GT(MS.PSI(1, 3), 1.9287498479639178e-22);  // u0 = 10000 not yet clamped
        // Orientation of UIJPAR: first index is the row.
        EXPECT_DOUBLE_EQ(MS.PSI(1, 2), std::exp(-(639.2041 + 0.17258 * (T - 298.15)) / T));
    }
    // The water pairs with u0 = 10000 reach the clamp at 200 K (e = -50 exactly) and below.
    for (double T : {200.0, 150.0}) {
        // Mode 0 is enough, since PSI is computed in the low modes too. At 150 K the exponent
        // would be about -66.7, so the clamp decides the result.
        UNIQPSI(0, NAQ, T);
        EXPECT_EQ(MS.PSI(1, 3), 1.9287498479639178e-22);
        EXPECT_EQ(MS.PSI(9, 1), 1.9287498479639178e-22);
    }
    // SMAT and CVEC are built from the stored PSI through the diagonal QMAT.
    UNIQPSI(2, NAQ, 298.15);
    for (int j = 1; j <= NAQ; ++j) {
        // SMAT is transposed against PSI: column j of SMAT comes from row j of PSI, scaled by the
        // q of species j.
        for (int l = 1; l <= NAQ; ++l) EXPECT_EQ(MS.SMAT(l, j), QPAR(j) * MS.PSI(j, l));
        EXPECT_EQ(MS.CVEC(j), 1.0 + QPAR(j) * std::log(QPAR(j) * MS.PSI(j, j)));
    }
}

TEST(TemperatureState, DerivativesOfInteractionTerms) {
    MODELSETUP();
    const double T = 310.0, h = 1e-4;
    UNIQPSI(2, NAQ, T + h);
    // These are copies, because the next UNIQPSI call overwrites the matrices in MS.
    const Mat<double, NAQ, NAQ> psiUp = MS.PSI, lnsUp = MS.LNSMAT;
    UNIQPSI(2, NAQ, T - h);
    const Mat<double, NAQ, NAQ> psiDn = MS.PSI, lnsDn = MS.LNSMAT;
    UNIQPSI(2, NAQ, T);
    for (int a = 1; a <= NAQ; ++a) {
        for (int b = 1; b <= NAQ; ++b) {
            if (MS.PSI(a, b) == 1.9287498479639178e-22) continue;  // clamped: d/dT of exp(e), not of the clamp
            const double dpsi = (psiUp(a, b) - psiDn(a, b)) / (2 * h);
            EXPECT_NEAR(MS.DPSIDT(a, b), dpsi, 1e-6 * std::fabs(dpsi) + 1e-300) << a << "," << b;
            // The indices are swapped because LNSMAT follows the layout of SMAT, where element (b,
            // a) comes from PSI(a, b).
            const double dlns = (lnsUp(b, a) - lnsDn(b, a)) / (2 * h);
            EXPECT_NEAR(MS.DLNSDT(b, a), dlns, 1e-6 * (std::fabs(dlns) + 1e-6)) << b << "," << a;
        }
    }
}

TEST(TemperatureState, LowModesKeepDerivatives) {
    MODELSETUP();
    UNIQPSI(2, NAQ, 300.0);
    const Mat<double, NAQ, NAQ> dpsi = MS.DPSIDT, dlns = MS.DLNSDT;
    for (int mode : {0, 1}) {
        // The temperature differs from the 300 K of the stored derivatives, so a recomputation in
        // a low mode would show up as changed bytes.
        UNIQPSI(mode, NAQ, 350.0);
        EXPECT_EQ(std::memcmp(&dpsi, &MS.DPSIDT, sizeof(dpsi)), 0);
        EXPECT_EQ(std::memcmp(&dlns, &MS.DLNSDT, sizeof(dlns)), 0);
    }
    // A smaller row count leaves the later columns as they were.
    UNIQPSI(2, NAQ, 300.0);
    const Mat<double, NAQ, NAQ> s300 = MS.SMAT;
    // The count of 4 limits the rows of PSI, which are columns of SMAT. Columns 1 to 4 therefore
    // belong to 350 K and columns 5 to 9 still to 300 K.
    UNIQPSI(2, 4, 350.0);
    const Mat<double, NAQ, NAQ> s350part = MS.SMAT;
    UNIQPSI(2, NAQ, 350.0);
    for (int l = 1; l <= NAQ; ++l) {
        for (int j = 1; j <= 4; ++j) EXPECT_EQ(s350part(l, j), MS.SMAT(l, j));
        for (int j = 5; j <= NAQ; ++j) EXPECT_EQ(s350part(l, j), s300(l, j));
    }
}

TEST(TemperatureState, InfiniteDilutionResidualTerms) {
    MODELSETUP();
    clearFactors();
    setTemperature(298.15);
    expectSig3(MS.GINFRES(2), 3.54, "Na+");
    expectSig3(MS.GINFRES(5), -16.0, "Cl-");
    expectSig3(MS.GINFRES(6), -28.1, "HSO4-");
    expectSig3(MS.GINFRES(7), -11.7, "SO4--");
    expectSig3(MS.GINFRES(8), -17.9, "OH-");
    // These are the species with q = 1e-16, so their terms are tiny, and an absolute tolerance is
    // used in place of the three-digit check.
    for (int i : {3, 4, 9}) EXPECT_NEAR(MS.GINFRES(i), 3.5e-15, 0.1e-15) << i;
}

TEST(TemperatureState, WaterRowOnly) {
    MODELSETUP();
    clearFactors();
    UNIQPSI(2, NAQ, 298.15);
    // The fill of 7 reveals any write: with a count of 1, STDSTATE must leave the whole of GINFRES
    // alone.
    for (int i = 1; i <= NAQ; ++i) MS.GINFRES(i) = 7.0;
    STDSTATE(1, 298.15);
    for (int i = 1; i <= NAQ; ++i) EXPECT_EQ(MS.GINFRES(i), 7.0);
    // Only water enters each reaction: NaCl against nothing, its dihydrate against 2 H2O.
    EXPECT_NEAR(MS.LNK(10), 1000.0 * DGF(10) / (8.314 * 298.15), 1e-12);
    EXPECT_NEAR(MS.LNK(11), 1000.0 * (DGF(11) - 2 * DGF(1)) / (8.314 * 298.15), 1e-12);
    // Rebuilds the full state, as MS otherwise keeps the fill values and the water-only ln K for
    // whatever runs next.
    STDSTATE(NAQ, 298.15);
}
