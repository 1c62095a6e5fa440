// What a fuzzer's bytes mean to the equilibrium calls, and what must hold after
// any call whatever the arguments.
//
// Every argument is drawn from the bytes: temperatures across and beyond the
// model's range, amounts from zero through tiny and huge to negative, NaN and
// +-Inf, K factors likewise, phase lists with any integers, and small time
// limits (0 or 1 s, or negative) so that no single input can stall the run.
// Most draws give values a simulator could plausibly pass; the rest are the
// values it passes when its own model has gone wrong.
//
// Each argument lives in a buffer of its own with guard cells on either side.
// The guards carry a known pattern and, under AddressSanitizer, are poisoned,
// so that a read or a write outside the documented size is reported at once;
// after the call the patterns are checked as well.
//
// A violated invariant prints what failed and aborts, which libFuzzer records
// as a crash together with the input that caused it.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FUZZ_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define FUZZ_ASAN 1
#endif
#if FUZZ_ASAN
#include <sanitizer/asan_interface.h>
#endif

#include "model/model.hpp"

#if MERUX_FUZZ_EXPORTS
#include "merux.h"
#else
#include "interface/driver.hpp"
#endif

namespace fuzzargs {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// Prints the arguments of the input being run, set by the target.
inline void (*describe)() = nullptr;

[[noreturn]] inline void fail(const char* what, int index = 0) {
    std::fprintf(stderr, "\n*** invariant violated: %s (entry %d)\n", what, index);
    if (describe) describe();
    std::abort();
}

// The fuzzer's bytes, read front to back; zeros once they run out.
struct Bytes {
    const uint8_t* p;
    size_t n;
    size_t k = 0;

    uint8_t u8() { return k < n ? p[k++] : 0; }
    unsigned u16() { return u8() | (unsigned(u8()) << 8); }
    // a fraction in [0, 1]
    double frac() { return u16() / 65535.0; }
    double raw() {
        uint64_t b = 0;
        for (int i = 0; i < 8; ++i) b |= uint64_t(u8()) << (8 * i);
        double d;
        std::memcpy(&d, &b, sizeof d);
        return d;
    }

    // Temperature, deg C: mostly -80..300 (the data reach from about -60 to
    // 250), then the borders of the heat-capacity form at 200 K and the values
    // no model has.
    double temperature() {
        switch (u8() % 16) {
            case 0: return NaN;
            case 1: return Inf;
            case 2: return -Inf;
            case 3: return raw();
            case 4: return -273.15;
            case 5: return -73.15;              // 200 K
            case 6: return -73.15 + 1e-9 * u8();
            case 7: return u8() % 2 ? 1e300 : -1e300;
            case 8: return 1000.0 * frac() - 500.0;
            default: return 380.0 * frac() - 80.0;
        }
    }

    // An amount (mol or g) whose plausible size is up to `scale`: a quarter of
    // the draws are 0, as most species of a real feed are.
    double amount(double scale) {
        switch (u8() % 16) {
            case 0: case 1: case 2: case 3: return 0.0;
            case 4: return 4.9406564584124654e-324 * (1 + u8());  // subnormal
            case 5: return 1e-12 * u8();
            case 6: return -scale * frac();
            case 7: return NaN;
            case 8: return u8() % 2 ? Inf : -Inf;
            case 9: return u8() % 2 ? 1e300 : 1e30 * u8();
            case 10: return raw();
            case 11: return 1e-6 * scale * frac();
            default: return scale * frac();
        }
    }

    // A factor on an equilibrium constant: mostly 1.
    double kfactor() {
        switch (u8() % 16) {
            case 10: return 0.0;
            case 11: return -frac();
            case 12: return NaN;
            case 13: return u8() % 2 ? Inf : -Inf;
            case 14: return raw();
            case 15: return std::exp(60.0 * frac() - 30.0);
            default: return 1.0;
        }
    }

    // A CPU-time limit that bounds the call to about two seconds.
    double timelimit() {
        switch (u8() % 8) {
            case 0: case 1: return 0.0;
            case 2: return 1.0;
            case 3: return -1.0;
            case 4: return 0.5;
            case 5: return -Inf;
            case 6: return 4.9406564584124654e-324;
            default: return 0.999999;
        }
    }

    // A phase-list entry: mostly a component number 0..27, then anything.
    int phase() {
        const uint8_t s = u8();
        if (s < 200) return s % 28;
        switch (s % 8) {
            case 0: return -1;
            case 1: return 28 + u8();
            case 2: return std::numeric_limits<int>::max();
            case 3: return std::numeric_limits<int>::min();
            case 4: return -int(u8());
            default: return int(u16() | (u16() << 16));
        }
    }
};

// A caller's argument of N cells of type T with G guard cells on either side.
template <class T, int N>
struct Guarded {
    static constexpr int G = 8;
    alignas(64) T buf[G + N + G];

