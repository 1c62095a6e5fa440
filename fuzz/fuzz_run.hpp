// One fuzzed equilibrium call: every argument drawn from the bytes into its
// guarded buffer, the call, and the checks that hold whatever the input. One
// input in four is run a second time from the same arguments, which must give
// the same bytes (unless either run reached the time limit).
//
// Layout of the bytes: a flag byte, the temperature, the feed (9 or 27
// amounts), 18 K factors, the time limit, then (for the calls that take one)
// 9 phase-list entries; bytes that run out read as 0.
#pragma once

#include "fuzz_args.hpp"

namespace fuzzargs {

// What one export takes: NIN feed entries, grams or moles, a phase list or not.
template <int NIN>
struct Args {
    Guarded<double, 1> TEMP;
    Guarded<double, NIN> XIN;
    Guarded<double, 18> KFAC;
    Guarded<double, 9> XAQ;
    Guarded<double, 27> XPH;
    Guarded<int, 9> IPHASE;
    Guarded<double, 36> SATR;
    Guarded<double, 20> PROPS;
    Guarded<double, 1> TLIM;
    Guarded<int, 1> IERR;

    void check() {
        TEMP.check("TEMP");
        XIN.check("XIN/WIN");
        KFAC.check("KFAC");
        XAQ.check("XAQ/WAQ");
        XPH.check("XPH/WPH");
        IPHASE.check("IPHASE");
        SATR.check("SATR");
        PROPS.check("PROPS");
        TLIM.check("TLIM");
        IERR.check("IERR");
    }
};

// The arguments as drawn, kept to set up a repeat and to see what changed.
template <int NIN>
struct Drawn {
    double TEMP;
    double XIN[NIN];
    double KFAC[18];
    int IPHASE[9];
    double TLIM;
    bool repeat;

    void draw(Bytes& b, bool grams, bool haslist) {
        repeat = (b.u8() & 3) == 0;
        TEMP = b.temperature();
        for (int i = 0; i < NIN; ++i) {
            // water up to 100 mol (2 kg); ions and salts up to 20 mol
            const double scale = i == 0 ? 100.0 : 20.0;
            const double m = grams ? merux::MOLMASS(i + 1) : 1.0;
            XIN[i] = b.amount(scale * m);
        }
        for (double& k : KFAC) k = b.kfactor();
        TLIM = b.timelimit();
        for (int& l : IPHASE) l = haslist ? b.phase() : 0;
    }

    void print() const {
        std::fprintf(stderr, "TEMP %.17g\nfeed", TEMP);
        for (int i = 0; i < NIN; ++i) std::fprintf(stderr, " %.17g", XIN[i]);
        std::fprintf(stderr, "\nKFAC");
        for (double k : KFAC) std::fprintf(stderr, " %.17g", k);
        std::fprintf(stderr, "\nIPHASE");
        for (int l : IPHASE) std::fprintf(stderr, " %d", l);
        std::fprintf(stderr, "\nTLIM %.17g  repeat %d\n", TLIM, int(repeat));
    }

