// Compiled-in data set of the Na-H-Cl-SO4-OH-H2O model: the 27 components, their
// 9 aqueous species, thermochemical data, stoichiometry, UNIQUAC parameters,
// critical constants and the coefficients of the two density correlations.
//
// j is a component number (1..NCOMP), i a species number (1..NAQ); the species
// are the first nine components. Everything here is read-only except MOLMASS of
// components 10..27, which the model set-up rewrites with the stoichiometric sums.
#pragma once

#include "model/arr.hpp"

namespace merux {

inline constexpr int NCOMP = 27;   // components
inline constexpr int NAQ = 9;      // aqueous species, water included
inline constexpr int NION = 8;     // ions (species after water)
inline constexpr int IBALCAT = 4;  // placeholder cation NN+; the placeholder anion NN- is species NAQ

// A text field of 40 single-byte characters (ISO 8859-1), blank-padded, no terminator.
// The middle dot of the formulas is the byte 0xB7.
struct Text40 {
    char c[40];
};

extern const Arr<Text40, NCOMP> COMPFORM;  // formula
extern const Arr<Text40, NCOMP> COMPNAME;  // name
extern const Arr<int, NCOMP> COMPID;       // identification number (555 = Ice)
extern const Arr<int, NCOMP> PHASETYPE;    // 1 aqueous species, 2 pure phase, 3 vapour

extern Arr<double, NCOMP> MOLMASS;       // g/mol; 10..27 rewritten by the set-up
extern const Arr<double, NCOMP> DHF;     // kJ/mol at 298.15 K
extern const Arr<double, NCOMP> DGF;     // kJ/mol at 298.15 K
extern const Mat<double, 3, NCOMP> CPCOEF;  // Cp = a + b T + c/(T - 200), J/(mol K)
extern const Arr<double, NCOMP> SOLIDRHO;   // kg/m3 of the pure condensed phase

extern const Arr<double, NCOMP> ACENTRIC;  // acentric factor
extern const Arr<double, NCOMP> PCRIT;     // bar
extern const Arr<double, NCOMP> TCRIT;     // K

extern const Arr<int, NAQ> CHARGE;      // charge number
extern const Arr<double, NAQ> QPAR;     // UNIQUAC surface parameter q
extern const Arr<double, NAQ> RPAR;     // UNIQUAC volume parameter r

extern const Mat<int, NAQ, NCOMP> STOICH;        // STOICH(i, j): species i in one unit of component j
extern const Arr3<double, 3, NAQ, NAQ> UIJPAR;   // UIJPAR(1, i, j) = u0 (K), (2, i, j) = uT (K/K)
extern const Mat<double, 6, NION> VIONCOEF;      // apparent molar volume of ion k+1, cm3/mol
extern const Arr<double, 7> RHOWCOEF;            // Kell's equation for liquid water, kg/m3

}  // namespace merux
