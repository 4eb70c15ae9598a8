// Whole-file input and replace-on-success output for the data tools.
#include "tools/files/ToolFiles.h"

#include "platform/os/OS.h"
#include "platform/os/OSHostFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>

namespace {

// Reads inputs whole, writes outputs through a temporary file, walks source texts by line and
// wraps a tool's main. Failures travel as false with a reason string until the tool hands that to
// ToolError, whose result is the exit code. RunTool brings escaped exceptions to the same end.
std::string Reason(const std::string& what, const std::string& path, int error)
{
    return what + " \"" + path + "\": " + std::strerror(error);
}

bool ReadWhole(const std::string& path, std::string& out, std::string& error)
{
    std::string why;
    if (!OSReadHostFile(path.c_str(), SIZE_MAX, out, why)) {
        error = "cannot read \"" + path + "\": " + why;
        return false;
    }
    return true;
}

// write may take only part of the data, so this goes on from where it stopped until nothing is
// left.
bool WriteAll(int fd, const void* pData, size_t size)
{
    const char* p = static_cast<const char*>(pData);
    while (size > 0) {
        const ssize_t put = write(fd, p, size);
        // A signal came before any byte was written; the same write is tried again.
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            // A write of 0 bytes sets no errno, so the caller gets EIO to report rather than a
            // stale value.
            if (put == 0)
                errno = EIO;
            return false;
        }
        p += put;
        size -= static_cast<size_t>(put);
    }
    return true;
}

} // namespace

bool ReadInputFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error)
{
    std::string text;
    const bool ok = ReadWhole(path, text, error);
    // Assigned on failure too, so the old contents of bytes are lost either way.
    bytes.assign(text.begin(), text.end());
    return ok;
}

bool ReadInputFile(const std::string& path, std::string& text, std::string& error)
{
    return ReadWhole(path, text, error);
}

bool WriteOutputFile(const std::string& path, const void* pData, size_t size, std::string& error)
{
    // Beside the output, since rename cannot cross file systems; the process id keeps runs at the
    // same time apart.
    const std::string temp = path + "." + std::to_string(getpid()) + ".tmp";
    // Always a new regular file: a left-over of an earlier run under this name (or a link) goes first.
    constexpr int kCreate = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = open(temp.c_str(), kCreate, 0666);
    if (fd < 0 && errno == EEXIST && unlink(temp.c_str()) == 0)
        fd = open(temp.c_str(), kCreate, 0666);
    if (fd < 0) {
        error = Reason("cannot write", path, errno);
        return false;
    }
    // The data must be on disk before the rename, or a crash could leave the output's name on an
    // incomplete file.
    bool ok = WriteAll(fd, pData, size) && fsync(fd) == 0;
    // Saved now because close and unlink may change errno; it counts only when ok is false.
    int why = errno;
    // close can report a late write error, but an earlier failure keeps its own reason.
    if (close(fd) != 0 && ok) {
        ok = false;
        why = errno;
    }
    // rename swaps the name in one step, so a reader finds the old file or the new one.
    if (ok && rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        why = errno;
    }
    if (!ok) {
        unlink(temp.c_str());
        error = Reason("cannot write", path, why);
    }
    return ok;
}

bool ForEachSourceLine(const std::string& text,
                       const std::function<bool(const std::string& kind, std::istringstream& rest)>& parse,
                       std::string& error)
{
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // Cuts at the first '#' anywhere, even inside a word or quotes; the error below therefore
        // shows the line without its comment.
        if (const size_t hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream in(line);
        std::string kind;
        if (!(in >> kind))
            continue;
        if (!parse(kind, in)) {
            error = "line " + std::to_string(number) + ": cannot read \"" + line + "\"";
            return false;
        }
    }
    return true;
}

bool ForEachSourceWords(const std::string& text,
                        const std::function<std::string(const std::vector<std::string>& words)>& parse,
                        std::string& error)
{
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // Without a '#', find gives npos and substr takes the whole line.
        std::istringstream in(line.substr(0, line.find('#')));
        std::vector<std::string> words;
        for (std::string w; in >> w;)
            words.push_back(w);
        if (words.empty())
            continue;
        if (const std::string what = parse(words); !what.empty()) {
            error = std::to_string(number) + ": " + what;
            return false;
        }
    }
    return true;
}

int ToolError(const std::string& why)
{
    OSReport("Error: %s\n", why.c_str());
    return 1;
}

int RunTool(int argc, char** argv, int (*run)(int argc, char** argv))
{
    // Stays a failure unless run returns.
    int status = 1;
    try {
        status = run(argc, argv);
    } catch (const std::exception& e) {
        status = ToolError(e.what());
    } catch (...) {
        status = ToolError("an unexpected failure");
    }
    // Flushed here because buffered output might otherwise fail only at exit, after the status is
    // settled; ferror catches writes that failed earlier. Either one overrides a success from run.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0)
        status = ToolError("cannot write to the standard output");
    return status;
}
