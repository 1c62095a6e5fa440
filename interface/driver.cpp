// The equilibrium driver: one call is one computation from the caller's
// temperature and feed to the equilibrium amounts, the phase list, the
// saturation ratios, the properties record and the status.
//
// Inside, every amount is per kilogram of water of the dissolved feed (W kg);
// the specific properties are formed on that basis and only the species and
// phase amounts are multiplied back by W at the end.
#include "interface/driver.hpp"

#include <cmath>

#include "model/model.hpp"
#include "model/tables.hpp"
#include "properties/properties.hpp"
#include "solver/solver.hpp"

namespace merux {

DriverState DS;

namespace {

constexpr double TKELVIN = 273.15;  // deg C to K
constexpr double RGAS = 8.314;      // J/(mol K): enthalpies over R times this give J
constexpr double TINY = 1e-11;      // the driver's threshold for masses (g), water, charge and K factors
constexpr double SILOW = -50.0;     // saturation index at or below which a ratio is reported as 0
constexpr double NEMPTY = 1e-30;    // total amount (mol) at or below which the solution is empty
constexpr int NSLOT = 9;            // slots of the caller's phase list
constexpr int NWORK = 12;           // entries of the search's working phase list
constexpr int NKFAC = NCOMP - NAQ;  // K factors, one per component 10..27
constexpr double BALANCETOL = 1e-10;  // relative element balance of a result with status 0
constexpr double TRACETOL = 1e-3;     // ... of a feed taken as one pure phase with its trace

// Saturation ratios of components 10..27 from the saturation-index vector,
// into SATR(off + 1 .. off + 18).
void satratios(const V1<const double> SI, V1<double> SATR, int off) {
    for (int k = 1; k <= NKFAC; ++k) {
        const double si = SI(NAQ + k);
        SATR(off + k) = si > SILOW ? std::exp(si) : 0.0;
    }
}

// The time-out exit: amounts cleared, the limit argument zeroed, status 1.
void abandon(V1<double> XAQ, V1<double> XPH, double& TLIM, int& IERR) {
    TLIM = 0.0;
    IERR = 1;
    for (int j = 1; j <= NCOMP; ++j) XPH(j) = 0.0;
    for (int i = 1; i <= NAQ; ++i) XAQ(i) = 0.0;
}

// True when x(1..n) are all finite numbers.
bool finite(const V1<const double> x, int n) {
    bool ok = true;
    for (int i = 1; i <= n; ++i) ok = ok && std::isfinite(x(i));
    return ok;
}

// Amounts of the elements Na, Cl, S, H and O in 9 species amounts n; the
// placeholder ions NN+ and NN- carry none.
constexpr int NELEM = 5;
constexpr int ATOMS[NELEM][NAQ] = {
    // H2O Na+ H+ NN+ Cl- HSO4- SO4-- OH- NN-
    {0, 1, 0, 0, 0, 0, 0, 0, 0},  // Na
    {0, 0, 0, 0, 1, 0, 0, 0, 0},  // Cl
    {0, 0, 0, 0, 0, 1, 1, 0, 0},  // S
    {2, 0, 1, 0, 0, 1, 0, 1, 0},  // H
    {1, 0, 0, 0, 0, 4, 4, 1, 0},  // O
};

// The component amounts x(1..27) dissolved into the 9 species, with the
// species amounts a(1..9) added: n(i) = a(i) + x(i) + sum_j STOICH(i, j) x(j).
void dissolve(const V1<const double> x, const V1<const double> a, Arr<double, NAQ>& n) {
    for (int i = 1; i <= NAQ; ++i) n(i) = a(i) + x(i);
    for (int j = NAQ + 1; j <= NCOMP; ++j)
        for (int i = 1; i <= NAQ; ++i) n(i) = n(i) + STOICH(i, j) * x(j);
}

// Whether the solution XAQ and the separate phases XPH (by component number)
// hold the elements of the dissolved feed XF: every element to within TOL of
// the atoms of the feed, plus AMIN. A Newton step moves amounts only along
// reactions, so a solved result closes to rounding (some 1e-13); a result
// that does not has lost part of the feed on the way.
bool holdsfeed(const V1<const double> XF, const V1<const double> XAQ, const V1<const double> XPH, double TOL) {
    constexpr double AMIN = 1e-10;  // mol per kg: amounts below it count as nothing to the search
    Arr<double, NAQ> n;             // the result dissolved into the species
    dissolve(XPH, XAQ, n);
    double atoms = 0.0;  // atoms of the feed
    for (int e = 0; e < NELEM; ++e)
        for (int i = 1; i <= NAQ; ++i) atoms = atoms + ATOMS[e][i - 1] * std::fabs(XF(i));
    bool held = true;
    for (int e = 0; e < NELEM; ++e) {
        double df = 0.0, dr = 0.0;
        for (int i = 1; i <= NAQ; ++i) {
            df = df + ATOMS[e][i - 1] * XF(i);
            dr = dr + ATOMS[e][i - 1] * n(i);
        }
        held = held && std::fabs(dr - df) <= TOL * atoms + AMIN;  // false for NaN
    }
    return held;
}

// True when no amount of x(1..n) is below zero (-0 is not; NaN is left to the
// exit for results that are not finite).
bool nonnegative(const V1<const double> x, int n) {
    bool ok = true;
    for (int i = 1; i <= n; ++i) ok = ok && !(x(i) < 0.0);
    return ok;
}

}  // namespace

// The exit for a result beyond the range of doubles (ln K near the 200 K pole
// of the heat-capacity form, saturation ratios beyond exp of 709, enthalpies
// at absurd temperatures, ions over a mere trace of water, grams of a huge
// amount): Inf or NaN is no result, so the amounts, the properties record and
// the saturation ratios this computation wrote are cleared and the status is
// 1, as for a feed that overflows on the kilogram-water basis.
void OVERFLOWEXIT(double* XAQ, double* XPH, double* SATR, double* PROPS, int& IERR) {
    const V1<double> xaq{XAQ};
    const V1<double> xph{XPH};
    const V1<double> satr{SATR};
    const V1<double> props{PROPS};
    IERR = 1;
    for (int j = 1; j <= NCOMP; ++j) xph(j) = 0.0;
    for (int i = 1; i <= NAQ; ++i) xaq(i) = 0.0;
    for (int k = 1; k <= 20; ++k) props(k) = 0.0;
    if (DS.ISATR == 1)
        for (int k = 1; k <= 2 * NKFAC; ++k) satr(k) = 0.0;
}

void EQLBSOLVE(double T, double VAPPCT, const double* XFEED, double& VAPAMT, double* PHAMT, double* XAQ,
               double& HVAP, double& HPH, double& HSOL, int& NPH, int* IPHLIST, int& ISTAT) {
    const V1<const double> xf{XFEED};
    V1<double> phamt{PHAMT};
    V1<int> list{IPHLIST};

    // evaporated water: a percentage of the feed water
    VAPAMT = 0.01 * VAPPCT * xf(1);

    PHASESEARCH(XFEED, XAQ, PHAMT, NPH, IPHLIST, ISTAT);
    if (MS.ITIMEOUT == 1) return;

    // the slots of the caller's list after the phases found are returned empty
    if (NPH < NSLOT) {
        for (int i = NPH + 1; i <= NSLOT; ++i) {
            list(i) = 0;
            phamt(i) = 0.0;
        }
    }

    SYSENTHALPY(T, XAQ, PHAMT, VAPAMT, IPHLIST, NPH, HSOL, HPH, HVAP);
}

void EQLBMM(const double& TEMP, double* XIN, double* KFAC, double* XAQ, double* XPH, int* IPHASE,
            double* SATR, double* PROPS, double& TLIM, int& IERR) {
    const V1<double> xin{XIN};
    const V1<double> kfac{KFAC};
    const V1<double> xaq{XAQ};
    const V1<double> xph{XPH};
    const V1<int> iphase{IPHASE};
    const V1<double> satr{SATR};
    const V1<double> props{PROPS};

    // Start: outputs cleared, vapour term off.
    for (int i = 1; i <= NAQ; ++i) xaq(i) = 0.0;
    for (int j = 1; j <= NCOMP; ++j) xph(j) = 0.0;
    for (int k = 1; k <= 20; ++k) props(k) = 0.0;
    MS.IVAPFLAG = 0;
    IERR = 0;
    DS.ISATR = 0;
    const double T = TEMP + TKELVIN;  // K

    MODELSETUP();

    MS.CPUSTART = CPUTIME();
    MS.CPULIMIT = TLIM;
    MS.ITIMEOUT = 0;

    // A temperature outside the heat-capacity form Cp = a + bT + c/(T - 200)
    // (ln K and the enthalpies are undefined at or below 200 K) or a feed
    // amount that is not a number cannot give a result: stop before anything
    // of the caller's is written.
    bool sound = std::isfinite(T) && T > 200.0;
    for (int j = 1; j <= NCOMP; ++j) sound = sound && std::isfinite(xin(j));
    if (!sound) {
        IERR = 1;
        return;
    }

    // Dry-feed test on the caller's feed: masses of the species and of the
    // other components, g.
    double Maq = 0.0;
    for (int i = 1; i <= NAQ; ++i) Maq = Maq + xin(i) * MOLMASS(i);
    double Moth = 0.0;
    for (int j = NAQ + 1; j <= NCOMP; ++j) Moth = Moth + xin(j) * MOLMASS(j);

    if (Moth > TINY && Maq < TINY) {
        // No aqueous species: the feed is returned as separate phases, with
        // their specific enthalpy and mean solid density.
        for (int j = NAQ + 1; j <= NCOMP; ++j) xph(j) = xin(j);
        for (int i = 1; i <= NAQ; ++i) xaq(i) = 0.0;
        double H = 0.0;  // enthalpy over R of the phases, K mol
        for (int j = NAQ + 1; j <= NCOMP; ++j)
            if (xph(j) > TINY) H = H + COMPENTH(j, T) * xph(j);
        props(2) = RGAS * H / Moth;
        SOLIDDENS(XPH, props(10));
        // amounts so large that their enthalpy or mass overflows
        if (!(finite({XPH}, NCOMP) && finite({PROPS}, 20))) OVERFLOWEXIT(XAQ, XPH, SATR, PROPS, IERR);
        // The species are left out, as less than 1e-11 g together; negative
        // amounts that cancel the mass of the others hide more than that, and
        // the result must hold the feed as any other.
        const Arr<double, NAQ> none{};  // no species besides the components' own
        Arr<double, NAQ> nf;            // the feed dissolved into the species
        dissolve({XIN}, {none.data()}, nf);
        if (IERR == 0 && !holdsfeed({nf.data()}, {XAQ}, {XPH}, BALANCETOL)) IERR = 1;
        return;
    }

    // A K factor that is not a number has no logarithm to add to ln K.
    for (int k = 1; k <= NKFAC; ++k)
        if (std::isnan(kfac(k))) {
            IERR = 1;
            return;
        }

    // The caller's feed, restored should the dissolved feed overflow.
    Arr<double, NCOMP> xcaller;
    for (int j = 1; j <= NCOMP; ++j) xcaller(j) = xin(j);

    // Dissolution: every non-aqueous component expressed in the 9 species.
    for (int j = NAQ + 1; j <= NCOMP; ++j) {
        for (int i = 1; i <= NAQ; ++i) xin(i) = xin(i) + STOICH(i, j) * xin(j);
        xin(j) = 0.0;
    }

    // Kilogram-water basis: W kg of water in the dissolved feed.
    double W = xin(1) / (1000.0 / MOLMASS(1));
    if (W < TINY) W = 1.0;
    for (int i = 1; i <= NAQ; ++i) xin(i) = xin(i) / W;

    // Charge balance: an imbalance goes to the placeholder cation NN+ (net
    // negative charge) or the placeholder anion NN- (net positive charge).
    double s = 0.0;
    for (int i = 1; i <= NAQ; ++i) s = s + CHARGE(i) * xin(i);
    if (std::fabs(s) > TINY) {
        if (s < 0.0)
            xin(IBALCAT) = xin(IBALCAT) - s;
        else
            xin(NAQ) = xin(NAQ) + s;
    }

    // Finite amounts can overflow on the way (huge amounts over very little
    // water): such a feed is rejected like a non-finite one.
    sound = std::isfinite(s);
    for (int i = 1; i <= NAQ; ++i) sound = sound && std::isfinite(xin(i));
    if (!sound) {
        for (int j = 1; j <= NCOMP; ++j) xin(j) = xcaller(j);
        IERR = 1;
        return;
    }

    // The dissolved, balanced feed per kilogram of water: what the result
    // must hold, and what a feed without water leaves in XIN.
    Arr<double, NAQ> xdiss;
    for (int i = 1; i <= NAQ; ++i) xdiss(i) = xin(i);

    // Species present in the dissolved feed.
    SS.NPRESENT = 0;
    for (int j = 1; j <= NCOMP; ++j) SS.IPRESENT(j) = 0;
    for (int i = 1; i <= NAQ; ++i)
        if (xin(i) > 0.0) {
            SS.NPRESENT = SS.NPRESENT + 1;
            SS.IPRESENT(SS.NPRESENT) = i;
        }

    // K factors: raised to at least 1e-11 in place, their logarithms kept.
    DS.VAPAMT = 0.0;
    for (int j = 1; j <= NCOMP; ++j) MS.LNKFAC(j) = 0.0;
    for (int k = 1; k <= NKFAC; ++k) {
        if (kfac(k) < TINY) kfac(k) = TINY;
        MS.LNKFAC(NAQ + k) = std::log(kfac(k));
    }

    bool ratios = false;  // the saturation ratios have been written

    // No water: nothing to dissolve in.
    if (xin(1) < TINY) {
        IERR = 1;
    } else {
        Arr<double, NCOMP> SIWORK;  // saturation indices by component number
        Arr<double, NCOMP> PHAMT;   // phase amounts by position in the phase list
        double HVAP = 0.0, HPH = 0.0, HSOL = 0.0;  // enthalpies over R, K mol
        int NPH = 0;

        // Feed solution: twice the speciation alone, then speciation and solve.
        AQEQLBT(T, XIN, -1, XIN);
        AQEQLBT(T, XIN, -1, XIN);
        if (MS.ITIMEOUT == 1) {
            abandon(xaq, xph, TLIM, IERR);
            return;
        }
        AQEQLBT(T, XIN, 1, XIN);
        if (MS.ITIMEOUT == 1) {
            abandon(xaq, xph, TLIM, IERR);
            return;
        }
        // Ions in such excess that the speciation's repair of a negative H+
        // or OH- amount takes more water than there is (some 3e7 mol/kg of
        // SO4--, whose bisulphate seed is 1e-6 of it): no water is left to
        // dissolve in, and the feed is stopped as one without water.
        if (!(xin(1) > 0.0)) {
            for (int i = 1; i <= NAQ; ++i) xin(i) = xdiss(i);
            IERR = 1;
            return;
        }
        SATINDEX(XIN, SIWORK.data());
        satratios({SIWORK.data()}, satr, 0);

        // Phase search on a 12-entry working list whose first 9 entries are
        // the caller's list as given; 10..12 are room for the search.
        Arr<int, NWORK> IPHLIST;
        for (int i = 1; i <= NSLOT; ++i) IPHLIST(i) = iphase(i);
        for (int i = NSLOT + 1; i <= NWORK; ++i) IPHLIST(i) = 0;

        EQLBSOLVE(T, 0.0, XIN, DS.VAPAMT, PHAMT.data(), XAQ, HVAP, HPH, HSOL, NPH, IPHLIST.data(), IERR);
        for (int i = 1; i <= NSLOT; ++i) iphase(i) = IPHLIST(i);
        if (MS.ITIMEOUT == 1) {
            abandon(xaq, xph, TLIM, IERR);
            return;
        }
        // An assemblage of more phases than the caller's list holds cannot be
        // returned whole.
        if (NPH > NSLOT) IERR = 1;

        // Equilibrium solution: re-speciated, its saturation ratios.
        AQEQLBT(T, XAQ, 1, XAQ);
        SATINDEX(XAQ, SIWORK.data());
        satratios({SIWORK.data()}, satr, NKFAC);

        // Phase amounts by component number.
        for (int i = 1; i <= NSLOT; ++i) {
            const int j = iphase(i);
            if (j > 0 && j <= NCOMP) xph(j) = PHAMT(i);
        }

        // Masses of the phases and of the solution, g per kg of water.
        double Mph = 0.0;
        for (int j = 1; j <= NCOMP; ++j) Mph = Mph + xph(j) * MOLMASS(j);
        double Msol = 0.0;
        for (int i = 1; i <= NAQ; ++i) Msol = Msol + xaq(i) * MOLMASS(i);

        // Bubble pressure, with the vapour fugacity term on.
        MS.PSYS = 1.0;
        MS.TSYS = T;
        if (Msol > TINY) {
            MS.IVAPFLAG = 1;
            int bstat = 0;
            BUBBLEP(XAQ, DS.BUBLIST.data(), bstat);
            if (bstat == 1) IERR = 1;
        }
        MS.IVAPFLAG = 0;
        props(4) = MS.PSYS;
        props(1) = Msol > TINY ? RGAS * HSOL / Msol : 0.0;
        props(2) = Mph > TINY ? RGAS * HPH / Mph : 0.0;

        // Heat capacity: forward difference of the solution enthalpy over 1 K,
        // the solution re-speciated at T + 1 K.
        const double T1 = T + 1.0;
        AQEQLBT(T1, XAQ, 1, XAQ);
        if (MS.ITIMEOUT == 1) {
            abandon(xaq, xph, TLIM, IERR);
            return;
        }
        double HEXC = 0.0;  // excess enthalpy over R at T + 1 K, K mol
        EXCESSENTH(T1, XAQ, HEXC);
        double H1 = 0.0;  // enthalpy over R of the solution at T + 1 K, K mol
        for (int i = 1; i <= NAQ; ++i) H1 = H1 + COMPENTH(i, T1) * xaq(i);
        H1 = H1 + HEXC;
        props(3) = Msol > TINY ? (H1 - HSOL) * RGAS / Msol : 0.0;

        // Back to T for the summary properties of the solution. The flag is
        // not tested here: a time-out in this last re-speciation lets the
        // computation end normally.
        AQEQLBT(T, XAQ, 1, XAQ);
        SOLNPROPS(XAQ, props(8), props(5), props(6), props(7));
        // An empty solution (the search left pure phases alone) has had no
        // activity evaluation of its own, so the ln gamma of water that the
        // summary properties read belongs to the feed solution: it is given
        // the water activity of pure water instead, as it is given a mean
        // coefficient of 1 and pH 7.
        double N = 0.0;  // total amount of the solution, the raised water included
        for (int i = 1; i <= NAQ; ++i) N = N + xaq(i);
        if (!(N > NEMPTY)) props(7) = 1.0;
        SOLNDENS(T, XAQ, props(8), props(9));
        SOLIDDENS(XPH, props(10));
        ratios = true;

        // Status 0 only for a result that holds the feed. A feed within 1e-5
        // of one phase's composition becomes that phase with no solution, its
        // trace of other solutes gone with it: the phase amount follows one
        // species, so the others may be off by up to (1 + 13) 1e-5 of the
        // feed's total (13 ions and waters in mirabilite), each species of
        // at most 6 atoms: within 1e-3 of the feed's atoms.
        // A negative amount is no result either: over a mere trace of water
        // (W = 1, the caller's own amounts) the phase-set solve's tolerance of
        // -1e-10 mol on a phase amount is a sizeable part of the feed.
        const double tol = (NPH == 1 && !(N > NEMPTY)) ? TRACETOL : BALANCETOL;
        if (IERR == 0 && !(holdsfeed({xdiss.data()}, {XAQ}, {XPH}, tol) && nonnegative({XAQ}, NAQ) &&
                           nonnegative({XPH}, NCOMP)))
            IERR = 1;
    }

    // Back to the caller's basis.
    for (int i = 1; i <= NAQ; ++i) xaq(i) = xaq(i) * W;
    for (int j = 1; j <= NCOMP; ++j) xph(j) = xph(j) * W;

    // Status 0 (or 1 with the outputs filled) only with finite numbers; after
    // this exit nothing the computation wrote holds Inf or NaN: a speciated
    // feed that is not finite gives way to the caller's feed.
    DS.ISATR = ratios ? 1 : 0;
    bool ok = finite({XAQ}, NAQ) && finite({XPH}, NCOMP) && finite({PROPS}, 20);
    if (ratios) ok = ok && finite({SATR}, 36) && finite({XIN}, NAQ);
    if (!ok) {
        if (!finite({XIN}, NCOMP))
            for (int j = 1; j <= NCOMP; ++j) xin(j) = xcaller(j);
        OVERFLOWEXIT(XAQ, XPH, SATR, PROPS, IERR);
    }
}

}  // namespace merux
