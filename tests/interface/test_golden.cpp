// Golden outputs: every byte of every output of the suite's computations (the
// named feeds and the pseudo-random batch of tests/golden/suite.hpp), compared
// with the record of this build in tests/golden/. A change of the code that is
// meant to be a pure speed-up must leave all of them as they are; a change of
// the model or of the numerics that moves a last bit shows here first.
//
// Each build has its own record (golden64.txt, golden32.txt for Linux,
// golden-win64.txt, golden-win32.txt for Windows): the builds' math libraries
// round exp, log and pow each in their own way. To write the record of a build
// anew from the code as it stands:
//
//   MERUX_GOLDEN_REGENERATE=1 build/linux64/tests/test_interface --gtest_filter='Golden.*'
//   MERUX_GOLDEN_REGENERATE=1 build/linux32/tests/test_interface --gtest_filter='Golden.*'
//   MERUX_GOLDEN_REGENERATE=1 wine build/win64/tests/test_interface.exe --gtest_filter='Golden.*'
//
// MERUX_GOLDEN_DIR overrides the directory of the records.
//
// Every computation runs twice: through the grams entry point EQLB (the amounts
// in grams) and through the driver EQLBMM on the equivalent mole feed (the
// dissolved feed written back into XIN, the amounts in mol and the phase
// list). The two are one computation, so their common outputs must agree
// byte for byte; the record holds them once.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "interface/driver.hpp"
#include "model/tables.hpp"
#include "tests/golden/suite.hpp"

using namespace merux;
using namespace eqlbsuite;

namespace {

constexpr int NKFAC = NCOMP - NAQ;

// All outputs of one computation, through both entry points.
struct Outputs {
    double WIN[NAQ];  // the input, recorded so that a changed feed is told apart from a changed result
    double WAQ[NAQ], WPH[NCOMP];
    double XIN[NCOMP], XAQ[NAQ], XPH[NCOMP];
    int IPHASE[9];
    double SATR[36], PROPS[20], KFAC[NKFAC], TLIM;
    int IERR;
};

void compute(double TEMP, const double* mol, Outputs& o) {
    grams(mol, o.WIN);

    // grams entry point
    double KFAC[NKFAC], SATR[36], PROPS[20], TLIM = 600.0;
    int IERR = -99;
    for (double& k : KFAC) k = 1.0;
    EQLB(TEMP, o.WIN, KFAC, o.WAQ, o.WPH, SATR, PROPS, TLIM, IERR);

    // the driver on the mole feed that EQLB builds
    for (int j = 1; j <= NCOMP; ++j) o.XIN[j - 1] = j <= NAQ ? o.WIN[j - 1] / MOLMASS(j) : 0.0;
    for (int i = 0; i < 9; ++i) o.IPHASE[i] = 0;
    for (double& k : o.KFAC) k = 1.0;
    o.TLIM = 600.0;
    o.IERR = -99;
    EQLBMM(TEMP, o.XIN, o.KFAC, o.XAQ, o.XPH, o.IPHASE, o.SATR, o.PROPS, o.TLIM, o.IERR);

    EXPECT_EQ(IERR, o.IERR);
    EXPECT_EQ(std::memcmp(SATR, o.SATR, sizeof SATR), 0) << "SATR of EQLB and EQLBMM";
    EXPECT_EQ(std::memcmp(PROPS, o.PROPS, sizeof PROPS), 0) << "PROPS of EQLB and EQLBMM";
    EXPECT_EQ(std::memcmp(KFAC, o.KFAC, sizeof KFAC), 0) << "KFAC of EQLB and EQLBMM";
    EXPECT_EQ(std::memcmp(&TLIM, &o.TLIM, sizeof TLIM), 0) << "TLIM of EQLB and EQLBMM";
}

// ---------------------------------------------------------------- the record
//
// Text, one block per computation: "case NAME", then one line per output, its
// label and its entries; a double as the 16 hex digits of its bit pattern
// ("0" for +0), an integer in decimal. Lines starting with '#' are comments.

std::string bits(double x) {
    std::uint64_t u;
    std::memcpy(&u, &x, sizeof u);
    if (u == 0) return "0";
    char s[17];
    std::snprintf(s, sizeof s, "%016" PRIx64, u);
    return s;
}

double unbits(const std::string& t) {
    const std::uint64_t u = std::strtoull(t.c_str(), nullptr, 16);
    double x;
    std::memcpy(&x, &u, sizeof x);
    return x;
}

struct Field {
    const char* label;
    const double* d;  // doubles, or
    const int* i;     // integers
    int n;
};

std::vector<Field> fields(const Outputs& o) {
    return {{"WIN", o.WIN, nullptr, NAQ},       {"WAQ", o.WAQ, nullptr, NAQ},
            {"WPH", o.WPH, nullptr, NCOMP},     {"XIN", o.XIN, nullptr, NCOMP},
            {"XAQ", o.XAQ, nullptr, NAQ},       {"XPH", o.XPH, nullptr, NCOMP},
            {"IPHASE", nullptr, o.IPHASE, 9},   {"SATR", o.SATR, nullptr, 36},
            {"PROPS", o.PROPS, nullptr, 20},    {"KFAC", o.KFAC, nullptr, NKFAC},
            {"TLIM", &o.TLIM, nullptr, 1},      {"IERR", nullptr, &o.IERR, 1}};
}

void write(std::ostream& os, const std::string& name, const Outputs& o) {
    os << "case " << name << '\n';
    for (const Field& f : fields(o)) {
        os << f.label;
        for (int k = 0; k < f.n; ++k) os << ' ' << (f.d ? bits(f.d[k]) : std::to_string(f.i[k]));
        os << '\n';
    }
}

// name -> label -> entries
using Record = std::map<std::string, std::map<std::string, std::vector<std::string>>>;

std::string recordPath() {
#if defined(_WIN32)
    const char* build = sizeof(void*) == 4 ? "golden-win32.txt" : "golden-win64.txt";
#else
    const char* build = sizeof(void*) == 4 ? "golden32.txt" : "golden64.txt";
#endif
    if (const char* dir = std::getenv("MERUX_GOLDEN_DIR")) return std::string(dir) + "/" + build;
    std::string here = __FILE__;  // .../tests/interface/test_golden.cpp
    here = here.substr(0, here.find_last_of('/'));
    return here.substr(0, here.find_last_of('/')) + "/golden/" + build;
}

bool regenerating() {
    const char* r = std::getenv("MERUX_GOLDEN_REGENERATE");
    return r && *r && std::strcmp(r, "0") != 0;
}

const Record& record() {
    static Record rec;
    static bool loaded = false;
    if (loaded) return rec;
    loaded = true;
    std::ifstream in(recordPath(), std::ios::binary);  // lines end in LF on every platform
    std::string line, name;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        std::string label;
        ls >> label;
        if (label == "case") {
            ls >> name;
            continue;
        }
        auto& v = rec[name][label];
        for (std::string t; ls >> t;) v.push_back(t);
    }
    return rec;
}

