// Set-up of a computation as the equilibrium driver makes it, for tests of the
// property calculations on real solutions: model set-up, no K factors, a
// generous time limit, the vapour term off, the species present, and the feed
// speciated and solved at T without pure phases.
#pragma once

#include <array>

#include "model/model.hpp"
#include "properties/properties.hpp"
#include "solver/solver.hpp"

namespace proptest {

using namespace merux;

// species: 1 H2O, 2 Na+, 3 H+, 4 NN+, 5 Cl-, 6 HSO4-, 7 SO4--, 8 OH-, 9 NN-
using Species = std::array<double, NAQ>;

inline constexpr double WATER1KG = 1000.0 / 18.01528;  // mol of water in 1 kg
inline constexpr double RGAS = 8.314;                  // J/(mol K)

// The state of a fresh computation, before any speciation.
inline void startComputation() {
    MODELSETUP();
    for (int k = 1; k <= NCOMP; ++k) MS.LNKFAC(k) = 0.0;
    MS.CPUSTART = CPUTIME();
    MS.CPULIMIT = 1e6;
    MS.ITIMEOUT = 0;
    MS.IVAPFLAG = 0;
}

// Records the species present in x, as the driver does for the dissolved feed.
inline void markPresent(const Species& x) {
    SS.NPRESENT = 0;
    for (int i = 1; i <= NCOMP; ++i) SS.IPRESENT(i) = 0;
    for (int i = 1; i <= NAQ; ++i)
        if (x[i - 1] > 0.0) SS.IPRESENT(++SS.NPRESENT) = i;
}

// The driver's feed solution at T: the speciation alone twice, then with the
// Newton solve of the activity model. The model state is then that of T, and
// LNGAM that of the solved solution.
inline Species speciated(double T, Species x) {
    startComputation();
    markPresent(x);
    AQEQLBT(T, x.data(), -1, x.data());
    AQEQLBT(T, x.data(), -1, x.data());
    AQEQLBT(T, x.data(), 1, x.data());
    return x;
}

inline void setTemperature(double T) {
    UNIQPSI(2, NAQ, T);
    STDSTATE(NAQ, T);
}

inline double solutionMass(const Species& x) {
    double m = 0.0;
    for (int i = 1; i <= NAQ; ++i) m += x[i - 1] * MOLMASS(i);
    return m;
}

}  // namespace proptest
