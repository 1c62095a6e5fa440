#!/usr/bin/env bash
# Builds the whole unit-test suite (64-bit) with AddressSanitizer and
# UndefinedBehaviorSanitizer in build/asan and runs it under ctest. Any report
# of either sanitizer fails the test it occurs in.
#   tools/sanitize.sh
# JOBS=n sets the parallelism (default: the number of processors).
#
# float-divide-by-zero stays off: the mass check of the phase-set solve relies
# on 0/0 comparing false. The export-table test is left out: it checks that the
# shipped library needs nothing but the C library, which a library linked
# against the sanitizer runtime cannot satisfy.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dir="$root/build/asan"
jobs="${JOBS:-$(nproc)}"

san="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
echo "== asan+ubsan: configure and build"
cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS="$san" -DCMAKE_CXX_FLAGS="$san" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$dir" -j "$jobs"

echo "== asan+ubsan: tests"
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
ctest --test-dir "$dir" -j "$jobs" --output-on-failure --no-tests=error --timeout 300 -E '^export_table$'
