# Cross build of the 64-bit Windows library (merux64.dll) with mingw-w64:
#   cmake -S . -B build/win64 --toolchain cmake/toolchain-mingw64.cmake
# Test programs run under wine (CMAKE_CROSSCOMPILING_EMULATOR); tools/build-windows.sh
# prepares a wine prefix inside the build directory and runs them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(MERUX_MINGW x86_64-w64-mingw32)

include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
