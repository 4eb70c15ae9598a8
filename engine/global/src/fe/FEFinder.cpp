// Lookup reports.
#include "engine/global/src/fe/FEFinder.h"

#include "engine/global/src/core/zkDebug.h"

#include <cstdio>

// Joins a lookup's hashes into one slash-separated hex path and prints it with the found and
// wanted kinds.
void FEReportWrongKind(const char* wanted, s32 foundType, const u32* hashes, u32 count)
{
    // Room for seven steps of eight digits and a slash, plus the terminator.
    char path[7 * 9 + 1] = {};
    int at = 0;
    for (u32 i = 0; i < count && i < 7; ++i)
        at += std::snprintf(path + at, sizeof(path) - static_cast<size_t>(at), i == 0 ? "%08x" : "/%08x", hashes[i]);
    zkPrintf("Error: front-end lookup %s found an element of type %d, not a %s\n", path, foundType, wanted);
}
