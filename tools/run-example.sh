#!/usr/bin/env bash
# Builds the shared library and the example C host examples/host.c, and runs
# the host against the library.
#   tools/run-example.sh        64-bit (build/linux64)
#   tools/run-example.sh 32     32-bit (build/linux32)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bits="${1:-64}"
case "$bits" in
    64) m32=OFF ;;
    32) m32=ON ;;
    *) echo "usage: $0 [64|32]" >&2; exit 2 ;;
esac
dir="$root/build/linux$bits"
cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DMERUX_M32="$m32" >/dev/null
cmake --build "$dir" --target merux_host -j "${JOBS:-$(nproc)}" >/dev/null
exec "$dir/examples/merux_host"
