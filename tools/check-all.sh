#!/usr/bin/env bash
# Everything CI checks, on a Debian 12 machine from nothing: first installs
# what is missing (tools/install-deps.sh: apt-get as root or through sudo),
# then, in order, both Linux deliverables with all their tests (once more with
# the process CPU clock at a quarter and at twice its speed), both Windows
# deliverables with all their tests under wine, the unit tests once more under
# AddressSanitizer and UndefinedBehaviorSanitizer, and each fuzz target for a
# bounded time (FUZZ_SECONDS, default 60).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

bash "$root/tools/install-deps.sh"
bash "$root/tools/build-and-test.sh"
bash "$root/tools/scaled-clock.sh"
bash "$root/tools/build-windows.sh"
bash "$root/tools/sanitize.sh"
FUZZ_SECONDS="${FUZZ_SECONDS:-60}" bash "$root/tools/fuzz.sh"
