// Process CPU-time clock of the time limit: user plus kernel time of the whole
// process, in seconds.
//
// A read of the process CPU clock costs about a microsecond, as much as a whole
// activity evaluation, so the evaluation reads a cached value: the clock is read
// again when the cheap coarse monotonic clock shows that a millisecond of wall
// time has passed since the last read, and in any case after 1024 cached reads.
// The coarse clock advances in ticks of the system timer (4 ms on a kernel at
// 250 Hz, some 16 ms on Windows), not in milliseconds, and the process CPU time
// passes faster than wall time when several threads of the host are busy (a
// staleness of about 9 ms has been seen with two): the cached value can lag by
// more than the wall time since the last read. The 1024-read bound limits the
// lag to the wall time of 1024 evaluations (a millisecond or a few) times the
// number of the process's busy threads; against a limit compared in whole
// seconds that is immaterial.
#include <ctime>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

#include "model/model.hpp"

namespace merux {

namespace {

struct CpuClockCache {
    double cpu = 0.0;       // last reading of the process CPU clock, s
    long long mono = 0;     // coarse monotonic time of that reading, ns
    int uses = 0;           // cached reads since then
};
CpuClockCache CLK;

constexpr long long RELOADNS = 1000000;  // re-read after 1 ms of wall time (one tick of the coarse clock or more)
constexpr int RELOADUSES = 1024;        // ... or after this many cached reads

#ifdef _WIN32

// 100-ns units of a FILETIME.
double filetimeSeconds(const FILETIME& t) {
    const unsigned long long u = (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    return 1e-7 * static_cast<double>(u);
}

// User plus kernel time of the process; -1 when the system cannot tell.
double processSeconds() {
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return -1.0;
    return filetimeSeconds(user) + filetimeSeconds(kernel);
}

// The tick count: cheap, with the resolution of the system timer.
long long coarsens() { return static_cast<long long>(GetTickCount64()) * 1000000LL; }

#else

double processSeconds() {
    timespec ts;
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts) != 0) return -1.0;
    return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

long long coarsens() {
    timespec ts;
    if (clock_gettime(CLOCK_MONOTONIC_COARSE, &ts) != 0) return -1;  // no cheap clock
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

#endif

}  // namespace

double CPUTIME() {
    const double t = processSeconds();
    CLK.cpu = t >= 0.0 ? t : static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
    CLK.mono = coarsens();
    CLK.uses = 0;
    return CLK.cpu;
}

// The process CPU time as the time limit sees it: the last reading, refreshed
// after a tick of the coarse clock or 1024 reads. Never later than the true
// CPU time.
double CPUTIMECACHED() {
    if (++CLK.uses < RELOADUSES) {
        const long long now = coarsens();
        if (now >= 0 && now - CLK.mono < RELOADNS) return CLK.cpu;
    }
    return CPUTIME();
}

}  // namespace merux
