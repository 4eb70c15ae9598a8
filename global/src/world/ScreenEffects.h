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
    // Moves the darkness toward `target` (0 none to 1 black) at `speed` a second.
    void Fade(float speed, float target);

    bool mActive = false; // the world is darkened this frame
    float mPos = 0.0f;    // how dark: 0 none to 1 black
    float mSpeed = 0.0f;  // of the fade under way
    float mTarget = 0.0f; // where the fade under way ends
};

enum eShootToScoreMeterType : s32 { REGULAR_SHOOT_TO_SCORE_PHASE1 = 0, REGULAR_SHOOT_TO_SCORE_PHASE2 = 1 };

// The two-press timing meter of a shoot-to-score, drawn above the shooter.
class ShootToScoreMeter {
public:
    static ShootToScoreMeter instance;
    static void UpdateAndRender(float dt);

    void TurnOnMeter(eShootToScoreMeterType type, float yellowWidth);
    void SetWhiteBarPosition(float f) { mfWhiteBar = f; }
    void SetSavedWhiteBarPosition(float f) { mfSavedWhiteBar = f; }
    void SetGreenBarPosition(float f) { mfGreenBar = f; }
    void SetYellowRegionWidth(float w) { mfYellowWidth = w; }

    zkVector3 m_v3MeterPosition = {};
    zkVector3 m_v3OriginalMeterPosition = {};
    bool m_bMeterVisible = false;
    eShootToScoreMeterType m_MeterType = REGULAR_SHOOT_TO_SCORE_PHASE1;
    bool mbShowSavedWhiteBar = false;
    float mfRumbleAmount = 0.0f; // the shaking of the meter, 0 to 1
    float mfWhiteBar = 0.0f;
    float mfSavedWhiteBar = 0.0f;
    float mfGreenBar = 0.0f;
    float mfYellowWidth = 0.0f;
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
