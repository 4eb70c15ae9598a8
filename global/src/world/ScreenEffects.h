// Screen effects of the stadium: depth of field, lens flares, blur, darkening, the special-shot meter, the player
// indicators and photo flashes. (Stand-in: records its calls on the call trace until the world lands.)
#pragma once

#include "engine/global/src/math/math.h"

class DepthOfFieldManager {
public:
    static DepthOfFieldManager* Instance();
    void Initialize();
    void TurnOn();
    void TurnOff();
    void Update();
    bool mbInitialized = false;
    bool mbOn = false;
};

class FlareHandler {
public:
    static FlareHandler* Instance();
    void Initialize();
    void Render();
    void Cleanup();
    bool mbInitialized = false;
};

// One motion trail. (Stand-in: keeps what it was made with, counts the points fed and the fade asked for.)
class BlurHandler {
public:
    // Starts the fade-out; the manager frees the trail when the fade ends (at once for 0).
    void Die(float timeToDie);
    void AddViewOrientedPoint(const zkVector3& position, const zkVector3& forward);

    char m_szTexture[32] = {};
    float m_fLineWidth = 0.0f;
    s32 m_nMaxPoints = 0;
    bool m_bAdditive = false;
    s32 m_nPointsAdded = 0;
    bool m_bDying = false;
    float m_fTimeToDie = 0.0f; // seconds of fade left while dying
};

class BlurManager {
public:
    static void Update(float dt);
    static void Shutdown();
    // A new trail. (Stand-in: recorded with the width; the trails live in a list.)
    static BlurHandler* GetNewHandler(const char* texture, float lineWidth, s32 maxPoints, bool additive);
    // Frees the trail at once for 0, else lets it fade out over the time.
    static void DestroyHandler(BlurHandler* handler, float timeToDie);
    // Trails that exist (living or fading).
    static u32 GetNumHandlers();
};

class WorldDarkening {
public:
    static void UpdateAndRender(float dt);
};

class ShootToScoreMeter {
public:
    static void UpdateAndRender(float dt);
};

class PhotoFlash {
public:
    static void Render(float dt);
};

// The player indicators.
void UpdateAndRenderIndicators(float dt);
