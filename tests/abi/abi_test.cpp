// The shared library as a host sees it: loaded by its file name (dlopen, or
// LoadLibrary in the Windows builds), every export looked up by its string
// name and called through a pointer of the exact type a host declares. The
// equilibrium exports compute whole results, which must agree with those of
// the 64-bit Linux build. In the 32-bit build a small assembly routine calls each
// export with the stack aligned or misaligned and measures how many argument
// bytes the callee removed.
#include <gtest/gtest.h>

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "merux.h"

namespace {

// The convention a host on this platform must use, spelled out independently
// of the header: callee-pops on 32-bit x86.
#if defined(__i386__)
#define HOST_CALL __attribute__((stdcall))
#else
#define HOST_CALL
#endif

using VersionFn = void(HOST_CALL*)(int*, int*);
using NamesFn = void(HOST_CALL*)(char*);
using FormsFn = void(HOST_CALL*)(char*, const int*);
// TEMP, XIN/WIN, KFAC, XAQ/WAQ, XPH/WPH, [IPHASE,] SATR, PROPS, TLIM, IERR
using SpeciesFn = void(HOST_CALL*)(const double*, const double*, double*, double*, double*, double*, double*,
                                   double*, int*);
using GramsXFn = void(HOST_CALL*)(const double*, const double*, double*, double*, double*, int*, double*,
                                  double*, double*, int*);
using MolesMMFn = void(HOST_CALL*)(const double*, double*, double*, double*, double*, int*, double*, double*,
                                   double*, int*);

static_assert(std::is_same_v<decltype(&::EQLB), SpeciesFn>);
static_assert(std::is_same_v<decltype(&::EQLBM), SpeciesFn>);
static_assert(std::is_same_v<decltype(&::EQLBX), GramsXFn>);
static_assert(std::is_same_v<decltype(&::EQLBMM), MolesMMFn>);
static_assert(std::is_same_v<decltype(&::MERUXVERSION), VersionFn>);
static_assert(std::is_same_v<decltype(&::COMPNAMES), NamesFn>);
static_assert(std::is_same_v<decltype(&::COMPNAMES2), NamesFn>);
static_assert(std::is_same_v<decltype(&::FORMLIST), FormsFn>);
static_assert(std::is_same_v<decltype(&::FORMLIST2), FormsFn>);

constexpr int LISTBUF = MERUX_LISTBUF;

// A path of the build as this program opens it. The Windows programs run
// under wine, where the build's absolute paths are on drive Z:.
std::string hostPath(const char* path) {
#if defined(_WIN32)
    std::string p = path[0] == '/' ? std::string("Z:") + path : std::string(path);
    for (char& c : p)
        if (c == '/') c = '\\';
    return p;
#else
    return path;
#endif
}

#if defined(_WIN32)
using Handle = HMODULE;
Handle openLibrary(const std::string& file) { return LoadLibraryA(file.c_str()); }
void* lookUp(Handle h, const char* name) { return reinterpret_cast<void*>(GetProcAddress(h, name)); }
std::string lastError() { return "error " + std::to_string(GetLastError()); }
#else
using Handle = void*;
Handle openLibrary(const std::string& file) { return dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL); }
void* lookUp(Handle h, const char* name) { return dlsym(h, name); }
std::string lastError() {
    const char* e = dlerror();
    return e ? e : "";
}
#endif

// The library, loaded once by its file name. A load failure fails every test
// that uses it (in the test's own body, so that it counts as a failure).
Handle library() {
    static const Handle handle = openLibrary(hostPath(MERUX_LIBRARY_FILE));
    return handle;
}

// The export of that name, or a failure.
template <class F>
F sym(const char* name) {
    const Handle h = library();
    if (!h) {
        ADD_FAILURE() << MERUX_LIBRARY_FILE << " not loaded: " << lastError();
        return nullptr;
    }
    void* const p = lookUp(h, name);
    EXPECT_NE(p, nullptr) << name << ": " << lastError();
    return reinterpret_cast<F>(p);
}

