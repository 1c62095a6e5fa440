/* A stand-in for the process CPU-time clock, loaded with LD_PRELOAD: readings
 * of CLOCK_PROCESS_CPUTIME_ID are multiplied by $CPUCLOCK_SCALE, so the clock
 * runs at that multiple of its speed. Below 1 the machine looks faster to
 * anything that times itself by the CPU clock (0.25: four times faster), above
 * 1 slower. Every other clock is read as it is. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>
#include <time.h>

typedef int (*clock_gettime_fn)(clockid_t, struct timespec *);

int clock_gettime(clockid_t id, struct timespec *ts) {
    static clock_gettime_fn real;
    static double scale = -1.0;
    if (!real) real = (clock_gettime_fn)dlsym(RTLD_NEXT, "clock_gettime");
    if (scale < 0.0) {
        const char *s = getenv("CPUCLOCK_SCALE");
        scale = s ? atof(s) : 1.0;
        if (!(scale > 0.0)) scale = 1.0;
    }
    const int rc = real(id, ts);
    if (rc == 0 && id == CLOCK_PROCESS_CPUTIME_ID && scale != 1.0) {
        const double t = scale * ((double)ts->tv_sec + 1e-9 * (double)ts->tv_nsec);
        ts->tv_sec = (time_t)t;
        ts->tv_nsec = (long)((t - (double)ts->tv_sec) * 1e9);
        if (ts->tv_nsec > 999999999L) ts->tv_nsec = 999999999L;
    }
    return rc;
}
