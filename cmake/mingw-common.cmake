# Common part of the two mingw-w64 toolchain files: MERUX_MINGW names the
# target triple.

# The posix thread model of the compilers: GoogleTest needs std::mutex, which
# the win32 model of GCC 12 lacks. Everything is linked statically (-static),
# so no program needs a DLL of the thread library.
find_program(CMAKE_C_COMPILER NAMES ${MERUX_MINGW}-gcc-posix REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${MERUX_MINGW}-g++-posix REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${MERUX_MINGW}-windres)
find_program(MERUX_DLLTOOL NAMES ${MERUX_MINGW}-dlltool REQUIRED)
find_program(CMAKE_OBJDUMP NAMES ${MERUX_MINGW}-objdump REQUIRED)

set(CMAKE_FIND_ROOT_PATH /usr/${MERUX_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(MERUX_WINE NAMES wine)
if(MERUX_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${MERUX_WINE})
endif()
