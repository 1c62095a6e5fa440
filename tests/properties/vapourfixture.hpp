// Set-up of a computation as the equilibrium driver makes it, for the tests of
// the bubble pressure and of the vapour-liquid split: model set-up, no K
// factors, a generous time limit, the vapour term off, the species present and
// the feed speciated and solved at T without pure phases.
#pragma once

#include <array>
#include <cmath>

#include "model/model.hpp"
#include "properties/properties.hpp"
#include "solver/solver.hpp"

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

// A fresh computation at T (K) with the feed x: set-up, clock, vapour term off,
// the species present, the temperature state of T.
inline void start(double T, const Species& x) {
    MODELSETUP();
    for (int k = 1; k <= NCOMP; ++k) MS.LNKFAC(k) = 0.0;
    MS.CPUSTART = CPUTIME();
    MS.CPULIMIT = 1e6;
    MS.ITIMEOUT = 0;
    MS.IVAPFLAG = 0;
    MS.TSYS = T;
    MS.PSYS = 1.0;
    SS.NPRESENT = 0;
    for (int i = 1; i <= NCOMP; ++i) SS.IPRESENT(i) = 0;
    for (int i = 1; i <= NAQ; ++i)
        if (x[i - 1] > 0.0) SS.IPRESENT(++SS.NPRESENT) = i;
    UNIQPSI(2, NAQ, T);
    STDSTATE(NAQ, T);
}

// The driver's feed solution at T: the speciation alone twice, then with the
// Newton solve of the activity model.
inline Species speciated(double T, Species x) {
    start(T, x);
    AQEQLBT(T, x.data(), -1, x.data());
    AQEQLBT(T, x.data(), -1, x.data());
    AQEQLBT(T, x.data(), 1, x.data());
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
