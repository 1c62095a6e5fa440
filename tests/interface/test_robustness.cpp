// What every equilibrium call must give whatever a host hands it: a bounded
// run time under the CPU-time limit, no heap allocation, the same bytes for
// the same call whatever ran before it, and a sound result (status 0 or 1,
// status 0 only with finite amounts, ratios and properties) on the inputs that
// once broke that.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#ifdef _WIN32
#include <malloc.h>
#endif
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "eqlb_call.hpp"
#include "interface/driver.hpp"
#include "model/model.hpp"
#include "model/tables.hpp"

// ---------------------------------------------------------------------------
// Every allocation of the process is counted: the global allocation functions
// are replaced, and so (outside the sanitizer builds, whose runtimes own
// malloc) are malloc, calloc and realloc.

namespace {
std::atomic<long> NALLOC{0};
}

// The replacements hand out malloc's memory, so free is the matching release.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace {
// The C runtime of Windows has no aligned_alloc, and its aligned blocks must be
// released by their own function.
#ifdef _WIN32
void* alignedAlloc(std::size_t al, std::size_t n) { return _aligned_malloc(n ? n : 1, al); }
void alignedFree(void* p) { _aligned_free(p); }
#else
void* alignedAlloc(std::size_t al, std::size_t n) { return std::aligned_alloc(al, (n + al - 1) / al * al + (n ? 0 : al)); }
void alignedFree(void* p) { std::free(p); }
#endif
}  // namespace

