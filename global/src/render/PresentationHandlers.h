// The replay recorder and player, the replay choreography, the cut-scene player and the match presentation:
// their game-event handlers (registered with every mask bit and their singleton as parameter) and the calls the
// frame tasks make. (Stand-in: records its calls on the call trace until they land.)
#pragma once

#include "engine/global/src/math/math.h"

class Event;
class cPoseAccumulator;
class cPN_SAnimController;

// What the renderer draws of one fixed step: each character's drawable state and the ball's. (Minimal until the
// replay lands: what the effects follow.)
struct RenderSnapshot {
    struct Character {
        zkVector3 mPosition = {};
        zkVector3 mVelocity = {};
        cPoseAccumulator* mpPose = nullptr;
        const cPN_SAnimController* mpController = nullptr;
        unsigned short mFacing = 0;
    };
    Character mCharacters[10];
    zkVector3 mBallPosition = {};
    zkVector3 mBallVelocity = {};
};

class ReplayManager {
public:
    static void EventHandler(Event* event, void* param);
    static ReplayManager* Instance();

    void Initialize();
    void Uninitialize();
    void InitializeSnapshots();
    void ResetSnapshots();
    void PrepareForRecording();
    // Captures the render snapshot of the fixed step just simulated; it becomes the one shown unless a replay
    // shows another.
    void GrabSnapshot();
    // The snapshot being shown (a replayed one during a replay), or null before the first grab.
    RenderSnapshot* GetCurrentRenderSnapshot() { return mpShownSnapshot; }
    // Draws the moving actors interpolated by the fixed step's accumulator, or from the replay.
    void RenderSnapshotAt(float dt);

    float mTime = 0.0f; // replay time, seconds
    RenderSnapshot mLiveSnapshot;
    RenderSnapshot* mpShownSnapshot = nullptr; // a replay points it at its own snapshots
    bool mbReplaying = false;
};

// The stadium's effects that characters set off. (Stand-in: recorded on the call trace until the stadium lands.)
void EmitElectricFenceCharacterEffect(const zkVector3& position, const zkVector3& direction, unsigned charIndex);
void EmitElectricFenceBallEffect(const zkVector3& position, const zkVector3& direction, unsigned userData);
void StadiumCameraFlashes(const zkVector3& position);

// The texture overlays of effects on characters. (Stand-in: one distinct object per type, until they land.)
enum eEffectsTextureType { eFXTex_Aegis = 0, eFXTex_Freeze = 1, eFXTex_Electrocution = 2 };
const void* fxGetTexturing(eEffectsTextureType type);

class ReplayChoreo {
public:
    static void EventHandler(Event* event, void* param);
    static ReplayChoreo* Instance();
    void Reset();
};

class NisPlayer {
public:
    static void EventHandler(Event* event, void* param);
    static NisPlayer* Instance();
    void Update(float dt);
    void Reset();
};

class Presentation {
public:
    static void EventHandler(Event* event, void* param);
    static Presentation* Instance();
    void Update(float dt);

    bool mLetterBoxEnabled = false;
    float mDisplayLetterBox = 0.0f; // how far the letterbox bars are shown, 0 to 1
};
