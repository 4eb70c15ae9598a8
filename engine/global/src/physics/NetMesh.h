// The two goal-net cloths: point particles built from the stadium's net models, hanging from the goal frame,
// sagging under gravity and pushing the match ball back out of the net. The cloth has no body in the physics
// world; it reads the ball's position and gives the ball's rigid body a force, a damping and a spin correction.
#pragma once

#include "engine/global/src/math/math.h"

class glModel;
class NetMesh;
class PhysicsSphere;

// What a cloth needs of the game: the world drawable that holds its net model, the current up vector, the goal
// mouth tests, the match ball's radius and the ball-in-net event. The game installs its own; the default finds
// no drawable, points up along +z, keeps the ball outside every net and posts nothing.
class NetMeshGameHook {
public:
    virtual ~NetMeshGameHook() = default;
    // The model of the world drawable with this name hash and the drawable's world matrix; null when there is
    // no such drawable or it holds no model.
    virtual const glModel* FindNetModel(u32 drawableHash, zkMatrix4* worldMatrix);
    // Stops drawing the drawable's static net model (the cloth is drawn in its place).
    virtual void HideNetDrawable(u32 drawableHash);
    virtual zkVector3 GetUpVector();
    virtual bool IsBallOutsideNet(const zkVector3& position);
    virtual bool DidBallJustEnterNet(const zkVector3& oldPosition, const zkVector3& newPosition);
    // The match ball's radius, metres (0 without a ball).
    virtual float GetBallRadius();
    // Posts the event of the ball pressing into this cloth.
    virtual void PostBallInNet(NetMesh* net);
};

struct cDistanceConstraint {
    int nParticleA;
    int nParticleB;
    float fDistance; // rest length, metres
};

struct cPositionConstraint {
    int nParticle;
    zkVector3 v3Position; // the pinned world position
};

// Texture coordinates as signed 16-bit values, coordinate x 1024.
struct shortVector2 {
    s16 x;
    s16 y;
};

class NetMesh {
public:
    // A cloth for the goal at positive x (else negative x), registered in spPositiveXNetMesh (spNegativeXNetMesh).
    explicit NetMesh(bool positiveEnd);
    // Frees the arrays and leaves its registration when it still holds this cloth.
    ~NetMesh();
    NetMesh(const NetMesh&) = delete;
    NetMesh& operator=(const NetMesh&) = delete;

    // Arrays for `particles` particles and the two constraint kinds at these capacities, fixed flags clear; any
    // earlier arrays are freed and every count is 0. False (nothing allocated) for a negative or too large size.
    bool Allocate(int particles, int distanceConstraints, int positionConstraints);
    // Appends a distance constraint; false when the array is full or a particle is out of range.
    bool SetDistanceConstraint(int particleA, int particleB, float restLength);
    // Appends a position constraint and marks the particle fixed; the new constraint's index, or -1 when the
    // array is full or the particle is out of range.
    int SetPositionConstraint(int particle, const zkVector3& position);
    // A copy of the strip indices.
    void SetTriStripIndices(int count, const u16* indices);

    // Builds the cloth from the net model of the world drawable with this name hash and hides the drawable. A
    // drawable or model the cloth cannot be built from is reported; the cloth then stays empty (its static net
    // stays drawn and Update does nothing).
    void Initialize(u32 drawableHash);
    // One step: the ball force from the last pass, gravity along the up vector, integration, the constraint pass,
    // then the ball-inside and activity tests. `ball` may be null (the cloth is then driven without a body).
    void Update(float dt, const zkVector3& ballPosition, const zkVector3& prevBallPosition, bool goalieFlag,
                PhysicsSphere* ball);
    // Lifts every particle by `height` (carried on as an upward velocity) and wakes the cloth.
    void JoltNet(float height);
    void AddForcesToBall(const zkVector3& ballPosition, PhysicsSphere* ball);
    void SatisfyConstraints(const zkVector3& ballPosition, bool goalieFlag);

    // The game's services; null restores the default.
    static void SetGameHook(NetMeshGameHook* hook);
    static NetMeshGameHook& GameHook();

    int m_numAffectedParticles = 0;
    int m_iClosestParticle = 0;
    bool mbInitialized = false;
    bool mbFirstUpdate = true;
    zkVector3* m_v3Position = nullptr;
    zkVector3* m_v3PrevPosition = nullptr;
    zkVector3* m_v3Accel = nullptr;
    bool* m_bIsParticleFixed = nullptr;
    u16* m_TriStripIndices = nullptr;
    int m_NumTriStripIndices = 0;
    shortVector2* m_v2TextureCoords = nullptr;
    zkVector3* m_v3Normal = nullptr;
    u32 mNetMeshDrawableObjectID = 0;
    bool mbPositiveEnd = false;
    int m_NumParticles = 0;
    float m_fBallPenetrationDepth = 0.0f;
    zkVector3 m_v3BallPenetrationNormal = {};
    float mfMinX = 0.0f;
    float mfMaxX = 0.0f;
    float mfMinY = 0.0f;
    float mfMaxY = 0.0f;
    int m_NumPositionConstraints = 0;
    int m_NumDistanceConstraints = 0;
    bool mbIsActive = true;
    bool mbBallIsInsideNet = false;
    float mfMotion = 0.0f;
    float mJolt = 0.0f;
    cDistanceConstraint* m_aDistanceConstraints = nullptr;
    cPositionConstraint* m_aPositionConstraints = nullptr;
    // Capacities given to Allocate: appends beyond them are refused.
    int m_MaxParticles = 0;
    int m_MaxDistanceConstraints = 0;
    int m_MaxPositionConstraints = 0;

    static const float s_fReboundForceCoefficient;
    static const float s_fVelocityDampingCoefficient;
    static const float s_fBallRadiusExaggerationFactor;
    static const float s_fBallRadiusExaggerationFactor2;
    static const float s_fNetGravityMagnitude;
    static const float s_fLooseness;
    static const int s_NumConstraintIterations;
    static const float s_fInactivityThreshold;
    static const float s_fIsBallMovingThreshold;
    static const float s_fDampening;
    static bool s_bAnimatedNetMeshEnabled;
    static u32 sNetTextureHandle; // diffuse texture of the net model's last packet read, for drawing
    static NetMesh* spPositiveXNetMesh;
    static NetMesh* spNegativeXNetMesh;

private:
    void Free();
};
