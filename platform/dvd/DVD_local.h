// Shared by the disc driver and the host files: turning an engine path into a host path inside the disc root.
#pragma once

#include <string>

// The host path of `pPath` inside the disc root, or an empty string when the path is refused (a ".." segment,
// or nothing left once '.' and empty segments are dropped). A leading '/' names the disc root.
std::string DVDResolvePath(const char* pPath);

// The host path of `relative` (segments already checked, no "." or "..") inside `root`, each segment matched
// exactly when it exists and otherwise ignoring ASCII case (the first match in byte order). Empty when some
// segment matches nothing.
std::string DVDMatchPathCase(const std::string& root, const std::string& relative);
