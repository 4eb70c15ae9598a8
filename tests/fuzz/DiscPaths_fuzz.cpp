// Fuzz target for the disc's path rules: the input is a path looked up on a disc that holds plain files, a
// folder, symbolic links (to a file and a folder inside the disc, to a file and a folder outside it, dangling)
// and a FIFO. Only the plain files may ever be found, by the disc and by the host files alike, and no lookup may
// wait.
#include "platform/dvd/DVD.h"
#include "platform/dvd/DVD_local.h"
#include "platform/dvd/HostFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path s_top;

void RemoveTop()
{
    std::error_code ec;
    fs::remove_all(s_top, ec);
}

void MakeDisc()
{
    std::string pattern = (fs::temp_directory_path() / "zkpathsXXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        std::abort();
    s_top = pattern;
    std::atexit(RemoveTop);
    const fs::path disc = s_top / "disc";
    fs::create_directories(disc / "art" / "deep");
    fs::create_directories(s_top / "outside");
    std::ofstream(disc / "user.ini") << "a = 1\n";
    std::ofstream(disc / "art" / "a.bin") << "abc";
    std::ofstream(disc / "art" / "deep" / "b.bin") << "b";
    std::ofstream(s_top / "outside" / "evil.ini") << "evil = 1\n";
    fs::create_symlink("../outside/evil.ini", disc / "linked.ini");
    fs::create_symlink(s_top / "outside", disc / "out");
    fs::create_symlink("art", disc / "inner");
    fs::create_symlink("art/a.bin", disc / "inner.bin");
    fs::create_symlink("/etc/hostname", disc / "host");
    fs::create_symlink("missing", disc / "dangling");
    if (mkfifo((disc / "pipe.ini").c_str(), 0600) != 0 || mkfifo((disc / "art" / "pipe").c_str(), 0600) != 0)
        std::abort();
    DVDSetRoot(disc.c_str());
}

bool IsPlainFile(const std::string& relative)
{
    return relative == "user.ini" || relative == "art/a.bin" || relative == "art/deep/b.bin";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 512)
        return 0;
    if (s_top.empty())
        MakeDisc();
    const std::string path(reinterpret_cast<const char*>(data), size);
    const std::string relative = DVDRelativePath(path.c_str());
    const bool allowed = IsPlainFile(relative);
    const s32 entry = DVDConvertPathToEntrynum(path.c_str());
    if ((entry >= 0) != allowed)
        std::abort();
    HostFile* pFile = HostFileOpen(path.c_str());
    if ((pFile != nullptr) != allowed)
        std::abort();
    if (pFile != nullptr) {
        char buf[8];
        if (HostFileRead(pFile, buf, sizeof buf, 0) <= 0)
            std::abort();
    }
    HostFileClose(pFile);
    return 0;
}
