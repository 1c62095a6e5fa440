#!/usr/bin/env bash
# Builds the shared library and the example C host examples/host.c, and runs
# one equilibrium computation through it.
#   tools/run-example.sh                          64-bit (build/linux64), 400 g NaCl in 1 kg water at 25 degC
#   tools/run-example.sh 32                       the same with the 32-bit build (build/linux32)
#   tools/run-example.sh [32|64] TEMP FORMULA=GRAMS ...   another feed, e.g. 20 H2O=1000 Na2SO4=400
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bits=64
if [[ "${1:-}" == 32 || "${1:-}" == 64 ]]; then
    bits="$1"
    shift
fi
(($# > 0)) || set -- 25 H2O=1000 NaCl=400
m32=OFF
[[ "$bits" == 32 ]] && m32=ON
dir="$root/build/linux$bits"
cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DMERUX_M32="$m32" >/dev/null
cmake --build "$dir" --target merux_host -j "${JOBS:-$(nproc)}" >/dev/null
exec "$dir/examples/merux_host" "$@"
