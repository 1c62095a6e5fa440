// The first computation of a process divides EQLBX's grams by the molar masses
// of the loaded tables; the set-up of that computation then replaces those of
// components 10..27 by the stoichiometric sums, which convert the result back.
// Meaningful only as the first computation of the process (ctest runs every
// test case in a process of its own).
#include <gtest/gtest.h>

#include "interface/driver.hpp"
#include "model/tables.hpp"

using namespace merux;

TEST(GramsFirstCall, EqlbxDividesByTheTableMolarMasses) {
    if (MOLMASS(12) != 120.060309) GTEST_SKIP() << "a computation already ran in this process";

    double TEMP = 25.0, TLIM = 600.0;
    double WIN[NCOMP] = {}, KFAC[18], WAQ[NAQ], WPH[NCOMP], SATR[36], PROPS[20];
    int IPHASE[9] = {}, IERR = -1;
    for (double& k : KFAC) k = 1.0;
    WIN[11] = 1.0;  // 1 g NaHSO4 and nothing else: returned as the phase
    EQLBX(TEMP, WIN, KFAC, WAQ, WPH, IPHASE, SATR, PROPS, TLIM, IERR);

    const double m12 = 22.9897693 + 97.07054;
    EXPECT_EQ(IERR, 0);
    EXPECT_EQ(MOLMASS(12), m12);
    EXPECT_EQ(WPH[11], (1.0 / 120.060309) * m12);
    EXPECT_NE(WPH[11], 1.0);
    EXPECT_EQ(WIN[11], 1.0);
}
