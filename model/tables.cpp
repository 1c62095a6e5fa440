// Values of the compiled-in data set. Each decimal is the shortest one that
// converts to the stored double.
#include "model/tables.hpp"

namespace merux {
namespace {

// A 40-character blank-padded field from a literal (no terminator kept).
constexpr Text40 field(const char* s) {
    Text40 t{};
    int n = 0;
    while (s[n] != '\0' && n < 40) {
        t.c[n] = s[n];
        ++n;
    }
    for (; n < 40; ++n) t.c[n] = ' ';
    return t;
}

// The middle dot of the hydrate formulas is the single byte 0xB7 (ISO 8859-1),
// kept as a literal of its own so that it cannot merge with a following digit.
#define DOT "\xB7"

}  // namespace

const Arr<Text40, NCOMP> COMPFORM = {{
    field("H2O"), field("Na+"), field("H+"), field("NN+"), field("Cl-"),
    field("HSO4-"), field("SO4--"), field("OH-"), field("NN-"),
    field("NaCl"), field("NaCl" DOT "2H2O"), field("NaHSO4"), field("NaHSO4" DOT "H2O"),
    field("Na2SO4" DOT "NaHSO4"), field("Na2SO4"), field("Na2SO4" DOT "10H2O"),
    field("NaOH"), field("NaOH" DOT "H2O"), field("NaOH" DOT "2H2O"), field("2NaOH" DOT "7H2O"),
    field("NaOH" DOT "4H2O"), field("NaOH" DOT "5H2O"), field("NaOH" DOT "7H2O"),
    field("Ice"), field("H2SO4(l)"), field("HCl(g)"), field("H2O(g)"),
}};

#undef DOT

const Arr<Text40, NCOMP> COMPNAME = {{
    field("Water (liquid)"),
    field("Sodium"),
    field("Hydrogen"),
    field("Unknownp"),
    field("Chloride"),
    field("Hydrogen sulphate"),
    field("Sulfate"),
    field("Hydroxide"),
    field("Unknownm"),
    field("Halite; Sodium chloride"),
    field("Hydrohalite"),
    field("Sodium hydrogen sulfate"),
    field("Sodium hydrogen sulfate monohydrate"),
    field("Sodium sulfate bisulfate Na3H(SO4)2"),
    field("Thenardite"),
    field("Mirabilite; glaubersalt"),
    field("Sodium hydroxide (caustic soda)"),
    field("Sodium hydroxide monohydrate"),
    field("Sodium hydroxide dihydrate"),
    field("Sodium hydroxide trihemihydrate"),
    field("Sodium hydroxide tetrahydrate"),
    field("Sodium hydroxide pentahydrate"),
    field("Sodium hydroxide heptahydrate"),
    field("Ice"),
    field("Sulphuric acid"),
    field("Hydrochloric acid (gas)"),
    field("Water (gas)"),
}};

const Arr<int, NCOMP> COMPID = {{1,   100, 110, 199, 200, 217, 201, 204, 299, 310, 331, 674, 333, 460,
                                 322, 317, 383, 492, 491, 490, 489, 487, 486, 555, 631, 647, 709}};

const Arr<int, NCOMP> PHASETYPE = {{1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2,
                                    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3}};

Arr<double, NCOMP> MOLMASS = {{
    18.01528, 22.9897693, 1.00794, 199, 35.453, 97.07054, 96.0626, 17.00734, 199,
    58.4427693, 94.4733293, 120.060309, 138.075589, 262.102448, 142.042139, 322.194939,
    39.9971093, 58.0123893, 76.0276693, 206.101179, 112.058229, 130.073509, 166.104069,
    18.01528, 98.07848, 36.46094, 18.01528,
}};

const Arr<double, NCOMP> DHF = {{
    -285.83, -240.12, 0, 0, -167.159, -887.34, -909.27, -230.2433, 0,
    -410.8543, -994.9283, -1122.595, -1428.088, -2516.952, -1386.448, -4323.844,
    -411.75, -743.8485, -1044.461, -2953.261, -1621.858, -1911.657, -2490.089,
    -292.7878, -813.989, -92.3649, -241.818,
}};

const Arr<double, NCOMP> DGF = {{
    -237.129, -261.905, 0, 0, -131.228, -755.91, -744.53, -157.2481, 0,
    -384.2121, -858.6947, -999.4689, -1241.322, -2274.731, -1270.034, -3646.426,
    -376.4001, -630.2666, -872.8342, -2471.416, -1355.239, -1593.279, -2068.957,
    -236.521, -690.003, -9.5299, -228.572,
}};

// Columns (a, b, c) per component.
const Mat<double, 3, NCOMP> CPCOEF = {{
    58.36952, 0.0389611, 523.8794,     // H2O
    228.9236, -0.3571382, -7893.5,     // Na+
    0, 0, 0,                           // H+
    0, 0, 0,                           // NN+
    785.4896, -1.949953, -32619,       // Cl-
    136.4793, -0.4176698, 1407,        // HSO4-
    1245.47, -3.029703, -58525,        // SO4--
    1418.157, -3.445769, -51473,       // OH-
    0, 0, 0,                           // NN-
    50.5, 0, 0,                        // NaCl
    131, 0, 0,                         // NaCl.2H2O
    100, 0, 0,                         // NaHSO4
    150, 0, 0,                         // NaHSO4.H2O
    228, 0, 0,                         // Na2SO4.NaHSO4
    128.2, 0, 0,                       // Na2SO4
    528, 0, 0,                         // Na2SO4.10H2O
    59.54, 0, 0,                       // NaOH
    90.17, 0, 0,                       // NaOH.H2O
    138, 0, 0,                         // NaOH.2H2O
    700, 0, 0,                         // 2NaOH.7H2O
    234, 0, 0,                         // NaOH.4H2O
    282, 0, 0,                         // NaOH.5H2O
    378, 0, 0,                         // NaOH.7H2O
    48, 0, 0,                          // Ice
    138.91, 0, 0,                      // H2SO4(l)
    29.12, 0, 0,                       // HCl(g)
    33.577, 0, 0,                      // H2O(g)
}};

const Arr<double, NCOMP> SOLIDRHO = {{
    0, 0, 0, 0, 0, 0, 0, 0, 0,
    2163, 1610, 2740, 1800, 2450, 2663, 1466, 2130, 1750, 1800, 1510, 1410, 1300, 1200,
    916.7, 1841, 0, 0,
}};

const Arr<double, NCOMP> ACENTRIC = {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.1315, 0.344}};
const Arr<double, NCOMP> PCRIT = {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                   0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 83.1, 220.64}};
const Arr<double, NCOMP> TCRIT = {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                   0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 324.65, 647.096}};

