#!/usr/bin/env bash
# Builds both deliverables from this source tree and runs the whole test suite
# in each: build/linux64 (libmerux64.so) and build/linux32 (libmerux32.so,
# -m32; its tests run natively as 32-bit programs). The 64-bit build is the
# reference: the ABI test of the 32-bit build compares its results with the
# results file that the 64-bit tests wrote, so the 64-bit tests run first.
#   tools/build-and-test.sh            both trees
#   tools/build-and-test.sh 64         only one of them (64 or 32)
# JOBS=n sets the parallelism (default: the number of processors).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${JOBS:-$(nproc)}"

build_and_test() {
    local bits="$1" m32=OFF ref=""
    if [[ "$bits" == 32 ]]; then
        m32=ON
        ref="$root/build/linux64/tests/abi/abi_results.txt"
    fi
    local dir="$root/build/linux$bits"
    echo "== linux$bits: configure and build"
    cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DMERUX_M32="$m32" -DMERUX_REFERENCE_RESULTS="$ref"
    cmake --build "$dir" -j "$jobs"
    echo "== linux$bits: tests"
    ctest --test-dir "$dir" -j "$jobs" --output-on-failure --no-tests=error --timeout 300
}

(($# > 0)) || set -- 64 32
for bits in "$@"; do
    case "$bits" in
        64 | 32) build_and_test "$bits" ;;
        *) echo "usage: $0 [64|32]..." >&2; exit 2 ;;
    esac
done
