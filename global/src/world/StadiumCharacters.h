// The two field hazards: the villain who attacks the field and the chained biter. The NPC manager makes them in
// every match, hidden at home. (Their behaviour is still a stand-in, in HazardsPending.cpp: those calls are
// recorded on the call trace and change only the state below.)
#pragma once

#include "engine/global/src/loader/inventory.h"
#include "global/src/audio/SoundIDs.h"
#include "global/src/world/SkinAnimatedNPC.h"

class cFielder;
class cSAnim;
class cPlayer;
class cPoseAccumulator;
class cPoseNode;
class cTeam;
class PhysicsObject;
namespace Audio {
class cCharacterSFX;
}

enum eVorgathState : s32 { VORGATH_STATE_HIDDEN = 0, VORGATH_STATE_ATTACKING = 1 };

// The villain.
class Vorgath : public SkinAnimatedMovableNPC {
public:
    // Where he waits while hidden: far outside the field and below the ground.
    static const zkVector3 gv3VorgathHomePosition;

    // Idle clip; the manager makes him only when `clips` holds it.
    static constexpr const char* kIdleClip = "vorgath_idle";

    // On his skeleton and model (-1: none, he then draws nothing), taking over `sphere` (whose owner he becomes);
    // plays his idle clip from `clips` and waits hidden at home.
    Vorgath(cSHierarchy& skeleton, int modelID, PhysicsNPC& sphere, cInventory<cSAnim>* clips);

    SkinAnimatedNPC_Type GetSkinAnimatedNPC_Type() const override { return SkinAnimatedNPC_VORGATH; }
    void Move(float dt) override;
    // His sphere's trigger callback.
    static void CollisionCallback(PhysicsObject* ownBody, PhysicsObject* other, const zkVector3& position);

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
    float mfRadius = 1.0f; // its physics sphere's
    cFielder* mpTarget = nullptr;
    float mfTilt = 0.0f; // the last tilt set
    zkMatrix4 mLastHeadMatrix = {}; // the head joint's untracked matrix of the last drawing
    int mnHeadJointIndex = -1;      // the node of "bip01 head", -1 when the skeleton has none
    // His sound player, owned; bound to his table on the stadium's floor (AudioLoader). Null until made.
    Audio::cCharacterSFX* m_pCharacterSFX = nullptr;

    ~Vorgath() override;
};

// The chained biter.
class Snapjaw : public SkinAnimatedMovableNPC {
public:
    // Where it waits while hidden: below the field.
    static const zkVector3 gv3HomePosition;

    static constexpr const char* kIdleClip = "chain_idle";

    // On its skeleton and model, taking over `sphere`; plays its idle clip from `clips` and waits hidden at home.
    Snapjaw(cSHierarchy& skeleton, int modelID, PhysicsNPC& sphere, cInventory<cSAnim>* clips);

    SkinAnimatedNPC_Type GetSkinAnimatedNPC_Type() const override { return SkinAnimatedNPC_SNAPJAW; }
    void Move(float dt) override;
    // Its sphere's trigger callback.
    static void CollisionCallback(PhysicsObject* ownBody, PhysicsObject* other, const zkVector3& position);

    // True while it is not on the field.
    bool IsHidden() const { return mbHidden; }
    void Hide();
    // Picks its target among the team's fielders (the stand-in: none).
    void FindTarget(cTeam* team);
    // Drops in on `target`, called in by `thrower` (the stand-in: it comes out with that target).
    void Fall(cFielder* thrower, cPlayer* target);

    bool mbHidden = true;
    cFielder* mpTarget = nullptr;
    cFielder* mpThrower = nullptr; // who called it in, null for none
    int mnThrowerPadID = -1;       // the thrower's controller number, -1 for the AI
};
