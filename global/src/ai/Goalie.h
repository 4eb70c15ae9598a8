// The goalkeepers. (Stand-in until the goalkeeper AI lands: a goalkeeper built with its body and pose that records
// its calls on the call trace with the character's index as value, keeping their arguments, answering what tests
// set.)
#pragma once

#include "global/src/ai/AIEnums.h"
#include "global/src/ai/cPlayer.h"

#include <ode/ode.h>

class AnimRetargetList;
class CharacterPhysicsData;
struct Event;
class GoalieTweaks;
class PhysicsGoalie;
class cAnimInventory;
class cSHierarchy;

// The save a goalkeeper has chosen: the save-type bits and where its ball joint meets the ball (keeper's frame).
struct SaveData {
    u32 muSaveType = 0;
    zkVector3 mv3SavePos = {};
};

// The keeper's energy, 0 to 100.
struct GoalieFatigue {
    float mfEnergyLevel = 100.0f;
    float mfRecoverRate = 0.0f;
    float mfTimeSinceLastSave = 0.0f;
    float mfHotStreakTimer = 0.0f;
};

class Goalie : public cPlayer {
public:
    Goalie()
    {
        m_eClassType = GOALIE;
        m_ID = 4;
    }
    // modelIDs holds the rigid and the blended model id (or is null). The goalkeeper is player 4 of its team.
    Goalie(s32 characterClass, const u32* modelIDs, cSHierarchy* hierarchy, cAnimInventory* animInventory,
           const CharacterPhysicsData* physicsData, GoalieTweaks* tweaks, AnimRetargetList* retargetList);

    // The goalkeepers' game-event handler (mask 0x1, null parameter).
    static void EventHandler(Event* event, void* param);

    // Whether the keeper of the goal at positive (negative) x stood beyond its goal line at the last net step:
    // the nets then keep the ball out of the goal mouth. Set by the fixed step with the nets.
    static bool mbPosGoalieNetCheck;
    static bool mbNegGoalieNetCheck;

    // The defending goalkeeper prepares a save against the shot just launched, or against a shoot-to-score shot.
    void InitActionSaveSetup(bool mayReposition);
    void InitActionSTSSetup();
    // The goalkeeper's physics body, or null when it has none.
    PhysicsGoalie* GetPhysicsGoalie() const { return mpPhysicsGoalie; }
    // Asked before a fast ball bounces off the goalkeeper: false when the goalkeeper takes the ball itself or
    // cannot play it. (Stand-in: mbStandInLetsBallBounce.)
    bool PreCollideWithBallCallback(dContact* contact);
    // Releases the held ball on the pass animation's frame.
    void DoPassRelease();

    // The save planning the shooters ask for (passive until the goalkeeper AI lands, GoaliePending.cpp: they
    // record their call and choose no save).
    // Seconds until the ball crosses the keeper's plane; the crossing point goes to mv3TargetPosition.
    float CalcTimeToPlane();
    // Chooses the save of the given types for a ball reaching the plane point; the desired facing.
    u16 CalcBestSave(float fTimeToContact, const zkVector3& v3BallPositionStart, const zkVector3& v3BallPositionSave,
                     u32 uSaveType, bool bSearchNear);
    float CalcSaveParameters(float fTimeToContact, u32 uSaveType, bool bFromTakeoff, bool bFindFailSave);
    // The shoot-to-score stun save, and the swat to one side (below 0 random, 0 right, above 0 left).
    void FindSTSStunData();
    void ChooseSwatAnim(s32 nIndex);

    eGoalieActionState mGoalieActionState = GOALIEACTION_MOVE;
    GoalieFatigue mFatigue;
    u32 muSaveType = 0xFFFF;       // the save types allowed against the coming shot
    bool mbShouldMiss = false;     // the coming shot is meant to beat the keeper
    zkVector3 mv3TargetPosition = {};
    SaveData* mpSaveData = nullptr; // the chosen save, or null
    cPlayer* mpShooter = nullptr;   // the shoot-to-score shooter it faces, or null
    PhysicsGoalie* mpPhysicsGoalie = nullptr;
    bool mbStandInLetsBallBounce = true;

    // The arguments of the last calls (the stand-in's record).
    struct Args {
        s32 characterClass = 0;
        u32 modelIDs[2] = {0xFFFFFFFF, 0xFFFFFFFF};
        const cSHierarchy* pHierarchy = nullptr;
        const cAnimInventory* pAnimInventory = nullptr;
        const CharacterPhysicsData* pPhysicsData = nullptr;
        const AnimRetargetList* pRetargetList = nullptr;
        bool bSaveMayReposition = false;
    } mArgs;
};

// Makes a match goalkeeper. The default makes the passive goalkeeper above; the goalkeeper AI (or a test)
// installs its own.
using NewGoalieFn = Goalie* (*)(s32 characterClass, const u32* modelIDs, cSHierarchy* hierarchy,
                                cAnimInventory* animInventory, const CharacterPhysicsData* physicsData,
                                GoalieTweaks* tweaks, AnimRetargetList* retargetList);
extern NewGoalieFn g_pfnNewGoalie;
// The goalkeeper from g_pfnNewGoalie, owned by the caller (deleted through cCharacter).
Goalie* NewGoalie(s32 characterClass, const u32* modelIDs, cSHierarchy* hierarchy, cAnimInventory* animInventory,
                  const CharacterPhysicsData* physicsData, GoalieTweaks* tweaks, AnimRetargetList* retargetList);
