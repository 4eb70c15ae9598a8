// Whole-file reads of host files, opened without blocking so a FIFO cannot hold the caller.
#include "platform/os/OSHostFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace {

// Closes a descriptor when it goes out of scope.
struct OpenFile {
    int fd;
    ~OpenFile()
    {
        if (fd >= 0)
            close(fd);
    }
};

std::string TooLarge(unsigned long long size, size_t maxSize)
{
    return "it is " + std::to_string(size) + " bytes, more than " + std::to_string(maxSize);
}

} // namespace

bool OSReadHostFile(const char* path, size_t maxSize, std::string& out, std::string& why)
{
    out.clear();
    // O_NONBLOCK: a FIFO is refused below instead of waiting for a writer that never comes.
    const OpenFile file{open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    struct stat st {};
    if (file.fd < 0 || fstat(file.fd, &st) != 0) {
        why = std::strerror(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        why = S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file";
        return false;
    }
    if (static_cast<unsigned long long>(st.st_size) > maxSize) {
        why = TooLarge(static_cast<unsigned long long>(st.st_size), maxSize);
        return false;
    }
    out.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    for (;;) {
        if (done == out.size()) {
            if (done > maxSize) {
                why = TooLarge(done, maxSize); // it grew since it was measured
                out.clear();
                return false;
            }
            // One byte past the limit is room enough to tell a file that grew too large.
            const size_t limit = maxSize < SIZE_MAX ? maxSize + 1 : maxSize;
            out.resize(limit - done > 65536 ? done + 65536 : limit);
        }
        const ssize_t got = read(file.fd, &out[done], out.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            why = std::strerror(errno);
            out.clear();
            return false;
        }
        if (got == 0)
            break;
        done += static_cast<size_t>(got);
    }
    out.resize(done);
    return true;
}
