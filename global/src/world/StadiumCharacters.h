// The two field hazards: the villain who drops onto the field, tilts it, rolls into fielders, throws pucks and
// leaps away (Vorgath), and the chained biter a fielder calls in with its power-up (Snapjaw). The NPC manager makes
// both in every match, hidden at home; the match calls them in and both run in the fixed step.
#pragma once

#include "engine/global/src/clock/zkTimer.h"
#include "engine/global/src/loader/inventory.h"
#include "engine/qorra/src/plataudio/PlatAudio.h"
#include "global/src/ai/MatchHazards.h"
#include "global/src/audio/SoundIDs.h"
#include "global/src/world/SkinAnimatedNPC.h"

#include <cstdint>

class EmissionController;
class cFielder;
class cHeadTrack;
class cPN_Feather;
class cSAnim;
class cPlayer;
class cPoseAccumulator;
class cPoseNode;
class cTeam;
class PhysicsObject;
namespace Audio {
class cCharacterSFX;
}

enum eVorgathAnim : s32 {
    VORGATH_ANIM_IDLE = 0,
    VORGATH_ANIM_LAND = 1,
    VORGATH_ANIM_JUMP = 2,
    VORGATH_ANIM_WALK = 3,
    VORGATH_ANIM_THROW = 4,
    VORGATH_ANIM_ROAR = 5,
    VORGATH_ANIM_ROLL = 6,
    NUM_VORGATH_ANIMS = 7,
};

enum eVorgathAttackType : s32 {
    VORGATH_ATTACK_ROLL = 0,
    VORGATH_ATTACK_JUMP = 1,
    VORGATH_ATTACK_CRAZY = 2,
    VORGATH_ATTACK_STOMP = 3,
    NUM_VORGATH_ATTACKS = 4,
};

// The villain; the match sees him as its MatchVillain.
class Vorgath : public SkinAnimatedMovableNPC, public MatchVillain {
public:
    // Where he waits while hidden: far outside the field and below the ground.
    static const zkVector3 gv3VorgathHomePosition;
    // His clips by eVorgathAnim.
    static const char* const kClipNames[NUM_VORGATH_ANIMS];
    // Idle clip; the manager makes him only when `clips` holds it.
    static constexpr const char* kIdleClip = "vorgath_idle";
    // The owner tag of his effects (fire, landing dust).
    static constexpr u32 kEffectTag = 0x56524754u;

    // On his skeleton and model (-1: none, he then draws nothing), taking over `sphere` (whose owner he becomes).
    // A clip missing from `clips` is an "Error: ": he then stays hidden and never attacks.
    Vorgath(cSHierarchy& skeleton, int modelID, PhysicsNPC& sphere, cInventory<cSAnim>* clips);
    ~Vorgath() override;

    SkinAnimatedNPC_Type GetSkinAnimatedNPC_Type() const override { return SkinAnimatedNPC_VORGATH; }
    void Update(float dt) override;
    // The planar shadow of his last drawn model.
    using SkinAnimatedNPC::DrawShadow;
    void DrawShadow(const cPoseAccumulator& pose) override;
    float GetHeadSpin() const override;
    float GetHeadTilt() const override;
    // Falling in and jumping: speed and facing seek their wishes, the field clamps the step.
    void Move(float dt) override;

    // His sphere's trigger callback.
    static void CollisionCallback(PhysicsObject* ownBody, PhysicsObject* other, const zkVector3& position);
    // Keeps his fire and landing effects on him as drawn.
    static void UpdateFireEmitter(EmissionController* effect);

