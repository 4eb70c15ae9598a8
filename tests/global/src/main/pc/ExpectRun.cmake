# Runs a program and checks its exit code and the first line it writes to stderr (or to stdout with
# STREAM=stdout): cmake -DPROGRAM=... -DARGS=a;b -DCODE=2 -DFIRST_LINE=regex [-DSTREAM=stdout] -P ExpectRun.cmake
execute_process(COMMAND ${PROGRAM} ${ARGS} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err
    TIMEOUT 120)
if(STREAM STREQUAL "stdout")
    set(text "${out}")
else()
    set(text "${err}")
endif()
# The stub screens' notes ("Warning: scene N not built yet") come before what a run is checked for.
string(REGEX REPLACE "Warning: scene [0-9]+ not built yet\n" "" text "${text}")
string(FIND "${text}" "\n" eol)
if(eol GREATER_EQUAL 0)
    string(SUBSTRING "${text}" 0 ${eol} first)
else()
    set(first "${text}")
endif()
if(NOT code STREQUAL "${CODE}")
    message(FATAL_ERROR "exit code ${code}, expected ${CODE}\nstdout:\n${out}\nstderr:\n${err}")
endif()
if(NOT first MATCHES "${FIRST_LINE}")
    message(FATAL_ERROR "first line \"${first}\" does not match \"${FIRST_LINE}\"\nstderr:\n${err}")
endif()