    // the caller's arrays as they stand before a call
    void place(Args<NIN>& a) const {
        a.TEMP[0] = TEMP;
        for (int i = 0; i < NIN; ++i) a.XIN[i] = XIN[i];
        for (int k = 0; k < 18; ++k) a.KFAC[k] = KFAC[k];
        for (int i = 0; i < 9; ++i) a.XAQ[i] = PREFILL;
        for (int j = 0; j < 27; ++j) a.XPH[j] = PREFILL;
        for (int i = 0; i < 9; ++i) a.IPHASE[i] = IPHASE[i];
        for (int k = 0; k < 36; ++k) a.SATR[k] = PREFILL;
        for (int k = 0; k < 20; ++k) a.PROPS[k] = PREFILL;
        a.TLIM[0] = TLIM;
        a.IERR[0] = -12345;
    }
};

template <int NIN>
void printOutputs(Args<NIN>& a) {
    auto row = [](const char* name, const double* x, int n) {
        std::fprintf(stderr, "%s", name);
        for (int i = 0; i < n; ++i) std::fprintf(stderr, " %.17g", x[i]);
        std::fprintf(stderr, "\n");
    };
    std::fprintf(stderr, "-> IERR %d  TLIM %.17g\n", a.IERR[0], a.TLIM[0]);
    row("-> XAQ", a.XAQ.p(), 9);
    row("-> XPH", a.XPH.p(), 27);
    row("-> SATR", a.SATR.p(), 36);
    row("-> PROPS", a.PROPS.p(), 10);
    std::fprintf(stderr, "-> IPHASE");
    for (int i = 0; i < 9; ++i) std::fprintf(stderr, " %d", a.IPHASE[i]);
    std::fprintf(stderr, "\n");
}

template <int NIN>
bool sameOutputs(Args<NIN>& a, Args<NIN>& b) {
    auto eq = [](const auto& x, const auto& y, size_t n) { return std::memcmp(&x[0], &y[0], n) == 0; };
    return eq(a.TEMP, b.TEMP, sizeof(double)) && eq(a.XIN, b.XIN, NIN * sizeof(double)) &&
           eq(a.KFAC, b.KFAC, 18 * sizeof(double)) && eq(a.XAQ, b.XAQ, 9 * sizeof(double)) &&
           eq(a.XPH, b.XPH, 27 * sizeof(double)) && eq(a.IPHASE, b.IPHASE, 9 * sizeof(int)) &&
           eq(a.SATR, b.SATR, 36 * sizeof(double)) && eq(a.PROPS, b.PROPS, 20 * sizeof(double)) &&
           eq(a.TLIM, b.TLIM, sizeof(double)) && eq(a.IERR, b.IERR, sizeof(int));
}

// The four equilibrium calls as fuzz targets: NIN feed entries, in grams
// (GRAMS) or moles, with a phase list (LIST) or without, the feed written back
// dissolved (INPLACE) or left as given, and the call itself.
struct Eqlb {
    static constexpr int NIN = 9;
    static constexpr bool GRAMS = true, LIST = false, INPLACE = false;
    static void call(Args<NIN>& a) {
        callEQLB(a.TEMP.p(), a.XIN.p(), a.KFAC.p(), a.XAQ.p(), a.XPH.p(), a.SATR.p(), a.PROPS.p(), a.TLIM.p(), a.IERR.p());
    }
};
struct Eqlbm {
    static constexpr int NIN = 9;
    static constexpr bool GRAMS = false, LIST = false, INPLACE = false;
    static void call(Args<NIN>& a) {
        callEQLBM(a.TEMP.p(), a.XIN.p(), a.KFAC.p(), a.XAQ.p(), a.XPH.p(), a.SATR.p(), a.PROPS.p(), a.TLIM.p(), a.IERR.p());
    }
};
struct Eqlbx {
    static constexpr int NIN = 27;
    static constexpr bool GRAMS = true, LIST = true, INPLACE = false;
    static void call(Args<NIN>& a) {
        callEQLBX(a.TEMP.p(), a.XIN.p(), a.KFAC.p(), a.XAQ.p(), a.XPH.p(), a.IPHASE.p(), a.SATR.p(), a.PROPS.p(),
                  a.TLIM.p(), a.IERR.p());
    }
};
struct Eqlbmm {
    static constexpr int NIN = 27;
    static constexpr bool GRAMS = false, LIST = true, INPLACE = true;
    static void call(Args<NIN>& a) {
        callEQLBMM(a.TEMP.p(), a.XIN.p(), a.KFAC.p(), a.XAQ.p(), a.XPH.p(), a.IPHASE.p(), a.SATR.p(), a.PROPS.p(),
                   a.TLIM.p(), a.IERR.p());
    }
};

// libFuzzer's initialisation: the molar masses of components 10..27 settle
// with the first set-up of the process; settle them before the first input so
// that every input meets the same library.
inline int initialize() {
    merux::MODELSETUP();
    return 0;
}

// One input through the call Export (one of the four above); 0, as libFuzzer
// expects of every input.
template <class Export>
int fuzzOne(const uint8_t* data, size_t size) {
    constexpr int NIN = Export::NIN;
    Bytes b{data, size};
    static Drawn<NIN> d;
    d.draw(b, Export::GRAMS, Export::LIST);
    static Args<NIN> a;  // static: the guards keep their place from input to input
    describe = [] {
        d.print();
        printOutputs(a);
    };
    // MERUX_FUZZ_PRINT set: print every input's arguments (for replaying findings)
    static const bool printall = std::getenv("MERUX_FUZZ_PRINT") != nullptr;
    if (printall) d.print();

    d.place(a);
    Export::call(a);
    const bool out1 = timedout();
    a.check();

    expectSound(a.IERR[0], a.XAQ, a.XPH, a.SATR, a.PROPS, d.TLIM, a.TLIM[0]);
    if (!a.TEMP.same(&d.TEMP)) fail("TEMP written");
    if (!Export::INPLACE && !a.XIN.same(d.XIN)) fail("input feed written");
    if (!Export::LIST && !a.IPHASE.same(d.IPHASE)) fail("phase list of a call without one");
    // K factors: unchanged, or raised to the floor 1e-11
    for (int k = 0; k < 18; ++k) {
        const double in = d.KFAC[k], out = a.KFAC[k];
        if (std::memcmp(&in, &out, sizeof in) != 0 && !(out == 1e-11 && !(in >= 1e-11))) fail("K factor", k + 1);
    }
    if (a.IERR[0] == 0) {
        // the elements of the feed, in mol, held by the result
        double feed[NIN], xaq[9], xph[27];
        for (int i = 0; i < NIN; ++i) feed[i] = d.XIN[i] / (Export::GRAMS ? merux::MOLMASS(i + 1) : 1.0);
        for (int i = 0; i < 9; ++i) xaq[i] = a.XAQ[i] / (Export::GRAMS ? merux::MOLMASS(i + 1) : 1.0);
        for (int j = 0; j < 27; ++j) xph[j] = a.XPH[j] / (Export::GRAMS ? merux::MOLMASS(j + 1) : 1.0);
        expectHeld<NIN>(feed, xaq, xph);
        // no amount below zero, but where a feed without aqueous species (less
        // than 1e-11 g of them beside more of the rest) comes back as given
        double maq = 0.0, moth = 0.0;
        for (int i = 0; i < NIN; ++i) (i < 9 ? maq : moth) += feed[i] * merux::MOLMASS(i + 1);
        if (!(moth > 1e-11 && maq < 1e-11)) {
            for (int i = 0; i < 9; ++i)
                if (xaq[i] < 0.0) fail("negative solution amount with status 0", i + 1);
            for (int j = 0; j < 27; ++j)
                if (xph[j] < 0.0) fail("negative phase amount with status 0", j + 1);
        }
        if (Export::INPLACE) expectFinite(a.XIN, "dissolved feed with status 0");
        if (Export::LIST && !a.IPHASE.same(d.IPHASE)) expectPhaseList(a.IPHASE);
    } else if (Export::GRAMS) {
        // a failed gram call leaves its amounts 0
        for (int i = 0; i < 9; ++i)
            if (a.XAQ[i] != 0.0) fail("WAQ with status 1", i + 1);
        for (int j = 0; j < 27; ++j)
            if (a.XPH[j] != 0.0) fail("WPH with status 1", j + 1);
    }

    if (d.repeat && !out1) {
        static Args<NIN> r;
        d.place(r);
        Export::call(r);
        const bool out2 = timedout();
        r.check();
        if (!out2 && !sameOutputs(a, r)) fail("the same call gave other bytes");
    }
    return 0;
}

}  // namespace fuzzargs
