// Host files over POSIX descriptors, confined to the disc root like the disc's own paths.
#include "platform/dvd/HostFile.h"

#include "platform/dvd/DVD_local.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

struct HostFile {
    int mFd;
};

HostFile* HostFileOpen(const char* pPath)
{
    const int fd = DVDOpenRegular(DVDRelativePath(pPath));
    if (fd < 0)
        return nullptr;
    HostFile* pFile = new (std::nothrow) HostFile{fd};
    if (pFile == nullptr)
        close(fd);
    return pFile;
}

void HostFileClose(HostFile* pFile)
{
    if (pFile == nullptr)
        return;
    close(pFile->mFd);
    delete pFile;
}

s64 HostFileSize(HostFile* pFile)
{
    struct stat st {};
    if (pFile == nullptr || fstat(pFile->mFd, &st) != 0)
        return -1;
    return static_cast<s64>(st.st_size);
}

s32 HostFileRead(HostFile* pFile, void* pBuffer, u32 size, u32 position)
{
    if (pFile == nullptr)
        return -1;
    // One call moves at most what fits in the result.
    if (size > 0x7FFFFFFFu)
        size = 0x7FFFFFFFu;
    for (;;) {
        const ssize_t got = pread(pFile->mFd, pBuffer, size, static_cast<off_t>(position));
        if (got >= 0)
            return static_cast<s32>(got);
        if (errno != EINTR)
            return -1;
    }
}
