# The shared library target `merux`: libmerux64.so or libmerux32.so in the top
# of a Linux build directory, merux64.dll or merux32.dll (with its import
# library merux64.lib / merux32.lib) in the top of a Windows cross build.
#
# 32-bit: every export is callee-pops (include/merux.h), and the library also
# carries decorated aliases ("_NAME@bytes").
file(GLOB MERUX_EXPORT_SRCS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/interface/exports*.cpp)

if(WIN32)
  # The export table comes from a module-definition file alone (the exports
  # carry no dllexport). In the 32-bit one each line binds an export name to
  # the decorated symbol of its stdcall routine ("EQLB = EQLB@36") and the
  # aliases to the same symbols, so that every name sits at its routine's
  # address: eleven names, no decorated duplicates.
  if(MERUX_X86_32)
    set(MERUX_LIBNAME merux32)
  else()
    set(MERUX_LIBNAME merux64)
  endif()
  set(MERUX_DEF ${CMAKE_SOURCE_DIR}/interface/${MERUX_LIBNAME}.def)
  add_library(merux SHARED ${MERUX_EXPORT_SRCS} ${MERUX_DEF})
  target_link_libraries(merux PRIVATE meruxcore)
  set_target_properties(merux PROPERTIES
    OUTPUT_NAME ${MERUX_LIBNAME}
    PREFIX ""
    IMPORT_PREFIX ""
    IMPORT_SUFFIX ".lib"
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
    ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
    LINK_DEPENDS "${MERUX_DEF}")
  target_link_options(merux PRIVATE -static LINKER:--no-undefined)
  if(MERUX_X86_32)
    # The import library ld writes from that file binds only the undecorated
    # names; a C host that declares the exports __stdcall refers to
    # _EQLB@36 and so on. dlltool -k writes one whose symbols carry the
    # decoration and whose import names do not.
    set(MERUX_IMPORT_DEF ${CMAKE_SOURCE_DIR}/interface/merux32-import.def)
    add_custom_command(TARGET merux POST_BUILD
      COMMAND ${MERUX_DLLTOOL} -k -d ${MERUX_IMPORT_DEF} -D ${MERUX_LIBNAME}.dll -l ${MERUX_LIBNAME}.lib
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
      COMMENT "import library of ${MERUX_LIBNAME}.dll with the stdcall-decorated symbols"
      VERBATIM)
  endif()
  return()
endif()

# ELF. An ELF dynamic symbol with "@" in its name can only be made with the
# gold linker, from a symbol assignment in an extra linker-script input
# (interface/merux32-aliases.ld, not -T) together with the quoted name under
# global: in the version script.
if(MERUX_M32)
  set(MERUX_LIBNAME merux32)
  set(MERUX_VERSION_SCRIPT ${CMAKE_SOURCE_DIR}/interface/merux32.map)
  set(MERUX_ALIAS_SCRIPT ${CMAKE_SOURCE_DIR}/interface/merux32-aliases.ld)
else()
  set(MERUX_LIBNAME merux64)
  set(MERUX_VERSION_SCRIPT ${CMAKE_SOURCE_DIR}/interface/merux64.map)
endif()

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