// Compares one computation with its record; at most a few differences are
// reported per computation.
void expectRecorded(const std::string& name, const Outputs& o) {
    const Record& rec = record();
    const auto it = rec.find(name);
    ASSERT_NE(it, rec.end()) << name << " is not in " << recordPath();
    int reported = 0;
    for (const Field& f : fields(o)) {
        const auto jt = it->second.find(f.label);
        ASSERT_NE(jt, it->second.end()) << name << ": no " << f.label << " in the record";
        const std::vector<std::string>& want = jt->second;
        ASSERT_EQ(static_cast<int>(want.size()), f.n) << name << " " << f.label;
        for (int k = 0; k < f.n; ++k) {
            bool same;
            std::string got, exp;
            if (f.d) {
                same = bits(f.d[k]) == want[k];
                char s[64];
                std::snprintf(s, sizeof s, "%.17g", unbits(want[k]));
                exp = s;
                std::snprintf(s, sizeof s, "%.17g", f.d[k]);
                got = s;
            } else {
                got = std::to_string(f.i[k]);
                exp = want[k];
                same = got == exp;
            }
            if (!same && reported++ < 6)
                ADD_FAILURE() << name << " " << f.label << "(" << k + 1 << "): recorded " << exp << ", now " << got;
        }
    }
}

// The record of this build is written anew: the named feeds, then the batch.
void regenerate() {
    const std::string path = recordPath();
    std::ofstream os(path, std::ios::binary);
    ASSERT_TRUE(os) << "cannot write " << path;
    os << "# Golden outputs of the equilibrium suite (tests/golden/suite.hpp), " << 8 * sizeof(void*)
#if defined(_WIN32)
       << "-bit Windows build.\n"
#else
       << "-bit Linux build.\n"
#endif
       << "# Written by test_golden with MERUX_GOLDEN_REGENERATE=1; doubles as bit patterns.\n";
    Outputs o;
    for (const Feed& f : NAMED) {
        compute(f.TEMP, f.mol, o);
        write(os, f.name, o);
    }
    static BatchFeed feeds[NBATCH];
    batch(feeds);
    for (int b = 0; b < NBATCH; ++b) {
        compute(BATCHTEMP, feeds[b].mol, o);
        char name[32];
        std::snprintf(name, sizeof name, "batch/%04d", b);
        write(os, name, o);
    }
    std::printf("wrote %s\n", path.c_str());
}

}  // namespace

TEST(Golden, NamedFeeds) {
    if (regenerating()) {
        regenerate();
        return;
    }
    ASSERT_FALSE(record().empty()) << "no golden record at " << recordPath()
                                   << " (MERUX_GOLDEN_REGENERATE=1 writes one)";
    Outputs o;
    for (const Feed& f : NAMED) {
        compute(f.TEMP, f.mol, o);
        expectRecorded(f.name, o);
    }
}

TEST(Golden, RandomBatch) {
    if (regenerating()) GTEST_SKIP() << "the record is written by Golden.NamedFeeds";
    ASSERT_FALSE(record().empty()) << "no golden record at " << recordPath()
                                   << " (MERUX_GOLDEN_REGENERATE=1 writes one)";
    static BatchFeed feeds[NBATCH];
    batch(feeds);
    Outputs o;
    for (int b = 0; b < NBATCH; ++b) {
        compute(BATCHTEMP, feeds[b].mol, o);
        char name[32];
        std::snprintf(name, sizeof name, "batch/%04d", b);
        expectRecorded(name, o);
    }
}
