// Vapour-liquid split of an aqueous feed at temperature T and pressure P. The
// feed is speciated at T and its bubble pressure Pb computed; when Pb exceeds P
// the vapour components are equilibrated with the solution as separate phases
// while the saturation indices carry the vapour fugacity at P, so that water
// (the only vapour component, H2O(g)) leaves the solution until the fugacity the
// solution imposes equals that of the vapour at P.
#include <cmath>

#include "model/model.hpp"
#include "properties/properties.hpp"
#include "solver/solver.hpp"

namespace merux {

namespace {

constexpr double FEEDWATER = 1e-10;   // mol of feed water below which nothing is done
constexpr double SPECWATER = 1e-15;   // mol of water above which the liquid is speciated
constexpr double BUBWATER = 1e-10;    // mol of speciated water below which there is no bubble pressure
constexpr double SPLITTOL = 1e-10;    // bar by which Pb must exceed P for a split
constexpr double MASSTOL = 1e-10;     // relative mass defect of a split that the check accepts
constexpr double CHARGEMIN = 1e-5;    // mol of a charged species that ends VAPEQLB2
constexpr double LISTMIN = 1e-5;      // mol of each constituent for a vapour component to be listed

// Temperature state at T and, when there is water, the liquid speciated and
// solved at T. false on a time-out.
bool speciate(double T, double* x) {
    UNIQPSI(2, NAQ, T);
    STDSTATE(NAQ, T);
    if (x[0] > SPECWATER) {
        int status = 0;
        int imax = 0;
        double smax = 0.0;
        PHASESOLVE(x, SS.NOPHAMT.data(), 1, 0, SS.NOPHLIST.data(), status, imax, smax);
    }
    return MS.ITIMEOUT != 1;
}

// Mass of the 9 species amounts x, g.
double speciesmass(const V1<double> x) {
    double m = 0.0;
    for (int k = 1; k <= NAQ; ++k) m = m + x(k) * MOLMASS(k);
    return m;
}

// The course both drivers share, on the liquid XLIQ (holding the feed): speciation
// at T, bubble pressure, the split at P when the bubble pressure exceeds it, and
// the liquid re-speciated at T without the vapour term. The vapour's species
// amounts are added into xvap, the vapour amounts by vapour-list position go to
// v, the vapour list to vlist. With check set, a split that fails or does not
// conserve mass is discarded. false on a time-out (the routine ends there).
bool liquidvapour(double T, double& P, double* XLIQ, const V1<double> xvap, double* v, int* vlist, bool check) {
    const V1<double> xl{XLIQ};
    const V1<double> vamt{v};
    const V1<int> list{vlist};

    if (!speciate(T, XLIQ)) return false;

    MS.TSYS = T;
    MS.IVAPFLAG = 1;

    if (!(std::isfinite(P) && P > 0.0)) {
        // No vapour at a pressure that is not a positive number: neither a
        // bubble pressure (its first fugacity evaluation is made at P) nor a
        // split, as for a liquid without water; PSYS keeps what it held.
        MS.NVAPLIST = 0;
    } else if (xl(1) < BUBWATER) {
        MS.NVAPLIST = 0;
        MS.PSYS = P;
    } else {
        // bubble pressure Pb, the first fugacity evaluation at P
        MS.PSYS = P;
        int bstat = 0;
        BUBBLEP(XLIQ, vlist, bstat);
        if (MS.ITIMEOUT == 1) return false;
        const double Pb = MS.PSYS;

        // a split needs a vapour below the bubble pressure
        if (Pb - P > SPLITTOL) {
            MS.PSYS = P;
            const int nv = MS.NVAPLIST;

            Arr<double, NAQ> xpre;  // the liquid before the split
            for (int k = 1; k <= NAQ; ++k) xpre(k) = xl(k);

            // the vapour components as phases of the solution, at P and the
            // composition of the last bubble-pressure step
            int sstat = 1;
            int imax = 0;
            double smax = 0.0;
            PHASESOLVE(XLIQ, v, 1, nv, vlist, sstat, imax, smax);
            if (MS.ITIMEOUT == 1) return false;

            double mvap = 0.0;  // mass of the vapour, g
            for (int i = 1; i <= nv; ++i) {
                const int c = list(i);
                for (int k = 1; k <= NAQ; ++k) xvap(k) = xvap(k) + STOICH(k, c) * vamt(i);
                mvap = mvap + MOLMASS(c) * vamt(i);
            }
            P = MS.PSYS;

            if (check) {
                // the liquid and the vapour must hold the mass of the liquid before
                // the split; otherwise there is no vapour
                const double m0 = speciesmass({xpre.data()});
                const double defect = m0 - (speciesmass(xl) + mvap);
                if (sstat == 1 || std::fabs(defect) > MASSTOL * m0) {
                    for (int k = 1; k <= NAQ; ++k) {
                        xl(k) = xpre(k);
                        xvap(k) = 0.0;
                    }
                    for (int i = 1; i <= nv; ++i) vamt(i) = 0.0;
                }
            }
        }
    }

    MS.IVAPFLAG = 0;
    return speciate(T, XLIQ);
}

}  // namespace

void VAPEQLB(double T, double& P, const double* XFEED, double* XLIQ, double* XVAP, double CHECK, double& HSOL,
             double& HPH) {
    const V1<const double> xf{XFEED};
    const V1<double> xl{XLIQ};
    const V1<double> xv{XVAP};
    Arr<double, NCOMP> v{};   // vapour amounts by vapour-list position, mol
    Arr<int, NCOMP> vlist{};  // the vapour list, the split's phase list

    HSOL = 0.0;
    HPH = 0.0;
    for (int i = 1; i <= NAQ; ++i) {
        MS.YVAP(i) = 0.0;
        xv(i) = 0.0;
    }
    if (xf(1) < FEEDWATER) return;

    for (int i = 1; i <= NAQ; ++i) xl(i) = xf(i);
    if (!liquidvapour(T, P, XLIQ, xv, v.data(), vlist.data(), CHECK > 0.0)) return;

    // enthalpies of the liquid and of the vapour components as separate phases
    double hvap = 0.0;
    SYSENTHALPY(T, XLIQ, v.data(), 0.0, vlist.data(), MS.NVAPLIST, HSOL, HPH, hvap);
}

void VAPEQLB2(double T, double& P, int NCHK, const double* XFEED, int* IVOUT, double* XLIQ, double* XVOUT,
              int& NVOUT, int& IVSTAT) {
    const V1<const double> xf{XFEED};
    const V1<double> xl{XLIQ};
    const V1<int> ivout{IVOUT};
    const V1<double> xvout{XVOUT};
    auto& vsp = PS.VAPSPEC;  // the reduced feed, then the vapour as species amounts
    Arr<double, NCOMP> v{};
    Arr<int, NCOMP> vlist{};

    // only a feed without charged species among its first NCHK (at most the 9
    // species) is split
    IVSTAT = 1;
    BASISREDUCE(XFEED, vsp.data());
    const int nchk = NCHK < NAQ ? NCHK : NAQ;
    for (int i = 1; i <= nchk; ++i)
        if (vsp(i) > CHARGEMIN && CHARGE(i) != 0) {
            IVSTAT = 0;
            return;
        }

    for (int i = 1; i <= NAQ; ++i) {
        MS.YVAP(i) = 0.0;
        vsp(i) = 0.0;
    }
    if (xf(1) >= FEEDWATER) {
        for (int i = 1; i <= NAQ; ++i) xl(i) = xf(i);
        if (!liquidvapour(T, P, XLIQ, {vsp.data()}, v.data(), vlist.data(), false)) return;
    }
    if (MS.ITIMEOUT == 1) return;

    // The vapour components found in the vapour: every constituent at least
    // 1e-5 mol; the amount is that of its last product species.
    NVOUT = 0;
    for (int j = (NCHK + 1 > 1 ? NCHK + 1 : 1); j <= NCOMP && NVOUT < NAQ; ++j) {
        if (PHASETYPE(j) != 3) continue;
        bool found = true;
        int r = 0;
        for (int k = 1; k <= NAQ; ++k) {
            if (STOICH(k, j) != 0 && std::fabs(vsp(k)) < LISTMIN) found = false;
            if (STOICH(k, j) > 0) r = k;
        }
        if (!found || r == 0) continue;
        NVOUT = NVOUT + 1;
        ivout(NVOUT) = j;
        xvout(NVOUT) = vsp(r);
    }
    if (NVOUT == 0) IVSTAT = 0;
}

}  // namespace merux
