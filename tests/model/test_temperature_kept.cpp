// The temperature state is kept per temperature and copied back when a call
// finds its own inputs: what it copies must be what a fresh evaluation forms,
// and every input it depends on (temperature, mode, column count, QMAT,
// LNKFAC, PSI) must tell a kept state from a new one.
#include <gtest/gtest.h>

#include <cstring>

#include "model/model.hpp"

using namespace merux;

namespace {

// Everything UNIQPSI(2, 9, T) and STDSTATE(9, T) write.
struct TempState {
    Mat<double, NAQ, NAQ> PSI, DPSIDT, SMAT, LNSMAT, DLNSDT;
    Arr<double, NAQ> CVEC, GINFRES;
    Arr<double, NCOMP> LNK;
    double ADH, BDH, DADT;
};

TempState at(double T) {
    UNIQPSI(2, NAQ, T);
    STDSTATE(NAQ, T);
    return {MS.PSI, MS.DPSIDT, MS.SMAT, MS.LNSMAT, MS.DLNSDT, MS.CVEC, MS.GINFRES, MS.LNK, MS.ADH, MS.BDH, MS.DADT};
}

template <class T>
bool sameBytes(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

class TemperatureKept : public ::testing::Test {
protected:
    void SetUp() override {
        MODELSETUP();
        for (int k = 1; k <= NCOMP; ++k) MS.LNKFAC(k) = 0.0;
    }
};

}  // namespace

TEST_F(TemperatureKept, ReturnToATemperatureGivesTheSameBytes) {
    const TempState first = at(298.15);
    at(299.15);
    const TempState kept = at(298.15);  // one of the kept temperatures
    at(310.0);
    at(320.0);
    const TempState fresh = at(298.15);  // pushed out by two others: formed anew
    EXPECT_TRUE(sameBytes(first, kept));
    EXPECT_TRUE(sameBytes(first, fresh));
}

TEST_F(TemperatureKept, KFactorChangesLnK) {
    const TempState plain = at(298.15);
    MS.LNKFAC(15) = 1.0;
    const TempState raised = at(298.15);
    EXPECT_EQ(raised.LNK(15), plain.LNK(15) + 1.0);
    for (int k = 1; k <= NCOMP; ++k) {
        if (k != 15) {
            EXPECT_EQ(raised.LNK(k), plain.LNK(k)) << k;
        }
    }
    MS.LNKFAC(15) = 0.0;
    EXPECT_TRUE(sameBytes(at(298.15), plain));
}

TEST_F(TemperatureKept, SurfaceMatrixChangesTheResidualSums) {
    const TempState plain = at(298.15);
    MS.QMAT(2, 2) = 2.0 * QPAR(2);
    const TempState doubled = at(298.15);
    for (int l = 1; l <= NAQ; ++l) EXPECT_EQ(doubled.SMAT(l, 2), 2.0 * QPAR(2) * MS.PSI(2, l)) << l;
    MODELSETUP();
    EXPECT_TRUE(sameBytes(at(298.15), plain));
}

TEST_F(TemperatureKept, InteractionTermsChangeTheInfiniteDilutionTerms) {
    const TempState plain = at(298.15);
    MS.PSI(1, 2) = 2.0 * MS.PSI(1, 2);  // GINFRES(2) reads PSI(1, 2)
    STDSTATE(NAQ, 298.15);
    EXPECT_NE(MS.GINFRES(2), plain.GINFRES(2));
    EXPECT_EQ(MS.GINFRES(5), plain.GINFRES(5));
}

TEST_F(TemperatureKept, ModeAndColumnsAreRespected) {
    const TempState plain = at(298.15);
    // mode 0 leaves the temperature derivatives alone, kept state or not
    for (double& d : MS.DPSIDT.a) d = -1.0;
    for (double& d : MS.DLNSDT.a) d = -1.0;
    UNIQPSI(0, NAQ, 298.15);
    for (int k = 0; k < NAQ * NAQ; ++k) {
        EXPECT_EQ(MS.DPSIDT.a[k], -1.0);
        EXPECT_EQ(MS.DLNSDT.a[k], -1.0);
    }
    EXPECT_TRUE(sameBytes(MS.SMAT, plain.SMAT));
    // a temperature kept from a mode-0 call still forms the derivatives in mode 2
    UNIQPSI(0, NAQ, 305.0);
    UNIQPSI(2, NAQ, 305.0);
    const Mat<double, NAQ, NAQ> d305 = MS.DLNSDT;
    at(330.0);
    at(340.0);
    UNIQPSI(2, NAQ, 305.0);  // formed anew
    EXPECT_TRUE(sameBytes(MS.DLNSDT, d305));
    for (double& d : MS.DLNSDT.a) d = -1.0;
    UNIQPSI(2, NAQ, 305.0);  // kept
    EXPECT_TRUE(sameBytes(MS.DLNSDT, d305));
    // fewer columns: the others keep what they hold
    at(350.0);
    const Mat<double, NAQ, NAQ> s350 = MS.SMAT;
    UNIQPSI(2, 4, 298.15);
    for (int l = 1; l <= NAQ; ++l)
        for (int j = 1; j <= NAQ; ++j) EXPECT_EQ(MS.SMAT(l, j), j <= 4 ? plain.SMAT(l, j) : s350(l, j));
}
