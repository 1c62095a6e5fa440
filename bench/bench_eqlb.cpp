// Cost of whole equilibrium computations, as a process simulator pays it: one
// EQLB call (grams in, grams out) per named feed of the suite, the batch of
// pseudo-random NaCl-Na2SO4-water feeds with the mean and median of a single
// call, and the two inner routines that dominate them: one activity evaluation
// with Newton rows (ACTRESID mode 3) and one phase-set solve (PHASESOLVE).
//
//   build/linux64/bench/bench_bench_eqlb [--benchmark_filter=...]
//
// Times are per call; the batch reports its per-call statistics as counters
// (microseconds): mean, median, 90th percentile and largest.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "interface/driver.hpp"
#include "model/model.hpp"
#include "solver/solver.hpp"
#include "tests/common/model_setup.hpp"
#include "tests/golden/suite.hpp"

using namespace merux;
using namespace eqlbsuite;

namespace {

constexpr int NKFAC = NCOMP - NAQ;

// The arguments of one EQLB call.
struct EqlbArgs {
    double TEMP;
    double WIN[NAQ];
    double KFAC[NKFAC];
    double WAQ[NAQ], WPH[NCOMP], SATR[36], PROPS[20];
    double TLIM;
    int IERR;

    EqlbArgs(double T, const double* mol) : TEMP(T), TLIM(600.0), IERR(0) { grams(mol, WIN); }
    void run() {
        for (double& k : KFAC) k = 1.0;
        TLIM = 600.0;
        EQLB(TEMP, WIN, KFAC, WAQ, WPH, SATR, PROPS, TLIM, IERR);
    }
};

void BM_Eqlb(benchmark::State& state, const Feed* f) {
    EqlbArgs a(f->TEMP, f->mol);
    for (auto _ : state) {
        a.run();
        benchmark::DoNotOptimize(a.PROPS[0]);
        benchmark::ClobberMemory();
    }
    if (a.IERR != 0) state.SkipWithError("the computation failed");
}

// The batch: every feed once per iteration, each call timed on its own.
void BM_EqlbBatch(benchmark::State& state) {
    static BatchFeed feeds[NBATCH];
    batch(feeds);
    std::vector<double> us;  // per-call times of all iterations, microseconds
    int failed = 0;
    for (auto _ : state) {
        for (int b = 0; b < NBATCH; ++b) {
            EqlbArgs a(BATCHTEMP, feeds[b].mol);
            const auto t0 = std::chrono::steady_clock::now();
            a.run();
            const auto t1 = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(a.PROPS[0]);
            us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
            failed += a.IERR != 0;
        }
    }
    std::sort(us.begin(), us.end());
    double sum = 0.0;
    for (double t : us) sum += t;
    const size_t n = us.size();
    state.counters["mean_us"] = sum / n;
    state.counters["median_us"] = n % 2 ? us[n / 2] : 0.5 * (us[n / 2 - 1] + us[n / 2]);
    state.counters["p90_us"] = us[(n * 9) / 10];
    state.counters["max_us"] = us[n - 1];
    state.counters["failed"] = failed / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * NBATCH);
}

// One activity evaluation with the Newton rows of halite and of the two
// homogeneous reactions, at the saturated NaCl solution of 25 degC (about
// 6.1 mol/kg, the water ions at neutral amounts).
void BM_ActresidNewtonRows(benchmark::State& state) {
    setup::startComputation(298.15);  // a fresh computation at 25 degC, the time limit out of reach
    const double n[NAQ] = {1000.0 / 18.01528, 6.1, 1.0e-7, 0.0, 6.1, 0.0, 0.0, 1.0e-7, 0.0};
    const int cond[3] = {10, 1, 6};
    static Mat<double, 50, 50> A;
    int status = 0;
    for (auto _ : state) {
        ACTRESID(n, 3, cond, cond, 3, A.data(), 1, status);
        benchmark::DoNotOptimize(A.a[0]);
        benchmark::ClobberMemory();
    }
    if (status != 0 || MS.ITIMEOUT != 0) state.SkipWithError("activity evaluation failed");
}

// One phase-set solve as the search makes it: the dissolved, speciated feed of
// excess NaCl at 25 degC (prepared by a whole computation) with halite.
void BM_PhasesolveHalite(benchmark::State& state) {
    const Feed& f = NAMED[1];
    double XIN[NCOMP] = {};
    XIN[0] = 1000.0 / MOLMASS(1);
    for (int i = 2; i <= NAQ; ++i) XIN[i - 1] = f.mol[i - 1];
    double KFAC[NKFAC], XAQ[NAQ], XPH[NCOMP], SATR[36], PROPS[20], TLIM = 600.0;
    int IPHASE[9] = {}, IERR = 0;
    for (double& k : KFAC) k = 1.0;
    EQLBMM(f.TEMP, XIN, KFAC, XAQ, XPH, IPHASE, SATR, PROPS, TLIM, IERR);  // leaves the state at T
    MS.CPULIMIT = std::numeric_limits<double>::infinity();

    double n[NAQ], phamt[NCOMP];
    int list[12];
    int status = 0, IMAX = 0;
    double SMAX = 0.0;
    for (auto _ : state) {
        std::memcpy(n, XIN, sizeof n);
        list[0] = 10;
        list[1] = 0;
        status = 1;
        PHASESOLVE(n, phamt, 1, 1, list, status, IMAX, SMAX);
        benchmark::DoNotOptimize(n[0]);
        benchmark::ClobberMemory();
    }
    if (IERR != 0 || status != 0 || SMAX > 1e-10) state.SkipWithError("halite is not the equilibrium phase");
}

const bool registered = [] {
    for (const Feed& f : NAMED)
        benchmark::RegisterBenchmark((std::string("BM_Eqlb/") + f.name).c_str(), BM_Eqlb, &f)
            ->Unit(benchmark::kMicrosecond)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("BM_EqlbBatch", BM_EqlbBatch)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0);
    benchmark::RegisterBenchmark("BM_ActresidNewtonRows", BM_ActresidNewtonRows)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("BM_PhasesolveHalite", BM_PhasesolveHalite)
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    return true;
}();

}  // namespace
