// What the driver does before the solver runs: model set-up, K factors 1, the
// clock, the vapour term off, the species present in the dissolved feed, and
// the temperature state.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "model/model.hpp"
#include "solver/solver.hpp"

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

inline void presentfrom(const Feed& f) {
    SS.NPRESENT = 0;
    for (int i = 1; i <= NCOMP; ++i) SS.IPRESENT(i) = 0;
    for (int i = 1; i <= NAQ; ++i) {
        if (f(i) > 0.0) {
            ++SS.NPRESENT;
            SS.IPRESENT(SS.NPRESENT) = i;
        }
    }
}

// Set-up of one computation at T (K) for the feed f, without speciating it.
inline void startcomputation(double T, const Feed& f) {
    MODELSETUP();
    for (int k = 1; k <= NCOMP; ++k) MS.LNKFAC(k) = 0.0;
    MS.CPUSTART = CPUTIME();
    MS.CPULIMIT = 1e9;
    MS.ITIMEOUT = 0;
    MS.IVAPFLAG = 0;
    presentfrom(f);
    UNIQPSI(2, NAQ, T);
    STDSTATE(NAQ, T);
}

// The driver's feed speciation: twice the speciation alone, then with the solve.
inline void speciatefeed(double T, Feed& f) {
    startcomputation(T, f);
    AQEQLBT(T, f.data(), -1, f.data());
    AQEQLBT(T, f.data(), -1, f.data());
    AQEQLBT(T, f.data(), 1, f.data());
}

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
