// Reading the debug channel file at start-up. Kept apart from zkDebug.cpp so that the debug prints need no file
// system.
#include "engine/global/src/core/zkDebug.h"

#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/core/zkMemory.h"

bool tDebugPrintManager::ParseDebugChannelFile(const char* path)
{
    u32 size = 0xFFFFFFFFu;  // stays so unless the file was found empty
    void* pData = zkLoadEntireFile(path, &size, 32, AllocateStart);
    if (pData == nullptr) {
        // zkLoadEntireFile gives null for an empty file as well: an empty channel file names no channel.
        if (size == 0) {
            SetAllChannels(false);
            return true;
        }
        zkPrintf("Failed to load file %s.  All print channels will be enabled.", path);
        return false;
    }
    ParseDebugChannelText(static_cast<const char*>(pData), size);
    zkFree(pData);
    return true;
}

void tDebugPrintManager::Initialize()
{
    SetAllChannels(false);
    if (!ParseDebugChannelFile("PrintCfg.txt"))
        SetAllChannels(true);
}
