#!/usr/bin/env bash
# Installs what the build and every test of tools/check-all.sh need and a
# Debian 12 machine lacks; does nothing when all of it is there. Runs apt-get
# as root, or through sudo for another user.
#   tools/install-deps.sh
# Where there is no apt-get or dpkg-query it installs nothing: it checks for
# what the scripts invoke, goes on (exit 0) when all of it is there, and
# otherwise names everything missing and exits 1.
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

# Without apt-get or dpkg-query nothing is installed: instead each check below
# looks for something that the scripts and the CMake files invoke, by running
# it where that is how to tell (a compiler and its libraries: building a tiny
# program; wine: running one). The tiny programs are built in a scratch
# directory, which also holds the wine prefix of the wine checks.
scratch=""
missing=()
absent=()

# need NAME CHECK...: NAME is missing unless the command CHECK... succeeds
need() { "${@:2}" >>"$scratch/log" 2>&1 || missing+=("$1"); }
# optional NAME CHECK...: the same for what the builds do without
optional() { "${@:2}" >>"$scratch/log" 2>&1 || absent+=("$1"); }
# have COMMAND...: each is on PATH
have() {
    local c
    for c; do command -v "$c" >/dev/null || return 1; done
}
# if_have COMMAND... -- CHECK...: CHECK... where the commands are there;
# success where one is not (that one is reported by its own check)
if_have() {
    local cmds=()
    while [[ "$1" != -- ]]; do cmds+=("$1"); shift; done
    shift
    have "${cmds[@]}" || return 0
    "$@"
}
# builds SOURCE COMPILER FLAGS...: COMPILER compiles and links the tiny program
# SOURCE of the scratch directory into the file $built
built=""
count=0
builds() {
    local src="$scratch/$1" cc="$2"
    shift 2
    built="$scratch/prog$((++count)).exe"
    have "$cc" && "$cc" "$src" -o "$built" "$@"
}
# runs SOURCE COMPILER FLAGS...: the same, and the program runs
runs() { builds "$@" && "$built"; }
# cmake_at_least VERSION: cmake is there and at least that version
cmake_at_least() {
    local v
    v="$(cmake --version)" || return 1
    v="${v%%$'\n'*}"  # "cmake version 3.25.1"
    printf '%s\n' "$1" "${v##* }" | sort -V -C
}
# cmake_finds PACKAGE: find_package(PACKAGE) succeeds in a C++ project
cmake_finds() {
    local dir="$scratch/find-$1"
    mkdir -p "$dir" && cat >"$dir/CMakeLists.txt" <<CMAKE &&
cmake_minimum_required(VERSION 3.25)
project(find_$1 LANGUAGES CXX)
find_package($1 QUIET)
if(NOT $1_FOUND)
  message(FATAL_ERROR "$1 not found")
endif()
CMAKE
        cmake -S "$dir" -B "$dir/build"
}
# wine_runs COMPILER: wine runs a program that the mingw-w64 COMPILER built, in
# a wine prefix of the scratch directory set up as tools/build-windows.sh does;
# success where COMPILER builds nothing (reported by its own check)
wine_runs() {
    builds hello.cpp "$1" -std=c++20 -static || return 0
    export WINEPREFIX="$scratch/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml="
    if [[ ! -d "$WINEPREFIX" ]]; then
        mkdir -p "$WINEPREFIX"
        wineserver -p </dev/null >/dev/null 2>&1
        timeout --kill-after=10 300 wineboot --init </dev/null >/dev/null 2>&1 || return 1
    fi
    timeout --kill-after=10 300 wine "$built" </dev/null
}
cleanup() {
    if [[ -d "$scratch/wineprefix" ]] && have wineserver; then
        WINEPREFIX="$scratch/wineprefix" wineserver -k </dev/null >/dev/null 2>&1 || true
        WINEPREFIX="$scratch/wineprefix" wineserver -w </dev/null >/dev/null 2>&1 || true
    fi
    rm -rf "$scratch"
}

check_by_hand() {
    scratch="$(mktemp -d "${TMPDIR:-/tmp}/merux-deps.XXXXXX")"
    trap cleanup EXIT
    # a C++ program with the C++ runtime and std::mutex (which GoogleTest
    # needs: the mingw-w64 compilers of the posix thread model have it)
    cat >"$scratch/hello.cpp" <<'CXX'
#include <cstdio>
#include <mutex>
#include <string>
int main() {
    std::mutex m;
    std::lock_guard<std::mutex> lock(m);
    std::string s = "ok";
    std::puts(s.c_str());
    return 0;
}
CXX
    cat >"$scratch/hello.c" <<'C'
#include <math.h>
#include <stdio.h>
int main(void) {
    volatile double x = 2.0;
    printf("%f\n", sqrt(x));
    return 0;
}
C
    cat >"$scratch/fuzz.cpp" <<'CXX'
#include <cstddef>
#include <cstdint>
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *, size_t) { return 0; }
CXX
    cat >"$scratch/lib.cpp" <<'CXX'
