#!/usr/bin/env bash
# Everything CI checks, in order: both Linux deliverables with all their tests,
# both Windows deliverables with all their tests under wine, the unit tests once
# more under AddressSanitizer and UndefinedBehaviorSanitizer, and each fuzz
# target for a bounded time (FUZZ_SECONDS, default 60).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

bash "$root/tools/build-and-test.sh"
bash "$root/tools/build-windows.sh"
bash "$root/tools/sanitize.sh"
FUZZ_SECONDS="${FUZZ_SECONDS:-60}" bash "$root/tools/fuzz.sh"
