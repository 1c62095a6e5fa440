// The fixed suite of whole equilibrium computations that the benchmark times
// and the golden-output test pins down bit for bit: a handful of named feeds
// that take the main roads of a computation (no phase, one salt, two salts,
// the hydrate/anhydrous pair of sodium sulphate on both sides of its
// transition, ice, the sodium hydroxide hydrates, the two acids), and a batch
// of pseudo-random NaCl-Na2SO4-water feeds at 25 degC.
//
// Every feed is 1 kg of water plus the species amounts in mol, handed to the
// grams entry point EQLB. The batch comes from splitmix64 with a fixed seed and
// the top 53 bits of each draw, so that every build on every platform draws
// the same feeds (the standard library's distributions are not specified bit
// for bit).
#pragma once

#include <cstdint>

#include "model/tables.hpp"

namespace eqlbsuite {

using merux::MOLMASS;
using merux::NAQ;

// One computation: temperature (deg C) and the amounts (mol) of the 9
// aqueous species in 1000 g of water; the water entry is ignored.
struct Feed {
    const char* name;
    double TEMP;
    double mol[NAQ];  // H2O, Na+, H+, NN+, Cl-, HSO4-, SO4--, OH-, NN-
};

//                                 TEMP    H2O  Na+   H+  NN+  Cl-  HSO4- SO4-- OH-  NN-
inline constexpr Feed NAMED[] = {
    {"NaCl_1molal_25C",           25.0, {0,  1.0,  0,   0,  1.0,  0,    0,    0,   0}},  // one liquid
    {"NaCl_excess_25C",           25.0, {0, 10.0,  0,   0, 10.0,  0,    0,    0,   0}},  // halite
    {"NaCl_Na2SO4_excess_25C",    25.0, {0, 14.0,  0,   0,  8.0,  0,    3.0,  0,   0}},  // halite + thenardite
    {"Na2SO4_excess_20C",         20.0, {0,  6.0,  0,   0,  0,    0,    3.0,  0,   0}},  // mirabilite
    {"Na2SO4_excess_40C",         40.0, {0, 12.0,  0,   0,  0,    0,    6.0,  0,   0}},  // thenardite
    {"NaCl_1molal_m5C_ice",       -5.0, {0,  1.0,  0,   0,  1.0,  0,    0,    0,   0}},  // ice
    {"NaOH_concentrated_0C",       0.0, {0, 15.0,  0,   0,  0,    0,    0,   15.0, 0}},  // 2NaOH.7H2O
    {"H2SO4_rich_25C",            25.0, {0,  2.0, 10.0, 0,  0,    0,    6.0,  0,   0}},  // acid sulphate
    {"HCl_rich_25C",              25.0, {0,  4.0, 10.0, 0, 14.0,  0,    0,    0,   0}},  // acid chloride
};
inline constexpr int NNAMED = sizeof NAMED / sizeof NAMED[0];

inline constexpr double WATERG = 1000.0;  // g of water in every feed

// Grams of the 9 species of a feed, WIN(1..9) at W[0..8].
inline void grams(const double* mol, double* W) {
    W[0] = WATERG;
    for (int i = 2; i <= NAQ; ++i) W[i - 1] = mol[i - 1] * MOLMASS(i);
}

// ---------------------------------------------------------------- the batch

inline constexpr int NBATCH = 1000;
inline constexpr std::uint64_t BATCHSEED = 0x6d65727578ULL;
inline constexpr double BATCHTEMP = 25.0;   // deg C
inline constexpr double CLMAX = 6.5;        // mol chloride per kg of water, at most
inline constexpr double SO4MAX = 3.5;       // mol sulphate per kg of water, at most

// splitmix64: a 64-bit state stepped by the golden-ratio increment and mixed.
struct SplitMix64 {
    std::uint64_t s;
    std::uint64_t next() {
        std::uint64_t z = (s += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // uniform on [0, 1): the top 53 bits over 2^53, exact in a double
    double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
};

// The species amounts (mol per kg of water) of the batch's feed number b
// (0-based): chloride and sulphate drawn in this order, sodium to balance.
struct BatchFeed {
    double mol[NAQ];
};
inline void batch(BatchFeed* out) {
    SplitMix64 g{BATCHSEED};
    for (int b = 0; b < NBATCH; ++b) {
        const double cl = CLMAX * g.uniform();
        const double so4 = SO4MAX * g.uniform();
        double* m = out[b].mol;
        for (int i = 0; i < NAQ; ++i) m[i] = 0.0;
        m[1] = cl + 2.0 * so4;  // Na+
        m[4] = cl;              // Cl-
        m[6] = so4;             // SO4--
    }
}

}  // namespace eqlbsuite
