# Cross build of the 32-bit Windows library (merux32.dll) with mingw-w64:
#   cmake -S . -B build/win32 --toolchain cmake/toolchain-mingw32.cmake
# Test programs run under wine (CMAKE_CROSSCOMPILING_EMULATOR); tools/build-windows.sh
# prepares a wine prefix inside the build directory and runs them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(MERUX_MINGW i686-w64-mingw32)

include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
