// What the equilibrium driver does before the phase search, for the tests that
// run the solver and the property routines on real solutions: the model state
// of a fresh computation at T (tests/common/model_setup.hpp), the species
// present in the dissolved feed, and the feed speciated and solved at T
// without pure phases.
#pragma once

#include "model/model.hpp"
#include "solver/solver.hpp"
#include "tests/common/model_setup.hpp"

namespace merux::setup {

// Records the species present in the dissolved feed n (9 amounts, mol).
inline void markPresent(const double* n) {
    SS.NPRESENT = 0;
    for (int i = 1; i <= NCOMP; ++i) SS.IPRESENT(i) = 0;
    for (int i = 1; i <= NAQ; ++i)
        if (n[i - 1] > 0.0) SS.IPRESENT(++SS.NPRESENT) = i;
}

// A fresh computation at T (K) for the dissolved feed n, not yet speciated.
inline void startComputation(double T, const double* n) {
    startComputation();
    markPresent(n);
    setTemperature(T);
}

// The driver's feed speciation of n at T, in place: the speciation alone
// twice, then with the Newton solve of the activity model. The model state is
// then that of T, and LNGAM that of the solved solution.
inline void speciateFeed(double T, double* n) {
    startComputation(T, n);
    AQEQLBT(T, n, -1, n);
    AQEQLBT(T, n, -1, n);
    AQEQLBT(T, n, 1, n);
}

}  // namespace merux::setup
