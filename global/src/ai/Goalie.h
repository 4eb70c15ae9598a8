// The goalkeepers: one per team, player 4, characters 8 (home) and 9 (away). Each step runs the player update,
// head tracking, one step of the keeper's own action state machine, its fatigue and the character update.
#pragma once

#include "global/src/ai/AIEnums.h"
#include "global/src/ai/GoalieFatigue.h"
#include "global/src/ai/GoalieSave.h"
#include "global/src/ai/cPlayer.h"

#include <ode/ode.h>

class AnimRetargetList;
class CharacterPhysicsData;
struct Event;
class GoalieTweaks;
class PhysicsGoalie;
class cAnimInventory;
class cFielder;
class cPoseNode;
class cSHierarchy;
class cPN_SingleAxisBlender;
class cBall;
struct LooseBallInfo;

enum eUrgency : s32 { URGENCY_LOW = 0, URGENCY_MED, URGENCY_HIGH, NUM_URGENCY_LEVELS };
enum eGoalieMoveDirection : s32 {
    GOALIEDIR_IDLE = 0,
    GOALIEDIR_FORWARD,
    GOALIEDIR_BACKWARD,
    GOALIEDIR_TRANSITION,
    NUM_GOALIEDIR
};
enum eGoalieOffplayType : s32 {
    GOALIE_OFFPLAY_NONE = 0,
    GOALIE_OFFPLAY_GOAL_FOR,
    GOALIE_OFFPLAY_GOAL_AGAINST,
    GOALIE_OFFPLAY_ENDGAME_WIN,
    GOALIE_OFFPLAY_ENDGAME_LOSE,
    GOALIE_OFFPLAY_HALFTIME,
    GOALIE_OFFPLAY_PENALTY,
    NUM_GOALIE_OFFPLAY_TYPES
};

class Goalie : public cPlayer {
public:
    // A keeper with nothing attached (no body, pose or tuning): tests build it to stand in a world.
    Goalie();
    // modelIDs holds the rigid and the blended model id (or is null). Builds the save library from this keeper's
    // clips when it is not built yet.
    Goalie(s32 characterClass, const u32* modelIDs, cSHierarchy* hierarchy, cAnimInventory* animInventory,
           const CharacterPhysicsData* physicsData, GoalieTweaks* tweaks, AnimRetargetList* retargetList);
    // The last keeper destroyed frees the save library.
    ~Goalie() override;

    void Update(float fDeltaT) override;
    void CollideWithBallCallback(cBall* pBall) override;
    void CollideWithCharacterCallback(CollisionPlayerPlayerData* pData) override;

    // The goalkeepers' game-event handler (mask 0x1, null parameter): events 3, 4 and 8.
    static void EventHandler(Event* event, void* param);

    // Whether the keeper of the goal at positive (negative) x stood beyond its goal line at the last net step:
    // the nets then keep the ball out of the goal mouth.
    static bool mbPosGoalieNetCheck;
    static bool mbNegGoalieNetCheck;
    // Movement distances measured once from the step and strafe clips (-1 until then).
    static bool mbActionDataSetup;
    static float mfGoalieStepDist;
    static float mfGoalieStrafeDist;
    static float mfGoalieRunDist;
    static float mfGoalieUrgentDist;

