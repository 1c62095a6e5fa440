// The property tests' solutions on the driver's set-up of a computation
// (tests/common/setup.hpp): species amounts, the feed speciated and solved at
// T without pure phases, the solution's mass.
#pragma once

#include <array>

#include "model/model.hpp"
#include "properties/properties.hpp"
#include "solver/solver.hpp"
#include "tests/common/setup.hpp"

namespace proptest {

using namespace merux;
using setup::setTemperature;
using setup::startComputation;

// species: 1 H2O, 2 Na+, 3 H+, 4 NN+, 5 Cl-, 6 HSO4-, 7 SO4--, 8 OH-, 9 NN-
using Species = std::array<double, NAQ>;

inline constexpr double WATER1KG = 1000.0 / 18.01528;  // mol of water in 1 kg
inline constexpr double RGAS = 8.314;                  // J/(mol K)

// The driver's feed solution at T: the model state is then that of T, and
// LNGAM that of the solved solution.
inline Species speciated(double T, Species x) {
    setup::speciateFeed(T, x.data());
    return x;
}

inline double solutionMass(const Species& x) {
    double m = 0.0;
    for (int i = 1; i <= NAQ; ++i) m += x[i - 1] * MOLMASS(i);
    return m;
}

}  // namespace proptest
