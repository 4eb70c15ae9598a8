// Font manager stand-in.
#include "engine/global/src/font/FontManager.h"

#include "engine/global/src/core/zkCallTrace.h"

#include <cstdio>

void FontManager::LoadFont(const char* file, const char*, const char* face)
{
    zkCallTrace::Record("FontManager::LoadFont");
    if (mNumFonts >= kMaxFonts)
        return;
    std::snprintf(mFiles[mNumFonts], sizeof(mFiles[0]), "%s", file);
    std::snprintf(mFaces[mNumFonts], sizeof(mFaces[0]), "%s", face);
    ++mNumFonts;
}
