# The library-order check (GameLibraryOrder.cmake) on the fake tree in GameLibraryOrder/, as it stands (it keeps its
# order) and with one fault put in each time: the check must fail and name the fault, file and line.
#   cmake [-DWORK=<scratch folder>] -P GameLibraryOrderTest.cmake
cmake_policy(VERSION 3.25)
if(NOT DEFINED WORK)
    set(WORK ${CMAKE_CURRENT_BINARY_DIR}/GameLibraryOrderTest)
endif()
set(fixture ${CMAKE_CURRENT_LIST_DIR}/GameLibraryOrder)
set(check ${CMAKE_CURRENT_LIST_DIR}/GameLibraryOrder.cmake)
set(failures "")

# check_case(NAME EDIT file|old|new ... EXPECT text...): a copy of the fake tree with each EDIT made (old replaced by
# new in the file; old "" appends new), checked; EXPECT "ok" when the check must pass, else the texts its output
# must hold when it fails.
function(check_case NAME)
    cmake_parse_arguments(ARG "" "" "EDIT;EXPECT" ${ARGN})
    set(tree ${WORK}/${NAME})
    file(REMOVE_RECURSE ${tree})
    file(COPY ${fixture}/ DESTINATION ${tree})
    foreach(edit IN LISTS ARG_EDIT)
        string(REPLACE "|" ";" parts "${edit}")
        list(GET parts 0 file)
        list(GET parts 1 old)
        list(GET parts 2 new)
        string(REPLACE "\\n" "\n" new "${new}")
        file(READ ${tree}/${file} text)
        if(old STREQUAL "")
            string(APPEND text "${new}")
        else()
            string(FIND "${text}" "${old}" at)
            if(at LESS 0)
                set(failures "${failures}${NAME}: \"${old}\" is not in ${file}\n" PARENT_SCOPE)
                return()
            endif()
            string(REPLACE "${old}" "${new}" text "${text}")
        endif()
        file(WRITE ${tree}/${file} "${text}")
    endforeach()
    execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${tree} -DSCRATCH=${tree}/build -P ${check}
        RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
    set(out "${out}${err}")
    if(ARG_EXPECT STREQUAL "ok")
        if(NOT code STREQUAL "0" OR NOT out MATCHES "No include or dependency runs upward")
            set(failures "${failures}${NAME}: the check failed on a tree that keeps its order:\n${out}\n" PARENT_SCOPE)
        endif()
        return()
    endif()
    set(missing "")
    foreach(text IN LISTS ARG_EXPECT)
        string(FIND "${out}" "${text}" at)
        if(at LESS 0)
            string(APPEND missing "  \"${text}\"\n")
        endif()
    endforeach()
    if(code STREQUAL "0")
        set(failures "${failures}${NAME}: the check passed\n" PARENT_SCOPE)
    elseif(missing)
        set(failures "${failures}${NAME}: the check's output lacks\n${missing}it was:\n${out}\n" PARENT_SCOPE)
    endif()
endfunction()

# The tree as it stands, whose graph the check shows: the match and its physics include each other (one library),
# a file that another folder's library names (the front end's name tables in the database) is that library's, and
# includes from the including file's folder, of engine headers and in comments count for nothing.
check_case(keeps_order EXPECT ok)
check_case(shows_graph EDIT "global/src/ai/Match.h|#pragma once|#pragma once\\n#include \"global/src/main/Main.h\""
    EXPECT "  game_ai -> game_db" "  game_fe -> game_render" "  game_main -> game_fe")
# An include up the order, across a line of peers and from a named file into its folder's library.
check_case(include_upward EDIT "global/src/ai/Match.cpp||#include \"global/src/main/Main.h\"\\n"
    EXPECT "global/src/ai/Match.cpp:3: global/src/main/Main.h (game_ai -> game_main)" "1 includes that run upward"
           "(1 uses run upward)")
check_case(include_between_peers EDIT "global/src/render/Draw.h|#pragma once|#pragma once\\n#include \"global/src/audio/Sound.h\""
    EXPECT "global/src/render/Draw.h:2: global/src/audio/Sound.h (game_render -> game_audio)")
check_case(include_from_named_file EDIT "global/src/fe/Names.h||#include \"global/src/fe/Menu.h\"\\n"
    EXPECT "global/src/fe/Names.h:3: global/src/fe/Menu.h (game_db -> game_fe)")
check_case(include_spaced EDIT "global/src/pad/Pad.h||  #  include \"global/src/db/Db.h\" // the records\\n"
    EXPECT "global/src/pad/Pad.h:3: global/src/db/Db.h (game_pad -> game_db)")
# Dependencies up the order: declared with the library or added to it afterwards.
check_case(depends_upward EDIT "global/CMakeLists.txt|DEPS game_db)|DEPS game_db game_render)"
    EXPECT "1 dependencies that run upward:\ngame_ai -> game_render\n")
check_case(link_added_upward EDIT "global/CMakeLists.txt||target_link_libraries(game_pad INTERFACE game_main)\\n"
    EXPECT "game_pad -> game_main\n")
# A game library the order does not place, and a tree without an order.
check_case(library_not_placed EDIT "global/CMakeLists.txt||zk_library(game_extra DIRS global/src/extra DEPS game_ai)\\n"
    EXPECT "game_extra: not in the order")
check_case(no_order EDIT "global/CMakeLists.txt|layer:|place:"
    EXPECT "no \"# layer:\" lines")

if(failures)
    message(FATAL_ERROR "the library-order check:\n${failures}")
endif()
message("The library-order check finds every fault of the fake tree.")
