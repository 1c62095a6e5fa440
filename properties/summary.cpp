// Summary properties of a speciated solution (ionic strength, pH, mean molal
// activity coefficient, water activity) and the densities of the solution, of
// pure water and of the solid phases. One pass over the inputs each; the
// activity coefficients come from the last activity evaluation.
#include <algorithm>
#include <cmath>

#include "model/model.hpp"
#include "properties/properties.hpp"

namespace merux {

namespace {

constexpr double TINY = 1e-30;     // floor of water, least ion sum, least total, least H+ x kg water
constexpr double PHNONE = 7.0;     // pH without H+
constexpr double GTOKG = 0.001;    // g to kg
constexpr double CM3TOM3 = 1e-6;   // cm3 to m3
constexpr double TZERO = 273.15;   // deg C offset of the water density
constexpr double TREF = 298.15;    // reference temperature of the apparent molar volumes, K
constexpr double VOLMIN = 1e-10;   // least volume for a density, m3
constexpr double PHMIN = 1e-10;    // least amount of a counted solid, mol
constexpr double WATMIN = 1e-10;   // least water for a molal ionic strength in IONSTR, mol

}  // namespace

void SOLNPROPS(double* XAQ, double& IONIC, double& PH, double& GMEAN, double& AW) {
    const V1<double> n{XAQ};

    // sums over the ions: amount-weighted ln gamma, amount, z^2 amount
    double Sg = 0.0, Sn = 0.0, Sz = 0.0;
    for (int i = 2; i <= NAQ; ++i) {
        const int z = CHARGE(i);
        if (z == 0) continue;
        Sg = Sg + n(i) * MS.LNGAM(i);
        Sn = Sn + n(i);
        Sz = Sz + n(i) * double(z * z);
    }
    // mean ln gamma of the ions, mole-fraction scale
    double lngpm = Sn > TINY ? Sg / Sn : 0.0;

    n(1) = std::max(n(1), TINY);
    double N = 0.0;  // total amount, the raised water included
    for (int i = 1; i <= NAQ; ++i) N = N + n(i);
    double xw = 1.0;  // mole fraction of water
    if (N > TINY) {
        xw = n(1) / N;
        lngpm = lngpm + std::log(xw);  // mole-fraction scale to molal scale
    }
    const double kgw = GTOKG * MOLMASS(1) * n(1);  // kg of water

    // pH from the H+ molality and the mean molal coefficient of all ions
    const double nH = n(MS.IHPLUS);
    if (nH * kgw > TINY)
        PH = -std::log10((nH / kgw) * std::exp(lngpm));
    else
        PH = PHNONE;
    IONIC = kgw > TINY ? 0.5 * Sz / kgw : 0.0;
    GMEAN = std::exp(lngpm);
    AW = std::exp(MS.LNGAM(1)) * xw;
}

void WATERDENS(double T, double& RHO) {
    const V1<const double> k{RHOWCOEF.data()};
    double t = T - TZERO;  // deg C, clipped at 0
    if (t < 0.0) t = 0.0;
    const double t2 = t * t, t3 = t2 * t, t4 = t3 * t, t5 = t4 * t;
    RHO = (k(1) + k(2) * t + k(3) * t2 + k(4) * t3 + k(5) * t4 + k(6) * t5) / (1.0 + k(7) * t);
}

void SOLNDENS(double T, const double* XAQ, double IONIC, double& RHO) {
    const V1<const double> n{XAQ};
    double rhow = 0.0;
    WATERDENS(T, rhow);
    const double kgw = GTOKG * MOLMASS(1) * n(1);  // kg of water
    double V = kgw / rhow;                         // m3

    const double th = T - TREF;       // theta, K from the reference
    const double th2 = th * th;
    const double r = std::sqrt(IONIC);
    // apparent molar volume of each ion, (c1 + c2 th + c3 th^2) + sqrt(I) (c4 + c5 th + c6 th^2)
    for (int i = 2; i <= NAQ; ++i) {
        const double c1 = VIONCOEF(1, i - 1), c2 = VIONCOEF(2, i - 1), c3 = VIONCOEF(3, i - 1);
        const double c4 = VIONCOEF(4, i - 1), c5 = VIONCOEF(5, i - 1), c6 = VIONCOEF(6, i - 1);
        V = V + CM3TOM3 * (c1 + c2 * th + c3 * th2 + r * (c4 + c5 * th + c6 * th2)) * n(i);
    }
    double M = kgw;  // kg
    for (int i = 2; i <= NAQ; ++i) M = M + GTOKG * MOLMASS(i) * n(i);
    RHO = V > VOLMIN ? M / V : 0.0;
}

void SOLIDDENS(const double* XPH, double& RHO) {
    const V1<const double> x{XPH};
    double M = 0.0, V = 0.0;  // kg, m3
    bool nodensity = false;   // a counted phase without a density (HCl(g))
    for (int j = NION + 2; j <= NCOMP; ++j) {
        if (!(x(j) > PHMIN) || PHASETYPE(j) != 2) continue;
        const double m = x(j) * GTOKG * MOLMASS(j);
        M = M + m;
        if (SOLIDRHO(j) == 0.0)
            nodensity = true;
        else
            V = V + m / SOLIDRHO(j);
    }
    // mass-weighted harmonic mean of the densities
    RHO = (!nodensity && V > VOLMIN) ? M / V : 0.0;
}

void IONSTR(const double* XAQ, double& IONIC) {
    const V1<const double> n{XAQ};
    double S = 0.0;  // sum z^2 n over the ions
    for (int i = 2; i <= NAQ; ++i) S = S + double(CHARGE(i) * CHARGE(i)) * n(i);
    IONIC = n(1) > WATMIN ? 0.5 * S / (GTOKG * MOLMASS(1) * n(1)) : S;
}

}  // namespace merux
