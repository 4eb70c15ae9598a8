// Shared by the disc driver and the host files: engine paths inside the disc root, and opening them safely.
#pragma once

#include <string>

// The disc-relative form of `pPath` ('.' and empty segments dropped, '/' between segments), or an empty string
// when the path is refused (a ".." segment, or nothing left). A leading '/' names the disc root.
std::string DVDRelativePath(const char* pPath);

// Opens a regular file of the disc for reading by its relative path. Each segment is opened from the root
// without following symbolic links and without blocking, so no path leaves the root and a FIFO cannot hang
// the program; the descriptor is then checked to be a regular file. Returns the descriptor, or -1.
int DVDOpenRegular(const std::string& relative);