// A list buffer with guard bytes on both sides, to see that a list routine
// writes exactly its 20000 bytes.
struct GuardedBuf {
    static constexpr int GUARD = 64;
    static constexpr char FILL = '\x01';
    char raw[GUARD + LISTBUF + GUARD];
    GuardedBuf() { std::memset(raw, FILL, sizeof raw); }
    char* buf() { return raw + GUARD; }
    bool guardsIntact() const {
        for (int k = 0; k < GUARD; ++k)
            if (raw[k] != FILL || raw[GUARD + LISTBUF + k] != FILL) return false;
        return true;
    }
    // The list text: everything up to the last non-blank byte.
    std::string text() const {
        const char* b = raw + GUARD;
        int n = LISTBUF;
        while (n > 0 && b[n - 1] == ' ') --n;
        return std::string(b, n);
    }
    // Everything after the list text is blank.
    bool blankAfter(int L) const {
        const char* b = raw + GUARD;
        for (int k = L; k < LISTBUF; ++k)
            if (b[k] != ' ') return false;
        return true;
    }
};

constexpr int NCOMP = 27;
constexpr int NAQ = 9;
constexpr double MW_H2O = 18.01528, MW_NA = 22.9897693, MW_CL = 35.453;
constexpr double WKG = 1000.0 / MW_H2O;  // mol of water in 1 kg

// The four equilibrium exports by the form of their arguments.
enum Form { GRAMS9, MOLES9, GRAMS27, MOLES27 };
const char* const FORMNAME[] = {"EQLB", "EQLBM", "EQLBX", "EQLBMM"};

// Every argument of one equilibrium call, the outputs filled with values that
// no computation writes, so that the call is seen to have written them.
struct Eq {
    double TEMP = 25.0;
    double FEED[NCOMP] = {};  // XIN or WIN: 9 or 27 entries by the form
    double KFAC[NCOMP - NAQ];
    double AQ[NAQ];
    double PH[NCOMP];
    int IPHASE[9] = {};
    double SATR[36];
    double PROPS[20];
    double TLIM = 600.0;
    int IERR = -99;
    Eq() {
        for (double& k : KFAC) k = 1.0;
        for (double& x : AQ) x = -777.0;
        for (double& x : PH) x = -777.0;
        for (double& x : SATR) x = -3.0;
        for (double& x : PROPS) x = -777.0;
    }
    // Argument addresses in the order of the export's parameter list.
    int args(Form f, const void** a) {
        int n = 0;
        a[n++] = &TEMP;
        a[n++] = FEED;
        a[n++] = KFAC;
        a[n++] = AQ;
        a[n++] = PH;
        if (f == GRAMS27 || f == MOLES27) a[n++] = IPHASE;
        a[n++] = SATR;
        a[n++] = PROPS;
        a[n++] = &TLIM;
        a[n++] = &IERR;
        return n;
    }
    // Outputs that a computation writes, byte for byte.
    bool sameOutputs(const Eq& o) const {
        return IERR == o.IERR && std::memcmp(AQ, o.AQ, sizeof AQ) == 0 && std::memcmp(PH, o.PH, sizeof PH) == 0 &&
               std::memcmp(IPHASE, o.IPHASE, sizeof IPHASE) == 0 && std::memcmp(SATR, o.SATR, sizeof SATR) == 0 &&
               std::memcmp(PROPS, o.PROPS, sizeof PROPS) == 0 && std::memcmp(FEED, o.FEED, sizeof FEED) == 0 &&
               std::memcmp(KFAC, o.KFAC, sizeof KFAC) == 0 && std::memcmp(&TLIM, &o.TLIM, sizeof TLIM) == 0;
    }
};

// One call of the export `name` of form f with the cells of e.
bool call(const char* name, Form f, Eq& e) {
    void* const p = sym<void*>(name);
    if (!p) return false;
    switch (f) {
        case GRAMS9:
        case MOLES9:
            reinterpret_cast<SpeciesFn>(p)(&e.TEMP, e.FEED, e.KFAC, e.AQ, e.PH, e.SATR, e.PROPS, &e.TLIM, &e.IERR);
            break;
        case GRAMS27:
            reinterpret_cast<GramsXFn>(p)(&e.TEMP, e.FEED, e.KFAC, e.AQ, e.PH, e.IPHASE, e.SATR, e.PROPS, &e.TLIM,
                                          &e.IERR);
            break;
        case MOLES27:
            reinterpret_cast<MolesMMFn>(p)(&e.TEMP, e.FEED, e.KFAC, e.AQ, e.PH, e.IPHASE, e.SATR, e.PROPS, &e.TLIM,
                                           &e.IERR);
            break;
    }
    return true;
}

