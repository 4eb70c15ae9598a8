// Debug print and break.
#include "engine/global/src/core/zkDebug.h"

#include "platform/os/OS.h"

#include <cstdlib>

void zkPrintf(const char*, ...)
{
}

void zkBreak()
{
    OSReport("zkBreak\n");
    std::abort();
}
