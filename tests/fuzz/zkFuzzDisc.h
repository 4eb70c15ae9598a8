// A temporary disc for fuzz targets that read files: made on first use (the file system started over it), removed
// at exit. Returns its folder; a target writes its input there and opens it by name.
#pragma once

#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/core/zkMemory.h"
#include "platform/dvd/DVD.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

inline const std::filesystem::path& zkFuzzDisc()
{
    static const std::filesystem::path disc = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "zkfuzzXXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(zkFuzzDisc(), ec);
        });
        DVDSetRoot(pattern.c_str());
        zkInitMemory();
        zkInitFileSystem();
        return std::filesystem::path(pattern);
    }();
    return disc;
}

// Writes `size` bytes as the disc's file `name`.
inline void zkFuzzWriteFile(const char* name, const void* data, size_t size)
{
    if (FILE* f = std::fopen((zkFuzzDisc() / name).c_str(), "wb")) {
        if (size != 0) // an empty input may come without a buffer
            std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
}
