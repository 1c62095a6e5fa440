#!/usr/bin/env bash
# Changes one rule of the computation at a time, on purpose, in a scratch copy
# of this source tree, builds it and runs the whole suite, and reports for
# every change whether some test fails. It is a way to look at the tests, not
# a test itself: nothing registers it with ctest.
#   tools/mutate.sh            every change of the list below
#   tools/mutate.sh NAME...    only those changes
#   tools/mutate.sh --list     the names
# JOBS=n sets the parallelism of the build and the suite (default 4); the
# scratch copy goes to $MUTATE_DIR (default a fresh directory under /tmp) and
# is removed at the end unless KEEP=1. The 64-bit Linux build is used.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${JOBS:-4}"

# name @ file @ text of the rule @ the changed text, one change a line;
# each text must stand exactly once in its file; "\n" stands for a line break.
mutants() {
    cat <<'EOF'
newton-limit-150 @ solver/newton.cpp @ constexpr int ITERMAX = 180; @ constexpr int ITERMAX = 150;
newton-limit-250 @ solver/newton.cpp @ constexpr int ITERMAX = 180; @ constexpr int ITERMAX = 250;
newton-negative-10 @ solver/newton.cpp @ if (nneg < 20) { @ if (nneg < 10) {
newton-large-10 @ solver/newton.cpp @ if (nlarge < 20) { @ if (nlarge < 10) {
newton-negative-19 @ solver/newton.cpp @ if (nneg < 20) { @ if (nneg < 19) {
newton-negative-30 @ solver/newton.cpp @ if (nneg < 20) { @ if (nneg < 30) {
newton-large-19 @ solver/newton.cpp @ if (nlarge < 20) { @ if (nlarge < 19) {
newton-large-30 @ solver/newton.cpp @ if (nlarge < 20) { @ if (nlarge < 30) {
newton-minus-one-off @ solver/newton.cpp @ if (std::fabs(S + 1.0) < 1e-70) failed = true; @ if (false) failed = true;
newton-minus-one-wide @ solver/newton.cpp @ if (std::fabs(S + 1.0) < 1e-70) failed = true; @ if (std::fabs(S + 1.0) < 1e-10) failed = true;
search-stage1-skipped @ solver/search.cpp @ if (NC > 0 && valid) { @ if (false && NC > 0 && valid) {
search-rank-descending @ solver/search.cpp @ for (int m = 1; m <= NSUB; ++m) { @ for (int m = NSUB; m >= 1; --m) {
search-size-descending @ solver/search.cpp @ for (int k = klo; k <= khi; ++k) { @ for (int k = khi; k >= klo; --k) {
search-best-on-ties @ solver/search.cpp @ if (SMAX < SBEST) { @ if (SMAX <= SBEST) {
search-fallback-first @ solver/search.cpp @ NTHSUBSET(s.MBEST, s.KBEST, NPH, IPHLIST, s.ICAND.data());\n    s.fromfeed();\n    s.solve(s.KBEST);\n    if (MS.ITIMEOUT == 1) return;\n    NPH = s.KBEST; @ NTHSUBSET(1, 1, NPH, IPHLIST, s.ICAND.data());\n    s.fromfeed();\n    s.solve(1);\n    if (MS.ITIMEOUT == 1) return;\n    NPH = 1;
search-accept-1e-6 @ solver/search.cpp @ if (SMAX <= 1e-10) { @ if (SMAX <= 1e-6) {
search-accept-0 @ solver/search.cpp @ if (SMAX <= 1e-10) { @ if (SMAX <= 0.0) {
bracket-floor-1e-6 @ solver/phasesolve.cpp @ if (amt(k) < 1e-10) flag(k) = 2; @ if (amt(k) < 1e-6) flag(k) = 2;
bracket-floor-1e-20 @ solver/phasesolve.cpp @ if (amt(k) < 1e-10) flag(k) = 2; @ if (amt(k) < 1e-20) flag(k) = 2;
satindex-bound-ge @ model/actresid.cpp @ SI(j) = p > 1e-30 ? @ SI(j) = p >= 1e-30 ?
collecting-row-0 @ model/actresid.cpp @ if (phasefree || !(Sk > 1e-10 && c.pure)) continue; @ if (phasefree || !(Sk > 0.0 && c.pure)) continue;
delta-elementwise-ge @ model/actresid.cpp @ return V == W && n(W) > 1e-75 ? b + 1.0 / n(W) : b; @ return V == W && n(W) >= 1e-75 ? b + 1.0 / n(W) : b;
delta-table-ge @ model/actresid.cpp @ if (n(W) > 1e-75) d[W - 1] = d[W - 1] + 1.0 / n(W); @ if (n(W) >= 1e-75) d[W - 1] = d[W - 1] + 1.0 / n(W);
cubic-first-lt @ model/srk.cpp @ if (u2 <= 1e-10) { @ if (u2 < 1e-10) {
cubic-second-le @ model/srk.cpp @         if (u2 < 1e-10) { @         if (u2 <= 1e-10) {
driver-balance-off @ interface/driver.cpp @ !(holdsfeed({xdiss.data()}, {XAQ}, {XPH}, tol) && @ !(true &&
driver-negative-allowed @ interface/driver.cpp @ && nonnegative({XAQ}, NAQ) &&\n                           nonnegative({XPH}, NCOMP))) @ ))
driver-feed-not-restored @ interface/driver.cpp @ if (!finite({XIN}, NCOMP)) @ if (false)
soliddens-vapour-counted @ properties/summary.cpp @ if (!(x(j) > PHMIN) || PHASETYPE(j) != 2) continue; @ if (!(x(j) > PHMIN) || PHASETYPE(j) == 1) continue;
EOF
}

if [[ "${1:-}" == --list ]]; then
    mutants | awk -F' @ ' '{print $1}'
    exit 0
fi

scratch="${MUTATE_DIR:-$(mktemp -d /tmp/merux-mutate.XXXXXX)}"
cleanup() { [[ "${KEEP:-0}" == 1 ]] || rm -rf "$scratch"; }
trap cleanup EXIT

echo "== scratch copy in $scratch"
mkdir -p "$scratch/src"
tar -C "$root" --exclude=./build --exclude=./.git -cf - . | tar -C "$scratch/src" -xf -
cmake -S "$scratch/src" -B "$scratch/build" -DCMAKE_BUILD_TYPE=Release -DMERUX_M32=OFF >/dev/null
echo "== unchanged build and suite"
cmake --build "$scratch/build" -j "$jobs" >/dev/null
if ! ctest --test-dir "$scratch/build" -j "$jobs" --no-tests=error >"$scratch/base.log" 2>&1; then
    echo "the unchanged suite fails; see $scratch/base.log" >&2
    KEEP=1
    exit 1
fi

mutants >"$scratch/mutants.txt"
python3 - "$scratch" "$jobs" "$@" <<'PY'
import os, re, subprocess, sys

scratch, jobs, wanted = sys.argv[1], sys.argv[2], sys.argv[3:]
src = os.path.join(scratch, "src")
build = os.path.join(scratch, "build")

changes = []
for line in open(os.path.join(scratch, "mutants.txt")):
    name, path, old, new = (f.replace("\\n", "\n") for f in line.rstrip("\n").split(" @ "))
    if not wanted or name in wanted:
        changes.append((name, path, old, new))
unknown = set(wanted) - {c[0] for c in changes}
if unknown:
    sys.exit("unknown change: " + ", ".join(sorted(unknown)))

results = []
for name, path, old, new in changes:
    file = os.path.join(src, path)
    text = open(file).read()
    if text.count(old) != 1:
        results.append((name, "rule not found once in " + path))
        print(f"{name}: rule not found once in {path}", flush=True)
        continue
    open(file, "w").write(text.replace(old, new))
    try:
        b = subprocess.run(["cmake", "--build", build, "-j", jobs], capture_output=True, text=True)
        if b.returncode != 0:
            outcome = "does not build"
        else:
            t = subprocess.run(["ctest", "--test-dir", build, "-j", jobs, "--timeout", "600",
                                "--no-tests=error"], capture_output=True, text=True)
            failed = re.findall(r"^\s*\d+ - (\S+) \(", t.stdout, re.M)
            outcome = ("caught by " + ", ".join(failed)) if t.returncode != 0 else "NOT CAUGHT"
    finally:
        open(file, "w").write(text)
    results.append((name, outcome))
    print(f"{name}: {outcome}", flush=True)

# the scratch build back to the unchanged sources
subprocess.run(["cmake", "--build", build, "-j", jobs], capture_output=True)
print()
print("| change | outcome |")
print("|---|---|")
for name, outcome in results:
    print(f"| {name} | {outcome} |")
sys.exit(1 if any(o == "NOT CAUGHT" for _, o in results) else 0)
PY
