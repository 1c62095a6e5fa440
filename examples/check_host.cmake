# Runs the example host and checks its exit code and output:
#   cmake -DHOST=merux_host [-DEMULATOR=wine] -DARGS=a;b;c -DRC=0 -DEXPECT=regex -P check_host.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${EMULATOR} ${HOST} ${ARGS}
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
set(all "${out}${err}")
string(REPLACE "\r\n" "\n" all "${all}")
if(NOT rc STREQUAL "${RC}")
  message(FATAL_ERROR "merux_host ${ARGS}: exit code ${rc}, expected ${RC}\n${all}")
endif()
if(NOT all MATCHES "${EXPECT}")
  message(FATAL_ERROR "merux_host ${ARGS}: output does not match \"${EXPECT}\"\n${all}")
endif()
message(STATUS "merux_host ${ARGS}: exit code ${rc}\n${all}")
