// Process CPU-time clock of the time limit: user plus kernel time of the whole
// process, in seconds.
//
// A read of the process CPU clock costs about a microsecond, as much as a whole
// activity evaluation, so the evaluation reads a cached value: the clock is read
// again when the cheap coarse monotonic clock shows that about a millisecond of
// wall time has passed since the last read (CPU time cannot pass faster), and
// in any case after a thousand cached reads.
#include <ctime>

#include "model/model.hpp"

namespace merux {

namespace {

struct CpuClockCache {
    double cpu = 0.0;       // last reading of the process CPU clock, s
    long long mono = 0;     // coarse monotonic time of that reading, ns
    int uses = 0;           // cached reads since then
};
CpuClockCache CLK;

constexpr long long RELOADNS = 1000000;  // re-read after about 1 ms of wall time
constexpr int RELOADUSES = 1024;        // ... or after this many cached reads

long long coarsens() {
    timespec ts;
    if (clock_gettime(CLOCK_MONOTONIC_COARSE, &ts) != 0) return -1;  // no cheap clock
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

}  // namespace

double CPUTIME() {
    timespec ts;
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts) == 0)
        CLK.cpu = static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
    else
        CLK.cpu = static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
    CLK.mono = coarsens();
    CLK.uses = 0;
    return CLK.cpu;
}

// The process CPU time as the time limit sees it: the last reading, refreshed
// when it may be a millisecond old. Never later than the true CPU time.
double CPUTIMECACHED() {
    if (++CLK.uses < RELOADUSES) {
        const long long now = coarsens();
        if (now >= 0 && now - CLK.mono < RELOADNS) return CLK.cpu;
    }
    return CPUTIME();
}

}  // namespace merux
