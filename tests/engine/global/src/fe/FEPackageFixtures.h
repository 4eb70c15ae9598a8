// Packages for the front-end library tests: layouts compiled by the package writer, decoded by the loader, and
// a temporary disc to push them from.
#pragma once

#include "engine/global/src/core/zkEndian.h"
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/fe/FEPackageLoader.h"
#include "engine/global/src/fe/FEPresentation.h"
#include "platform/dvd/DVD.h"
#include "tools/fe/PackageWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// A package file compiled from `layout`; an empty vector (and a test failure) when the writer refuses it.
inline std::vector<u8> CompileLayout(const std::string& layout, const std::string& name = "test")
{
    std::vector<u8> file;
    std::string error;
    EXPECT_TRUE(BuildPackage(layout, name, &file, &error)) << error;
    return file;
}

struct FreePackage {
    void operator()(FEPackage* p) const { zkFree(p); }
};
using PackagePtr = std::unique_ptr<FEPackage, FreePackage>;

// The loader's result and its reason.
struct Decoded {
    PackagePtr mPackage;
    std::string mWhy;
};

inline Decoded DecodeFile(const std::vector<u8>& file)
{
    char why[160] = {};
    FEPackage* p = FEDecodePackage(file.data(), static_cast<u32>(file.size()), why, sizeof(why));
    return {PackagePtr(p), p == nullptr ? std::string(why) : std::string()};
}

// A disc in a fresh temporary folder, with the file system started over it; the default disc afterwards.
class FETempDisc {
public:
    FETempDisc()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zkfeXXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        mRoot = pattern;
        DVDSetRoot(mRoot.c_str());
        zkInitFileSystem();
    }
    ~FETempDisc()
    {
        DVDSetRoot("data");
        zkInitFileSystem();
        std::filesystem::remove_all(mRoot);
    }
    void Write(const std::string& path, const std::vector<u8>& bytes) const
    {
        std::filesystem::create_directories((mRoot / path).parent_path());
        std::ofstream(mRoot / path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                            static_cast<std::streamsize>(bytes.size()));
    }

private:
    std::filesystem::path mRoot;
};

// Walks a ring first to last.
template <typename T>
std::vector<T*> RingElements(T* last)
{
    std::vector<T*> out;
    for (T* e = last != nullptr ? last->next : nullptr; e != nullptr; e = e == last ? nullptr : e->next)
        out.push_back(e);
    return out;
}
