// Enthalpy of a solution relative to the ideal solution of the same feed: the
// real solution (speciated and solved with activities at T, ideal part plus
// excess part) against the ideal enthalpy of the feed speciated alone, either at
// 298.15 K or at T. Works on its own copy of the feed.
#include "model/model.hpp"
#include "properties/properties.hpp"
#include "solver/solver.hpp"

namespace merux {

namespace {

constexpr double TREF = 298.15;   // reference temperature of MODE 1, K
constexpr double WATMIN = 1e-15;  // water above which a speciation runs, mol

// The model at temperature T and the copy SOLNAMT speciated there without pure
// phases (solve mode 1: with the Newton solve of the activity model; -1: the
// speciation alone). A solution without water is left as it is.
void speciateat(double T, int solvemode) {
    UNIQPSI(2, NAQ, T);
    STDSTATE(NAQ, T);
    if (PS.SOLNAMT(1) > WATMIN) {
        int st = 0, imax = 0;
        double smax = 0.0;
        PHASESOLVE(PS.SOLNAMT.data(), SS.NOPHAMT.data(), solvemode, 0, SS.NOPHLIST.data(), st, imax, smax);
    }
}

}  // namespace

void SOLNENTH(double T, const double* XAQ, int MODE, double& HSOLREL) {
    const V1<const double> x{XAQ};

    // the real solution at T
    for (int i = 1; i <= NAQ; ++i) PS.SOLNAMT(i) = x(i);
    speciateat(T, 1);
    if (MS.ITIMEOUT == 1) return;
    double HE = 0.0;  // excess part at T
    EXCESSENTH(T, PS.SOLNAMT.data(), HE);
    double HID = 0.0;  // ideal part at T
    for (int i = 1; i <= NAQ; ++i) HID = HID + PS.SOLNAMT(i) * COMPENTH(i, T);

    // the reference: the ideal solution of the same feed, speciated at Tref
    const double Tref = MODE == 1 ? TREF : T;
    for (int i = 1; i <= NAQ; ++i) PS.SOLNAMT(i) = x(i);
    speciateat(Tref, -1);
    if (MS.ITIMEOUT == 1) return;
    double HREF = 0.0;
    for (int i = 1; i <= NAQ; ++i) HREF = HREF + PS.SOLNAMT(i) * COMPENTH(i, Tref);

    const double D = HREF - HE - HID;
    HSOLREL = MODE == 1 ? -D : D;
}

}  // namespace merux
