# Plays the game on a copy of a disc with one file damaged, and checks that it still runs to the end (exit 0) and
# that stderr names the damage in an "Error: " line:
#   cmake -DPROGRAM=... -DDISC=<disc> -DWORK=<scratch folder> -DDAMAGE=<how>:<disc path> -DARGS=a;b
#         -DEXPECT=<regex> -P DamagedDiscRun.cmake
# <how> is "remove" (the file is missing), "empty" (0 bytes), "garble" (one line of text instead) or "grow" (64 MiB of
# zero bytes appended).
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(COPY "${DISC}/" DESTINATION "${WORK}/disc" PATTERN "src" EXCLUDE)
string(FIND "${DAMAGE}" ":" colon)
string(SUBSTRING "${DAMAGE}" 0 ${colon} how)
math(EXPR colon "${colon} + 1")
string(SUBSTRING "${DAMAGE}" ${colon} -1 path)
set(target "${WORK}/disc/${path}")
if(NOT EXISTS "${target}")
    message(FATAL_ERROR "the disc has no ${path} to damage")
endif()
if(how STREQUAL "remove")
    file(REMOVE "${target}")
elseif(how STREQUAL "empty")
    file(WRITE "${target}" "")
elseif(how STREQUAL "garble")
    file(WRITE "${target}" "not what the game wrote\n")
elseif(how STREQUAL "grow")
    # Sparse: the zero bytes cost no disc space.
    execute_process(COMMAND truncate -s +64M "${target}" RESULT_VARIABLE grown)
    if(NOT grown STREQUAL "0")
        message(FATAL_ERROR "cannot grow ${target}")
    endif()
else()
    message(FATAL_ERROR "unknown damage \"${how}\"")
endif()
execute_process(COMMAND ${PROGRAM} --disc "${WORK}/disc" ${ARGS}
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 300)
file(REMOVE_RECURSE "${WORK}")
if(NOT code STREQUAL "0")
    message(FATAL_ERROR "exit code ${code}, expected 0\nstdout:\n${out}\nstderr:\n${err}")
endif()
if(NOT err MATCHES "(^|\n)Error: [^\n]*${EXPECT}")
    message(FATAL_ERROR "no \"Error: \" line matching \"${EXPECT}\"\nstderr:\n${err}")
endif()
