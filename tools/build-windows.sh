#!/usr/bin/env bash
# Cross-builds both Windows deliverables with mingw-w64 and runs the whole test
# suite of each under wine: build/win64 (merux64.dll, merux64.lib) and
# build/win32 (merux32.dll, merux32.lib; stdcall exports and the two decorated
# aliases).
#   tools/build-windows.sh            both trees
#   tools/build-windows.sh 32         only one of them (64 or 32)
# JOBS=n sets the parallelism (default: the number of processors).
#
# The ABI test of each build compares its results with those of the 64-bit
# Linux build (build/linux64), which is built and tested first when its
# results file is missing.
#
# Each tree gets its own wine prefix (build/winNN/wineprefix). The script
# initialises it and starts a persistent wineserver, with wine's helper
# services, before ctest runs, with their standard streams on /dev/null: a
# cold prefix makes the first test programs time out, and helper processes
# that ctest itself started would keep its output pipe open so that it never
# ends. The server is stopped on exit.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${JOBS:-$(nproc)}"
reference="$root/build/linux64/tests/abi/abi_results.txt"

for tool in x86_64-w64-mingw32-g++-posix i686-w64-mingw32-g++-posix wine wineserver wineboot; do
    command -v "$tool" >/dev/null || {
        echo "$0: $tool not found (packages g++-mingw-w64-x86-64, g++-mingw-w64-i686, wine, wine64, wine32:i386)" >&2
        exit 1
    }
done

if [[ ! -f "$reference" ]]; then
    echo "== no results of the 64-bit Linux build yet: building and testing it first"
    bash "$root/tools/build-and-test.sh" 64
fi

stop_wine() {
    if [[ -n "${WINEPREFIX:-}" ]]; then
        wineserver -k </dev/null >/dev/null 2>&1 || true
        wineserver -w </dev/null >/dev/null 2>&1 || true
    fi
}
trap stop_wine EXIT

build_and_test() {
    local bits="$1"
    local dir="$root/build/win$bits"
    echo "== win$bits: configure and build"
    cmake -S "$root" -B "$dir" --toolchain "$root/cmake/toolchain-mingw$bits.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DMERUX_REFERENCE_RESULTS="$reference"
    cmake --build "$dir" -j "$jobs"

    echo "== win$bits: wine prefix and server"
    # no .NET or HTML engine: the tests need neither, and wineboot then asks
    # for no installers
    export WINEPREFIX="$dir/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml="
    mkdir -p "$WINEPREFIX"
    wineserver -p </dev/null >/dev/null 2>&1
    wineboot --init </dev/null >/dev/null 2>&1

    echo "== win$bits: tests under wine"
    # bounded as a whole: should a helper process of wine still hold ctest's
    # output open, the run ends instead of waiting for it
    timeout --kill-after=10 900 ctest --test-dir "$dir" -j "$jobs" --output-on-failure --no-tests=error --timeout 300
    stop_wine
    unset WINEPREFIX WINEDLLOVERRIDES
}

(($# > 0)) || set -- 64 32
for bits in "$@"; do
    case "$bits" in
        64 | 32) build_and_test "$bits" ;;
        *) echo "usage: $0 [64|32]..." >&2; exit 2 ;;
    esac
done
