// Debug text files over stdio.
#include "platform/os/OSDebugFile.h"

#include <cstdio>

void* OSDebugFileOpen(const char* path, bool binary, bool append)
{
    if (path == nullptr)
        return nullptr;
    // `binary` wins over `append`: with both set the file is still emptied.
    const char* mode = binary ? "wb" : (append ? "a" : "w");
    // The handle is the stdio stream itself, null on failure; the other calls cast it back.
    return std::fopen(path, mode);
}

void OSDebugFileWrite(void* file, const char* text)
{
    // fputs adds no line end, and its result is dropped, so the caller does not learn of a failed
    // write.
    if (file != nullptr && text != nullptr)
        std::fputs(text, static_cast<std::FILE*>(file));
}

void OSDebugFileFlush(void* file)
{
    if (file != nullptr)
        std::fflush(static_cast<std::FILE*>(file));
}

void OSDebugFileClose(void* file)
{
    if (file != nullptr)
        std::fclose(static_cast<std::FILE*>(file));
}
