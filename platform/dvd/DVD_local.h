// Shared by the disc driver and the host files: turning an engine path into a host path inside the disc root.
#pragma once

#include <string>

// The host path of `pPath` inside the disc root, or an empty string when the path is refused (a ".." segment,
// or nothing left once '.' and empty segments are dropped). A leading '/' names the disc root.
std::string DVDResolvePath(const char* pPath);
