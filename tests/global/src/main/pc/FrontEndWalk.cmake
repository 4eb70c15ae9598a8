# The scripted walk through the front end: empties the memory-card folder, runs the game with the pad script and
# fails on a non-zero exit or an "Error: " or "Warning: " line; then, when ZKCARD is given, the card must hold a valid save, and
# when SHOTS is given, the run's working folder must hold exactly those pictures, each a PNG file.
# With PAYLOAD_WRITER (and ZKCARD), the emptied card first gets a save of the payload that program writes
# ("PAYLOAD_WRITER PAYLOAD_DISC file [PAYLOAD_ARGS]").
# cmake -DPROGRAM=soccer -DARGS=a;b -DCARD=folder -DDIR=folder [-DZKCARD=zkcard] [-DSHOTS=f1;f2]
#       [-DPAYLOAD_WRITER=program -DPAYLOAD_DISC=folder [-DPAYLOAD_ARGS=a;b]] -P FrontEndWalk.cmake
file(REMOVE_RECURSE ${CARD} ${DIR})
file(MAKE_DIRECTORY ${CARD} ${DIR})
if(DEFINED PAYLOAD_WRITER)
    execute_process(COMMAND ${PAYLOAD_WRITER} ${PAYLOAD_DISC} ${DIR}/payload.bin ${PAYLOAD_ARGS} RESULT_VARIABLE code
        OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT code EQUAL 0)
        message(FATAL_ERROR "the payload writer: exit code ${code}\n${out}${err}")
    endif()
    execute_process(COMMAND ${ZKCARD} save ${CARD} ${DIR}/payload.bin RESULT_VARIABLE code OUTPUT_VARIABLE out
        ERROR_VARIABLE err)
    if(NOT code EQUAL 0)
        message(FATAL_ERROR "zkcard save: exit code ${code}\n${out}${err}")
    endif()
endif()
execute_process(COMMAND ${PROGRAM} --card ${CARD} ${ARGS} WORKING_DIRECTORY ${DIR} RESULT_VARIABLE code
    OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 600)
if(NOT code EQUAL 0)
    message(FATAL_ERROR "exit code ${code}\nstdout:\n${out}\nstderr:\n${err}")
endif()
if("${out}${err}" MATCHES "(Error|Warning): [^\n]*")
    message(FATAL_ERROR "the walk reported \"${CMAKE_MATCH_0}\"\nstderr:\n${err}")
endif()
if(ZKCARD)
    execute_process(COMMAND ${ZKCARD} verify ${CARD} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT code EQUAL 0)
        message(FATAL_ERROR "zkcard verify: exit code ${code}\n${out}${err}")
    endif()
endif()
if(DEFINED SHOTS)
    file(GLOB written RELATIVE ${DIR} ${DIR}/*.png)
    list(SORT written)
    set(expected ${SHOTS})
    list(SORT expected)
    if(NOT "${written}" STREQUAL "${expected}")
        message(FATAL_ERROR "wrote \"${written}\", expected \"${expected}\"")
    endif()
    foreach(name IN LISTS written)
        file(READ ${DIR}/${name} signature LIMIT 8 HEX)
        if(NOT signature STREQUAL "89504e470d0a1a0a")
            message(FATAL_ERROR "${name} is not a PNG file")
        endif()
    endforeach()
endif()
