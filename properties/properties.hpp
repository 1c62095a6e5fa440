// Property calculations of an equilibrium state: enthalpies of components,
// phases, solution and system (enthalpies travel as H/R, in K or K*mol), the
// excess enthalpy of the solution from the temperature derivatives of the
// activity model, the bubble pressure of the solution, the summary properties
// (pH, ionic strength, mean activity coefficient, water activity) and the
// densities of the solution and of the solid phases, and the vapour-liquid
// split of a feed at a given pressure.
//
// Amounts in mol (the driver passes them per kilogram of water); species and
// component numbers are 1-based; arrays are passed as a pointer to element 1.
#pragma once

#include "model/arr.hpp"
#include "model/tables.hpp"

namespace merux {

struct PropState {
    // --- enthalpy work storage: written by every excess-enthalpy evaluation
    //     before it is read ---
    Arr<double, NAQ> HXMOLE;         // mole fractions handed to the activity routines
    Arr<double, NAQ> HLNGAM;         // ln gamma (written, not used by any enthalpy)
    Arr<double, NAQ> HDLNGDT;        // d ln gamma_i / dT, 1/K
    Mat<double, NAQ, NAQ> HDLNGDN;   // composition-derivative argument (untouched in mode 2)

    // --- solution enthalpy routine ---
    Arr<double, NAQ> SOLNAMT;        // SOLNENTH's copy of the feed, left speciated at Tref

    // --- bubble-pressure iteration ---
    Arr<double, NAQ> PVAP;           // fugacity (bar) the solution imposes on each vapour component
    Arr<double, NAQ + 1> XBUB;       // variables: vapour mole fractions y_1..y_NV, then P (bar)
    Mat<double, 50, NAQ + 2> BUBJAC; // Jacobian columns 1..N, residuals / Newton step in column N+1

    // --- vapour-liquid split ---
    Arr<double, NAQ> VAPSPEC;        // VAPEQLB2: reduced feed, then the vapour as species amounts

    // ===== engineer "props-2" (bubble pressure, vapour split): further cells below =====

    // ===== end of the "props-2" section =====
};

extern PropState PS;

// ---------------------------------------------------------------- enthalpies

// H_K(T)/R in K: formation enthalpy at 298.15 K plus the integral of
// Cp = a + b T + c/(T - 200) from 298.15 K to T.
double COMPENTH(int K, double T);

// H/R (K*mol) of VAPAMT mol of water taken from liquid at 298.15 K to vapour at
// T: sensible heat of the liquid plus the heat of vaporisation at T (0 below
// 1e-20 mol).
double WATVAPENTH(double T, double VAPAMT);

// Excess enthalpy over R (K*mol) of the amounts XAQ(1..9), -T^2 sum n_i d ln gamma_i/dT,
// at the temperature state the model was last set to (which must be T).
// XAQ is not changed.
void EXCESSENTH(double T, const double* XAQ, double& HEXC);

// Enthalpy over R of an equilibrium system at T: the NPH separate phases
// IPHASE(1..NPH) with amounts PHAMT(1..NPH) into HPH; the solution XAQ,
// re-speciated in place at T, into HSOL (ideal plus excess part); VAPAMT mol of
// evaporated water into HVAP. On a time-out only HPH is written.
void SYSENTHALPY(double T, double* XAQ, const double* PHAMT, double VAPAMT, const int* IPHASE, int NPH,
                 double& HSOL, double& HPH, double& HVAP);

// Enthalpy over R of the solution of the feed XAQ (not changed) at T relative to
// its ideal solution speciated at 298.15 K (MODE 1: real minus reference) or at
// T (other MODE: reference minus real). MODE 1 leaves the model state at
// 298.15 K. HSOLREL is not written on a time-out.
void SOLNENTH(double T, const double* XAQ, int MODE, double& HSOLREL);

// ---------------------------------------------------------------- bubble pressure

// Bubble pressure of the solution XAQ(1..9) (not changed) at TSYS into PSYS, by a
// damped Newton iteration on the vapour mole fractions and the pressure; the
// vapour list into VLIST(1..NVAPLIST). ISTAT 0 converged, 1 otherwise (PSYS then
// the sum of the equilibrium fugacities, or untouched on an early return).
// Preconditions: TSYS, PSYS (start pressure), IVAPFLAG = 1, model state of T.
void BUBBLEP(const double* XAQ, int* VLIST, int& ISTAT);

// Residuals of the bubble-pressure equations at XBUB(1..NBUB) (y_1..y_NV, P):
// p_i - phi_i P y_i for each vapour component, then sum y - 1. Sets PSYS = P
// and evaluates the vapour fugacities there.
void BUBBLERES(int NBUB, const double* PVAP, const double* XBUB, double* RESID);

// ---------------------------------------------------------------- vapour-liquid split

// Speciates the feed XFEED(1..9) at T and, when its bubble pressure exceeds P,
// splits it at T and P into the liquid XLIQ and the vapour XVAP (as species
// amounts); HSOL and HPH the enthalpies over R of liquid and vapour. A positive
// CHECK enables the mass check of the split.
void VAPEQLB(double T, double& P, const double* XFEED, double* XLIQ, double* XVAP, double CHECK, double& HSOL,
             double& HPH);

// The split for a feed whose reduced form holds no charged species above 1e-5 mol
// among its first NCHK species; lists the vapour components found in the vapour
// (IVOUT(1..NVOUT), amounts XVOUT) and the liquid XLIQ. IVSTAT 1 when something
// is listed, 0 otherwise.
void VAPEQLB2(double T, double& P, int NCHK, const double* XFEED, int* IVOUT, double* XLIQ, double* XVOUT,
              int& NVOUT, int& IVSTAT);

// ---------------------------------------------------------------- summary properties

// Molal ionic strength, pH (molality of H+ times the mean molal coefficient of
// all ions), mean molal activity coefficient and water activity of the solution
// XAQ(1..9), from the ln gamma of the last activity evaluation (which must be
// of this solution). XAQ(1) is raised in place to at least 1e-30.
void SOLNPROPS(double* XAQ, double& IONIC, double& PH, double& GMEAN, double& AW);

// Density (kg/m3) of the solution XAQ(1..9) at T with molal ionic strength IONIC:
// pure water plus the apparent molar volumes of the ions.
void SOLNDENS(double T, const double* XAQ, double IONIC, double& RHO);

// Mass-weighted harmonic mean density (kg/m3) of the solid phases XPH(1..27)
// (mol by component number); 0 when HCl(g) is among them or nothing counts.
void SOLIDDENS(const double* XPH, double& RHO);

// Density of pure liquid water (kg/m3) at T; below 0 deg C that of 0 deg C.
void WATERDENS(double T, double& RHO);

// Molal ionic strength of XAQ(1..9); sum z^2 n itself (no half, no division)
// when the water is 1e-10 mol or less.
void IONSTR(const double* XAQ, double& IONIC);

}  // namespace merux