    // ---- Frame ----
    void UpdateActionState(float fDeltaT);
    void SetGoalieAction(eGoalieActionState newGoalieState, int newSubstate);
    void CleanGoalieAction();
    // Plays nAnimID unless it is the current clip and still running.
    void PlayNewAnim(int nAnimID);
    // Whether the current clip plays once and has reached its end.
    bool IsAnimFinished() const;
    // Plays the save of mpSaveData / mBlendInfo from fStartTime seconds (or from milestone nMilestone >= 0):
    // every blended clip runs at its own speed per segment so that all reach each milestone together.
    void PlayBlendedAnims(float fStartTime, int nMilestone);
    // One pair of blended save clips (the primary or the secondary), each starting at its fraction.
    cPoseNode* SetupBlender(bool bPrimary, const float* fStartPercent, int nMainAnimID, int nMilestone);
    // Playback-speed callback of a blended save clip: nParam is the address of one of mSaveBlendSlots.
    static void SaveBlendCallback(uintptr_t nParam, cPN_SAnimController* pAnimCtrl);
    // Posts the save event 13; nothing when the event pool is empty.
    void MakeSaveEvent(bool bIsSTS);
    // The body (null for a keeper without one).
    PhysicsGoalie* GetPhysicsGoalie() const;
    const GoalieTweaks* Tweaks() const;

    // ---- Positioning, movement and pursuit ----
    void FindDesiredGoaliePosition(zkVector3& pos, zkVector3& dir, zkVector3& focus, u16& ang,
                                   const zkVector3* pThreatPos);
    void InitActionMove();
    void ActionMove(float fDeltaT);
    int ChooseRunAnim(s16 nAngleDiff, const zkVector3& v3Position, float fIdleDistance) const;
    bool IsInsideGoalieBox(const zkVector3& v3Position, float fBufferDist) const;
    // Whether CheckPoint lies within fCheckDist of the vertical plane through v3RefPoint toward the ball. A
    // reference point under the ball answers true.
    static bool IsCloseToPlane(const zkVector3& v3RefPoint, const zkVector3& CheckPoint, float fCheckDist);
    bool IsPassThreat();
    bool IsOpponentBallCarrierInRange(float fDistance) const;
    bool IsWithinPounceRange() const;
    bool CanInterceptPass();
    void InitActionPassIntercept();
    void ActionPassIntercept(float fDeltaT);
    void InitActionPassInterceptSave();
    void InitActionPreCrouch();
    void ActionPreCrouch(float fDeltaT);
    void InitActionPursueBallCarrier();
    void ActionPursueBallCarrier(float fDeltaT);
    void InitActionPursueBallPounce();
    void ActionPursueBallPounce(float fDeltaT);
    void InitActionPursueRecover();
    void TrackTarget(const zkVector3& v3Target, float fRatio);
    void ExecutePounce(cPlayer* pPlayer, bool bCheckHitDistance);
    // Knocks over a fielder that is standing (null players and keepers are ignored).
    void TacklePlayer(cPlayer* pPlayer);
    void ActionOffplay(float fDeltaT);
    // The step and strafe blends: forward to back by the target's angle, left or right by its side, and the strafe
    // clips' playback speed. Each parameter is the keeper.
    static void MoveWeightCB(uintptr_t nParam, cPN_SingleAxisBlender* pBlender);
    static void MoveDirectionCB(uintptr_t nParam, cPN_SingleAxisBlender* pBlender);
    static void StrafeSynchronizedSpeedCallback(uintptr_t nParam, cPN_SAnimController* pAnimCtrl);

    // ---- Saves and contacts ----
    // Plans a save against the ball in flight (cBall::Shoot passes true).
    void InitActionSaveSetup(bool bCanReposition);
    void ActionSaveSetup(float fDeltaT);
    void ActionSaveReposition(float fDeltaT);
    int FindRepositionAnim();
    void InitActionSave();
    void ActionSave(float fDeltaT);
    void SetDesiredSaveFacing(const zkVector3& v3BallPosition);
    // Seconds until the ball crosses the save plane 0.2 in front of the keeper; -1 when it crosses behind the
    // goal line, 0 or less when it does not cross.
    float CalcTimeToPlane();
    // Seconds until contact with the save chosen for uSaveType, or -1 when none (and no failing save wanted).
    float CalcSaveParameters(float fTimeToContact, unsigned int uSaveType, bool bFromTakeoff, bool bFindFailSave);
    // The save facing toward the path from v3BallPositionStart to v3BallPositionSave, with the save chosen.
    u16 CalcBestSave(float fTimeToContact, const zkVector3& v3BallPositionStart, const zkVector3& v3BallPositionSave,
                     unsigned int uSaveType, bool bSearchNear);
    // The shoot-to-score stun save, and the swat to one side (below 0 random, 0 right, above 0 left).
    void FindSTSStunData();
    void ChooseSwatAnim(s32 nIndex);
    float CheckForDelflectAwayFromNet();
    void CheckForLimbEndZoneCollision();
    void InitActionChipShotStumble();
    void ActionChipShotStumble(float fDeltaT);
    void InitActionDiveRecover();
    void ActionDiveRecover(float fDeltaT);
    // Asked by the ball's sweep before a fast ball bounces off the keeper: false when the keeper takes it.
    bool PreCollideWithBallCallback(dContact* contact);
    void ActionSnapBall(float fDeltaT);

