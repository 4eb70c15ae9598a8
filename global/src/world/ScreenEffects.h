// Screen effects of the stadium: depth of field, lens flares, blur, darkening, the special-shot meter, the player
// indicators and photo flashes (the lens flares are in FlareHandler.h). (All but the photo flash are stand-ins:
// they record their calls on the call trace until the world lands.)
#pragma once

#include "global/src/world/BlurManager.h"
#include "global/src/world/FlareHandler.h"

class DepthOfFieldManager {
public:
    static DepthOfFieldManager* Instance();
    void Initialize();
    void TurnOn();
    void TurnOff();
    void Update();
    bool mbInitialized = false;
    bool mbOn = false;
    float m_fDistanceFromCamera = 0.0f; // the focus distance, set by the animated camera
};

class WorldDarkening {
public:
    static WorldDarkening* Instance();
    static void UpdateAndRender(float dt);

    bool mActive = false; // the world is darkened this frame
    float mPos = 0.0f;    // how dark: 0 none to 1 black
};

class ShootToScoreMeter {
public:
    static void UpdateAndRender(float dt);
};

// A full-screen white flash fading out over eight frames.
class PhotoFlash {
public:
    static void Flash();
    // Draws the flash while it lasts; counts the frame either way.
    static void Render(float dt);

    static constexpr int sNumFlashFadeFrames = 8;
    static inline int sNumFramesSinceFlash = 999;
};

// The player indicators.
void UpdateAndRenderIndicators(float dt);
