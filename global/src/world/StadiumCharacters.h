// The stadium's own characters: the villain who attacks the field and the chained biter. (Stand-in until the
// stadium characters land: their calls are recorded on the call trace and change only the state below.)
#pragma once

#include "engine/global/src/math/math.h"
#include "global/src/audio/SoundIDs.h"

class cFielder;
class cPlayer;
class cPoseAccumulator;
class cPoseNode;
class cTeam;

enum SkinAnimatedNPC_Type : s32 { SkinAnimatedNPC_SNAPJAW = 3, SkinAnimatedNPC_VORGATH = 4 };

// A skinned, animated stadium character.
class SkinAnimatedNPC {
public:
    explicit SkinAnimatedNPC(SkinAnimatedNPC_Type type) : mType(type) {}
    virtual ~SkinAnimatedNPC() {}
    SkinAnimatedNPC_Type GetSkinAnimatedNPC_Type() const { return mType; }

    zkVector3 m_v3Position = {};
    u16 m_aFacing = 0; // 16-bit angle

    // What the render snapshot copies of the character each step and draws it from.
    cPoseAccumulator* mpPoseAccumulator = nullptr; // the posed skeleton, or null without one
    cPoseNode* mpPoseTree = nullptr;
    bool mbIsVisible = true;
    int mnHeadJointIndex = -1;
    // Head turn as 16-bit angles held in floats.
    virtual float GetHeadSpin() const { return 0.0f; }
    virtual float GetHeadTilt() const { return 0.0f; }
    // Draws the character in `pose` when it is visible. (Stand-in: recorded.)
    void RenderFromReplay(const cPoseAccumulator& pose);

private:
    SkinAnimatedNPC_Type mType;
};

// A stadium character that walks the field (the two hazards).
class SkinAnimatedMovableNPC : public SkinAnimatedNPC {
public:
    using SkinAnimatedNPC::SkinAnimatedNPC;
};

enum eVorgathState : s32 { VORGATH_STATE_HIDDEN = 0, VORGATH_STATE_ATTACKING = 1 };

// The villain.
class Vorgath : public SkinAnimatedMovableNPC {
public:
    Vorgath() : SkinAnimatedMovableNPC(SkinAnimatedNPC_VORGATH) {}
    // Hides at once.
    void ActionHide();
    // Starts an attack (the stand-in always can).
    void ActionInit();
    // Tilts the camera and pushes the ball sideways by `tilt`.
    void SetTiltParameters(float tilt);
    void FindTarget();
    // A random line of a kind of the villain's dialogue.
    void PlayRandomCharDialogue(CharDialogueType type, float volume);

    eVorgathState mState = VORGATH_STATE_HIDDEN;
    zkVector3 mv3Velocity = {};
    float mfRadius = 1.0f; // its physics sphere's
    cFielder* mpTarget = nullptr;
    float mfTilt = 0.0f; // the last tilt set
    zkMatrix4 mLastHeadMatrix = {}; // the head joint's untracked matrix of the last drawing
};

// The chained biter.
class Snapjaw : public SkinAnimatedMovableNPC {
public:
    Snapjaw() : SkinAnimatedMovableNPC(SkinAnimatedNPC_SNAPJAW) {}
    // True while it is not on the field.
    bool IsHidden() const { return mbHidden; }
    void Hide();
    // Picks its target among the team's fielders (the stand-in: none).
    void FindTarget(cTeam* team);
    // Drops in on `target`, called in by `thrower` (the stand-in: it comes out with that target).
    void Fall(cFielder* thrower, cPlayer* target);

    bool mbHidden = true;
    cFielder* mpTarget = nullptr;
};
