// The three simpler equilibrium entry points in front of the driver: moles of
// the 9 aqueous species (EQLBM), grams of the 9 species (EQLB) and grams of
// all 27 components with a starting phase list (EQLBX). Each builds the
// 27-entry mole feed, runs one computation and, in the gram forms, converts
// the amounts of a successful result back to grams.
#include <cmath>

#include "interface/driver.hpp"
#include "model/tables.hpp"

namespace merux {

namespace {

// Grams of a successful result, with the molar masses of this computation's
// set-up. Finite moles can still overflow on the way (1e306 mol of a
// placeholder ion of 199 g/mol): such grams are no result, and the call takes
// the driver's exit for a result that is not finite.
void grams(const V1<const double> xres, const V1<const double> pres, double* WAQ, double* WPH, double* SATR,
           double* PROPS, int& IERR) {
    const V1<double> waq{WAQ};
    const V1<double> wph{WPH};
    bool finite = true;
    for (int j = 1; j <= NCOMP; ++j) {
        wph(j) = pres(j) * MOLMASS(j);
        finite = finite && std::isfinite(wph(j));
    }
    for (int i = 1; i <= NAQ; ++i) {
        waq(i) = xres(i) * MOLMASS(i);
        finite = finite && std::isfinite(waq(i));
    }
    if (!finite) OVERFLOWEXIT(WAQ, WPH, SATR, PROPS, IERR);
}

}  // namespace

void EQLBM(const double& TEMP, const double* XIN, double* KFAC, double* XAQ, double* XPH, double* SATR,
           double* PROPS, double& TLIM, int& IERR) {
    const V1<const double> xin{XIN};
    const V1<double> xaq{XAQ};
    const V1<double> xph{XPH};

    Arr<int, 9> list;      // own phase list: no starting assemblage
    Arr<double, NCOMP> XF;  // the driver's feed; components 10..27 absent
    for (int i = 1; i <= 9; ++i) list(i) = 0;
    for (int i = 1; i <= NAQ; ++i) xaq(i) = 0.0;
    for (int j = 1; j <= NCOMP; ++j) xph(j) = 0.0;
    for (int j = 1; j <= NCOMP; ++j) XF(j) = 0.0;
    for (int i = 1; i <= NAQ; ++i) XF(i) = xin(i);

    EQLBMM(TEMP, XF.data(), KFAC, XAQ, XPH, list.data(), SATR, PROPS, TLIM, IERR);
}

void EQLB(const double& TEMP, const double* WIN, double* KFAC, double* WAQ, double* WPH, double* SATR,
          double* PROPS, double& TLIM, int& IERR) {
    const V1<const double> win{WIN};
    const V1<double> waq{WAQ};
    const V1<double> wph{WPH};

    for (int j = 1; j <= NCOMP; ++j) wph(j) = 0.0;
    for (int i = 1; i <= NAQ; ++i) waq(i) = 0.0;

    Arr<double, NAQ> moles;   // the species in mol
    Arr<double, NAQ> xres;    // species of the equilibrium solution, mol
    Arr<double, NCOMP> pres;  // separate phases by component number, mol
    for (int i = 1; i <= NAQ; ++i) moles(i) = win(i) / MOLMASS(i);

    EQLBM(TEMP, moles.data(), KFAC, xres.data(), pres.data(), SATR, PROPS, TLIM, IERR);

    if (IERR == 0) grams({xres.data()}, {pres.data()}, WAQ, WPH, SATR, PROPS, IERR);
}

void EQLBX(const double& TEMP, const double* WIN, double* KFAC, double* WAQ, double* WPH, int* IPHASE,
           double* SATR, double* PROPS, double& TLIM, int& IERR) {
    const V1<const double> win{WIN};
    const V1<double> waq{WAQ};
    const V1<double> wph{WPH};

    for (int j = 1; j <= NCOMP; ++j) wph(j) = 0.0;
    for (int i = 1; i <= NAQ; ++i) waq(i) = 0.0;

    // Moles with the molar masses as they stand before this computation's
    // set-up: the table values until the first computation, the stoichiometric
    // sums of the previous set-up after it.
    Arr<double, NCOMP> XF;
    Arr<double, NAQ> xres;
    Arr<double, NCOMP> pres;
    for (int j = 1; j <= NCOMP; ++j) XF(j) = win(j) / MOLMASS(j);

    EQLBMM(TEMP, XF.data(), KFAC, xres.data(), pres.data(), IPHASE, SATR, PROPS, TLIM, IERR);

    if (IERR == 0) grams({xres.data()}, {pres.data()}, WAQ, WPH, SATR, PROPS, IERR);
}

}  // namespace merux