    // ---- Holding and distributing the ball (GoalieDistribution.cpp) ----
    void InitActionMoveWB();
    void ActionMoveWB(float fDeltaT);
    // Enters PASS: a throw or kick to a teammate found with bFindPassTarget, else a clearance kick.
    void InitActionPass(bool bFindPassTarget);
    void ActionPass(float fDeltaT);
    // The teammate to pass to (the one nearest the centre spot when the choice is refused); may be null.
    cPlayer* FindOpenPassTarget();
    // Whether a teammate may not receive the keeper's pass (behind it inside the box width, within 4 m, or
    // within 7 m with an upright opponent within 3 m of it). Null is refused.
    bool IsRefusedPassTarget(const cPlayer* pTarget) const;
    // The ball leaves the hands (the clip's release trigger); nothing unless the keeper holds it.
    void DoPassRelease();
    // Weight callback of the jog blend: the parameter is the keeper.
    static void RunWeightCB(uintptr_t nParam, cPN_SingleAxisBlender* pSAB);

    // ---- Loose balls (GoalieLooseBall.cpp) ----
    bool IsLooseBallClose(float fDistFromBox) const;
    // True when an opponent about to shoot the loose ball made the keeper act.
    bool CheckForLooseBallShotInProgress();
    void InitActionLooseBallSetup();
    void ActionLooseBallSetup(float fDeltaT);
    void ActionLooseBallPursueRolling(float fDeltaT);
    void ActionLooseBallPursueBouncing(float fDeltaT);
    void InitActionLooseBallCatch();
    void ActionLooseBallCatch(float fDeltaT);
    void InitActionLooseBallPickup(float fDistance, bool bStartPickup);
    void ActionLooseBallPickup(float fDeltaT);
    void InitiatePickup();

    // ---- Shoot-to-score defence (GoalieShootToScore.cpp) ----
    // The choices the shooter's flight computation makes before the shot.
    void FindSTSSpinData(bool bLeft);
    // Returns whether only the net blast may be used (the shot comes from near the goal line).
    bool FindSTSMissData(const zkVector3& v3From);
    void InitActionSTSSetup();
    void ActionSTSSetup(float fDeltaT);
    void InitActionSTS();
    void ActionSTS(float fDeltaT);
    void InitActionSTSRecover();
    void ActionSTSRecover(float fDeltaT);
    void InitActionSTSAttack();
    void ActionSTSAttackSetup(float fDeltaT);
    void ActionSTSAttack(float fDeltaT);
    void HandleSTSContact(cBall* pBall);
    bool IsOpponentInSTS() const;
    bool CheckForSTSAttack();
    void WhackSTSPlayer(cFielder* pShooter);

