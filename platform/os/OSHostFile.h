// Whole files of the host read for the PC build and the tools: regular files only, never waited on.
#pragma once

#include <cstddef>
#include <string>

// Reads the whole file at `path` into `out`. False, with the reason in `why` ("it is a folder", "it is not a
// regular file", "it is N bytes, more than M", or the system's own), when the file is missing or unreadable, is
// not a regular file (a FIFO or a device is refused at once, never waited on) or holds more than `maxSize` bytes.
bool OSReadHostFile(const char* path, size_t maxSize, std::string& out, std::string& why);