const Arr<int, NAQ> CHARGE = {{0, 1, 1, 1, -1, -1, -2, -1, -1}};
const Arr<double, NAQ> QPAR = {{1.4, 1.17, 1e-16, 1e-16, 10.4, 10.53, 14.13, 9.01, 1e-16}};
const Arr<double, NAQ> RPAR = {{0.92, 1.29, 0.13779, 0.13779, 10.82, 10.01, 14.43, 10.06, 0.13779}};

// One column per component: species H2O, Na+, H+, NN+, Cl-, HSO4-, SO4--, OH-, NN-.
const Mat<int, NAQ, NCOMP> STOICH = {{
    -1, 0, 1, 0, 0, 0, 0, 1, 0,   // H2O = H+ + OH-
    0, 1, 0, 0, 0, 0, 0, 0, 0,    // Na+
    0, 0, 1, 0, 0, 0, 0, 0, 0,    // H+
    0, 0, 0, 1, 0, 0, 0, 0, 0,    // NN+
    0, 0, 0, 0, 1, 0, 0, 0, 0,    // Cl-
    0, 0, 1, 0, 0, -1, 1, 0, 0,   // HSO4- = H+ + SO4--
    0, 0, 0, 0, 0, 0, 1, 0, 0,    // SO4--
    0, 0, 0, 0, 0, 0, 0, 1, 0,    // OH-
    0, 0, 0, 0, 0, 0, 0, 0, 1,    // NN-
    0, 1, 0, 0, 1, 0, 0, 0, 0,    // NaCl
    2, 1, 0, 0, 1, 0, 0, 0, 0,    // NaCl.2H2O
    0, 1, 0, 0, 0, 1, 0, 0, 0,    // NaHSO4
    1, 1, 0, 0, 0, 1, 0, 0, 0,    // NaHSO4.H2O
    0, 3, 0, 0, 0, 1, 1, 0, 0,    // Na2SO4.NaHSO4
    0, 2, 0, 0, 0, 0, 1, 0, 0,    // Na2SO4
    10, 2, 0, 0, 0, 0, 1, 0, 0,   // Na2SO4.10H2O
    0, 1, 0, 0, 0, 0, 0, 1, 0,    // NaOH
    1, 1, 0, 0, 0, 0, 0, 1, 0,    // NaOH.H2O
    2, 1, 0, 0, 0, 0, 0, 1, 0,    // NaOH.2H2O
    7, 2, 0, 0, 0, 0, 0, 2, 0,    // 2NaOH.7H2O
    4, 1, 0, 0, 0, 0, 0, 1, 0,    // NaOH.4H2O
    5, 1, 0, 0, 0, 0, 0, 1, 0,    // NaOH.5H2O
    7, 1, 0, 0, 0, 0, 0, 1, 0,    // NaOH.7H2O
    1, 0, 0, 0, 0, 0, 0, 0, 0,    // Ice
    0, 0, 1, 0, 0, 1, 0, 0, 0,    // H2SO4(l)
    0, 0, 1, 0, 1, 0, 0, 0, 0,    // HCl(g)
    1, 0, 0, 0, 0, 0, 0, 0, 0,    // H2O(g)
}};

