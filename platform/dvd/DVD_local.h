// Shared by the disc driver and the host files: engine paths inside the disc root, and opening them safely.
#pragma once

#include <string>

// The disc-relative form of `pPath` ('.' and empty segments dropped, '/' between segments), or an empty string
// when the path is refused (a ".." segment, or nothing left). A leading '/' names the disc root.
std::string DVDRelativePath(const char* pPath);

// Opens a regular file of the disc for reading by its relative path. Each segment is opened from the root
// without following symbolic links and without blocking, so no path leaves the root and a FIFO cannot hang
// the program; the descriptor is then checked to be a regular file. A path missing as spelled is tried again as the
// disc spells it (DVDMatchPathCase). Returns the descriptor, or -1; `*pSpelled`, when given, receives the spelling
// that opened. The root directory stays open from its first use until DVDSetRoot: a root replaced meanwhile is not
// seen.
int DVDOpenRegular(const std::string& relative, std::string* pSpelled = nullptr);

// The host path of `relative` (segments already checked, no "." or "..") inside `root`, each segment matched
// exactly when it exists and otherwise ignoring ASCII case (the first match in byte order). Empty when some
// segment matches nothing. Used only to find the name; the file is then opened without following links.
std::string DVDMatchPathCase(const std::string& root, const std::string& relative);
