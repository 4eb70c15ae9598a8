// Debug text files on the host computer (the development kit's debugger connection writes them there).
#pragma once

// Opens `path` (relative to the working directory) for writing: `binary` truncates a binary file, otherwise
// `append` appends to a text file, otherwise a text file is truncated. Null when it cannot be opened.
void* OSDebugFileOpen(const char* path, bool binary, bool append);
// Each ignores a null file.
void OSDebugFileWrite(void* file, const char* text);
void OSDebugFileFlush(void* file);
void OSDebugFileClose(void* file);
