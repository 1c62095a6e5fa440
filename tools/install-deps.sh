#!/usr/bin/env bash
# Installs what the build and every test of tools/check-all.sh need and a
# Debian 12 machine lacks; does nothing when all of it is there. Runs apt-get
# as root, or through sudo for another user.
#   tools/install-deps.sh
set -euo pipefail

# cmake, make, g++; g++-multilib for the 32-bit build; googletest (sources,
# built for -m32 and for Windows) and libgtest-dev; libbenchmark-dev for
# bench/; binutils for the gold linker, readelf and nm; the mingw-w64 cross
# compilers (posix thread model) and wine, 64- and 32-bit, for the Windows
# builds; clang with its sanitizer and fuzzer runtimes for the sanitizer and
# fuzz runs.
packages=(cmake make g++ g++-multilib googletest libgtest-dev libbenchmark-dev binutils
          g++-mingw-w64-x86-64 g++-mingw-w64-i686 g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
          wine wine64 wine32:i386 clang-14 libclang-rt-14-dev)

if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
    echo "$0: no dpkg/apt-get here: install by hand the equivalents of ${packages[*]}" >&2
    exit 1
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
((${#missing[@]})) || exit 0

sudo=()
if [[ "$(id -u)" -ne 0 ]]; then
    command -v sudo >/dev/null || {
        echo "$0: missing ${missing[*]}; run this as root or install sudo" >&2
        exit 1
    }
    sudo=(sudo)
fi
echo "== installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# wine32 is an i386 package
dpkg --print-foreign-architectures | grep -qx i386 || "${sudo[@]}" dpkg --add-architecture i386
# another package manager at work (an unattended upgrade) holds the lock for a while
lock=(-o DPkg::Lock::Timeout=900)
"${sudo[@]}" apt-get "${lock[@]}" update -qq
"${sudo[@]}" apt-get "${lock[@]}" install -y -qq --no-install-recommends "${missing[@]}"
