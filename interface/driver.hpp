// The equilibrium driver and the three simpler equilibrium entry points.
//
// EQLBMM runs one complete computation: model set-up, the feed dissolved into
// the 9 aqueous species and put on a kilogram-water basis, speciation of the
// feed, the phase-assemblage search, the properties of the result, and the
// amounts scaled back to the caller's basis. EQLBM (moles of the 9 species),
// EQLB (grams of the 9 species) and EQLBX (grams of all 27 components with a
// starting phase list) build the driver's feed and call it once.
//
// Array arguments point at their element 1: XIN/XPH/WIN/WPH 27 entries (9 for
// the species forms), KFAC 18, XAQ/WAQ 9, IPHASE 9, SATR 36, PROPS 20.
#pragma once

#include "model/arr.hpp"

namespace merux {

// Cells the driver owns.
struct DriverState {
    double VAPAMT;         // evaporated water handed to the system enthalpy, mol (0 on this road)
    Arr<int, 9> BUBLIST;   // vapour list returned by the bubble-pressure iteration
    int ISATR;             // 1 when the last computation wrote the saturation ratios
};
extern DriverState DS;

// Temperature TEMP in deg C. XIN is overwritten with the dissolved,
// charge-balanced feed per kilogram of water; KFAC entries are raised to at
// least 1e-11 in place; TLIM is set to 0 when the computation is abandoned on
// the CPU-time limit; IERR is 0 on success, 1 on failure.
void EQLBMM(const double& TEMP, double* XIN, double* KFAC, double* XAQ, double* XPH, int* IPHASE,
            double* SATR, double* PROPS, double& TLIM, int& IERR);

// The exit for a result that is not finite (or, in the gram forms, whose
// grams are not): status 1, the amounts XAQ(9) and XPH(27) and the properties
// record PROPS(20) cleared, and the saturation ratios SATR(36) too when the
// computation wrote them (DS.ISATR); what it did not write stays as given.
void OVERFLOWEXIT(double* XAQ, double* XPH, double* SATR, double* PROPS, int& IERR);

// The solve wrapper: phase search on the speciated feed XFEED (9 species per
// kilogram of water), then the system enthalpy of what it found. IPHLIST is
// the 12-entry working phase list, PHAMT(27) the phase amounts by list position.
void EQLBSOLVE(double T, double VAPPCT, const double* XFEED, double& VAPAMT, double* PHAMT, double* XAQ,
               double& HVAP, double& HPH, double& HSOL, int& NPH, int* IPHLIST, int& ISTAT);

// Moles of the 9 aqueous species (XIN not written), no starting phase list.
void EQLBM(const double& TEMP, const double* XIN, double* KFAC, double* XAQ, double* XPH, double* SATR,
           double* PROPS, double& TLIM, int& IERR);

// As EQLBM with grams (WIN not written); WAQ and WPH in grams, 0 unless IERR is 0.
void EQLB(const double& TEMP, const double* WIN, double* KFAC, double* WAQ, double* WPH, double* SATR,
          double* PROPS, double& TLIM, int& IERR);

// Grams of all 27 components (WIN not written) with the caller's phase list
// in and out; WAQ and WPH in grams, 0 unless IERR is 0.
void EQLBX(const double& TEMP, const double* WIN, double* KFAC, double* WAQ, double* WPH, int* IPHASE,
           double* SATR, double* PROPS, double& TLIM, int& IERR);

}  // namespace merux
