// Debug text files written on the host: test logs and marker files. They go into one folder, the current
// directory unless HIOSetFileRoot names another (tests point it at a temporary folder).
#pragma once

#include "platform/base/PlatformTypes.h"

struct HIOFile;

// Folder that relative names are opened in; null or "" restores the current directory. The text is copied.
void HIOSetFileRoot(const char* dir);
const char* HIOGetFileRoot();

// Opens `name` (relative to the root; an absolute path is used as given) for writing: with `binary`, a new binary
// file; otherwise a text file, appended to when `append` and emptied first when not. Null when it cannot be
// opened. Close every file that opens.
HIOFile* HIOFileOpen(const char* name, bool binary, bool append);
// Writes `text` unchanged (no line end is added). False when not everything was written or `file` is null.
bool HIOFileWrite(HIOFile* file, const char* text);
// Hands buffered output to the host, so it survives if the program stops right after.
void HIOFileFlush(HIOFile* file);
// Closes the file; null is ignored.
void HIOFileClose(HIOFile* file);
