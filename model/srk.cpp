// Fugacities of the vapour components by the Soave–Redlich–Kwong equation of
// state (no binary interaction parameters, the gas constant folded into a and
// b), the cubic in the compressibility factor solved by Cardano's method in
// complex arithmetic, and the integer look-up in a list.
#include <cmath>

#include "model/model.hpp"

namespace merux {

bool IFIND(int n, const int* listp, int value, int& position) {
    const V1<const int> list{listp};
    for (int i = 1; i <= n; ++i) {
        if (list(i) == value) {
            position = i;
            return true;
        }
    }
    position = n > 0 ? n + 1 : 1;
    return false;
}

void CUBICROOT(double a2, double a1, double a0, double& Z) {
    auto& roots = MS.ZROOTS;  // Re of the three roots, then Im

    // depressed cubic t³ + p t + q = 0, Z = t − a2/3
    const double p = a1 - a2 * a2 / 3.0;
    const double q = 2.0 * (a2 * a2 * a2) / 27.0 + a0 - a1 * a2 / 3.0;
    const double a23 = a2 / 3.0;

    // discriminant and its complex square root w
    const double Delta = p * p * p / 27.0 + 0.25 * (q * q);
    const double wre = Delta > 0.0 ? std::sqrt(Delta) : 0.0;
    const double wim = Delta > 0.0 ? 0.0 : std::sqrt(-Delta);

    // u = −q/2 ± w, the cube of one root's first part; the other sign when it vanishes
    double ure = -q / 2.0 + wre;
    double uim = wim;
    double u2 = ure * ure + uim * uim;
    if (u2 <= 1e-10) {
        ure = -q / 2.0 - wre;
        uim = -wim;
        u2 = ure * ure + uim * uim;
        if (u2 < 1e-10) {
            // p = q = 0: the triple root −a2/3
            roots(1) = -a23;
            roots(2) = -a23;
            roots(3) = -a23;
            roots(6) = 0.0;
            Z = -a23 > 1e-10 ? -a23 : 1e-10;
            return;
        }
    }

    // polar form of u: argument θ and the modulus r of its cube roots
    const double theta = std::atan2(uim, ure);
    const double r = std::pow(u2, 1.0 / 6.0);
    const double p3r2 = p / (3.0 * (r * r));
    static constexpr double STEP[3] = {0.0, 2.0943951023931953, 4.1887902047863905};  // (k−1) 2π/3

    // the three roots u^(1/3) − p/(3 u^(1/3)) − a2/3
    for (int k = 1; k <= 3; ++k) {
        const double phi = theta / 3.0 + STEP[k - 1];
        roots(k) = r * std::cos(phi) * (1.0 - p3r2) - a23;
        roots(k + 3) = r * std::sin(phi) * (1.0 + p3r2);
    }

    // the largest real root, at least 1e-10
    Z = 1e-10;
    for (int k = 1; k <= 3; ++k)
        if (std::fabs(roots(k + 3)) < 1e-10 && roots(k) > Z) Z = roots(k);
}

void SRKFUG(int comp, double& value) {
    // look-up of the stored ln fugacity of one component
    // the vapour cells hold at most NAQ members; a longer list is read no further
    const int nv = MS.NVAPLIST < NAQ ? MS.NVAPLIST : NAQ;

    if (comp >= 1) {
        int pos = 0;
        if (IFIND(nv, MS.IVAPLIST.data(), comp, pos)) value = MS.LNFVAP(pos);
        return;
    }

    const double T = MS.TSYS;
    const double P = MS.PSYS;
    const auto& y = MS.YVAP;
    auto& ap = MS.SRKA;
    auto& bp = MS.SRKB;

    for (int i = 1; i <= NAQ; ++i) MS.LNFVAP(i) = 0.0;
    if (P > 1000.0) return;  // beyond the range of the fugacity model

    // pure-component parameters
    for (int p = 1; p <= nv; ++p) {
        const int j = MS.IVAPLIST(p);
        const double w = ACENTRIC(j);
        const double Tc = TCRIT(j);
        const double Pc = PCRIT(j);
        const double m = 0.48 + 1.574 * w - 0.176 * (w * w);
        const double sa = 1.0 + m * (1.0 - std::sqrt(T / Tc));
        const double alpha = sa * sa;
        ap(p) = MS.OMEGAA * (Tc * Tc) * alpha / Pc;
        bp(p) = MS.OMEGAB * Tc / Pc;
    }

    // mixture parameters, no interaction parameters
    double a = 0.0;
    double b = 0.0;
    for (int p = 1; p <= nv; ++p)
        for (int q = 1; q <= nv; ++q) a += y(p) * y(q) * std::sqrt(ap(p) * ap(q));
    for (int p = 1; p <= nv; ++p) b += y(p) * bp(p);

    // Z³ − Z² + (A − B − B²) Z − A B = 0
    const double A = a * P / (T * T);
    const double B = b * P / T;
    const double a1 = (a / T - b - P * (b * b) / T) * P / T;
    const double a0 = -(P * P * a * b / (T * T * T));
    double Z = 0.0;
    CUBICROOT(-1.0, a1, a0, Z);

    if (nv <= 0) return;

    const double AB = A / B;          // a / (T b)
    const double BZ = B / Z;
    const double lnZB = std::log(Z * (1.0 - BZ));  // ln(Z − B)
    const double ln1BZ = std::log(1.0 + BZ);
    for (int i = 1; i <= nv; ++i) {
        double S = 0.0;  // Σ_j y_j √(a_i a_j)
        for (int j = 1; j <= nv; ++j) S += y(j) * std::sqrt(ap(i) * ap(j));
        const double bib = bp(i) / b;
        const double lnphi = bib * (Z - 1.0) - lnZB + AB * (bib - 2.0 * S / a) * ln1BZ;
        MS.LNPHIVAP(i) = lnphi;
        MS.LNFVAP(i) = std::log(std::fabs(y(i)) * P) + lnphi;
    }
}

}  // namespace merux
