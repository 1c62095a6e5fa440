// The solutions of the tests of the bubble pressure and of the vapour-liquid
// split, on the driver's set-up of a computation (tests/common/setup.hpp) at
// T and 1 bar; the bubble pressure and the vapour fugacity as the driver
// evaluates them.
#pragma once

#include <array>
#include <cmath>

#include "model/model.hpp"
#include "properties/properties.hpp"
#include "solver/solver.hpp"
#include "tests/common/setup.hpp"

namespace vaptest {

using namespace merux;

// species: 1 H2O, 2 Na+, 3 H+, 4 NN+, 5 Cl-, 6 HSO4-, 7 SO4--, 8 OH-, 9 NN-
using Species = std::array<double, NAQ>;

inline constexpr double TK = 273.15;  // deg C to K

// mol of water in 1 kg
inline double water1kg() { return 1000.0 / MOLMASS(1); }

// m mol of NaCl in 1 kg of water
inline Species nacl(double m) {
    Species x{};
    x[0] = water1kg();
    x[1] = m;
    x[4] = m;
    return x;
}

// A fresh computation at T (K) and 1 bar with the feed x, not yet speciated.
inline void start(double T, const Species& x) {
    setup::startComputation(T, x.data());
    MS.TSYS = T;
    MS.PSYS = 1.0;
}

// The driver's feed solution at T, at 1 bar.
inline Species speciated(double T, Species x) {
    setup::speciateFeed(T, x.data());
    MS.TSYS = T;
    MS.PSYS = 1.0;
    return x;
}

// Bubble pressure as the driver computes it: start pressure P0 bar, vapour term
// on around the call.
struct Bubble {
    double P;
    int status;
    int vlist[NAQ];
};
inline Bubble bubble(double T, const Species& x, double Pstart = 1.0) {
    Bubble b{0.0, -1, {}};
    MS.TSYS = T;
    MS.PSYS = Pstart;
    MS.IVAPFLAG = 1;
    BUBBLEP(x.data(), b.vlist, b.status);
    MS.IVAPFLAG = 0;
    b.P = MS.PSYS;
    return b;
}

// ln phi of pure H2O(g) by the Soave-Redlich-Kwong evaluation at T, P.
inline double lnphiWater(double T, double P) {
    MS.NVAPLIST = 1;
    MS.IVAPLIST(1) = 27;
    MS.YVAP(1) = 1.0;
    MS.TSYS = T;
    MS.PSYS = P;
    double unused = 0.0;
    SRKFUG(0, unused);
    return MS.LNPHIVAP(1);
}

inline double mass(const Species& x) {
    double m = 0.0;
    for (int i = 1; i <= NAQ; ++i) m += x[i - 1] * MOLMASS(i);
    return m;
}

}  // namespace vaptest
