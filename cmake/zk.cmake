# Project-wide compile settings and the helpers every subsystem uses to declare its library and tests.

# Settings shared by every target of the project.
add_library(zk_options INTERFACE)
target_compile_options(zk_options INTERFACE
    -Wall -Wextra -Wpedantic -Wno-missing-field-initializers
    -ffp-contract=off)
# A local hiding another local or a parameter; members and globals may be hidden on purpose.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(zk_options INTERFACE -Wshadow=local)
elseif(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # Clang's -Wall asks for braces that brace elision makes optional ({1, 2, 3} for a vector whose elements sit
    # in a struct inside a union), and its -Wpedantic flags those structs even where __extension__ marks them.
    target_compile_options(zk_options INTERFACE -Wshadow -Wno-missing-braces -Wno-nested-anon-types)
endif()
if(ZK_WERROR)
    target_compile_options(zk_options INTERFACE -Werror)
endif()
if(ZK_SANITIZE)
    target_compile_options(zk_options INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=undefined
        -fno-omit-frame-pointer)
    target_link_options(zk_options INTERFACE -fsanitize=address,undefined)
endif()
if(ZK_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "ZK_FUZZ needs clang: configure with the fuzz preset")
    endif()
    # libFuzzer's coverage in every object; the fuzz targets link libFuzzer itself (zk_fuzz).
    target_compile_options(zk_options INTERFACE -fsanitize=fuzzer-no-link)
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

# The environment of every test. Mesa's shader disk cache is off: with it, GL tests could end in a crash of
# LeakSanitizer's tracer at exit (this sanitizer runtime takes a dynamic TLS block for an old glibc's and reads past
# it; the test presets also turn that tracking off with intercept_tls_get_addr=0), and a warm or a cold cache would
# make GL runs differ between machines. XDG_CACHE_HOME is a folder of the build tree, emptied before the tests start
# (zk.EmptyCacheFolder), so every run sees the empty cache of a fresh machine.
set(ZK_TEST_CACHE ${PROJECT_BINARY_DIR}/test-cache)
set(ZK_TEST_ENVIRONMENT MESA_SHADER_CACHE_DISABLE=true XDG_CACHE_HOME=${ZK_TEST_CACHE})

# zk_label_target(LABEL TARGET)
# The target zk_tests_LABEL builds every executable the tests of that CTest label run.
function(zk_label_target LABEL TARGET)
    if(NOT TARGET zk_tests_${LABEL})
        add_custom_target(zk_tests_${LABEL})
    endif()
    add_dependencies(zk_tests_${LABEL} ${TARGET})
endfunction()

# zk_test(NAME DIRS dir... DEPS target... [LABELS label...] [SPLIT suite...])
# One GoogleTest executable made of every .cpp in the listed test folders, registered with CTest (under LABELS)
# when CTest starts (cmake/zkGtestSuites.cmake): each test suite is one CTest test, "Suite.*", whose cases run one
# after another in one process, so a new case or suite is picked up without a change here. A suite named in SPLIT
# (without an instantiation's prefix) gets one CTest test per case instead: for suites whose cases are each long
# (whole-game runs, thousands of frames), so that they spread over the cores and each has the whole time limit.
#
# The test sources are compiled in unity groups: each source goes by a hash of its path into one of ZK_UNITY_GROUPS
# groups of its executable, and each group is one translation unit that includes its sources in turn (header
# parsing and inline code are paid once a group, not once a file). A source's group never changes when others are
# added, so a new file can only clash with the sources of its own group. The rule for adding tests:
#   - file-local names (anonymous namespace, static) are seen by the other sources of the group: give helpers and
#     constants names of the file's own (kPhysicsNetStep, not kStep), or use the shared ones of the folder's
#     helper header; a macro defined in a test source is #undef'd at its end;
#   - when a clash is not worth a rename, the source's path goes into ZK_UNITY_ALONE (tests/CMakeLists.txt) and
#     it is compiled on its own: that one line is the whole fix;
#   - ZK_UNITY_GROUPS=0 compiles every source on its own (for finding what a group's error comes from).
# ZK_TEST_FLAGS (the asan preset: -O0) compiles the test sources themselves; the libraries under test keep the
# build type's level.
set(ZK_GTEST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/zkGtestSuites.cmake)
function(zk_test NAME)
    cmake_parse_arguments(ARG "" "" "DIRS;DEPS;LABELS;SPLIT" ${ARGN})
    set(sources)
    foreach(dir IN LISTS ARG_DIRS)
        file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
        list(APPEND sources ${found})
    endforeach()
    if(NOT sources)
        return()
    endif()
    set(compiled ${sources})
    if(ZK_UNITY_GROUPS GREATER 0)
        set(compiled)
        set(groups)
        foreach(source IN LISTS sources)
            file(RELATIVE_PATH path ${PROJECT_SOURCE_DIR} ${source})
            if(path IN_LIST ZK_UNITY_ALONE)
                list(APPEND compiled ${source})
                continue()
            endif()
            string(MD5 hash ${path})
            string(SUBSTRING ${hash} 0 7 hash)
            math(EXPR group "0x${hash} % ${ZK_UNITY_GROUPS}")
            list(APPEND groups ${group})
            string(APPEND group_${group} "#include \"${path}\"\n")
        endforeach()
        list(REMOVE_DUPLICATES groups)
        foreach(group IN LISTS groups)
            set(unity ${CMAKE_CURRENT_BINARY_DIR}/${NAME}_unity/group${group}.cpp)
            file(CONFIGURE OUTPUT ${unity} CONTENT "// Generated by zk_test (cmake/zk.cmake).\n${group_${group}}" @ONLY)
            list(APPEND compiled ${unity})
        endforeach()
        # Listed for the IDE; compiled through their groups.
        set(grouped ${sources})
        list(REMOVE_ITEM grouped ${compiled})
        set_source_files_properties(${grouped} PROPERTIES HEADER_FILE_ONLY ON)
        list(APPEND compiled ${grouped})
    endif()
    add_executable(${NAME} ${compiled})
    target_link_libraries(${NAME} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        if(CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
            # Optimising, GCC 12 flags the tests' inlined string and vector copies with overlaps and overflows
            # that cannot happen.
            target_compile_options(${NAME} PRIVATE -Wno-restrict -Wno-stringop-overflow)
        endif()
        # In a unity group every source but the group's own file counts as a header to GCC, which then flags
        # their fixtures' anonymous-namespace members as if a header used them.
        target_compile_options(${NAME} PRIVATE -Wno-subobject-linkage)
    endif()
    if(ZK_TEST_FLAGS)
        target_compile_options(${NAME} PRIVATE ${ZK_TEST_FLAGS})
    endif()
    set(environment ZK_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data ${ZK_TEST_ENVIRONMENT})
    set(dir ${CMAKE_CURRENT_BINARY_DIR})
    file(GENERATE OUTPUT ${dir}/${NAME}_include.cmake CONTENT "include([==[${ZK_GTEST_SUITES_SCRIPT}]==])
zk_gtest_suites(EXE [==[$<TARGET_FILE:${NAME}>]==] LIST_FILE [==[${dir}/${NAME}_tests.cmake]==]
    WORKING_DIR [==[${dir}]==] SPLIT ${ARG_SPLIT})
if(zk_gtest_tests)
    set_tests_properties(\${zk_gtest_tests} PROPERTIES ENVIRONMENT [==[${environment}]==]
        FIXTURES_REQUIRED zk_test_cache LABELS [==[${ARG_LABELS}]==])
endif()
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${dir}/${NAME}_include.cmake)
    # zk_tests builds every test executable: the opt preset's build compiles them all with GCC, warnings as errors,
    # and runs those labelled opt.
    if(NOT TARGET zk_tests)
        add_custom_target(zk_tests)
    endif()
    add_dependencies(zk_tests ${NAME})
    foreach(label IN LISTS ARG_LABELS)
        zk_label_target(${label} ${NAME})
    endforeach()
endfunction()

# zk_label_tests(TESTS test... LABELS label... DEPENDS target...)
# Labels tests made with add_test; the label targets then build DEPENDS, the executables those tests run.
function(zk_label_tests)
    cmake_parse_arguments(ARG "" "" "TESTS;LABELS;DEPENDS" ${ARGN})
    set_property(TEST ${ARG_TESTS} APPEND PROPERTY LABELS ${ARG_LABELS})
    foreach(label IN LISTS ARG_LABELS)
        foreach(target IN LISTS ARG_DEPENDS)
            zk_label_target(${label} ${target})
        endforeach()
    endforeach()
endfunction()

# zk_test_environment()
# Called after the last test of a folder: every add_test test there gets the environment above, and the test
# that empties the cache folder is added as the fixture every test needs.
function(zk_test_environment)
    get_property(tests DIRECTORY PROPERTY TESTS)
    set_property(TEST ${tests} APPEND PROPERTY ENVIRONMENT ${ZK_TEST_ENVIRONMENT})
    set_property(TEST ${tests} APPEND PROPERTY FIXTURES_REQUIRED zk_test_cache)
    set(script ${PROJECT_BINARY_DIR}/EmptyCacheFolder.cmake)
    file(CONFIGURE OUTPUT ${script}
        CONTENT "file(REMOVE_RECURSE \"${ZK_TEST_CACHE}\")\nfile(MAKE_DIRECTORY \"${ZK_TEST_CACHE}\")\n")
    add_test(NAME zk.EmptyCacheFolder COMMAND ${CMAKE_COMMAND} -P ${script})
    set_tests_properties(zk.EmptyCacheFolder PROPERTIES FIXTURES_SETUP zk_test_cache)
endfunction()

# zk_fuzz(NAME SOURCES file... DEPS target... [CORPUS dir [CORPUS_TOOL target]] [RUNS n])
# A fuzz target whose SOURCES define LLVMFuzzerTestOneInput (paths relative to the repository root), linked with
# DEPS. It becomes the test fuzz_NAME (label "fuzz"), which feeds it the seed inputs, then RUNS more:
#   - in the project's usual builds, deterministic mutations of the seeds (tests/fuzz/zkFuzzReplay.cpp);
#   - with ZK_FUZZ (clang), inputs made by libFuzzer from the seeds with a fixed seed (scripts/fuzz).
# CORPUS is a folder of seed inputs; with CORPUS_TOOL each file is first converted by `tool <in> <out>` (readable
# sources into the binary format under test).
function(zk_fuzz NAME)
    cmake_parse_arguments(ARG "" "CORPUS;CORPUS_TOOL;RUNS" "SOURCES;DEPS" ${ARGN})
    if(NOT ARG_RUNS)
        set(ARG_RUNS 2000)
    endif()
    set(sources)
    foreach(file IN LISTS ARG_SOURCES)
        list(APPEND sources ${PROJECT_SOURCE_DIR}/${file})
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

    if(ZK_FUZZ)
        set(exe ${NAME}_fuzz)
        add_executable(${exe} ${sources})
        target_link_options(${exe} PRIVATE -fsanitize=fuzzer)
        set(command bash ${PROJECT_SOURCE_DIR}/scripts/fuzz $<TARGET_FILE:${exe}> ${seeds} ${ARG_RUNS} ${work}/corpus)
    else()
        set(exe ${NAME}_replay)
        add_executable(${exe} ${sources} ${PROJECT_SOURCE_DIR}/tests/fuzz/zkFuzzReplay.cpp)
        set(command $<TARGET_FILE:${exe}> ${seeds} ${ARG_RUNS})
    endif()
    target_link_libraries(${exe} PRIVATE ${ARG_DEPS})
    add_dependencies(${exe} ${NAME}_seeds)
    add_test(NAME fuzz_${NAME} COMMAND ${command})
    set_tests_properties(fuzz_${NAME} PROPERTIES TIMEOUT 240 LABELS fuzz)
    zk_label_target(fuzz ${exe})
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
