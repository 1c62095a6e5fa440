// Cost of one activity evaluation as the Newton iteration makes it: Newton rows
// (mode 3) with the activity model, for 1 mol/kg NaCl at 25 °C with the two
// homogeneous reactions (water and HSO4-) as conditions.
#include <benchmark/benchmark.h>

#include "model/model.hpp"
#include "tests/common/model_setup.hpp"

using namespace merux;

namespace {

Mat<double, 50, 50> A;

void BM_ActresidNewtonRows(benchmark::State& state) {
    setup::startComputation(298.15);
    // 1 mol/kg NaCl with the water ions at their neutral-water amounts
    double n[NAQ] = {1000.0 / 18.01528, 1.0, 1.0e-7, 0.0, 1.0, 0.0, 0.0, 1.0e-7, 0.0};
    int cond[2] = {1, 6};
    int status = 0;
    for (auto _ : state) {
        ACTRESID(n, 3, cond, cond, 2, A.data(), 1, status);
        benchmark::DoNotOptimize(A.a[0]);
        benchmark::ClobberMemory();
    }
    if (status != 0 || MS.ITIMEOUT != 0) state.SkipWithError("activity evaluation failed");
}
BENCHMARK(BM_ActresidNewtonRows)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ActresidIndices(benchmark::State& state) {
    setup::startComputation(298.15);
    double n[NAQ] = {1000.0 / 18.01528, 1.0, 1.0e-7, 0.0, 1.0, 0.0, 0.0, 1.0e-7, 0.0};
    int status = 0;
    for (auto _ : state) {
        ACTRESID(n, 0, nullptr, nullptr, 0, A.data(), 1, status);
        benchmark::DoNotOptimize(MS.LNSATR.a[0]);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ActresidIndices)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
