// Host debug text files over C stdio.
#include "platform/hio/HIOFile.h"

#include <cstdio>
#include <cstring>

namespace {

// A handle is the stdio stream itself.
std::FILE* Stream(HIOFile* file)
{
    // The cast undoes the one at the end of HIOFileOpen, so only a pointer from there may come in.
    return reinterpret_cast<std::FILE*>(file);
}

char s_root[1024] = "";

} // namespace

void HIOSetFileRoot(const char* dir)
{
    // The longest name that fits is 1023 characters plus the terminator. A longer one is not cut
    // short but clears the root, so relative names then open in the current directory.
    if (dir == nullptr || std::strlen(dir) >= sizeof s_root) {
        s_root[0] = '\0';
        return;
    }
    std::snprintf(s_root, sizeof s_root, "%s", dir);
}

const char* HIOGetFileRoot()
{
    return s_root;
}

HIOFile* HIOFileOpen(const char* name, bool binary, bool append)
{
    if (name == nullptr || name[0] == '\0')
        return nullptr;
    char path[2048];
    // With root "/tmp/t", "a.txt" becomes "/tmp/t/a.txt", while "/b.txt" stays as it is.
    const bool relative = name[0] != '/' && s_root[0] != '\0';
    const int n = relative ? std::snprintf(path, sizeof path, "%s/%s", s_root, name)
                           : std::snprintf(path, sizeof path, "%s", name);
    // snprintf returns the length it needed, so a path that was cut short is refused instead of
    // opening some other file.
    if (n < 0 || static_cast<size_t>(n) >= sizeof path)
        return nullptr;
    const char* mode = binary ? "wb" : (append ? "a" : "w");
    std::FILE* f = std::fopen(path, mode);
    if (f == nullptr)
        return nullptr;
    return reinterpret_cast<HIOFile*>(f);
}

bool HIOFileWrite(HIOFile* file, const char* text)
{
    if (file == nullptr || text == nullptr)
        return false;
    const size_t len = std::strlen(text);
    return std::fwrite(text, 1, len, Stream(file)) == len;
}

void HIOFileFlush(HIOFile* file)
{
    if (file != nullptr)
        std::fflush(Stream(file));
}

void HIOFileClose(HIOFile* file)
{
    if (file == nullptr)
        return;
    std::fclose(Stream(file));
}