    // The match's view of him.
    eVorgathState GetState() const override { return mState; }
    const zkVector3& GetPosition() const override { return mv3Position; }
    const zkVector3& GetVelocity() const override { return mv3Velocity; }
    u16 GetFacing() const override { return maFacingDirection; }
    float GetRadius() const override { return mfRadius; }
    cFielder* GetTarget() const override { return mpTarget; }
    // Called by the match's timer: a new attack, or the next stomp of a stomp attack.
    void ActionInit() override;
    // Puts him away at once.
    void ActionHide() override;
    // Tilts the camera by `tilt` degrees and pushes the ball sideways.
    void SetTiltParameters(float tilt) override;
    // His target: the ball's owner unless invincible, else a power-up target.
    void FindTarget() override;
    // One of his sounds: a voice or -1.
    u32 PlaySFX(eCharSFX sound, PosUpdateMethod method, float delay);
    // A random line of a kind of his dialogue.
    void PlayRandomCharDialogue(CharDialogueType type, float volume) override;

    // The actions that start each of his states (the state machine's own; tests start states with them).
    void ActionFall();
    void ActionStomp();
    void ActionDescend(float blend);
    void ActionIdle();
    void ActionThrow();
    void ActionRoll();
    void ActionRoar();
    void ActionJump();
    void ActionLeave();
    // In the idle, throw and roar states: sends him away (true) when play is not on or under 20 s are left.
    bool CheckForAbort();

    // Whether he has every clip (otherwise he never leaves home).
    bool HasClips() const;
    // Clamps `p` inside the field where he may stand; true when it changed p.
    static bool ClampToField(zkVector3& p);

    zkMatrix4 mLastHeadMatrix = {}; // the head joint's world matrix of the last drawing
    cHeadTrack* mpHeadTrack = nullptr; // owned
    int mnHeadJointIndex = -1;      // the node of "bip01 head", -1 when the skeleton has none
    cPN_Feather* mpFeatherBlender = nullptr; // the tree's root: input 0 the whole body, input 1 the throwing arm
    cPN_SAnimController* mpFeatherController = nullptr; // the overlay's controller, or null
    cSAnim* mpAnim[NUM_VORGATH_ANIMS] = {};
    cFielder* mpTarget = nullptr;
    zkVector3 mv3TargetPos = {};    // landing point, or where a roll heads without a target
    eVorgathState mState = VORGATH_STATE_HIDDEN;
    Timer mtStateTimer;             // idle interval, leave
    Timer mtActiveTimer;            // attack time left; 0 when it is over
    eVorgathAnim mAnimID = VORGATH_ANIM_IDLE;
    bool mbDoTilt = false;
    eVorgathAttackType mAttackType = VORGATH_ATTACK_ROLL;
    int mStompStage = 0;
    bool mbFirstTime = false;       // the attack's first finished roll roars
    bool mbAlive = false;           // an attack has started and its end has not been announced
    bool mbResetPending = false;    // set by a caller to end the attack at the next step
    Audio::cCharacterSFX* m_pCharacterSFX = nullptr; // owned
    float mfRadius = 1.0f;          // his physics sphere's

private:
    void SetBodyClip(eVorgathAnim anim, float blend, ePlayMode mode);
    void ClearOverlay();
    void BlendOutOverlay();
    const cPoseNode* RootMotionTree() const override;
    void InstallCues();

    // At the clamped landing point moved 3 along +y, facing -y and drifting that way.
    void PlaceForLanding();

    // False while he waits out of view (his step then ends there).
    bool UpdateFall(float dt);
    void UpdateJump(float dt);
    void UpdateIdle(float dt);
    void UpdateThrow(float dt);
    void UpdateRoar();
    void UpdateRoll(float dt);
    void UpdateLeave(float dt);
    void UpdateHeadTracking();

    // Walks toward `point` (clamped to the field) by the clip's root motion, then clamps himself.
    void WalkToward(zkVector3 point, float dt);
    void CheckFootSteps();
    // Both goal nets jump by `height`.
    static void JoltNets(float height);
    void TiltKick();
    float TiltForce() const;
    void FireOut();
    void RestartFire();
    bool InStompBeforeLast() const { return mAttackType == VORGATH_ATTACK_STOMP && mStompStage != 2; }