    static T pattern() {
        T t;
        std::memset(&t, 0xA5, sizeof t);  // -1.3e-130 as a double, a large negative int
        return t;
    }
    Guarded() {
        for (int i = 0; i < G; ++i) buf[i] = buf[G + N + i] = pattern();
        poison(true);
    }
    ~Guarded() { poison(false); }
    Guarded(const Guarded&) = delete;
    Guarded& operator=(const Guarded&) = delete;

    void poison(bool on) {
#if FUZZ_ASAN
        if (on) {
            ASAN_POISON_MEMORY_REGION(buf, G * sizeof(T));
            ASAN_POISON_MEMORY_REGION(buf + G + N, G * sizeof(T));
        } else {
            ASAN_UNPOISON_MEMORY_REGION(buf, sizeof buf);
        }
#else
        (void)on;
#endif
    }
    T* p() { return buf + G; }
    T& operator[](int i) { return buf[G + i]; }  // 0-based, as the caller sees it
    const T& operator[](int i) const { return buf[G + i]; }

    // the guards still hold their pattern
    void check(const char* name) {
        poison(false);
        const T pat = pattern();
        for (int i = 0; i < G; ++i)
            if (std::memcmp(&buf[i], &pat, sizeof pat) != 0 || std::memcmp(&buf[G + N + i], &pat, sizeof pat) != 0) {
                std::fprintf(stderr, "\n*** %s written outside its %d cells\n", name, N);
                if (describe) describe();
                std::abort();
            }
        poison(true);
    }
    void copyto(T* dst) const { std::memcpy(dst, buf + G, N * sizeof(T)); }
    bool same(const T* src) const { return std::memcmp(src, buf + G, N * sizeof(T)) == 0; }
};

// What the caller's output arrays hold before the call: finite, recognisable.
constexpr double PREFILL = -7777.25;

template <int N>
void expectFinite(const Guarded<double, N>& a, const char* what) {
    for (int i = 0; i < N; ++i)
        if (!std::isfinite(a[i])) fail(what, i + 1);
}

// A returned phase list: component numbers 1..27 in the leading slots, zeros
// after them.
inline void expectPhaseList(const Guarded<int, 9>& l) {
    bool ended = false;
    for (int i = 0; i < 9; ++i) {
        if (l[i] == 0) ended = true;
        else if (ended || l[i] < 1 || l[i] > merux::NCOMP) fail("returned phase list", i + 1);
    }
}

// The invariants every equilibrium call shares: a status of 0 or 1; entries
// 11..20 of the properties record 0; with status 0 every amount, ratio and
// property finite, every ratio that was written non-negative, the time limit
// as given.
template <int NAQOUT>
void expectSound(int IERR, const Guarded<double, NAQOUT>& XAQ, const Guarded<double, 27>& XPH,
                 const Guarded<double, 36>& SATR, const Guarded<double, 20>& PROPS, double TLIMin, double TLIMout) {
    if (IERR != 0 && IERR != 1) fail("status", IERR);
    for (int k = 10; k < 20; ++k)
        if (PROPS[k] != 0.0) fail("properties record beyond entry 10", k + 1);
    // MERUX_FUZZ_LENIENT set: skip the finiteness checks (to look past them for other faults)
    static const bool lenient = std::getenv("MERUX_FUZZ_LENIENT") != nullptr;
    if (IERR != 0 || lenient) return;
    expectFinite(XAQ, "solution amount with status 0");
    expectFinite(XPH, "phase amount with status 0");
    expectFinite(PROPS, "property with status 0");
    for (int k = 0; k < 36; ++k) {
        if (SATR[k] == PREFILL) continue;  // left as the caller gave it
        if (!std::isfinite(SATR[k]) || SATR[k] < 0.0) fail("saturation ratio with status 0", k + 1);
    }
    if (std::memcmp(&TLIMin, &TLIMout, sizeof TLIMin) != 0) fail("time limit changed with status 0");
}

// A result with status 0 holds the elements Na, Cl, S, H and O of its feed:
// feed (NIN = 9 species or 27 components), solution xaq (9) and separate
// phases xph (27), all in mol. To 1e-9 of the feed's atoms plus 2e-10 mol per
// kilogram of its water (1 kg below 1e-11 kg), or to 1e-3 when the feed was
// taken whole as one pure phase with no solution, its trace of other solutes
// gone with it. Sums beyond the range of doubles cannot be compared and pass.
template <int NIN>
void expectHeld(const double* feed, const double* xaq, const double* xph) {
    using merux::NAQ;
    using merux::NCOMP;
    using merux::STOICH;
    // atoms of each element in the species H2O Na+ H+ NN+ Cl- HSO4- SO4-- OH- NN-
    static constexpr int ATOMS[5][9] = {{0, 1, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 1, 0, 0, 0, 0},
                                        {0, 0, 0, 0, 0, 1, 1, 0, 0}, {2, 0, 1, 0, 0, 1, 0, 1, 0},
                                        {1, 0, 0, 0, 0, 4, 4, 1, 0}};
    double nf[9] = {}, nr[9] = {};
    for (int i = 0; i < NAQ; ++i) {
        nf[i] = feed[i];
        nr[i] = xaq[i] + xph[i];
    }
    for (int j = NAQ + 1; j <= NCOMP; ++j)
        for (int i = 1; i <= NAQ; ++i) {
            if (j <= NIN) nf[i - 1] += STOICH(i, j) * feed[j - 1];
            nr[i - 1] += STOICH(i, j) * xph[j - 1];
        }
    int phases = 0;
    for (int j = 0; j < NCOMP; ++j) phases += xph[j] != 0.0;
    bool empty = true;
    for (int i = 1; i < NAQ; ++i) empty = empty && xaq[i] == 0.0;
    double W = nf[0] * merux::MOLMASS(1) / 1000.0;
    if (!(W >= 1e-11)) W = 1.0;
    const double rel = phases == 1 && empty ? 1e-3 : 1e-9;
    double atoms = 0.0;
    for (int e = 0; e < 5; ++e)
        for (int i = 0; i < NAQ; ++i) atoms += ATOMS[e][i] * std::fabs(nf[i]);
    for (int e = 0; e < 5; ++e) {
        double df = 0.0, dr = 0.0;
        for (int i = 0; i < NAQ; ++i) {
            df += ATOMS[e][i] * nf[i];
            dr += ATOMS[e][i] * nr[i];
        }
        if (!std::isfinite(atoms) || !std::isfinite(df) || !std::isfinite(dr) || !std::isfinite(W)) return;
        if (std::fabs(dr - df) > rel * atoms + 2e-10 * W) fail("element of the feed not held with status 0", e + 1);
    }
}

// The library's own "a computation timed out" flag, for the repeat check.
inline bool timedout() { return merux::MS.ITIMEOUT == 1; }

// The calls, through the exported C functions when the build has them.
inline void callEQLB(double* TEMP, const double* WIN, double* KFAC, double* WAQ, double* WPH, double* SATR,
                     double* PROPS, double* TLIM, int* IERR) {
#if MERUX_FUZZ_EXPORTS
    ::EQLB(TEMP, WIN, KFAC, WAQ, WPH, SATR, PROPS, TLIM, IERR);
#else
    merux::EQLB(*TEMP, WIN, KFAC, WAQ, WPH, SATR, PROPS, *TLIM, *IERR);
#endif
}
inline void callEQLBM(double* TEMP, const double* XIN, double* KFAC, double* XAQ, double* XPH, double* SATR,
                      double* PROPS, double* TLIM, int* IERR) {
#if MERUX_FUZZ_EXPORTS
    ::EQLBM(TEMP, XIN, KFAC, XAQ, XPH, SATR, PROPS, TLIM, IERR);
#else
    merux::EQLBM(*TEMP, XIN, KFAC, XAQ, XPH, SATR, PROPS, *TLIM, *IERR);
#endif
}
inline void callEQLBX(double* TEMP, const double* WIN, double* KFAC, double* WAQ, double* WPH, int* IPHASE,
                      double* SATR, double* PROPS, double* TLIM, int* IERR) {
#if MERUX_FUZZ_EXPORTS
    ::EQLBX(TEMP, WIN, KFAC, WAQ, WPH, IPHASE, SATR, PROPS, TLIM, IERR);
#else
    merux::EQLBX(*TEMP, WIN, KFAC, WAQ, WPH, IPHASE, SATR, PROPS, *TLIM, *IERR);
#endif
}
inline void callEQLBMM(double* TEMP, double* XIN, double* KFAC, double* XAQ, double* XPH, int* IPHASE, double* SATR,
                       double* PROPS, double* TLIM, int* IERR) {
#if MERUX_FUZZ_EXPORTS
    ::EQLBMM(TEMP, XIN, KFAC, XAQ, XPH, IPHASE, SATR, PROPS, TLIM, IERR);
#else
    merux::EQLBMM(*TEMP, XIN, KFAC, XAQ, XPH, IPHASE, SATR, PROPS, *TLIM, *IERR);
#endif
}

}  // namespace fuzzargs
