// Host files for development kits: blocking reads of files in the disc directory, by name.
// Paths follow the same rules as the disc's (see DVDConvertPathToEntrynum): they never leave the disc root.
#pragma once

#include "platform/base/PlatformTypes.h"

struct HostFile;

// Opens a file for reading; null when it is missing, is not a regular file or the path is refused.
HostFile* HostFileOpen(const char* pPath);
// Closes the file; null is ignored.
void HostFileClose(HostFile* pFile);
// The file's size in bytes, or -1 when it cannot be measured.
s64 HostFileSize(HostFile* pFile);
// Reads up to `size` bytes at byte `position`; returns the bytes read (0 at the end of the file) or -1 on error.
s32 HostFileRead(HostFile* pFile, void* pBuffer, u32 size, u32 position);
