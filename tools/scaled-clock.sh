#!/usr/bin/env bash
# Runs the test suites of the Linux builds with the process CPU-time clock
# running at other speeds (tools/cpuclock-scale.c, loaded with LD_PRELOAD), to
# show that no test depends on the speed of the machine: at 0.25 the clock
# runs as on a machine four times faster than this one, at 2 as on one twice
# as slow. The builds must exist (tools/build-and-test.sh). In the 32-bit run
# the loader says "wrong ELF class ... ignored" for the 64-bit programs that
# see the 32-bit shim too (ctest itself, cmake scripts): expected, harmless.
#   tools/scaled-clock.sh              factors 0.25 and 2, both builds
#   tools/scaled-clock.sh 0.4 3        other factors
# JOBS=n sets the parallelism (default: the number of processors).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${JOBS:-$(nproc)}"
(($# > 0)) || set -- 0.25 2

for bits in 64 32; do
    dir="$root/build/linux$bits"
    [[ -d "$dir" ]] || { echo "$0: no build in $dir; run tools/build-and-test.sh first" >&2; exit 2; }
    shim="$dir/cpuclock-scale.so"
    gcc -m"$bits" -O2 -shared -fPIC -o "$shim" "$root/tools/cpuclock-scale.c" -ldl
    for f in "$@"; do
        echo "== linux$bits: process CPU clock at $f of its speed"
        CPUCLOCK_SCALE="$f" LD_PRELOAD="$shim" \
            ctest --test-dir "$dir" -j "$jobs" --output-on-failure --no-tests=error --timeout 300
    done
done
