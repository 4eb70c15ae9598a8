// The stadium's own characters: the villain who attacks the field and the chained biter. (Stand-in until the
// stadium characters land: their calls are recorded on the call trace and change only the state below.)
#pragma once

#include "engine/global/src/math/math.h"
#include "global/src/audio/SoundIDs.h"

class cFielder;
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

private:
    SkinAnimatedNPC_Type mType;
};

enum eVorgathState : s32 { VORGATH_STATE_HIDDEN = 0, VORGATH_STATE_ATTACKING = 1 };

// The villain.
class Vorgath : public SkinAnimatedNPC {
public:
    Vorgath() : SkinAnimatedNPC(SkinAnimatedNPC_VORGATH) {}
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
};

// The chained biter.
class Snapjaw : public SkinAnimatedNPC {
public:
    Snapjaw() : SkinAnimatedNPC(SkinAnimatedNPC_SNAPJAW) {}
    // True while it is not on the field.
    bool IsHidden() const { return mbHidden; }
    void Hide();
    // Picks its target among the team's fielders (the stand-in: none).
    void FindTarget(cTeam* team);

    bool mbHidden = true;
    cFielder* mpTarget = nullptr;
};
