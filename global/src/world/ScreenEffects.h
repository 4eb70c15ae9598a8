// Screen effects of the stadium: depth of field, lens flares, blur, darkening, the shoot-to-score meter, the
// player indicators and photo flashes (each but the photo flash in its own header).
#pragma once

#include "global/src/ai/ShootToScoreMeter.h"
#include "global/src/world/BlurManager.h"
#include "global/src/world/DepthOfField.h"
#include "global/src/world/FlareHandler.h"
#include "global/src/world/PlayerIndicators.h"
#include "global/src/world/ShootToScoreMeterDraw.h"
#include "global/src/world/WorldDarkening.h"

// A full-screen white flash fading out over eight frames.
class PhotoFlash {
public:
    static void Flash();
    // Draws the flash while it lasts; counts the frame either way.
    static void Render(float dt);

    static constexpr int sNumFlashFadeFrames = 8;
    static inline int sNumFramesSinceFlash = 999;
};

