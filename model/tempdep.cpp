// Temperature-dependent part of the model: the UNIQUAC interaction terms and
// their residual sums, ln K of every component's reaction, the Debye-Hueckel
// parameters and the residual terms of the solutes at infinite dilution. All
// exponentials and logarithms that depend on temperature alone are formed here,
// once per temperature, so that the activity evaluation needs none of them.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "model/model.hpp"

namespace merux {

namespace {

constexpr double Tr = 298.15;                  // reference temperature, K
constexpr double Theta = 200.0;                // offset of the heat-capacity form, K
constexpr double TrTheta = Tr - Theta;         // 98.14999999999998 in double arithmetic
constexpr double LNTRTHETA = 4.58649692072247; // ln(Tr - Theta), stored
constexpr double RGAS = 8.314;                 // J/(mol K)
constexpr double EXPMAX = 5.184705528587072e21;   // exp(50)
constexpr double EXPMIN = 1.9287498479639178e-22; // exp(-50)
constexpr int ICEID = 555;                     // identification number of Ice
static_assert(TrTheta == 98.14999999999998, "Tr - Theta is the rounded double difference");

// The temperature state is a function of its arguments, of the tables and of
// the set-up's QMAT (and, for STDSTATE, of LNKFAC and PSI) alone, and one
// computation brings the model to the same two temperatures, T and T + 1 K,
// again and again. The results of the last calls are kept with everything
// they were formed from; a call that finds its own inputs there copies the
// results back instead of forming them anew: the same bits, without the
// exponentials and logarithms.
template <class T>
bool same(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

constexpr int NKEEP = 2;  // temperatures kept

struct PsiKept {
    bool valid;
    double T;
    int nrow;
    bool deriv;                    // DPSIDT and DLNSDT formed (mode 2 or more)
    Mat<double, NAQ, NAQ> QMAT;    // the surface matrix they were formed with
    Mat<double, NAQ, NAQ> PSI, SMAT, LNSMAT, DPSIDT, DLNSDT;
    Arr<double, NAQ> CVEC;
};
PsiKept PSIKEPT[NKEEP];
int PSIOLDEST = 0;

struct StdKept {
    bool valid;
    double T;
    int n;
    Arr<double, NCOMP> LNKFAC;     // the factors they were formed with
    Mat<double, NAQ, NAQ> PSI;     // the interaction terms they were formed with
    Arr<double, NCOMP> LNK;
    double ADH, BDH, DADT;
    Arr<double, NAQ> GINFRES;
};
StdKept STDKEPT[NKEEP];
int STDOLDEST = 0;

void uniqpsi(int mode, int nrow, double T);
void stdstate(int n, double T);

}  // namespace

void UNIQPSI(int mode, int nrow, double T) {
    if (nrow < 0 || nrow > NAQ) {  // columns beyond the matrices: not kept
        uniqpsi(mode, nrow, T);
        return;
    }
    const bool deriv = mode >= 2;
    const size_t cols = sizeof(double) * NAQ * nrow;
    for (PsiKept& e : PSIKEPT) {
        if (!(e.valid && same(e.T, T) && e.nrow == nrow && (e.deriv || !deriv) && same(e.QMAT, MS.QMAT))) continue;
        MS.PSI = e.PSI;
        std::memcpy(MS.SMAT.data(), e.SMAT.data(), cols);
        std::memcpy(MS.LNSMAT.data(), e.LNSMAT.data(), cols);
        std::memcpy(MS.CVEC.data(), e.CVEC.data(), sizeof(double) * nrow);
        if (deriv) {
            MS.DPSIDT = e.DPSIDT;
            std::memcpy(MS.DLNSDT.data(), e.DLNSDT.data(), cols);
        }
        return;
    }
    uniqpsi(mode, nrow, T);
    PsiKept& e = PSIKEPT[PSIOLDEST];
    PSIOLDEST = (PSIOLDEST + 1) % NKEEP;
    e.valid = true;
    e.T = T;
    e.nrow = nrow;
    e.deriv = deriv;
    e.QMAT = MS.QMAT;
    e.PSI = MS.PSI;
    e.SMAT = MS.SMAT;
    e.LNSMAT = MS.LNSMAT;
    e.CVEC = MS.CVEC;
    if (deriv) {
        e.DPSIDT = MS.DPSIDT;
        e.DLNSDT = MS.DLNSDT;
    }
}

void STDSTATE(int n, double T) {
    if (n < 0 || n > NAQ) {
        stdstate(n, T);
        return;
    }
    for (StdKept& e : STDKEPT) {
        if (!(e.valid && same(e.T, T) && e.n == n && same(e.LNKFAC, MS.LNKFAC) && same(e.PSI, MS.PSI))) continue;
        MS.LNK = e.LNK;
        MS.ADH = e.ADH;
        MS.BDH = e.BDH;
        MS.DADT = e.DADT;
        if (n >= 2) std::memcpy(MS.GINFRES.data() + 1, e.GINFRES.data() + 1, sizeof(double) * (n - 1));
        return;
    }
    stdstate(n, T);
    StdKept& e = STDKEPT[STDOLDEST];
    STDOLDEST = (STDOLDEST + 1) % NKEEP;
    e.valid = true;
    e.T = T;
    e.n = n;
    e.LNKFAC = MS.LNKFAC;
    e.PSI = MS.PSI;
    e.LNK = MS.LNK;
    e.ADH = MS.ADH;
    e.BDH = MS.BDH;
    e.DADT = MS.DADT;
    e.GINFRES = MS.GINFRES;
}

namespace {

void uniqpsi(int mode, int nrow, double T) {
    auto& PSI = MS.PSI;
    auto& SMAT = MS.SMAT;
    auto& LNSMAT = MS.LNSMAT;
    auto& CVEC = MS.CVEC;
    const auto& QMAT = MS.QMAT;

    // Interaction terms exp(-(u0 + uT (T - Tr))/T), clamped to exp(+-50).
    for (int b = 1; b <= NAQ; ++b) {
        for (int a = 1; a <= NAQ; ++a) {
            const double u0 = UIJPAR(1, a, b);
            const double uT = UIJPAR(2, a, b);
            const double e = -u0 / T - uT * (1.0 - Tr / T);
            if (e > 50.0)
                PSI(a, b) = EXPMAX;
            else if (e < -50.0)
                PSI(a, b) = EXPMIN;
            else
                PSI(a, b) = std::exp(e);
        }
    }

    // Residual sums: SMAT(l, j) = sum_m QMAT(m, j) PSI(m, l), that is q_j PSI(j, l).
    for (int j = 1; j <= nrow; ++j) {
        for (int l = 1; l <= NAQ; ++l) {
            double s = 0.0;
            for (int m = 1; m <= NAQ; ++m) s += QMAT(m, j) * PSI(m, l);
            SMAT(l, j) = s;
        }
    }

    // Their logarithms and the pure-species constant 1 + q_j ln(q_j PSI(j, j)).
    for (int j = 1; j <= nrow; ++j) {
        for (int m = 1; m <= NAQ; ++m) LNSMAT(m, j) = std::log(SMAT(m, j));
        double s = 0.0;
        for (int m = 1; m <= NAQ; ++m) s += QMAT(m, j) * LNSMAT(m, j);
        CVEC(j) = 1.0 + s;
    }

    if (mode < 2) return;

    // d PSI/dT of exp(e), applied to the stored (possibly clamped) PSI.
    auto& DPSIDT = MS.DPSIDT;
    const double T2 = T * T;
    for (int b = 1; b <= NAQ; ++b) {
        for (int a = 1; a <= NAQ; ++a) {
            const double u0 = UIJPAR(1, a, b);
            const double uT = UIJPAR(2, a, b);
            DPSIDT(a, b) = PSI(a, b) * (u0 - Tr * uT) / T2;
        }
    }

    // d ln SMAT(l, j)/dT.
    auto& DLNSDT = MS.DLNSDT;
    for (int j = 1; j <= nrow; ++j) {
        for (int l = 1; l <= NAQ; ++l) {
            double s = 0.0;
            for (int m = 1; m <= NAQ; ++m) s += QMAT(m, j) * DPSIDT(m, l);
            DLNSDT(l, j) = s / SMAT(l, j);
        }
    }
}

void stdstate(int n, double T) {
    auto& LNK = MS.LNK;
    for (int k = 1; k <= NCOMP; ++k) LNK(k) = 0.0;

    // Debye-Hueckel A(T) and its derivative, t in degrees Celsius.
    MS.BDH = 1.5;
    const double t = T - 273.15;
    MS.ADH = (1.164e-5 * t + 1.335e-3) * t + 1.131;
    MS.DADT = 1.335e-3 + 2.328e-5 * t;

    const double tau = T / Tr;
    const double lntau = std::log(tau);
    const double TTh = T - Theta;

    for (int k = 1; k <= NCOMP; ++k) {
        // Basis species have no reaction; water and HSO4- dissociate (diagonal -1);
        // every non-aqueous component dissolves into its species.
        double f = 1.0;
        if (k <= NION + 1) {
            if (STOICH(k, k) >= 1) continue;
            f = std::abs(STOICH(k, k));
        }

        // Reaction quantities: the component minus its species.
        double sG = 0.0, sH = 0.0, sa = 0.0, sb = 0.0, sc = 0.0;
        for (int i = 1; i <= n; ++i) {
            const int nu = STOICH(i, k);
            if (i == k || nu == 0) continue;
            sG += nu * DGF(i);
            sH += nu * DHF(i);
            sa += nu * CPCOEF(1, i);
            sb += nu * CPCOEF(2, i);
            sc += nu * CPCOEF(3, i);
        }
        const double dG = f * DGF(k) - sG;        // kJ/mol
        const double dH = f * DHF(k) - sH;        // kJ/mol
        const double da = f * CPCOEF(1, k) - sa;  // J/(mol K)
        const double db = f * CPCOEF(2, k) - sb;  // J/(mol K^2)
        const double dc = f * CPCOEF(3, k) - sc;  // J/mol

        // Gibbs energy at T of forming the component from its species, by
        // Gibbs-Helmholtz with Cp = a + bT + c/(T - Theta), kJ/mol.
        const double G = dG * tau + dH * (1.0 - tau) - 0.001 * da * ((Tr - T) + T * lntau) -
                         0.0005 * db * ((T - Tr) * (T - Tr)) -
                         (0.001 * dc / Theta) *
                             (TTh * std::log(TTh) - LNTRTHETA * (TrTheta * tau - Theta * (1.0 - tau)) - T * lntau);

        LNK(k) = 1000.0 * G / (RGAS * T) + MS.LNKFAC(k);

        // Above its melting point Ice is kept far undersaturated.
        if (COMPID(k) == ICEID && T > 273.14) LNK(k) = 100000.0;
    }

    // Residual ln gamma of each solute at infinite dilution in water,
    // q_i (1 - ln tau_wi - tau_iw).
    if (n >= 2) {
        const auto& PSI = MS.PSI;
        for (int i = 2; i <= n; ++i)
            MS.GINFRES(i) = QPAR(i) * (1.0 - std::log(PSI(1, i) / PSI(i, i)) - PSI(i, 1) / PSI(1, 1));
    }
}

}  // namespace

}  // namespace merux
