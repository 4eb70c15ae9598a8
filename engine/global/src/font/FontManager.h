// The loaded fonts. (Stand-in: remembers the last fonts asked for, until the font library lands.)
#pragma once

#include "engine/global/src/core/zkSingleton.h"

class FontManager : public zkSingleton<FontManager> {
public:
    // Loads the font file `file` under `name` with the face `face`.
    void LoadFont(const char* file, const char* name, const char* face);

    static constexpr int kMaxFonts = 8;
    char mFiles[kMaxFonts][64] = {};
    char mFaces[kMaxFonts][32] = {};
    int mNumFonts = 0;
};
