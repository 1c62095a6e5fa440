# The shared library target `merux` (file libmerux64.so or libmerux32.so in
# the top of the build directory).
#
# 32-bit: every export is callee-pops (include/merux.h), and the library also
# carries decorated aliases ("_NAME@bytes"). An ELF dynamic symbol with "@" in
# its name can only be made with the gold linker, from a symbol assignment in
# an extra linker-script input (interface/merux32-aliases.ld, not -T) together
# with the quoted name under global: in the version script.
if(MERUX_M32)
  set(MERUX_LIBNAME merux32)
  set(MERUX_VERSION_SCRIPT ${CMAKE_SOURCE_DIR}/interface/merux32.map)
  set(MERUX_ALIAS_SCRIPT ${CMAKE_SOURCE_DIR}/interface/merux32-aliases.ld)
else()
  set(MERUX_LIBNAME merux64)
  set(MERUX_VERSION_SCRIPT ${CMAKE_SOURCE_DIR}/interface/merux64.map)
endif()

file(GLOB MERUX_EXPORT_SRCS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/interface/exports*.cpp)
add_library(merux SHARED ${MERUX_EXPORT_SRCS})
target_link_libraries(merux PRIVATE meruxcore)
set_target_properties(merux PROPERTIES
  OUTPUT_NAME ${MERUX_LIBNAME}
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
  CXX_VISIBILITY_PRESET hidden
  VISIBILITY_INLINES_HIDDEN ON
  LINK_DEPENDS "${MERUX_VERSION_SCRIPT}")
target_link_options(merux PRIVATE
  -static-libstdc++ -static-libgcc
  LINKER:--no-undefined
  LINKER:--version-script=${MERUX_VERSION_SCRIPT})
if(MERUX_M32)
  target_link_options(merux PRIVATE -fuse-ld=gold ${MERUX_ALIAS_SCRIPT})
  set_property(TARGET merux APPEND PROPERTY LINK_DEPENDS ${MERUX_ALIAS_SCRIPT})
endif()