namespace {

// u0 (K) and uT (K/K) of each species pair; both matrices are symmetric, so
// row-by-row and column-by-column reading agree.
constexpr double U0[NAQ][NAQ] = {
    {0, 639.2041, 10000, 10000, 1528.906, 595.5283, 711.4189, 205.3527, 10000},
    {639.2041, 0, 1e9, 1e10, 1375.874, 389.4839, 610.2777, 991.6232, 1e10},
    {10000, 1e9, 0, 1e9, 1e9, 1e9, 1e9, 1e9, 1e9},
    {10000, 1e10, 1e9, 0, 1e10, 1e10, 1e10, 1e10, 1e10},
    {1528.906, 1375.874, 1e9, 1e10, 2282.937, 1e10, 2032.767, 1911.045, 1e10},
    {595.5283, 389.4839, 1e9, 1e10, 1e10, 1650.147, 1206.639, 1e10, 1e10},
    {711.4189, 610.2777, 1e9, 1e10, 2032.767, 1206.639, 1229.975, 1037.409, 1e10},
    {205.3527, 991.6232, 1e9, 1e10, 1911.045, 1e10, 1037.409, 947.2529, 1e10},
    {10000, 1e10, 1e9, 1e10, 1e10, 1e10, 1e10, 1e10, 0},
};
constexpr double UT[NAQ][NAQ] = {
    {0, 0.17258, 0, 0, 14.906, 5.1516, 6.0207, 0.80532, 0},
    {0.17258, 0, 0, 0, 15.253, 3.6883, 6.449, -2.0999, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {14.906, 15.253, 0, 0, 14.485, 0, 12.853, 15.077, 0},
    {5.1516, 3.6883, 0, 0, 0, 3.5402, 5.597, 0, 0},
    {6.0207, 6.449, 0, 0, 12.853, 5.597, 5.0984, 4.9827, 0},
    {0.80532, -2.0999, 0, 0, 15.077, 0, 4.9827, 0.063389, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
};

constexpr Arr3<double, 3, NAQ, NAQ> makeUij() {
    Arr3<double, 3, NAQ, NAQ> u{};
    for (int i = 1; i <= NAQ; ++i)
        for (int j = 1; j <= NAQ; ++j) {
            u(1, i, j) = U0[i - 1][j - 1];
            u(2, i, j) = UT[i - 1][j - 1];
            u(3, i, j) = 0;
        }
    return u;
}

}  // namespace

const Arr3<double, 3, NAQ, NAQ> UIJPAR = makeUij();

// Columns c1..c6 for the ions Na+, H+, NN+, Cl-, HSO4-, SO4--, OH-, NN-.
const Mat<double, 6, NION> VIONCOEF = {{
    -4.103, 0.09957, -0.001052, 2.103, -0.04138, 0.0009254,       // Na+
    0, 0, 0, 0, 0, 0,                                             // H+
    0, 0, 0, 0, 0, 0,                                             // NN+
    20.03, -0.005746, -2.545e-7, 0.2087, 0.01792, -0.0006599,     // Cl-
    34.58, 0.1396, -0.002875, 2.949, -0.02385, 0.0006994,         // HSO4-
    25.57, -0.004484, -0.001527, 0.6497, 0.02981, -0.0005129,     // SO4--
    -1.629, -0.05426, 0.0002616, 1.68, 0.03375, -0.0007432,       // OH-
    0, 0, 0, 0, 0, 0,                                             // NN-
}};

const Arr<double, 7> RHOWCOEF = {{999.83952, 16.945176, -0.0079870401, -4.6170461e-5, 1.0556302e-7,
                                  -2.8054253e-10, 0.01687985}};

}  // namespace merux