    eGoalieActionState mGoalieActionState = GOALIEACTION_MOVE;
    eGoalieActionState mPrevGoalieActionState = GOALIEACTION_MOVE;
    eUrgency mUrgency = URGENCY_LOW;
    cPlayer* mpPassTarget = nullptr;
    cFielder* mpShooter = nullptr;
    s32 mnSubstate = 0;
    eGoalieMoveDirection mMoveDirection = GOALIEDIR_IDLE;
    SaveData* mpSaveData = nullptr; // the save being played or planned; null when none
    SaveBlendInfo mBlendInfo;
    u32 muSaveType = 0xFFFF; // save types allowed against the coming shot
    float mfWaitTime = 0.0f;
    float mfTimeTilSave = 0.0f;
    bool mbPlayMiss = false;
    bool mbShouldMiss = false; // set by the shot computation: the coming shot is meant to beat the keeper
    bool mbStunEffectActive = false;
    bool mbDoIntercept = false;
    bool mbDoNavigate = false;
    bool mbDoHeadTrack = true;
    bool mbBallImpacted = false;
    zkVector3 mv3LocalContactPosition = {};
    zkVector3 mv3LocalContactVelocity = {};
    zkVector3 mv3TargetPosition = {};
    zkVector3 mv3NavTarget = {};
    s16 maLocalAngle = 0;
    float mfTargetTime = 0.0f;
    float mfTargetDist = 0.0f;
    float mfSpeedScale = 1.0f;
    const LooseBallInfo* mpLooseBallInfo = nullptr;
    u32 muBallChangeCount = 0;
    u32 muBallDeflectCount = 0;
    GoalieFatigue mFatigue;
    eGoalieOffplayType mnOffplayPending = GOALIE_OFFPLAY_NONE;

    // The parameter of each blended save clip's speed callback: this keeper and the clip's blend slot.
    struct SaveBlendSlot {
        Goalie* pGoalie;
        int nSlot;
    };
    SaveBlendSlot mSaveBlendSlots[MAX_SAVE_BLENDS] = {{this, 0}, {this, 1}, {this, 2}, {this, 3}};

private:
    // The sign of the keeper's own goal (-1 the goal at negative x).
    float NetDirection() const;
    // Plays a clip on the AI layer (nothing for a keeper without clips).
    void PlayAnim(int nAnimID, float fBlendTime);
    // Starts the planned save once its wait is over (the on-target test first).
    void StartSave();
    bool IsShotOnTarget() const;
    // The first touch of the ball during a save: catch, parry or the stun.
    void SaveContact(cBall* pBall);
    // The save choice shared by the planning and the shot computation; -1 when none.
    float ChooseSave(float t, u32 uSaveType, bool bFromTakeoff, bool bFindFailSave);
    // Plays a save on one clip from fStartTime seconds.
    // Builds the step (or strafe) blend of the two sides' clips and cross-fades to it.
    void BuildMoveBlend(bool bStrafe);

    // Loose-ball and distribution helpers.
    void RunToward(const zkVector3& target);
    void StartJogBlend();
    u16 LimitStickAtBoxEdges(u16 a);
    // The actual facing held within 59.2 degrees of straight upfield.
    u16 UpfieldFacing() const;
    void ReturnBallToShooter(cBall& ball);
    // The shoot-to-score save's blend at the keeper's own place.
    void BlendSTSSave();

    bool mbJogBlendReported = false;
    static int s_nKeepers; // keepers built with a body; the last one destroyed frees the save library
};

// Makes a match goalkeeper. The default makes the keeper above; a test may install its own.
using NewGoalieFn = Goalie* (*)(s32 characterClass, const u32* modelIDs, cSHierarchy* hierarchy,
                                cAnimInventory* animInventory, const CharacterPhysicsData* physicsData,
                                GoalieTweaks* tweaks, AnimRetargetList* retargetList);
extern NewGoalieFn g_pfnNewGoalie;
// The goalkeeper from g_pfnNewGoalie, owned by the caller (deleted through cCharacter).
Goalie* NewGoalie(s32 characterClass, const u32* modelIDs, cSHierarchy* hierarchy, cAnimInventory* animInventory,
                  const CharacterPhysicsData* physicsData, GoalieTweaks* tweaks, AnimRetargetList* retargetList);
