// Bubble pressure of an aqueous solution: the total pressure P and vapour
// composition y at which every vapour component whose constituents are in the
// solution has the fugacity phi_i y_i P (Soave-Redlich-Kwong) that the solution
// imposes on it, and sum y = 1. Damped Newton iteration on (y_1..y_NV, P) with a
// forward-difference Jacobian; the result is PSYS.
#include <algorithm>
#include <cmath>

#include "model/model.hpp"
#include "properties/properties.hpp"
#include "solver/solver.hpp"

namespace merux {

namespace {

constexpr double WATERMIN = 1e-10;   // mol of water below which there is no bubble pressure
constexpr double CONSTMIN = 1e-15;   // mol of a constituent below which its vapour component is not listed
constexpr double LNPHICAP = 500.0;   // cap of ln phi in the residuals
constexpr double RELSTEP = 1e-4;     // forward-difference step relative to the variable
constexpr double DPMAX = 2.5;        // largest change of the pressure per step, bar
constexpr double RELMAX = 0.3;       // largest change of any variable per step, relative
constexpr double CONVTOL = 1e-10;    // on the sum of the magnitudes of the undamped step
constexpr double PDIVERGE = 1e20;    // bar: a pressure above it ends the iteration
constexpr int MAXSTEP = 25;          // Newton steps at most

}  // namespace

void BUBBLERES(int NBUB, const double* PVAP, const double* XBUB, double* RESID) {
    const V1<const double> p{PVAP};
    const V1<const double> X{XBUB};
    const V1<double> R{RESID};

    // fugacity coefficients of the vapour at P = X(N), mixed with YVAP
    MS.PSYS = X(NBUB);
    double unused = 0.0;
    SRKFUG(0, unused);

    // R_i = p_i - phi_i P y_i, then R_N = -1 + y_1 + ... + y_NV
    R(NBUB) = -1.0;
    for (int i = 1; i <= MS.NVAPLIST; ++i) {
        R(i) = p(i) - std::exp(std::min(MS.LNPHIVAP(i), LNPHICAP)) * MS.PSYS * X(i);
        R(NBUB) = R(NBUB) + X(i);
    }
}

void BUBBLEP(const double* XAQ, int* VLIST, int& ISTAT) {
    const V1<const double> xaq{XAQ};
    const V1<int> vlist{VLIST};
    auto& p = PS.PVAP;     // fugacity the solution imposes on each vapour component, bar
    auto& X = PS.XBUB;     // y_1..y_NV, P
    auto& A = PS.BUBJAC;   // Jacobian in columns 1..N, residual / Newton step in column N+1

    ISTAT = 1;
    if (xaq(1) < WATERMIN) return;

    // Vapour list: the vapour components none of whose constituents is missing
    // (the vapour cells hold at most NAQ members).
    int NV = 0;
    for (int j = NION + 2; j <= NCOMP && NV < NAQ; ++j) {
        if (PHASETYPE(j) != 3) continue;
        bool present = true;
        for (int k = 1; k <= NION + 1; ++k)
            if (STOICH(k, j) != 0 && std::fabs(xaq(k)) < CONSTMIN) present = false;
        if (!present) continue;
        NV = NV + 1;
        vlist(NV) = j;
        MS.IVAPLIST(NV) = j;
    }
    MS.NVAPLIST = NV;
    for (int i = 1; i <= NV; ++i) MS.YVAP(i) = 1.0 / NV;

    // Activity coefficients and saturation indices of the solution, with the
    // vapour fugacities at the start pressure PSYS.
    int nolist[1] = {0};
    int actstat = 0;
    ACTRESID(XAQ, 0, nolist, nolist, 0, A.data(), 1, actstat);
    if (MS.ITIMEOUT == 1) return;

    // p_i: the saturation index with its own ln f added back, the activity
    // product over K; their sum P0 is the ideal-gas bubble pressure.
    double P0 = 0.0;
    for (int i = 1; i <= NV; ++i) {
        p(i) = std::exp(MS.LNSATR(MS.IVAPLIST(i)) + MS.LNFVAP(i));
        P0 = P0 + p(i);
    }
    const int N = NV + 1;
    for (int i = 1; i <= NV; ++i) {
        // all fugacities underflowing to 0 give no composition: y = 0, which the
        // zero-step test below turns into "not converged"
        X(i) = P0 > 0.0 ? p(i) / P0 : 0.0;
        MS.YVAP(i) = X(i);
    }
    X(N) = P0;

    bool converged = false;
    int step = 1;
    for (;;) {
        if (X(N) > PDIVERGE) break;

        // a zero variable has no difference step: no Newton step can be formed
        bool zerostep = false;
        for (int j = 1; j <= N; ++j)
            if (RELSTEP * X(j) == 0.0) zerostep = true;
        if (zerostep) break;

        // residuals into column N+1
        BUBBLERES(N, p.data(), X.data(), A.col(N + 1));

        // forward-difference Jacobian; the fugacity coefficients mix with YVAP,
        // the composition at the start of the step, which is not perturbed
        for (int j = 1; j <= N; ++j) {
            const double h = RELSTEP * X(j);
            X(j) = X(j) + h;
            BUBBLERES(N, p.data(), X.data(), A.col(j));
            for (int i = 1; i <= N; ++i) A(i, j) = (A(i, j) - A(i, N + 1)) / h;
            X(j) = X(j) - h;
        }

        // Newton step dX into column N+1; a singular matrix gives no step
        int gstat = 0;
        GAUSSSOLVE(50, N, 1, A.data(), gstat);
        if (gstat != 0) break;

        // damping: the pressure by at most 2.5 bar, no variable by more than 30 %
        // of its value; S the size of the undamped step
        const double dP = std::fabs(A(N, N + 1));
        double lambda = 1.0;
        if (dP > DPMAX) lambda = DPMAX / dP;
        double S = 0.0;
        for (int r = 1; r <= N; ++r) {
            const double dXr = std::fabs(A(r, N + 1));
            if (lambda * dXr > RELMAX * X(r)) lambda = RELMAX * X(r) / dXr;
            S = S + dXr;
        }

        for (int r = 1; r <= N; ++r) X(r) = X(r) - lambda * A(r, N + 1);
        for (int i = 1; i <= NV; ++i) MS.YVAP(i) = X(i);

        // the last step is not tested
        step = step + 1;
        if (step > MAXSTEP) break;
        if (S < CONVTOL) {
            converged = true;
            break;
        }
    }

    if (converged && X(N) <= PDIVERGE) {
        MS.PSYS = X(N);
        ISTAT = 0;
    } else {
        MS.PSYS = P0;  // the ideal-gas estimate
    }
}

}  // namespace merux
