#!/usr/bin/env bash
# Builds the libFuzzer targets of the four equilibrium calls with clang
# (AddressSanitizer + UndefinedBehaviorSanitizer, build/fuzz) and runs each for
# a bounded time. Every input that ever failed is kept in fuzz/regress/<target>/
# and is replayed first; a new failure is written to build/fuzz/findings/<target>/.
#   tools/fuzz.sh                    every target, FUZZ_SECONDS (60) each
#   tools/fuzz.sh eqlbx eqlbmm       only these
# FUZZ_SECONDS: run time per target; FUZZ_TIMEOUT: seconds after which one
# input counts as a hang (every input carries a time limit of at most 1 s, so
# a call must return within about 2 s of CPU time); FUZZ_JOBS: parallel fuzzing
# processes per target (default 1).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/fuzz"
seconds="${FUZZ_SECONDS:-60}"
timeout="${FUZZ_TIMEOUT:-25}"
jobs="${FUZZ_JOBS:-1}"

cc="${CC_FUZZ:-$(command -v clang-14 || command -v clang)}"
cxx="${CXX_FUZZ:-$(command -v clang++-14 || command -v clang++)}"
gen=()
command -v ninja >/dev/null && gen=(-G Ninja)

echo "== fuzz: configure and build ($cxx)"
cmake -S "$root/fuzz" -B "$build" "${gen[@]}" -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}"

(($# > 0)) || set -- eqlb eqlbm eqlbx eqlbmm
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=0:allocator_may_return_null=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

status=0
for t in "$@"; do
    exe="$build/fuzz_$t"
    [[ -x "$exe" ]] || { echo "no fuzz target '$t'" >&2; exit 2; }
    corpus="$build/corpus/$t"
    findings="$build/findings/$t"
    mkdir -p "$corpus" "$findings"

    # Replay of every input that has ever failed: each must pass now.
    regress=("$root"/fuzz/regress/"$t"/*)
    if [[ -e "${regress[0]}" ]]; then
        echo "== fuzz_$t: replay of ${#regress[@]} regression inputs"
        "$exe" -timeout="$timeout" -rss_limit_mb=4096 "${regress[@]}" >"$findings/replay.log" 2>&1 || {
            echo "!! fuzz_$t fails a regression input:"; tail -40 "$findings/replay.log"; status=1; continue; }
    fi

    par=()
    ((jobs > 1)) && par=(-fork="$jobs")
    echo "== fuzz_$t: ${seconds}s"
    # the corpus grows in build/fuzz/corpus/<target>; fuzz/seeds/<target>
    # (fuzz/make_seeds.py) holds feeds that reach the phase search
    if ! "$exe" -max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb=4096 -max_len=512 -len_control=0 \
            "${par[@]}" -print_final_stats=1 -artifact_prefix="$findings/" \
            "$corpus" "$root/fuzz/seeds/$t" >"$findings/run.log" 2>&1; then
        echo "!! fuzz_$t found a failure (input in $findings/):"
        grep -E -A12 'invariant violated|written outside|ERROR: |runtime error|ALARM|timeout' "$findings/run.log" | head -30
        echo "   replay: MERUX_FUZZ_PRINT=1 $exe <input>"
        status=1
    else
        grep -E '^stat::(number_of_executed_units|peak_rss_mb)|^#[0-9]+.*DONE' "$findings/run.log" | tail -3 || true
    fi
done
exit "$status"
