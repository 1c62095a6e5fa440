// UNIQUAC evaluates the compositions of the Newton iteration (n = 9, diagonal
// surface matrix, positive row sums) two species at a time and without the
// exact-zero terms; every other case runs the plain loops. A -0 off the
// diagonal of QMAT changes no value of the model but sends the evaluation down
// the plain loops: both ways must give the same bits.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include "model/model.hpp"
#include "tests/common/model_setup.hpp"

using namespace merux;

namespace {

using Vec = Arr<double, NAQ>;
using Mat9 = Mat<double, NAQ, NAQ>;

struct Result {
    Vec lngam, dT;
    Mat9 G;
    UniqWork work;
};

Result evaluate(int mode, const Vec& x) {
    Result r{};
    UNIQLNGAM(mode, NAQ, x.data(), r.lngam.data(), r.G.data(), r.dT.data());
    r.work = MS.UNIQWORK;
    return r;
}

Vec fractions(Vec n) {
    double N = 0.0;
    for (int i = 1; i <= NAQ; ++i) N += n(i);
    for (int i = 1; i <= NAQ; ++i) n(i) /= N;
    return n;
}

}  // namespace

TEST(UniquacPaths, VectorAndPlainLoopsAgreeBitForBit) {
    const Vec amounts[] = {
        {{50.0, 3.0, 0.2, 0.01, 1.5, 0.4, 0.6, 0.05, 0.02}},        // every species present
        {{1000 / 18.01528, 1, 0, 0, 1, 0, 0, 0, 0}},                // 1 mol/kg NaCl
        {{1000 / 18.01528, 6.1, 1e-7, 0, 6.1, 0, 0, 1e-7, 0}},      // saturated NaCl with the water ions
        {{1000 / 18.01528, 2.0, 10.0, 0, 0, 3.0, 3.0, 1e-14, 0}},   // sulphuric acid
        {{1, 0, 0, 0, 0, 0, 0, 0, 0}},                              // pure water
    };
    for (double T : {273.15, 298.15, 360.0}) {
        setup::startComputation(T);
        for (const Vec& n : amounts) {
            const Vec x = fractions(n);
            for (int mode = 0; mode <= 3; ++mode) {
                MS.QMAT(2, 1) = 0.0;
                const Result fast = evaluate(mode, x);
                MS.QMAT(2, 1) = -0.0;
                const Result plain = evaluate(mode, x);
                EXPECT_EQ(std::memcmp(&fast, &plain, sizeof fast), 0) << "T " << T << " mode " << mode;
            }
        }
        MS.QMAT(2, 1) = 0.0;
    }
}
