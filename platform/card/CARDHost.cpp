// Host calls with the fault injection the card tests use: a countdown per kind to a failing call, and a countdown
// to a stop after which every call fails.
#include "platform/card/CARDHost.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

constexpr size_t kKinds = static_cast<size_t>(CARDHostCall::Count);

struct Fault {
    u32 failIn = 0; // 0: none; else the call that many from now fails
    int error = 0;
    u32 stopIn = 0; // 0: none; else the program stops after that call succeeds
};
Fault s_faults[kKinds];
bool s_stopped = false;

// Whether this call of `kind` is to fail; sets errno when it is.
bool Injected(CARDHostCall kind)
{
    if (s_stopped) {
        errno = ECANCELED;
        return true;
    }
    Fault& f = s_faults[static_cast<size_t>(kind)];
    if (f.failIn != 0 && --f.failIn == 0) {
        errno = f.error;
        return true;
    }
    return false;
}

// Called after a call of `kind` succeeded.
void Done(CARDHostCall kind)
{
    Fault& f = s_faults[static_cast<size_t>(kind)];
    if (f.stopIn != 0 && --f.stopIn == 0)
        s_stopped = true;
}

template <class F>
auto Call(CARDHostCall kind, F&& op) -> decltype(op())
{
    if (Injected(kind))
        return -1;
    auto result = op();
    if (result >= 0)
        Done(kind);
    return result;
}

} // namespace

namespace cardHost {

int OpenAt(int dirFd, const char* pName, int flags, mode_t mode)
{
    return Call(CARDHostCall::Open, [&] {
        int fd;
        do
            fd = openat(dirFd, pName, flags | O_CLOEXEC, mode);
        while (fd < 0 && errno == EINTR);
        return fd;
    });
}

int OpenDir(const char* pPath)
{
    return Call(CARDHostCall::Open, [&] { return open(pPath, O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
}

ssize_t ReadAt(int fd, void* pBuffer, size_t size, off_t offset)
{
    return Call(CARDHostCall::Read, [&]() -> ssize_t {
        size_t done = 0;
        while (done < size) {
            const ssize_t got = pread(fd, static_cast<u8*>(pBuffer) + done, size - done, offset + off_t(done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return -1;
            if (got == 0)
                break;
            done += size_t(got);
        }
        return ssize_t(done);
    });
}

ssize_t WriteAt(int fd, const void* pBuffer, size_t size, off_t offset)
{
    return Call(CARDHostCall::Write, [&]() -> ssize_t {
        size_t done = 0;
        while (done < size) {
            const ssize_t put = pwrite(fd, static_cast<const u8*>(pBuffer) + done, size - done, offset + off_t(done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0) {
                if (put == 0)
                    errno = EIO;
                return -1;
            }
            done += size_t(put);
        }
        return ssize_t(done);
    });
}

int Sync(int fd)
{
    return Call(CARDHostCall::Sync, [&] { return fsync(fd); });
}

int SyncDir(int dirFd)
{
    return Call(CARDHostCall::SyncDir, [&] { return fsync(dirFd); });
}

int RenameAt(int dirFd, const char* pFrom, const char* pTo)
{
    return Call(CARDHostCall::Rename, [&] { return renameat(dirFd, pFrom, dirFd, pTo); });
}

int UnlinkAt(int dirFd, const char* pName)
{
    return Call(CARDHostCall::Unlink, [&] { return unlinkat(dirFd, pName, 0); });
}

int Lock(int dirFd)
{
    return Call(CARDHostCall::Lock, [&] { return flock(dirFd, LOCK_EX | LOCK_NB); });
}

int MakeDir(const char* pPath)
{
    return Call(CARDHostCall::MakeDir, [&] { return mkdir(pPath, 0700); });
}

int List(int dirFd, std::vector<std::string>& names)
{
    return Call(CARDHostCall::List, [&] {
        names.clear();
        const int fd = dup(dirFd);
        if (fd < 0)
            return -1;
        DIR* dir = fdopendir(fd);
        if (dir == nullptr) {
            close(fd);
            return -1;
        }
        rewinddir(dir);
        while (const dirent* e = readdir(dir)) {
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                names.emplace_back(e->d_name);
        }
        closedir(dir);
        // Directory order is the file system's: sort so every pass over a folder is the same.
        std::sort(names.begin(), names.end());
        return 0;
    });
}

void ResetFaults()
{
    for (Fault& f : s_faults)
        f = Fault{};
    s_stopped = false;
}

void FailCall(CARDHostCall kind, u32 nth, int error)
{
    Fault& f = s_faults[static_cast<size_t>(kind)];
    f.failIn = nth;
    f.error = error;
}

void StopAfter(CARDHostCall kind, u32 nth)
{
    s_faults[static_cast<size_t>(kind)].stopIn = nth;
}

} // namespace cardHost
