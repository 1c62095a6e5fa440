// Enthalpies of components, of the excess of the aqueous solution, of evaporated
// water and of a whole equilibrium system. Every enthalpy is divided by the gas
// constant R = 8.314 J/(mol K): one mole of a component comes out in K, an
// amount in K*mol. The multiplier 1/R is the double nearest to 1/8.314; nothing
// divides by 8.314.
#include <cmath>

#include "model/model.hpp"
#include "properties/properties.hpp"
#include "solver/solver.hpp"

namespace merux {

namespace {

constexpr double RINV = 0.12027904738994467;  // 1/R, (J/(mol K))^-1
constexpr double TREF = 298.15;               // reference temperature of DHF and of the Cp integral, K
constexpr double THETA = 200.0;               // Theta of Cp = a + b T + c/(T - Theta), K
constexpr double TREFMTHETA = 98.14999999999998;  // Tref - Theta as the double difference, not 98.15
static_assert(TREFMTHETA == TREF - THETA);
constexpr double KJ = 1000.0;                 // J per kJ (DHF in kJ/mol)

// Heat of vaporisation of water, DIPPR-106: A (1 - Tr)^(B + C Tr + D Tr^2)
constexpr double TCVAP = 647.13;              // K (the critical temperature of this correlation)
constexpr double AVAP = 6260.88525378879;     // 5.2053e7 J/kmol * 0.001 / R, K
constexpr double BVAP = 0.3199;
constexpr double CVAP = -0.212;
constexpr double DVAP = 0.25795;

constexpr double VAPMIN = 1e-20;   // smallest evaporated amount that counts, mol
constexpr double WATMIN = 1e-15;   // water above which the solution is re-speciated, mol
constexpr double SUMMIN = 1e-10;   // amount sum above which the excess part is evaluated, mol

// Integral of Cp = a + b T + c/(T - Theta) from Tref to T, without the factor
// 1/R, added to h0 term by term in this order: h0 + a (T - Tref) + b/2 (T^2 - Tref^2)
// + c ln((T - Theta)/(Tref - Theta)). T^2 - Tref^2 is formed as T^2 (1 - (Tref/T)^2),
// so every Cp term is exactly 0 at Tref. The form diverges at Theta: at or below
// it the logarithmic term is left out (and T^2 - Tref^2 formed directly), so that
// the integral stays finite instead of becoming NaN.
inline double cpintegral(double h0, double a, double b, double c, double T) {
    const double T2 = T * T;
    if (T > THETA) {
        const double r = TREF / T;
        const double dT2 = T2 * (1.0 - r * r);
        return h0 + a * (T - TREF) + 0.5 * b * dT2 + c * std::log((T - THETA) / TREFMTHETA);
    }
    return h0 + a * (T - TREF) + 0.5 * b * (T2 - TREF * TREF);
}

// Heat of vaporisation of water over R at T, K. Above the critical temperature
// of the correlation liquid and vapour are one phase: the heat is 0.
inline double vapheat(double T) {
    const double Tr = T / TCVAP;                      // reduced temperature
    if (!(Tr < 1.0)) return 0.0;
    const double E = BVAP + Tr * (CVAP + DVAP * Tr);  // B + C Tr + D Tr^2
    return AVAP * std::pow(1.0 - Tr, E);
}

}  // namespace

double COMPENTH(int K, double T) {
    return cpintegral(KJ * DHF(K), CPCOEF(1, K), CPCOEF(2, K), CPCOEF(3, K), T) * RINV;
}

double WATVAPENTH(double T, double VAPAMT) {
    if (VAPAMT < VAPMIN) return 0.0;
    // sensible heat of the liquid from Tref to T, over R
    const double hliq = cpintegral(0.0, CPCOEF(1, 1), CPCOEF(2, 1), CPCOEF(3, 1), T) * RINV;
    return VAPAMT * (vapheat(T) + hliq);
}

void EXCESSENTH(double T, const double* XAQ, double& HEXC) {
    const V1<const double> n{XAQ};
    HEXC = 0.0;
    double N = 0.0;  // total amount of the species
    for (int i = 1; i <= NAQ; ++i) {
        PS.HXMOLE(i) = n(i);
        N = N + n(i);
    }
    if (N <= SUMMIN) return;
    for (int i = 1; i <= NAQ; ++i) PS.HXMOLE(i) = PS.HXMOLE(i) / N;

    // ln gamma and d ln gamma/dT at the temperature state the model holds:
    // UNIQUAC, then the Debye-Hueckel term and the move of the ions to
    // infinite dilution in water
    UNIQLNGAM(2, NAQ, PS.HXMOLE.data(), PS.HLNGAM.data(), PS.HDLNGDN.data(), PS.HDLNGDT.data());
    int dhstat = 0;  // a non-neutral solution leaves the UNIQUAC part alone
    DEBYEHUCKEL(NAQ, 2, PS.HXMOLE.data(), PS.HLNGAM.data(), PS.HDLNGDT.data(), PS.HDLNGDN.data(), dhstat);

    // H^E/R = -T^2 sum n_i d ln gamma_i/dT
    const double T2 = T * T;
    double s = 0.0;
    for (int i = 1; i <= NAQ; ++i) s = s + n(i) * PS.HDLNGDT(i);
    HEXC = -T2 * s;
    // Without water the Debye-Hueckel term has no solvent to refer to (it
    // divides by the water mole fraction); such a "solution" has no excess part.
    if (!std::isfinite(HEXC)) HEXC = 0.0;
}

void SYSENTHALPY(double T, double* XAQ, const double* PHAMT, double VAPAMT, const int* IPHASE, int NPH,
                 double& HSOL, double& HPH, double& HVAP) {
    const V1<double> n{XAQ};
    const V1<const double> phamt{PHAMT};
    const V1<const int> iphase{IPHASE};

    // separate phases
    double hph = 0.0;
    for (int i = 1; i <= NPH; ++i) hph = hph + phamt(i) * COMPENTH(iphase(i), T);
    HPH = hph;

    // the model at T, the solution speciated and solved there
    UNIQPSI(2, NAQ, T);
    STDSTATE(NAQ, T);
    if (n(1) > WATMIN) {
        int st = 0, imax = 0;
        double smax = 0.0;
        PHASESOLVE(XAQ, SS.NOPHAMT.data(), 1, 0, SS.NOPHLIST.data(), st, imax, smax);
    }
    if (MS.ITIMEOUT == 1) return;

    double hexc = 0.0;  // excess part
    EXCESSENTH(T, XAQ, hexc);
    double hid = 0.0;   // ideal part: the species at their standard enthalpies
    for (int i = 1; i <= NAQ; ++i) hid = hid + n(i) * COMPENTH(i, T);
    HSOL = hexc + hid;

    // evaporated water: heat of vaporisation plus the sensible heat of the liquid
    if (VAPAMT < VAPMIN) {
        HVAP = 0.0;
    } else {
        const double hliq = COMPENTH(1, T) - KJ * DHF(1) * RINV;
        HVAP = VAPAMT * (vapheat(T) + hliq);
    }
}

}  // namespace merux
