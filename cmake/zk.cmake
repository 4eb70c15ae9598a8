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
