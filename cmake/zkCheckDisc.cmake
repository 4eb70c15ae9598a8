# cmake -DFILES=disc_files.txt -P zkCheckDisc.cmake
# A build made with ZK_BUILD_DATA off uses the default disc another build generated: this fails, naming the first
# missing file, when that disc is not there.
file(STRINGS ${FILES} files)
list(LENGTH files count)
foreach(file IN LISTS files)
    if(NOT EXISTS ${file})
        message(FATAL_ERROR "Error: the default disc is not built (no ${file}): build the zk_data target in a "
            "build with ZK_BUILD_DATA on, e.g. cmake --preset opt && cmake --build --preset opt --target zk_data")
    endif()
endforeach()
message(STATUS "The default disc's ${count} generated files are there")
