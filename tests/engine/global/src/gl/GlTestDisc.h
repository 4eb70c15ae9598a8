// A temporary disc holding "art/global.glt" (empty unless a test gives one), which graphics start-up needs, and
// any further files a test writes, with the file system started over it; the disc root goes back to "data"
// afterwards.
#pragma once

#include "engine/global/src/core/zkFile.h"
#include "platform/dvd/DVD.h"
#include "tools/gl/GltWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class GlTestDisc {
public:
    explicit GlTestDisc(const std::vector<u8>& globalBundle = GltWriter().Build())
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "gldiscXXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            ADD_FAILURE() << "no temporary disc";
        mRoot = pattern;
        Write("art/global.glt", globalBundle);
        DVDSetRoot(mRoot.c_str());
        zkInitFileSystem();
    }
    ~GlTestDisc()
    {
        DVDSetRoot("data");
        std::error_code ec;
        std::filesystem::remove_all(mRoot, ec);
    }
    GlTestDisc(const GlTestDisc&) = delete;
    GlTestDisc& operator=(const GlTestDisc&) = delete;

    void Write(const std::string& path, const std::vector<u8>& bytes) const
    {
        const std::filesystem::path full = mRoot / path;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream out(full, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void Remove(const std::string& path) const { std::filesystem::remove(mRoot / path); }
    const std::filesystem::path& Root() const { return mRoot; }

private:
    std::filesystem::path mRoot;
};
