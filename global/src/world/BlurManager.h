// Motion trails: camera-facing ribbons behind the ball, the power-ups and fast players. The owner feeds its
// trail one point a step; the trail keeps point pairs either side of the motion in a ring, and once a frame the
// manager draws every live trail as a textured strip fading towards its tail and frees trails that have died.
#pragma once

#include "engine/global/src/math/math.h"

class BlurHandler {
public:
    // A camera-facing pair of trail points.
    struct PointPair {
        zkVector3 p[2];
    };

    // Starts the fade-out over `timeToDie` seconds; the manager frees the trail when it has faded (at its next
    // update for 0).
    void Die(float timeToDie);
    // One step of the trail at `position` moving along `direction`: the pair is stored unless the object has
    // hardly moved since the last stored one; without motion the trail shortens from its tail.
    void AddViewOrientedPoint(const zkVector3& position, const zkVector3& direction);
    bool IsDying() const { return m_bDying; }
    // The number of stored pairs.
    int GetNumPairs() const;
    // Stored pair k, 0 the oldest.
    const PointPair& GetPair(int k) const;

    // The pair for `position` and `direction` facing the camera; false when there is none.
    bool ConstructViewOrientedPoints(const zkVector3& position, const zkVector3& direction, PointPair& out) const;
    // Attaches the trail's strip to the particle view; false when nothing was drawn.
    bool RenderMesh(u32 textureHash) const;

    BlurHandler* next = nullptr;
    BlurHandler* prev = nullptr;
    bool m_bAdditive = false;
    u32 m_uTexHashID = 0; // lower-case name hash of the trail texture
    float m_fLineWidth = 0.0f; // half-width of the ribbon
    PointPair m_pointFinal = {}; // the latest pair, kept even when not stored
    PointPair* m_pLastPoint = nullptr; // the last stored pair, null before the first
    bool m_bDying = false;
    float m_fDyingTimer = 0.0f;
    float m_fTimeToDie = 0.0f;
    int m_maxPositionEntries = 0;
    PointPair* m_pointRingBuffer = nullptr; // owned
    int m_nInsertIndex = 0;
    int m_nTrailEndPointer = 0;
};

class BlurManager {
public:
    // A new trail with the texture, ribbon half-width and ring capacity (2 when not positive); owned by the
    // manager until it is destroyed or has died.
    static BlurHandler* GetNewHandler(const char* textureName, float lineWidth, int maxPoints, bool additive);
    // Frees the trail at once for time 0, else lets it fade out over the time. A null or unknown handler is
    // ignored.
    static void DestroyHandler(BlurHandler* handler, float timeToDie);
    // Advances fading trails, frees those that have faded and draws the others.
    static void Update(float dt);
    // Frees every trail and the record pool.
    static void Shutdown();
    static size_t GetNumHandlers();

    static BlurHandler* m_activeBlurHandler; // the last trail of the ring, null when none

private:
    // Unlinks the trail and returns its ring and record.
    static void Free(BlurHandler* handler);
};
