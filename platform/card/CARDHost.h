// The host calls of the memory-card library, each counted by kind so tests can fail or stop at any one of them.
// Each returns what its POSIX call returns (-1 with errno set on failure).
#pragma once

#include "platform/card/CARDTest.h"

#include <sys/types.h>

#include <string>
#include <vector>

namespace cardHost {

int OpenAt(int dirFd, const char* pName, int flags, mode_t mode = 0);
int OpenDir(const char* pPath);
// Reads or writes all `size` bytes at `offset` (short transfers are retried); -1 on failure, else the bytes moved
// (fewer than asked only when a read meets the end of the file).
ssize_t ReadAt(int fd, void* pBuffer, size_t size, off_t offset);
ssize_t WriteAt(int fd, const void* pBuffer, size_t size, off_t offset);
int Sync(int fd);
int SyncDir(int dirFd);
int RenameAt(int dirFd, const char* pFrom, const char* pTo);
int UnlinkAt(int dirFd, const char* pName);
int Lock(int dirFd);
int MakeDir(const char* pPath);
// The entry names of the folder (without "." and "..").
int List(int dirFd, std::vector<std::string>& names);

void ResetFaults();
void FailCall(CARDHostCall kind, u32 nth, int error);
void StopAfter(CARDHostCall kind, u32 nth);

} // namespace cardHost
