// The model state of a computation as the equilibrium driver starts one, for
// the tests and benchmarks that call the model's routines themselves: the model
// set-up, every K factor 1, the clock started with the time limit out of reach,
// the vapour term off, and the temperature state.
#pragma once

#include <limits>

#include "model/model.hpp"

namespace merux::setup {

// A fresh computation, before any temperature or feed.
inline void startComputation() {
    MODELSETUP();
    for (int k = 1; k <= NCOMP; ++k) MS.LNKFAC(k) = 0.0;  // ln of K factor 1
    MS.CPUSTART = CPUTIME();
    MS.CPULIMIT = std::numeric_limits<double>::infinity();
    MS.ITIMEOUT = 0;
    MS.IVAPFLAG = 0;
}

// The temperature state of T (K): the UNIQUAC psi, then the standard-state
// terms that read it.
inline void setTemperature(double T) {
    UNIQPSI(2, NAQ, T);
    STDSTATE(NAQ, T);
}

// A fresh computation at T (K).
inline void startComputation(double T) {
    startComputation();
    setTemperature(T);
}

}  // namespace merux::setup