#include <string>
extern "C" int digits(int n) { return static_cast<int>(std::to_string(n).size()); }
CXX
    # the compilers of tools/fuzz.sh
    local clang_c="${CC_FUZZ:-$(command -v clang-14 || command -v clang || echo clang-14)}"
    local clang_cxx="${CXX_FUZZ:-$(command -v clang++-14 || command -v clang++ || echo clang++-14)}"
    local mingw64=x86_64-w64-mingw32 mingw32=i686-w64-mingw32

    need "g++"                                   runs hello.cpp g++ -std=c++20
    need "gcc"                                   runs hello.c gcc -lm
    need "g++ -m32 (32-bit C++ libraries, g++-multilib)" if_have g++ -- runs hello.cpp g++ -std=c++20 -m32
    need "gcc -m32 (32-bit C libraries, gcc-multilib)"   if_have gcc -- runs hello.c gcc -m32 -lm
    # gold links the 32-bit library; a 64-bit link checks it apart from the -m32 libraries
    need "ld.gold (the gold linker, binutils)"   if_have g++ -- builds lib.cpp g++ -shared -fPIC -fuse-ld=gold -static-libstdc++ -static-libgcc
    need "readelf (binutils)"                    have readelf
    need "cmake >= 3.25"                         cmake_at_least 3.25
    need "ctest"                                 have ctest
    need "make"                                  have make
    need "/usr/src/googletest (the googletest sources)" test -f /usr/src/googletest/CMakeLists.txt
    need "g++ -fsanitize=address,undefined (libasan, libubsan)" if_have g++ -- runs hello.cpp g++ -fsanitize=address,undefined
    need "$mingw64-g++-posix"                    builds hello.cpp "$mingw64-g++-posix" -std=c++20 -static
    need "$mingw64-gcc-posix"                    builds hello.c "$mingw64-gcc-posix" -static
    need "$mingw64-dlltool"                      have "$mingw64-dlltool"
    need "$mingw64-objdump"                      have "$mingw64-objdump"
    need "$mingw32-g++-posix"                    builds hello.cpp "$mingw32-g++-posix" -std=c++20 -static
    need "$mingw32-gcc-posix"                    builds hello.c "$mingw32-gcc-posix" -static
    need "$mingw32-dlltool"                      have "$mingw32-dlltool"
    need "$mingw32-objdump"                      have "$mingw32-objdump"
    need "wine"                                  have wine
    need "wineserver"                            have wineserver
    need "wineboot"                              have wineboot
    need "wine for 64-bit programs (wine64)"     if_have wine wineserver wineboot -- wine_runs "$mingw64-g++-posix"
    need "wine for 32-bit programs (wine32)"     if_have wine wineserver wineboot -- wine_runs "$mingw32-g++-posix"
    need "${CC_FUZZ:-clang-14 (or clang)}"       runs hello.c "$clang_c" -lm
    need "${CXX_FUZZ:-clang++-14 (or clang++)}"  runs hello.cpp "$clang_cxx" -std=c++20
    need "clang's sanitizer runtimes, -fsanitize=address,undefined (libclang-rt-14-dev)" \
        if_have "$clang_cxx" -- runs hello.cpp "$clang_cxx" -fsanitize=address,undefined
    need "clang's libFuzzer, -fsanitize=fuzzer (libclang-rt-14-dev)" \
        if_have "$clang_cxx" -- builds fuzz.cpp "$clang_cxx" -fsanitize=fuzzer,address,undefined
    need "timeout, nproc (coreutils)"            have timeout nproc
    optional "Google Benchmark (without it, no bench/ programs)" if_have cmake -- cmake_finds benchmark
    optional "the GoogleTest package (without it, the 64-bit build uses /usr/src/googletest too)" \
        if_have cmake -- cmake_finds GTest

    if ((${#missing[@]})); then
        {
            echo "$0: no apt-get/dpkg-query here to install with, and missing:"
            printf '  %s\n' "${missing[@]}"
            echo "install them by hand (on Debian: ${packages[*]})"
        } >&2
        exit 1
    fi
    echo "== no apt-get/dpkg-query here: all that the builds and tests use is there"
    ((${#absent[@]} == 0)) || printf '   optional, absent: %s\n' "${absent[@]}"
    exit 0
}

if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
    check_by_hand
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
