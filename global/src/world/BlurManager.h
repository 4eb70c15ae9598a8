// Motion trails: camera-facing ribbons of points behind the ball, the power-ups and fast players. (Stand-in until
// the world lands: trails keep their points, forward vectors and settings but draw nothing; Update, Shutdown and a
// trail's Die are recorded on the call trace.)
#pragma once

#include "engine/global/src/math/math.h"

#include <vector>

class BlurHandler {
public:
    BlurHandler(u32 textureID, float lineWidth, int maxPoints, bool additive);
    // Starts the fade-out; the manager frees the trail when it has faded (at its next update for 0 s).
    void Die(float timeToDie);
    // Appends a camera-facing pair of trail points at `position` along `forward`; the oldest pair goes once the
    // trail holds its maximum.
    void AddViewOrientedPoint(const zkVector3& position, const zkVector3& forward);
    bool IsDying() const { return mbDying; }

    float m_fLineWidth;
    u32 muTextureID;     // lower-case name hash of the trail texture
    int mnMaxPoints;
    bool mbAdditive;
    std::vector<zkVector3> mPoints;   // the trail's centre points, oldest first
    std::vector<zkVector3> mForwards; // the forward vector given with each point
    float mfTimeToDie = 0.0f;
    bool mbDying = false;
};

class BlurManager {
public:
    // A new trail, owned by the manager until it is destroyed or has died.
    static BlurHandler* GetNewHandler(const char* textureName, float lineWidth, int maxPoints, bool additive);
    // Frees the trail at once for time 0, else lets it fade out over the time. A null or unknown handler is
    // ignored.
    static void DestroyHandler(BlurHandler* handler, float timeToDie);
    // Advances fading trails and frees those that have faded.
    static void Update(float dt);
    // Frees every trail.
    static void Shutdown();
    static size_t GetNumHandlers();
};
