// Inputs the model cannot compute with: temperatures outside the heat-capacity
// form, amounts and K factors that are not numbers, feeds that overflow on the
// kilogram-water basis. Each ends with status 1, zero amounts and properties,
// and every other argument as the caller gave it; never with NaN results.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>

#include "eqlb_call.hpp"

using namespace merux;
using namespace eqlbtest;

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

Call solution() {
    Call c;
    c.xin(1) = WKG;
    c.xin(10) = 1.0;
    c.kfac(3) = 0.0;  // would be raised by a computation that starts
    c.iphase(1) = 10;
    c.TLIM = 50.0;
    return c;
}
Call dryfeed() {
    Call c;
    c.xin(10) = 1.0;
    return c;
}

// Status 1 with nothing computed: amounts and properties 0, the rest as given.
void expectRejected(const Call& before, const Call& after) {
    EXPECT_EQ(after.IERR, 1);
    for (double x : after.XAQ) EXPECT_EQ(x, 0.0);
    for (double x : after.XPH) EXPECT_EQ(x, 0.0);
    for (double x : after.PROPS) EXPECT_EQ(x, 0.0);
    EXPECT_EQ(std::memcmp(before.XIN, after.XIN, sizeof before.XIN), 0);
    EXPECT_EQ(std::memcmp(before.KFAC, after.KFAC, sizeof before.KFAC), 0);
    EXPECT_EQ(std::memcmp(before.SATR, after.SATR, sizeof before.SATR), 0);
    EXPECT_EQ(std::memcmp(before.IPHASE, after.IPHASE, sizeof before.IPHASE), 0);
    EXPECT_EQ(std::memcmp(&before.TLIM, &after.TLIM, sizeof before.TLIM), 0);
}

}  // namespace

TEST(DriverInputs, TemperatureOutsideTheHeatCapacityForm) {
    const double temps[] = {NaN, Inf, -Inf, -80.0, -73.15 - 1e-9, -273.15, -1e300};
    for (double t : temps) {
        for (Call c : {solution(), dryfeed()}) {
            SCOPED_TRACE(t);
            c.TEMP = t;
            const Call before = c;
            c.run();
            expectRejected(before, c);
        }
    }
    // just above 200 K the computation runs
    Call cold = solution();
    cold.TEMP = -73.0;
    cold.run();
    for (double x : cold.PROPS) EXPECT_FALSE(std::isnan(x));
}

TEST(DriverInputs, AmountsThatAreNotNumbers) {
    struct Case {
        int j;
        double v;
    };
    const Case cases[] = {{1, NaN}, {2, Inf}, {5, -Inf}, {10, NaN}, {12, Inf}, {27, NaN}};
    for (const Case& k : cases) {
        for (Call c : {solution(), dryfeed()}) {
            SCOPED_TRACE(k.j);
            c.xin(k.j) = k.v;
            const Call before = c;
            c.run();
            expectRejected(before, c);
        }
    }
}

// 1e300 mol of ions in 1e-9 mol of water: finite amounts, infinite per kilogram.
TEST(DriverInputs, FeedThatOverflowsPerKilogramOfWater) {
    Call c;
    c.xin(1) = 1e-9;
    c.xin(2) = 1e300;
    c.xin(5) = 1e300;
    c.kfac(3) = 0.0;
    const Call before = c;
    c.run();
    expectRejected(before, c);

    // a dry feed whose enthalpy overflows
    Call d;
    d.xin(10) = 1e307;
    const Call dbefore = d;
    d.run();
    expectRejected(dbefore, d);
}

TEST(DriverInputs, KFactorThatIsNotANumber) {
    Call c = solution();
    c.kfac(1) = NaN;
    const Call before = c;
    c.run();
    expectRejected(before, c);

    // the dry-feed exit never reads the factors
    Call d = dryfeed();
    d.kfac(1) = NaN;
    d.run();
    EXPECT_EQ(d.IERR, 0);
    EXPECT_EQ(d.xph(10), 1.0);
    EXPECT_TRUE(std::isnan(d.kfac(1)));
}

// An infinite K factor makes its phase insoluble in reverse: it never forms.
TEST(DriverInputs, InfiniteKFactorKeepsItsPhaseAway) {
    Call c;
    c.xin(1) = WKG;
    c.xin(10) = 10.0;
    c.kfac(1) = Inf;
    c.run();
    EXPECT_EQ(c.xph(10), 0.0);
    for (int i = 1; i <= 9; ++i) EXPECT_NE(c.iphase(i), 10);
    EXPECT_EQ(c.satr(1), 0.0);
    EXPECT_EQ(c.satr(19), 0.0);
    EXPECT_EQ(c.kfac(1), Inf);
}

TEST(DriverInputs, TimeLimitWithoutABound) {
    for (double tlim : {Inf, NaN}) {
        Call c = solution();
        c.TLIM = tlim;
        c.run();
        EXPECT_EQ(c.IERR, 0);
        EXPECT_EQ(std::memcmp(&c.TLIM, &tlim, sizeof tlim), 0);
        EXPECT_GT(c.xaq(2), 0.99);
    }
}
