// The solver tests' feeds, numbered as the species, on the driver's set-up of a
// computation (tests/common/setup.hpp).
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "model/model.hpp"
#include "solver/solver.hpp"
#include "tests/common/setup.hpp"

namespace merux::testing {

// Species numbers.
enum : int { W = 1, NA = 2, HP = 3, NNP = 4, CL = 5, HSO4 = 6, SO4 = 7, OHM = 8, NNM = 9 };

struct Feed {
    double n[NAQ];
    double& operator()(int i) { return n[i - 1]; }
    double operator()(int i) const { return n[i - 1]; }
    double* data() { return n; }
};

// 1 kg of water and the given ions, mol.
inline Feed perkg(double na, double hp, double cl, double hso4, double so4, double oh) {
    Feed f{};
    f(W) = 1000.0 / 18.01528;
    f(NA) = na;
    f(HP) = hp;
    f(CL) = cl;
    f(HSO4) = hso4;
    f(SO4) = so4;
    f(OHM) = oh;
    return f;
}

// Set-up of one computation at T (K) for the feed f, without speciating it.
inline void startcomputation(double T, const Feed& f) { setup::startComputation(T, f.n); }

// The driver's feed speciation: twice the speciation alone, then with the solve.
inline void speciatefeed(double T, Feed& f) { setup::speciateFeed(T, f.data()); }

inline double chargesum(const Feed& f) {
    double s = 0.0;
    for (int i = 2; i <= NAQ; ++i) s += CHARGE(i) * f(i);
    return s;
}

// Element totals: O, H, Na, Cl, S.
struct Elements {
    double O, H, Na, Cl, S;
};
inline Elements elements(const Feed& f) {
    return {f(W) + 4 * f(HSO4) + 4 * f(SO4) + f(OHM), 2 * f(W) + f(HP) + f(HSO4) + f(OHM), f(NA),
            f(CL), f(HSO4) + f(SO4)};
}

inline constexpr double T25 = 298.15;

}  // namespace merux::testing