// 1 kg of water with n mol of NaCl, in the feed of form f: grams or moles,
// of the ions or of the salt.
Eq brine(Form f, double n) {
    Eq e;
    switch (f) {
        case GRAMS9:
            e.FEED[0] = 1000.0, e.FEED[1] = n * MW_NA, e.FEED[4] = n * MW_CL;
            break;
        case MOLES9:
            e.FEED[0] = WKG, e.FEED[1] = n, e.FEED[4] = n;
            break;
        case GRAMS27:
            e.FEED[0] = 1000.0, e.FEED[9] = n * (MW_NA + MW_CL);
            break;
        case MOLES27:
            e.FEED[0] = WKG, e.FEED[9] = n;
            break;
    }
    return e;
}

// One computation, so that the molar masses the 27-component grams form
// divides by are those of a set-up, whatever ran in this process before.
void settle() {
    Eq e = brine(MOLES9, 1.0);
    call("EQLBM", MOLES9, e);
}

TEST(Abi, VersionIsThreeZeroWhateverTheArgumentsHeld) {
    auto version = sym<VersionFn>("MERUXVERSION");
    ASSERT_NE(version, nullptr);
    int major = -77, minor = 12345;
    version(&major, &minor);
    EXPECT_EQ(major, 3);
    EXPECT_EQ(minor, 0);
}

