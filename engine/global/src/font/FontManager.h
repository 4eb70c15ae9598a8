// The loaded fonts of the front end, in loading order, handed out by the hash of their font name.
#pragma once

#include "engine/global/src/core/zkListContainer.h"
#include "engine/global/src/core/zkSingleton.h"

class zkFont;

class FontManager : public zkSingleton<FontManager> {
public:
    virtual ~FontManager();

    // Loads the font bundle at `bundlePath`: its description entry `descName` (exact case) becomes a font known by
    // the lower hash of `fontName`, and its page textures are added at the current resource level. False when the
    // bundle cannot be opened ("Warning: "), lacks the description, or the description is unusable ("Error: ");
    // no font is added then.
    bool LoadFont(const char* bundlePath, const char* descName, const char* fontName);

    // The first font loaded under the name hash; otherwise the first font loaded, with a warning (null when no
    // font is loaded).
    zkFont* GetFontByHashID(u32 hash) const;

    zkListSlotPool<zkFont*> m_fontList{8, 8};
};
