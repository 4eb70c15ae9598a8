# Project-wide compile settings and the helpers every subsystem uses to declare its library and tests.

# Settings shared by every target of the project.
add_library(zk_options INTERFACE)
target_compile_options(zk_options INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow=local -Wno-missing-field-initializers
    -ffp-contract=off)
if(ZK_WERROR)
    target_compile_options(zk_options INTERFACE -Werror)
endif()
if(ZK_SANITIZE)
    target_compile_options(zk_options INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=undefined
        -fno-omit-frame-pointer)
    target_link_options(zk_options INTERFACE -fsanitize=address,undefined)
endif()
if(ZK_SYSTEM_MALLOC)
    target_compile_definitions(zk_options INTERFACE ZK_SYSTEM_MALLOC=1)
endif()
# Every include is written from the repository root: "engine/global/src/core/zkTypes.h".
target_include_directories(zk_options INTERFACE ${PROJECT_SOURCE_DIR})

# zk_library(NAME DIRS dir... [FILES file...] [DEPS target...] [SYSTEM_DEPS target...])
# One static library made of every .cpp in the listed folders and the listed single files (paths relative to the
# repository root).
function(zk_library NAME)
    cmake_parse_arguments(ARG "" "" "DIRS;FILES;DEPS;SYSTEM_DEPS" ${ARGN})
    set(sources)
    foreach(file IN LISTS ARG_FILES)
        list(APPEND sources ${PROJECT_SOURCE_DIR}/${file})
        # A file named by one library is left out of every later library's folder glob.
        set_property(GLOBAL APPEND PROPERTY ZK_CLAIMED_FILES ${PROJECT_SOURCE_DIR}/${file})
    endforeach()
    get_property(claimed GLOBAL PROPERTY ZK_CLAIMED_FILES)
    foreach(dir IN LISTS ARG_DIRS)
        file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp ${PROJECT_SOURCE_DIR}/${dir}/*.c)
        if(claimed AND found)
            list(REMOVE_ITEM found ${claimed})
        endif()
        list(APPEND sources ${found})
    endforeach()
    if(sources)
        add_library(${NAME} STATIC ${sources})
        target_link_libraries(${NAME} PUBLIC zk_options ${ARG_DEPS} ${ARG_SYSTEM_DEPS})
    else()
        # A subsystem whose folders hold only headers so far.
        add_library(${NAME} INTERFACE)
        target_link_libraries(${NAME} INTERFACE zk_options ${ARG_DEPS} ${ARG_SYSTEM_DEPS})
    endif()
endfunction()

# zk_test(NAME DIRS dir... DEPS target...)
# One GoogleTest executable made of every .cpp in the listed test folders, registered with CTest.
function(zk_test NAME)
    cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
    set(sources)
    foreach(dir IN LISTS ARG_DIRS)
        file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
        list(APPEND sources ${found})
    endforeach()
    if(NOT sources)
        return()
    endif()
    add_executable(${NAME} ${sources})
    target_link_libraries(${NAME} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
    gtest_discover_tests(${NAME} DISCOVERY_MODE PRE_TEST
        PROPERTIES ENVIRONMENT "ZK_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data")
endfunction()

# zk_fuzz(NAME SOURCES file... DEPS target... [CLANG_SOURCES file...] [CORPUS dir [CORPUS_TOOL target]] [RUNS n])
# A fuzz target whose SOURCES define LLVMFuzzerTestOneInput (paths relative to the repository root). It becomes the
# test fuzz_NAME, which
#   - always feeds the seed inputs and RUNS deterministic mutations of them to the entry point, built with the
#     project's compiler and sanitizers and linked with DEPS (tests/fuzz/zkFuzzReplay.cpp);
#   - when clang++ with libFuzzer is installed, also compiles SOURCES and CLANG_SOURCES (the library files the
#     target needs when built on its own) with -fsanitize=fuzzer,address,undefined and runs libFuzzer for RUNS
#     inputs with a fixed seed, starting from the seeds.
# CORPUS is a folder of seed inputs; with CORPUS_TOOL each file is first converted by `tool <in> <out>` (readable
# sources into the binary format under test).
find_program(ZK_CLANGXX NAMES clang++)
function(zk_fuzz NAME)
    cmake_parse_arguments(ARG "" "CORPUS;CORPUS_TOOL;RUNS" "SOURCES;DEPS;CLANG_SOURCES" ${ARGN})
    if(NOT ARG_RUNS)
        set(ARG_RUNS 2000)
    endif()
    set(sources)
    foreach(file IN LISTS ARG_SOURCES)
        list(APPEND sources ${PROJECT_SOURCE_DIR}/${file})
    endforeach()
    set(clang_sources ${sources})
    foreach(file IN LISTS ARG_CLANG_SOURCES)
        list(APPEND clang_sources ${PROJECT_SOURCE_DIR}/${file})
    endforeach()
    set(work ${PROJECT_BINARY_DIR}/fuzz/${NAME})

    set(seeds ${work}/seeds)
    file(MAKE_DIRECTORY ${seeds})
    set(seed_files)
    if(ARG_CORPUS)
        file(GLOB inputs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${ARG_CORPUS}/*)
        foreach(input IN LISTS inputs)
            get_filename_component(stem ${input} NAME_WLE)
            if(ARG_CORPUS_TOOL)
                add_custom_command(OUTPUT ${seeds}/${stem} COMMAND ${ARG_CORPUS_TOOL} ${input} ${seeds}/${stem}
                    DEPENDS ${input} ${ARG_CORPUS_TOOL} VERBATIM)
            else()
                add_custom_command(OUTPUT ${seeds}/${stem} COMMAND ${CMAKE_COMMAND} -E copy ${input} ${seeds}/${stem}
                    DEPENDS ${input} VERBATIM)
            endif()
            list(APPEND seed_files ${seeds}/${stem})
        endforeach()
    endif()
    add_custom_target(${NAME}_seeds ALL DEPENDS ${seed_files})

    add_executable(${NAME}_replay ${sources} ${PROJECT_SOURCE_DIR}/tests/fuzz/zkFuzzReplay.cpp)
    target_link_libraries(${NAME}_replay PRIVATE ${ARG_DEPS})
    add_dependencies(${NAME}_replay ${NAME}_seeds)

    set(clang "")
    if(ZK_CLANGXX)
        set(clang ${ZK_CLANGXX})
    endif()
    add_test(NAME fuzz_${NAME}
        COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/fuzz ${NAME} $<TARGET_FILE:${NAME}_replay> ${seeds} ${ARG_RUNS}
                "${clang}" ${work} ${PROJECT_SOURCE_DIR} ${clang_sources})
    set_tests_properties(fuzz_${NAME} PROPERTIES TIMEOUT 240)
endfunction()

# zk_data_file(PATH rel/path TOOL target [ARGS arg...] [DEPENDS file...])
# One generated file of the default disc: runs `tool args... <data>/rel/path.tmp`, then renames the result to
# data/rel/path, so an interrupted build never leaves half a file where the game looks. The files are git-ignored
# and built by the zk_data target (in ALL), which data/CMakeLists.txt declares after its last zk_data_file.
function(zk_data_file)
    cmake_parse_arguments(ARG "" "PATH;TOOL" "ARGS;DEPENDS" ${ARGN})
    set(out ${PROJECT_SOURCE_DIR}/data/${ARG_PATH})
    get_filename_component(dir ${out} DIRECTORY)
    add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
        COMMAND ${ARG_TOOL} ${ARG_ARGS} ${out}.tmp
        COMMAND ${CMAKE_COMMAND} -E rename ${out}.tmp ${out}
        DEPENDS ${ARG_TOOL} ${ARG_DEPENDS}
        COMMENT "Data: ${ARG_PATH}" VERBATIM)
    set_property(GLOBAL APPEND PROPERTY ZK_DATA_FILES ${out})
endfunction()

# The target that builds every zk_data_file; CTest runs of the game depend on it through their fixtures.
function(zk_data_target)
    get_property(files GLOBAL PROPERTY ZK_DATA_FILES)
    add_custom_target(zk_data ALL DEPENDS ${files})
endfunction()