    bool mbRollStarted = false; // the roll state's first step has run
    float mfFrameStep = 0.0f;   // the last update's step, for the head tracking
};

// Installs the villain's entries of the audio layer's services: his sound player and PlaySFX, reached through the
// current stadium (start-up).
void InstallVillainAudioServices();

// The chained biter; the match sees it as its MatchBiter.
class Snapjaw : public SkinAnimatedMovableNPC, public MatchBiter {
public:
    // Where it waits while hidden: below the field.
    static const zkVector3 gv3HomePosition;
    static constexpr const char* kIdleClip = "chain_idle";
    static constexpr const char* kRecoverClip = "landing";
    static constexpr const char* kDropClip = "drop";
    // The owner tag of its trail.
    static constexpr u32 kEffectTag = 0x534E504Au;
    // Seconds between barks.
    static constexpr float kBarkInterval = 0.7f;

    // On its skeleton and model, taking over `sphere`; waits hidden at home. A missing clip is an "Error: ": it
    // then never comes out.
    Snapjaw(cSHierarchy& skeleton, int modelID, PhysicsNPC& sphere, cInventory<cSAnim>* clips);
    ~Snapjaw() override;

    SkinAnimatedNPC_Type GetSkinAnimatedNPC_Type() const override { return SkinAnimatedNPC_SNAPJAW; }
    void Update(float dt) override;
    // Speed and facing seek their wishes; the position is moved by Update.
    void Move(float dt) override;
    // A blob shadow that grows and fades with the height.
    using SkinAnimatedNPC::DrawShadow;
    void DrawShadow(const cPoseAccumulator& pose) override;

    // Its sphere's trigger callback.
    static void CollisionCallback(PhysicsObject* ownBody, PhysicsObject* other, const zkVector3& position);
    // Keeps its trail on it.
    static void UpdateChainEmitter(EmissionController* effect);

    // The match's view of it.
    eSnapjawState GetState() const override { return meSnapjawState; }
    bool IsHidden() const override { return meSnapjawState == CHAIN_STATE_HIDDEN; }
    const zkVector3& GetPosition() const override { return mv3Position; }
    const zkVector3& GetVelocity() const override { return mv3Velocity; }
    PhysicsNPC* GetBody() const override { return mpPhysObj; }
    cFielder* GetTarget() const override { return mpTarget; }
    cFielder* GetThrower() const override { return mpThrower; }
    int GetThrowerPadID() const override { return mnThrowerPadID; }
    // Ends any appearance at once.
    void Hide() override;
    // Picks its next target in `team`; with nobody left there it runs off.
    void FindTarget(cTeam* team) override;
    // Drops in on `target`, called in by `thrower`. Nothing without a target fielder or without its clips.
    void Fall(cFielder* thrower, cPlayer* target) override;

    // The blob shadow's alpha and half size at height z.
    static int ShadowAlpha(float z);
    static float ShadowHalfSize(float z, float radius);

    cSAnim* mpIdleAnim = nullptr;
    cSAnim* mpRecoverAnim = nullptr;
    cSAnim* mpDropAnim = nullptr;
    cFielder* mpTarget = nullptr;
    eSnapjawState meSnapjawState = CHAIN_STATE_HIDDEN;
    Timer mtStateTimer;                    // fall time, then chase time
    uintptr_t mpInEffectSFX = 0;           // the running sound while chasing: 0 none, all ones the error handle
    cFielder* mpThrower = nullptr;         // who called it in, null for none
    int mnThrowerPadID = -1;               // the thrower's controller number, -1 for the AI
    zkVector3 mv3LandingPoint = {};        // where it came down

private:
    void FaceTarget();
    void StartLeaving();
    void HideAtHome();
    void Bark(float& accumulator, float dt);
    void UpdateFall(float dt);
    void UpdateRecover();
    void UpdateChase(float dt);
    void UpdateLeave(float dt);

    static float sfChaseBark;
    static float sfLeaveBark;
};