void* operator new(std::size_t n) {
    ++NALLOC;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    ++NALLOC;
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void* operator new(std::size_t n, std::align_val_t a) {
    ++NALLOC;
    const std::size_t al = static_cast<std::size_t>(a);
    if (void* p = alignedAlloc(al, n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) { return operator new(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { alignedFree(p); }
void operator delete[](void* p, std::align_val_t) noexcept { alignedFree(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { alignedFree(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { alignedFree(p); }

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
#define ROBUST_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ROBUST_SANITIZED 1
#endif
#if defined(__GLIBC__) && !defined(ROBUST_SANITIZED)
#define ROBUST_COUNTS_MALLOC 1
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* malloc(std::size_t n) {
    ++NALLOC;
    return __libc_malloc(n);
}
void* calloc(std::size_t m, std::size_t n) {
    ++NALLOC;
    return __libc_calloc(m, n);
}
void* realloc(void* p, std::size_t n) {
    ++NALLOC;
    return __libc_realloc(p, n);
}
}
#endif

namespace {

// The library's process CPU-time clock, replaced in this test program so that
// no test depends on the speed of the machine. It stands still unless a test
// sets it going: then every reading of the activity evaluation advances it by
// STEP seconds (SteppingClock below), or from its JUMPAT-th reading on it
// stands 1e6 s later. Standing still, a limit of 0 or more never runs out and
// a negative one runs out at the first evaluation.
struct TestClock {
    double now = 0.0;   // s
    double step = 0.0;  // s added at each reading of the activity evaluation
    long reads = 0;     // readings of the activity evaluation so far
    long jumpat = 0;    // the reading from which on the limit has run out (0: never)
};
TestClock CLOCK;

// The clock advancing by a fixed step at each reading, from 0 s and reading 0,
// for the life of the object; then standing still again.
struct SteppingClock {
    explicit SteppingClock(double step) {
        CLOCK.now = 0.0;
        CLOCK.reads = 0;
        CLOCK.step = step;
    }
    ~SteppingClock() { CLOCK.step = 0.0; }
    SteppingClock(const SteppingClock&) = delete;
    SteppingClock& operator=(const SteppingClock&) = delete;
};

}  // namespace

namespace merux {
double CPUTIME() { return CLOCK.now + (CLOCK.jumpat > 0 && CLOCK.reads >= CLOCK.jumpat ? 1e6 : 0.0); }
double CPUTIMECACHED() {
    ++CLOCK.reads;
    CLOCK.now = CLOCK.now + CLOCK.step;
    return CPUTIME();
}
}  // namespace merux

using namespace merux;

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();
using eqlbtest::WKG;

// Which entry point a call goes through.
enum class Via { EQLBMM, EQLBM, EQLB, EQLBX };

// One call with every argument in a record (tests/interface/eqlb_call.hpp) and
// the entry point it goes through; the feed in mol (EQLBMM, EQLBM) or g (EQLB,
// EQLBX), 9 entries for EQLBM and EQLB, 27 for the others. FEEDMOL keeps the
// feed of the last run in mol, as the entry point divided it.
struct Call : eqlbtest::Call {
    Via via = Via::EQLBMM;
    double FEEDMOL[NCOMP] = {};

    Call& via_(Via v) {
        via = v;
        return *this;
    }
    Call& at(double t) {
        TEMP = t;
        return *this;
    }
    Call& feed(int j, double v) {
        XIN[j - 1] = v;
        return *this;
    }
    Call& kall(double k) {
        for (double& f : KFAC) f = k;
        return *this;
    }
    Call& limit(double l) {
        TLIM = l;
        return *this;
    }
    Call& phase(int i, int c) {
        IPHASE[i - 1] = c;
        return *this;
    }

    bool grams() const { return via == Via::EQLB || via == Via::EQLBX; }

    void run() {
        const int nin = via == Via::EQLBM || via == Via::EQLB ? NAQ : NCOMP;
        for (int j = 1; j <= NCOMP; ++j) FEEDMOL[j - 1] = j <= nin ? XIN[j - 1] / (grams() ? MOLMASS(j) : 1.0) : 0.0;
        switch (via) {
            case Via::EQLBMM: eqlbtest::Call::run(); break;
            case Via::EQLBM: eqlbm(); break;
            case Via::EQLB: eqlb(); break;
            case Via::EQLBX: eqlbx(); break;
        }
    }
};

// Byte equality of every argument after two calls.
bool sameBytes(const Call& a, const Call& b) {
    auto eq = [](const auto& x, const auto& y) { return std::memcmp(&x, &y, sizeof x) == 0; };
    return a.via == b.via && eq(a.TEMP, b.TEMP) && eq(a.XIN, b.XIN) && eq(a.KFAC, b.KFAC) && eq(a.XAQ, b.XAQ) &&
           eq(a.XPH, b.XPH) && eq(a.IPHASE, b.IPHASE) && eq(a.SATR, b.SATR) && eq(a.PROPS, b.PROPS) &&
           eq(a.TLIM, b.TLIM) && eq(a.IERR, b.IERR);
}

// The result of a call in mol.
Call inMoles(const Call& c) {
    Call m = c;
    if (c.grams()) {
        for (int i = 1; i <= NAQ; ++i) m.XAQ[i - 1] = c.XAQ[i - 1] / MOLMASS(i);
        for (int j = 1; j <= NCOMP; ++j) m.XPH[j - 1] = c.XPH[j - 1] / MOLMASS(j);
    }
    return m;
}

// Whether the solution and the separate phases of a result with an empty
// solution hold one phase: a feed taken whole as that phase.
bool onePhaseAlone(const Call& c) {
    int phases = 0;
    for (double x : c.XPH) phases += x != 0.0;
    bool empty = true;
    for (int i = 2; i <= NAQ; ++i) empty = empty && c.XAQ[i - 1] == 0.0;
    return phases == 1 && empty;
}

// Whether the feed of a call held no aqueous species (less than 1e-11 g of
// them beside more of the other components): it comes back as given.
bool dryFeed(const Call& c) {
    double maq = 0.0, moth = 0.0;  // g of the species and of the other components
    for (int j = 1; j <= NCOMP; ++j) (j <= NAQ ? maq : moth) += c.FEEDMOL[j - 1] * MOLMASS(j);
    return moth > 1e-11 && maq < 1e-11;
}

// What holds after any call: status 0 or 1, entries 11..20 of the record 0,
// and with status 0 every amount, ratio and property finite and every ratio
// non-negative, the elements of the feed held by the solution and the phases
// (a feed taken as one pure phase keeps its trace of other solutes within
// 1e-3), and no amount negative (but where a feed without aqueous species
// comes back as given); a failed gram call returns no amounts. After the exit
// for a result that is not finite nothing of the call's carries Inf or NaN.
void expectSound(const Call& c) {
    ASSERT_TRUE(c.IERR == 0 || c.IERR == 1) << c.IERR;
    for (int k = 11; k <= 20; ++k) EXPECT_EQ(c.PROPS[k - 1], 0.0) << "PROPS " << k;
    if (c.IERR == 0) {
        for (int i = 1; i <= NAQ; ++i) EXPECT_TRUE(std::isfinite(c.XAQ[i - 1])) << "XAQ " << i;
        for (int j = 1; j <= NCOMP; ++j) EXPECT_TRUE(std::isfinite(c.XPH[j - 1])) << "XPH " << j;
        for (int k = 1; k <= 10; ++k) EXPECT_TRUE(std::isfinite(c.PROPS[k - 1])) << "PROPS " << k;
        for (int k = 1; k <= 36; ++k)
            EXPECT_TRUE(std::isfinite(c.SATR[k - 1]) && c.SATR[k - 1] >= 0.0) << "SATR " << k << " " << c.SATR[k - 1];
        eqlbtest::expectBalanced(c.FEEDMOL, inMoles(c), onePhaseAlone(c) ? 1e-3 : 1e-9);
        if (!dryFeed(c)) eqlbtest::expectNoNegativeAmount(c);
    } else if (c.grams()) {
        for (double x : c.XAQ) EXPECT_EQ(x, 0.0);
        for (double x : c.XPH) EXPECT_EQ(x, 0.0);
    }
    for (int k = 1; k <= 36; ++k) EXPECT_FALSE(std::isnan(c.SATR[k - 1]) || std::isinf(c.SATR[k - 1])) << "SATR " << k;
    if (c.via == Via::EQLBMM) {
        for (int j = 1; j <= NCOMP; ++j) EXPECT_TRUE(std::isfinite(c.XIN[j - 1]) || !std::isfinite(c.FEEDMOL[j - 1]));
    }
}

// A feed for which the phase search is exhaustive: with every equilibrium
// constant lowered to the floor 1e-11, every pure phase is supersaturated and
// no set of them is accepted, so the search tries every set of up to 10 of
// the 17 pure phases in two stages, several seconds of CPU time unbounded.
Call exhaustive(double T, double na, double cl, double so4, double oh) {
    return Call().at(T).feed(1, WKG).feed(2, na).feed(5, cl).feed(7, so4).feed(8, oh).kall(1e-11);
}

// Feeds whose answer is known to be sound: brines, acids, hydroxide, frozen
// and dry feeds, through every entry point.
std::vector<Call> everyday() {
    return {
        Call().feed(1, WKG).feed(10, 1.0),                                        // dilute brine
        Call().feed(1, WKG).feed(10, 8.0),                                        // halite separates
        Call().at(-10.0).feed(1, WKG).feed(2, 3.0).feed(7, 1.5),                  // mirabilite and ice
        Call().at(-25.0).feed(1, WKG).feed(17, 12.0),                             // a hydroxide hydrate
        Call().at(-20.0).feed(1, WKG).feed(25, 2.0).feed(12, 1.0),                // bisulphate, sulphuric acid
        Call().via_(Via::EQLBM).at(40.0).feed(1, WKG).feed(3, 0.5).feed(5, 0.5),  // hydrochloric acid
        Call().via_(Via::EQLB).at(5.0).feed(1, 1000.0).feed(2, 92.0).feed(5, 141.8),
        Call().via_(Via::EQLBX).at(0.0).feed(1, 500.0).feed(15, 200.0).phase(1, 16),
        Call().feed(15, 2.0),                                                     // dry thenardite
        Call().at(-30.0).feed(1, WKG),                                            // pure water freezes
    };
}

// Calls that leave the library's static state in unusual shapes: time-outs at
// once, rejected inputs, no water, placeholders and negative amounts, a
// previous list with entries outside the components.
std::vector<Call> disturbances() {
    return {
        Call().feed(1, WKG).feed(10, 3.0).limit(-1.0),
        Call().at(NaN).feed(1, WKG),
        Call().feed(1, WKG).feed(2, NaN),
        Call().feed(2, 1.0).feed(5, 1.0),
        Call().feed(1, WKG).feed(4, 2.0).feed(5, -1.0).feed(8, 0.3),
        Call().at(150.0).feed(1, 1e-6).feed(2, 5.0).feed(8, 5.0),
        Call().feed(1, WKG).feed(12, 40.0).phase(1, 99).phase(2, -5).kall(0.0),
        Call().via_(Via::EQLBX).at(-60.0).feed(24, 3.0).feed(27, 1.0),
        Call().via_(Via::EQLBM).at(-73.0).feed(1, 2.0).feed(6, 2.0).feed(8, 1.0),
    };
}

// A fuzzed input that once gave status 0 with a result that is not finite,
// or an input close to one.
struct Regression {
    const char* why;
    Call call;
};

std::vector<Regression> regressions() {
    return {
        {"200 K plus 27 nK: ln K of the hydrates beyond the range of exp",
         Call().via_(Via::EQLB).at(-73.149999973000007).feed(1, 2.2199999999999998e-10).feed(2, 452.33734838165861)
             .limit(0.0)},
        {"200 K plus 26 nK, a trace of water",
         Call().via_(Via::EQLBM).at(-73.149999745000002).feed(1, 9.8101777676050958e-05).feed(2, 9.9205004959182119)
             .limit(0.0)},
        {"water at the no-water threshold under a mole of ions: ratios beyond exp",
         Call().via_(Via::EQLBM).at(286.61142900740066).feed(1, 3.3000000000000002e-11)
             .feed(2, 4.9927519645990686e-07).feed(3, 0.077821011673151752).limit(0.0)},
        {"1e300 deg C: the enthalpy of ice is Inf - Inf",
         Call().via_(Via::EQLBX).at(1e300).feed(1, 1801.528).feed(2, 5.9636236835278847e-07).limit(0.0)},
        {"1e300 deg C through the driver itself",
         Call().at(1e300).feed(1, 83.984130617227436).feed(2, 3.5000000000000002e-11).limit(0.0)},
        {"negative hydrogen ion over a trace of water",
         Call().via_(Via::EQLBM).at(288.12481879911496).feed(1, 7.8278782330052636e-07)
             .feed(3, -0.0027466239414053557).limit(0.0)},
        {"1e308 g of water, 5e307 g of SO4--: 1e306 mol of NN+, whose grams overflow",
         Call().via_(Via::EQLB).feed(1, 1e308).feed(7, 5e307)},
        {"the same through the 27-component gram call", Call().via_(Via::EQLBX).feed(1, 1e308).feed(7, 5e307)},
        {"3e7 mol of SO4-- per kg of water: the speciation's seeds take all the water",
         Call().via_(Via::EQLBM).feed(1, 55.508).feed(7, 3e7)},
        {"1e100 mol of SO4-- per kg of water", Call().via_(Via::EQLBM).feed(1, 55.508).feed(7, 1e100)},
        {"a trace of water under 20 mol of Na+: the search's dry route drops the ion",
         Call().feed(1, 1.232287258371782e-11).feed(2, 19.675593194476232).limit(0.0)},
        {"-1 mol of water under 10 mol of NaCl: a species mass below 1e-11 g takes the dry-feed exit",
         Call().feed(1, -1.0).feed(10, 10.0)},
    };
}

}  // namespace

// With a limit of L seconds a call is cut off at the first activity
// evaluation after more than L whole seconds have elapsed (L + 1 s for a whole
// L, the next whole second above it otherwise), and returns from there within
// a bounded number of evaluations: every loop of the solver reaches an
// evaluation or ends by a fixed bound. The clock advances 1/1024 s at each
// reading, so the cut-off falls on a known reading; unbounded, these feeds
// take some hundred thousand evaluations.
TEST(Robustness, TimeLimitBoundsAnExhaustiveSearch) {
    struct Case {
        Call call;
        double L;
        long cut;  // the reading at which the limit runs out
    };
    const Call hot = exhaustive(220.203, 8.4489, 13.5706, 9.1346, 0.0);       // chloride-sulphate brine near 220 deg C
    const Call cold = exhaustive(-50.979, 17.0952, 13.5449, 13.0358, 4.8345);  // cold alkaline sulphate brine
    const Case cases[] = {{hot, 1.0, 2048}, {cold, 0.5, 1024}, {cold, 0.0, 1024}, {hot, 2.5, 3072}};
    constexpr long AFTER = 1024;  // readings allowed after the cut-off: 1 s of this clock
    for (const Case& k : cases) {
        SteppingClock clock(1.0 / 1024.0);
        Call c = k.call;
        c.TLIM = k.L;
        c.run();
        SCOPED_TRACE(k.L);
        EXPECT_EQ(c.IERR, 1);
        EXPECT_EQ(c.TLIM, 0.0);
        EXPECT_GE(CLOCK.reads, k.cut) << "cut off before the limit";
        EXPECT_LE(CLOCK.reads, k.cut + AFTER) << "ran on after the limit";
        for (double x : c.XAQ) EXPECT_EQ(x, 0.0);
        for (double x : c.XPH) EXPECT_EQ(x, 0.0);
    }
}

// Wherever the limit runs out, from the feed speciation up to the
// re-speciation at T + 1 K, the computation is abandoned: status 1, the limit
// argument 0, no amounts. The last re-speciation at T, before the summary
// properties, is not followed by a test of the flag: a time-out there (the
// last readings of a run) ends the computation normally, with finite outputs.
// A limit that never runs out gives the same bytes as a plain run.
TEST(Robustness, TimeOutAnywhereAbandonsTheComputation) {
    const Call feeds[] = {
        Call().feed(1, WKG).feed(10, 8.0),                                        // halite separates
        Call().via_(Via::EQLBX).at(-10.0).feed(1, 1000.0).feed(2, 69.0).feed(3, 1.0).feed(7, 192.0),  // mirabilite, ice
        Call().via_(Via::EQLBM).at(40.0).feed(1, WKG).feed(3, 0.5).feed(5, 0.5),  // hydrochloric acid
    };
    for (const Call& feed : feeds) {
        CLOCK.jumpat = 0;
        CLOCK.reads = 0;
        Call plain = feed;
        plain.run();
        const long R = CLOCK.reads;  // readings of a whole computation
        ASSERT_EQ(plain.IERR, 0);
        ASSERT_GT(R, 0);
        // some 500 readings spread over the run, the last one and the one
        // after it
        std::vector<long> at;
        for (long n = 1; n <= R; n += R / 500 + 1) at.push_back(n);
        at.push_back(R);
        at.push_back(R + 1);
        bool ended = false;  // a time-out has let the computation end normally
        int abandoned = 0;
        for (long n : at) {
            CLOCK.reads = 0;
            CLOCK.jumpat = n;
            Call c = feed;
            c.run();
            SCOPED_TRACE(::testing::Message() << "time-out at reading " << n << " of " << R);
            if (n <= R && c.TLIM == 0.0) {
                EXPECT_FALSE(ended) << "abandoned after a later-ending time-out";
                ++abandoned;
                EXPECT_EQ(c.IERR, 1);
                for (double x : c.XAQ) EXPECT_EQ(x, 0.0);
                for (double x : c.XPH) EXPECT_EQ(x, 0.0);
            } else if (n <= R) {
                ended = true;
                EXPECT_EQ(c.IERR, 0);
                for (double x : c.XAQ) EXPECT_TRUE(std::isfinite(x));
                for (double x : c.XPH) EXPECT_TRUE(std::isfinite(x));
                for (double x : c.PROPS) EXPECT_TRUE(std::isfinite(x));
            } else {
                EXPECT_TRUE(sameBytes(plain, c));
            }
        }
        EXPECT_GT(abandoned, static_cast<int>(at.size()) / 2);
    }
    CLOCK.jumpat = 0;
}

// A batch of computations through every entry point, time-outs, rejected
// inputs and the exhaustive search included, allocates nothing.
TEST(Robustness, NoHeapAllocationDuringComputations) {
    std::vector<Call> batch = everyday();
    for (const Call& c : disturbances()) batch.push_back(c);
    Call cut = exhaustive(-50.979, 17.0952, 13.5449, 13.0358, 4.8345);
    cut.TLIM = 0.0;

    // the counter sees an allocation
    const long probe0 = NALLOC.load();
    {
        std::vector<int> v(3);
        EXPECT_EQ(v.size(), 3u);
    }
    EXPECT_GT(NALLOC.load(), probe0);
#if ROBUST_COUNTS_MALLOC
    const long probe1 = NALLOC.load();
    void* volatile m = std::malloc(16);
    std::free(m);
    EXPECT_GT(NALLOC.load(), probe1);
#endif

    const long before = NALLOC.load();
    for (Call& c : batch) c.run();
    {
        SteppingClock clock(1.0 / 1024.0);  // the exhaustive search, cut off after 1024 evaluations
        cut.run();
    }
    const long during = NALLOC.load() - before;
    EXPECT_EQ(cut.IERR, 1);
    EXPECT_EQ(during, 0);
}

// The same call gives the same bytes every time and whatever was computed
// before it: a fixed set of feeds, then the same set again in another order
// between disturbing calls.
TEST(Robustness, SameCallSameBytesWhateverRanBefore) {
    // The first set-up of the process replaces the table molar masses of
    // components 10..27, which EQLBX divides by before its own set-up.
    MODELSETUP();

    const std::vector<Call> feeds = everyday();
    std::vector<Call> first = feeds;
    for (Call& c : first) c.run();

    const std::vector<Call> other = disturbances();
    const int n = static_cast<int>(feeds.size());
    for (int r = 0; r < n; ++r) {
        const int i = (7 * r + 3) % n;  // a fixed permutation (7 and n = 10 are coprime)
        Call d = other[r % other.size()];
        d.run();
        Call again = feeds[i];
        again.run();
        EXPECT_TRUE(sameBytes(first[i], again)) << "feed " << i << " after disturbance " << r % other.size();
    }
}

// Inputs that once broke the rules of a sound result.
TEST(Robustness, FuzzedInputsGiveASoundResult) {
    for (const Regression& r : regressions()) {
        SCOPED_TRACE(r.why);
        Call c = r.call;
        c.run();
        expectSound(c);
    }
}

// Sulphate in such excess over its water (3e7 mol/kg and more) that the
// speciation's seeds take all the water: the feed is stopped as one without
// water, status 1, no amounts, no properties, the saturation ratios as given
// and the feed dissolved and balanced on the kilogram-water basis, not
// speciated. At 2e7 mol/kg the water pays for the seeds and the computation
// runs its course.
TEST(Robustness, IonsThatTakeAllTheWaterStopAsAFeedWithoutWater) {
    for (const double so4 : {3e7, 1e100}) {
        SCOPED_TRACE(so4);
        Call c = Call().feed(1, 55.508).feed(7, so4);
        c.run();
        EXPECT_EQ(c.IERR, 1);
        for (double x : c.XAQ) EXPECT_EQ(x, 0.0);
        for (double x : c.XPH) EXPECT_EQ(x, 0.0);
        for (double x : c.PROPS) EXPECT_EQ(x, 0.0);
        for (double x : c.SATR) EXPECT_EQ(x, eqlbtest::SATSET);
        const double W = 55.508 * MOLMASS(1) / 1000.0;
        for (int i = 1; i <= NCOMP; ++i) {
            const double want = i == 1 ? 55.508 / W : i == 4 ? 2 * so4 / W : i == 7 ? so4 / W : 0.0;
            EXPECT_DOUBLE_EQ(c.xin(i), want) << i;
        }
    }
    Call c = Call().feed(1, 55.508).feed(7, 2e7);
    c.run();
    EXPECT_GT(c.xin(1), 0.0);
    EXPECT_NE(c.satr(1), eqlbtest::SATSET);
}

// Grams beyond the range of doubles from finite moles (1e306 mol of NN+ at
// 199 g/mol): the exit for a result that is not finite, status 1, no grams,
// the properties record and the saturation ratios the computation wrote
// cleared.
TEST(Robustness, GramsThatOverflowAreNoResult) {
    for (Via via : {Via::EQLB, Via::EQLBX}) {
        SCOPED_TRACE(int(via));
        Call c = Call().via_(via).feed(1, 1e308).feed(7, 5e307);
        c.run();
        EXPECT_EQ(c.IERR, 1);
        for (double x : c.XAQ) EXPECT_EQ(x, 0.0);
        for (double x : c.XPH) EXPECT_EQ(x, 0.0);
        for (double x : c.PROPS) EXPECT_EQ(x, 0.0);
        for (double x : c.SATR) EXPECT_EQ(x, 0.0);
        EXPECT_EQ(c.TLIM, 600.0);
    }
}

// H+ and HSO4- at the largest double over a kilogram of water: the feed is
// finite and neutral, but the speciation's bisulphate seeds (a millionth of
// the HSO4- at each speciation) carry H+ beyond the range of doubles. Such a
// speciated feed is no result: the exit for results that are not finite
// hands the caller's feed back in XIN bit for bit, with status 1 and no
// amounts, ratios or properties.
TEST(Robustness, SpeciatedFeedBeyondTheDoublesGivesTheFeedBack) {
    const double big = std::numeric_limits<double>::max();
    Call c = Call().feed(1, 55.508435061791985).feed(3, big).feed(6, big);
    const Call given = c;
    c.run();
    EXPECT_EQ(c.IERR, 1);
    EXPECT_EQ(std::memcmp(c.XIN, given.XIN, sizeof c.XIN), 0);
    for (double x : c.XAQ) EXPECT_EQ(x, 0.0);
    for (double x : c.XPH) EXPECT_EQ(x, 0.0);
    for (double x : c.PROPS) EXPECT_EQ(x, 0.0);
    for (double x : c.SATR) EXPECT_EQ(x, 0.0);
    EXPECT_EQ(c.TLIM, 600.0);
}

// Inputs outside every range: each call returns with a sound result.
TEST(Robustness, AbsurdInputsGiveASoundResult) {
    const double temps[] = {NaN, Inf, -Inf, -273.15, -73.15, -73.15 + 1e-12, 1e5, 1e300, -1e300};
    const double amounts[] = {0.0, 5e-324, 1e-300, -1.0, 1e300, -1e300, NaN, Inf, -Inf};
    for (Via via : {Via::EQLBMM, Via::EQLBX, Via::EQLBM, Via::EQLB}) {
        for (double t : temps) {
            for (double a : amounts) {
                for (int j : {1, 2, 7, 12}) {
                    if (j > NAQ && (via == Via::EQLBM || via == Via::EQLB)) continue;
                    Call c = Call().via_(via).at(t).feed(1, 10.0).feed(5, 0.3).feed(j, a).limit(0.0);
                    c.phase(1, 1000).phase(2, 7);
                    SCOPED_TRACE(::testing::Message() << int(via) << " T " << t << " x" << j << " " << a);
                    c.run();
                    expectSound(c);
                }
            }
        }
    }
}
