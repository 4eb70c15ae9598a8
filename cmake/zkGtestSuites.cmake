# Registers the GoogleTest cases of one test executable with CTest when CTest starts (zk_test in cmake/zk.cmake):
# one CTest test "Suite.*" for every test suite, its cases run in one process, or, for a suite named in SPLIT, one
# CTest test "Suite.Case" for each case. The list is remade only when the executable is newer than it.
#
# Called from the CTest include file zk_test writes:
#   zk_gtest_suites(EXE path LIST_FILE path WORKING_DIR dir [SPLIT suite...])
# which leaves the names of the tests it added in zk_gtest_tests.
cmake_policy(VERSION 3.25)

function(zk_gtest_suites)
    cmake_parse_arguments(ARG "" "EXE;LIST_FILE;WORKING_DIR" "SPLIT" ${ARGN})
    if(NOT EXISTS "${ARG_EXE}")
        get_filename_component(name "${ARG_EXE}" NAME)
        add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)
        set(zk_gtest_tests "" PARENT_SCOPE)
        return()
    endif()
    if(NOT EXISTS "${ARG_LIST_FILE}" OR NOT "${ARG_LIST_FILE}" IS_NEWER_THAN "${ARG_EXE}"
       OR NOT "${ARG_LIST_FILE}" IS_NEWER_THAN "${CMAKE_CURRENT_LIST_FILE}"
       OR NOT "${ARG_LIST_FILE}" IS_NEWER_THAN "${CMAKE_CURRENT_FUNCTION_LIST_FILE}")
        execute_process(COMMAND "${ARG_EXE}" --gtest_list_tests WORKING_DIRECTORY "${ARG_WORKING_DIR}"
            TIMEOUT 120 OUTPUT_VARIABLE output RESULT_VARIABLE result)
        if(NOT result EQUAL 0)
            message(FATAL_ERROR "Error: ${ARG_EXE} --gtest_list_tests failed (${result}):\n${output}")
        endif()
        # Suite lines start in the first column ("Suite." or "Prefix/Suite/0.  # TypeParam = T"), their cases
        # are indented ("  Case" or "  Case/0  # GetParam() = ...").
        string(REPLACE ";" "\\;" output "${output}")
        string(REPLACE "\n" ";" lines "${output}")
        set(tests)
        set(suite)
        foreach(line IN LISTS lines)
            if(line MATCHES "^  +([^ ]+)")
                set(case "${CMAKE_MATCH_1}")
                if(suite AND NOT suite MATCHES "^DISABLED_|/DISABLED_" AND NOT case MATCHES "^DISABLED_")
                    if(split)
                        list(APPEND tests "${suite}.${case}")
                    elseif(NOT "${suite}.*" IN_LIST tests)
                        list(APPEND tests "${suite}.*")
                    endif()
                endif()
            elseif(line MATCHES "^([^ ]+)\\.( +#.*)?$")
                set(suite "${CMAKE_MATCH_1}")
                # The suite's own name, without the instantiation's prefix and the typed suite's index.
                string(REGEX REPLACE "/[0-9]+$" "" bare "${suite}")
                string(REGEX REPLACE "^[^/]*/" "" bare "${bare}")
                set(split OFF)
                if(bare IN_LIST ARG_SPLIT OR suite IN_LIST ARG_SPLIT)
                    set(split ON)
                endif()
            endif()
        endforeach()
        set(script "set(zk_gtest_tests")
        foreach(test IN LISTS tests)
            string(APPEND script " [==[${test}]==]")
        endforeach()
        string(APPEND script ")\n")
        foreach(test IN LISTS tests)
            string(APPEND script "add_test([==[${test}]==] [==[${ARG_EXE}]==] [==[--gtest_filter=${test}]==])\n")
        endforeach()
        file(WRITE "${ARG_LIST_FILE}" "${script}")
    endif()
    include("${ARG_LIST_FILE}")
    # A test whose cases were all skipped, with nothing after GoogleTest's list of them, counts as skipped; a failed
    # case or a sanitizer's report after that list keeps it a failure.
    if(zk_gtest_tests)
        set_tests_properties(${zk_gtest_tests} PROPERTIES WORKING_DIRECTORY "${ARG_WORKING_DIR}"
            SKIP_REGULAR_EXPRESSION
            "\\[  PASSED  \\] 0 tests\\.\n\\[  SKIPPED \\] [0-9]+ tests?, listed below:\n(\\[  SKIPPED \\] [^\n]+\n)*$")
    endif()
    set(zk_gtest_tests "${zk_gtest_tests}" PARENT_SCOPE)
endfunction()