// Each list routine by its export name: length of the list text, its first and
// last entries, and exactly 20000 bytes written.
TEST(Abi, ListsThroughTheirExportNames) {
    struct Case {
        const char* name;
        bool formulas;
        int L;
        const char* head;
        const char* tail;
    };
    const Case cases[] = {
        {"COMPNAMES", false, 525, "Water (liquid),Sodium,Hydrogen,Unknownp,", ",Hydrochloric acid (gas),Water (gas)"},
        {"COMPNAMES2", false, 525, "Water_(liquid),Sodium,Hydrogen,Unknownp,", ",Hydrochloric_acid_(gas),Water_(gas)"},
        {"FORMLIST", true, 197, "H2O,Na+,H+,NN+,Cl-,HSO4-,SO4--,OH-,NN-,NaCl,", ",Ice,H2SO4(l),HCl(g),H2O(g)"},
        {"FORMLIST2", true, 197, "H2O,Na+,H+,NN+,Cl-,HSO4-,SO4--,OH-,NN-,NaCl,", ",Ice,H2SO4(l),HCl(g),H2O(g)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GuardedBuf g;
        if (c.formulas) {
            auto list = sym<FormsFn>(c.name);
            ASSERT_NE(list, nullptr);
            list(g.buf(), nullptr);  // the second argument is never read
        } else {
            auto list = sym<NamesFn>(c.name);
            ASSERT_NE(list, nullptr);
            list(g.buf());
        }
        EXPECT_TRUE(g.guardsIntact());
        const std::string t = g.text();
        EXPECT_EQ(static_cast<int>(t.size()), c.L);
        EXPECT_TRUE(g.blankAfter(c.L));
        EXPECT_EQ(t.rfind(c.head, 0), 0u) << t;
        EXPECT_EQ(t.substr(t.size() - std::strlen(c.tail)), c.tail);
    }
}

// The replacing forms are their plain lists with the substitutions applied: in
// the names every blank, hyphen, middle dot and 0xDF; in the formulas the same
// except the hyphens, which only ion formulas carry.
TEST(Abi, ReplacingFormsAreThePlainListsSubstituted) {
    auto substitute = [](std::string s, bool hyphens) {
        for (char& ch : s) {
            const unsigned char u = static_cast<unsigned char>(ch);
            if (u == ' ' || (hyphens && u == '-')) ch = '_';
            else if (u == 0xB7) ch = '*';
            else if (u == 0xDF) ch = 'b';
        }
        return s;
    };
    GuardedBuf names, names2, forms, forms2;
    const int dummy = 0;
    const auto compnames = sym<NamesFn>("COMPNAMES"), compnames2 = sym<NamesFn>("COMPNAMES2");
    const auto formlist = sym<FormsFn>("FORMLIST"), formlist2 = sym<FormsFn>("FORMLIST2");
    ASSERT_TRUE(compnames && compnames2 && formlist && formlist2);
    compnames(names.buf());
    compnames2(names2.buf());
    formlist(forms.buf(), &dummy);
    formlist2(forms2.buf(), &dummy);
    EXPECT_EQ(names2.text(), substitute(names.text(), true));
    EXPECT_EQ(forms2.text(), substitute(forms.text(), false));
    const std::string f2 = forms2.text();
    for (const char* s : {"NaCl*2H2O", "Na2SO4*10H2O", "2NaOH*7H2O", "Cl-,HSO4-,SO4--,OH-,NN-"})
        EXPECT_NE(f2.find(s), std::string::npos) << s;
    EXPECT_NE(names2.text().find("Halite;_Sodium_chloride"), std::string::npos);
}

// 7 mol of NaCl in 1 kg of water at 25 degC through each equilibrium export:
// halite separates and leaves a solution saturated near 6.1 mol/kg (measured
// 6.15). The same chemistry through four argument lists: every argument must
// reach the driver in its place, and the results return in grams or moles.
TEST(Abi, HaliteSeparatesThroughEveryEquilibriumExport) {
    settle();
    const double n = 7.0;
    for (Form f : {GRAMS9, MOLES9, GRAMS27, MOLES27}) {
        SCOPED_TRACE(FORMNAME[f]);
        Eq e = brine(f, n);
        const Eq given = e;
        ASSERT_TRUE(call(FORMNAME[f], f, e));
        EXPECT_EQ(e.IERR, 0);
        const bool grams = f == GRAMS9 || f == GRAMS27;
        const double mw[NAQ] = {MW_H2O, MW_NA, 1.00794, 0, MW_CL, 0, 0, 0, 0};
        auto mol = [&](int i) { return grams ? e.AQ[i - 1] / mw[i - 1] : e.AQ[i - 1]; };
        const double halite = grams ? e.PH[9] / (MW_NA + MW_CL) : e.PH[9];
        for (int j = 1; j <= NCOMP; ++j) {
            if (j != 10) {
                EXPECT_EQ(e.PH[j - 1], 0.0) << j;
            }
        }
        EXPECT_GT(halite, 0.5);
        const double m = mol(2) / (mol(1) * MW_H2O / 1000.0);
        EXPECT_NEAR(m, 6.1, 0.1);
        EXPECT_NEAR(mol(5), mol(2), 1e-9 * n);              // neutral brine
        EXPECT_NEAR(mol(2) + halite, n, 1e-9 * n);          // sodium balance
        EXPECT_NEAR(mol(1), WKG, 1e-6);                     // anhydrous salt: the water stays
        EXPECT_GT(e.SATR[0], 1.0);                          // the feed is supersaturated
        EXPECT_NEAR(e.SATR[18], 1.0, 1e-8);                 // the brine is saturated
        EXPECT_NEAR(e.PROPS[7], m, 1e-6 * m);               // ionic strength = molality of a 1:1 salt
        EXPECT_NEAR(e.PROPS[9], 2163.0, 1e-9);              // the solid is halite
        EXPECT_GT(e.PROPS[8], 1150.0);                      // a brine denser than water
        EXPECT_LT(e.PROPS[6], 0.8);                         // water activity of a saturated brine (0.75)
        if (f == GRAMS27 || f == MOLES27) {
            EXPECT_EQ(e.IPHASE[0], 10);
            for (int i = 1; i < 9; ++i) EXPECT_EQ(e.IPHASE[i], 0);
        }
        if (f == MOLES27) {
            // the driver's feed is left dissolved and per kilogram of water
            EXPECT_NEAR(e.FEED[0], WKG, 1e-9 * WKG);
            EXPECT_EQ(e.FEED[9], 0.0);
        } else {
            EXPECT_EQ(std::memcmp(e.FEED, given.FEED, sizeof e.FEED), 0);  // inputs only
        }
    }
}

// The argument cells of the equilibrium exports that the library writes or
// reads besides the amounts: K factors raised in place, time limit written on
// an abandoned computation.
TEST(Abi, FactorsAndTimeLimitArePassedByAddress) {
    settle();
    Eq e = brine(MOLES9, 1.0);
    e.KFAC[0] = -5.0;
    e.KFAC[17] = 0.0;
    e.TLIM = -1.0;  // abandoned at the first activity evaluation
    ASSERT_TRUE(call("EQLBM", MOLES9, e));
    EXPECT_EQ(e.IERR, 1);
    EXPECT_EQ(e.TLIM, 0.0);
    EXPECT_EQ(e.KFAC[0], 1e-11);
    EXPECT_EQ(e.KFAC[17], 1e-11);
    EXPECT_EQ(e.KFAC[1], 1.0);
    for (double x : e.AQ) EXPECT_EQ(x, 0.0);
}

// A few whole computations along different roads (a saturated salt, a
// hydrate, ice from a brine, an acid, a caustic solution, a given phase
// list), every output printed with 17 digits into this build's results file.
// When a reference build's file is named, every value must agree with it to
// a tight relative tolerance: the builds differ only in how their math
// libraries round the last bits.
TEST(Abi, ResultsAgreeWithTheReferenceBuild) {
    settle();
    struct Amount {
        int j;  // component
        double x;
    };
    struct Case {
        const char* label;
        Form f;
        double TEMP;
        Amount feed[4];  // ended by component 0
        int phases[3];   // starting phase list, ended by 0
    };
    const Case cases[] = {
        {"halite", GRAMS9, 25.0, {{1, 1000.0}, {2, 7 * MW_NA}, {5, 7 * MW_CL}}, {}},
        {"mirabilite", GRAMS27, 20.0, {{1, 1000.0}, {15, 400.0}}, {}},
        {"ice", MOLES27, -5.0, {{1, WKG}, {10, 0.5}}, {}},
        {"acid", MOLES9, 50.0, {{1, WKG}, {3, 1.5}, {5, 1.0}, {6, 0.5}}, {}},
        {"caustic", MOLES27, 25.0, {{1, WKG}, {17, 2.0}, {10, 0.3}}, {}},
        {"given", GRAMS27, 25.0, {{1, 1000.0}, {10, 450.0}, {15, 60.0}}, {10, 15}},
    };
    std::ostringstream out;
    out.precision(17);
    for (const Case& c : cases) {
        Eq e;
        e.TEMP = c.TEMP;
        for (const Amount& a : c.feed)
            if (a.j > 0) e.FEED[a.j - 1] = a.x;
        for (int k = 0; k < 3; ++k) e.IPHASE[k] = c.phases[k];
        ASSERT_TRUE(call(FORMNAME[c.f], c.f, e));
        EXPECT_EQ(e.IERR, 0) << c.label;
        out << c.label << ".IERR " << e.IERR << '\n';
        for (int i = 0; i < 9; ++i) out << c.label << ".IPHASE" << i + 1 << ' ' << e.IPHASE[i] << '\n';
        for (int i = 0; i < NAQ; ++i) out << c.label << ".AQ" << i + 1 << ' ' << e.AQ[i] << '\n';
        for (int j = 0; j < NCOMP; ++j) out << c.label << ".PH" << j + 1 << ' ' << e.PH[j] << '\n';
        for (int j = 0; j < 36; ++j) out << c.label << ".SATR" << j + 1 << ' ' << e.SATR[j] << '\n';
        for (int j = 0; j < 20; ++j) out << c.label << ".PROPS" << j + 1 << ' ' << e.PROPS[j] << '\n';
    }
    const std::string mine = out.str();
    {
        std::ofstream f(hostPath(MERUX_RESULTS_FILE), std::ios::binary);
        f << mine;
        EXPECT_TRUE(f.good()) << "cannot write " << MERUX_RESULTS_FILE;
    }
#ifdef MERUX_REFERENCE_RESULTS
    std::ifstream ref(hostPath(MERUX_REFERENCE_RESULTS));
    ASSERT_TRUE(ref.good()) << "no reference results at " << MERUX_REFERENCE_RESULTS
                            << ": run the tests of the reference build first";
    std::istringstream got(mine);
    std::string rl, gl;
    int lines = 0;
    while (std::getline(got, gl)) {
        ASSERT_TRUE(static_cast<bool>(std::getline(ref, rl))) << "reference ends before " << gl;
        ++lines;
        std::istringstream r(rl), g(gl);
        std::string rname, gname;
        double rv, gv;
        r >> rname >> rv;
        g >> gname >> gv;
        ASSERT_EQ(gname, rname);
        EXPECT_LE(std::fabs(gv - rv), 1e-9 * std::fmax(std::fabs(gv), std::fabs(rv)))
            << gname << ": " << gv << " here, " << rv << " in the reference";
    }
    EXPECT_FALSE(static_cast<bool>(std::getline(ref, rl))) << "reference goes on with " << rl;
    EXPECT_GT(lines, 0);
#endif
}

#if defined(__i386__)

// merux_abi_call(fn, args, nargs, misalign): pushes args[nargs-1] .. args[0],
// calls fn with the stack pointer at the call instruction equal to misalign
// modulo 16 (0 is the standard alignment), and returns the number of bytes
// the callee removed from the stack, or -1000 if it did not preserve esi/edi.
// The caller's stack is restored from the frame pointer whatever the callee
// did.
extern "C" int merux_abi_call(const void* fn, const void* const* args, int nargs, int misalign);
#if defined(_WIN32)
#define ABI_CALL_SYMBOL "_merux_abi_call"  // C names carry a leading underscore
#define ABI_CALL_TYPE ""
#define ABI_CALL_SIZE ""
#else
#define ABI_CALL_SYMBOL "merux_abi_call"
#define ABI_CALL_TYPE ".type merux_abi_call, @function\n"
#define ABI_CALL_SIZE ".size merux_abi_call, .-merux_abi_call\n"
#endif
asm(".text\n"
    ".globl " ABI_CALL_SYMBOL "\n"
    ABI_CALL_TYPE
    ABI_CALL_SYMBOL ":\n"
    R"(

    pushl %ebp
    movl %esp, %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    movl 8(%ebp), %eax
    movl 12(%ebp), %edx
    movl 16(%ebp), %ecx
    leal (,%ecx,4), %ebx
    negl %ebx
    addl %esp, %ebx
    subl $32, %ebx
    andl $-16, %ebx
    addl 20(%ebp), %ebx
    leal (%ebx,%ecx,4), %esp
1:  testl %ecx, %ecx
    jz 2f
    pushl -4(%edx,%ecx,4)
    decl %ecx
    jmp 1b
2:  movl $0x5e5e5e5e, %esi
    movl $0xd1d1d1d1, %edi
    call *%eax
    movl %esp, %eax
    subl %ebx, %eax
    cmpl $0x5e5e5e5e, %esi
    jne 3f
    cmpl $0xd1d1d1d1, %edi
    je 4f
3:  movl $-1000, %eax
4:  leal -12(%ebp), %esp
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    ret
)" ABI_CALL_SIZE);

// The cells a call can take its arguments from; a case lists their addresses
// in argument order.
struct Cells {
    int major = -1, minor = -1;
    int dummy = 0;
    GuardedBuf list;
    Eq eq;
};

// Every export, and every decorated alias, removes 4 bytes per argument, at
// the standard alignment and with the stack misaligned, and still does its
// work.
TEST(Abi, CalleeRemovesItsArgumentBytesAtAnyAlignment) {
    struct Case {
        const char* name;
        int bytes;
        int (*args)(Cells&, const void** a);  // fills a, returns the argument count
        bool (*done)(const Cells&);           // the call did its work
    };
    auto version = [](Cells& c, const void** a) { a[0] = &c.major; a[1] = &c.minor; return 2; };
    auto names = [](Cells& c, const void** a) { a[0] = c.list.buf(); return 1; };
    auto forms = [](Cells& c, const void** a) { a[0] = c.list.buf(); a[1] = &c.dummy; return 2; };
    auto versionDone = [](const Cells& c) { return c.major == 3 && c.minor == 0; };
    auto listDone = [](const Cells& c) { return c.list.guardsIntact() && !c.list.text().empty(); };
    // The equilibrium exports on a brine that stays unsaturated: done when the
    // sodium is found again in the solution.
    auto grams9 = [](Cells& c, const void** a) { c.eq = brine(GRAMS9, 2.0); return c.eq.args(GRAMS9, a); };
    auto moles9 = [](Cells& c, const void** a) { c.eq = brine(MOLES9, 2.0); return c.eq.args(MOLES9, a); };
    auto grams27 = [](Cells& c, const void** a) { c.eq = brine(GRAMS27, 2.0); return c.eq.args(GRAMS27, a); };
    auto moles27 = [](Cells& c, const void** a) { c.eq = brine(MOLES27, 2.0); return c.eq.args(MOLES27, a); };
    auto gramsDone = [](const Cells& c) { return c.eq.IERR == 0 && std::fabs(c.eq.AQ[1] / MW_NA - 2.0) < 1e-9; };
    auto molesDone = [](const Cells& c) { return c.eq.IERR == 0 && std::fabs(c.eq.AQ[1] - 2.0) < 1e-9; };
    const Case cases[] = {
        {"MERUXVERSION", 8, +version, +versionDone},
        {"COMPNAMES", 4, +names, +listDone},
        {"COMPNAMES2", 4, +names, +listDone},
        {"FORMLIST", 8, +forms, +listDone},
        {"FORMLIST2", 8, +forms, +listDone},
        {"EQLB", 36, +grams9, +gramsDone},
        {"EQLBM", 36, +moles9, +molesDone},
        {"_EQLBM@36", 36, +moles9, +molesDone},
        {"EQLBX", 40, +grams27, +gramsDone},
        {"EQLBMM", 40, +moles27, +molesDone},
        {"_EQLBMM@40", 40, +moles27, +molesDone},
    };
    settle();
    for (const Case& c : cases) {
        void* fn = sym<void*>(c.name);
        ASSERT_NE(fn, nullptr);
        for (int misalign : {0, 4, 8, 12}) {
            SCOPED_TRACE(std::string(c.name) + ", stack misaligned by " + std::to_string(misalign));
            Cells cells;
            const void* a[16];
            const int nargs = c.args(cells, a);
            EXPECT_EQ(4 * nargs, c.bytes);
            EXPECT_EQ(merux_abi_call(fn, a, nargs, misalign), c.bytes);
            EXPECT_TRUE(c.done(cells));
        }
    }
}

// A decorated alias is the routine itself: the same address, and a call
// through either name gives the same bytes, at any stack alignment.
TEST(Abi, AliasesAreTheirRoutines) {
    struct Case {
        const char* alias;
        const char* routine;
        Form f;
    };
    const Case cases[] = {{"_EQLBM@36", "EQLBM", MOLES9}, {"_EQLBMM@40", "EQLBMM", MOLES27}};
    settle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alias);
        void* const fa = sym<void*>(c.alias);
        void* const fr = sym<void*>(c.routine);
        ASSERT_TRUE(fa && fr);
        EXPECT_EQ(fa, fr);
        Eq base = brine(c.f, 7.0);
        const void* a[16];
        const int nargs = base.args(c.f, a);
        ASSERT_EQ(merux_abi_call(fr, a, nargs, 0), 4 * nargs);
        EXPECT_EQ(base.IERR, 0);
        for (void* fn : {fa, fr})
            for (int misalign : {0, 4, 8, 12}) {
                Eq e = brine(c.f, 7.0);
                e.args(c.f, a);
                EXPECT_EQ(merux_abi_call(fn, a, nargs, misalign), 4 * nargs);
                EXPECT_TRUE(e.sameOutputs(base)) << (fn == fa ? c.alias : c.routine) << ", misaligned by "
                                                 << misalign;
            }
    }
}

#endif  // __i386__

}  // namespace
