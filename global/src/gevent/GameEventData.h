// The data records of the game's events, their checked reading and posting.
//
// Records copy values. Pointers name objects that live for the whole match (characters, the ball, the nets,
// the stadium hazards); power-ups can be freed within the frame, so their records name them by PowerupRef and
// carry the kind, size and thrower themselves.
#pragma once

#include "engine/global/src/eventman/zkEventManager.h"
#include "engine/global/src/math/math.h"
#include "global/src/ai/PowerupTypes.h"
#include "global/src/gevent/GameEvents.h"

class cCharacter;
class cPlayer;
class cFielder;
class cBall;
class Goalie;
class MatchBiter;
class MatchVillain;
class NetMesh;

// Every record names its type number in kTypeID and returns it from GetID.
#define ZK_GAME_EVENT_RECORD(TypeNumber)                                                                         \
    static constexpr u32 kTypeID = TypeNumber;                                                                   \
    u32 GetID() const override { return kTypeID; }

class CollisionPlayerPlayerData final : public EventData {
public:
    ZK_GAME_EVENT_RECORD(81)
    cCharacter* pPlayer1 = nullptr;
    cCharacter* pPlayer2 = nullptr;
    zkVector3 player1Vel = {};
    zkVector3 player2Vel = {};
};

class CollisionChainPlayerData final : public EventData {
public:
    ZK_GAME_EVENT_RECORD(92)
    cFielder* pFielder = nullptr;
    MatchBiter* pChain = nullptr;
};

class CollisionVorgathPlayerData final : public EventData {
public:
    ZK_GAME_EVENT_RECORD(101)
    cFielder* pFielder = nullptr;
    MatchVillain* pVorgath = nullptr;
};

class CollisionPlayerWallData final : public EventData {
public:
    ZK_GAME_EVENT_RECORD(110)
    cCharacter* pPlayer = nullptr;
    zkVector3 position = {};
    zkVector3 normal = {};
};

class CollisionBallWallData final : public EventData {
public:
    ZK_GAME_EVENT_RECORD(120)
    cBall* pBall = nullptr;
    bool bIsPerfect = false;
    bool bIsShot = false;
    zkVector3 position = {};
    zkVector3 normal = {};
    float fCollisionVecLen = 0.0f;
};

// What every power-up record carries about the power-up besides its reference.
struct PowerupEventInfo {
    PowerupRef powerup;                     // null once the power-up is gone
    ePowerUpType eType = POWERUP_NONE;
    ePowerupSize eSize = POWERUP_SIZE_SMALL;
    cFielder* pThrower = nullptr;
    int nThrowerPadID = -1;                 // the thrower's controller, or -1
};

class CollisionPowerupGroundData final : public EventData {
public:
    ZK_GAME_EVENT_RECORD(133)
    zkVector3 position = {};
    float fVecZComponent = 0.0f;
    PowerupEventInfo pPowerup;
};

class CollisionBallGroundData final : public EventData {
public:
    ZK_GAME_EVENT_RECORD(143)
    cBall* pBall = nullptr;
    bool bIsShot = false;
    zkVector3 position = {};
    zkVector3 normal = {};
    float fVecZComponent = 0.0f;
};

class CollisionPowerupWallData final : public EventData {
public:
    ZK_GAME_EVENT_RECORD(155)
    PowerupEventInfo pPowerup;
    zkVector3 position = {};
    zkVector3 normal = {};
};

class CollisionPlayerBallData final : public EventData {
public:
    ZK_GAME_EVENT_RECORD(165)
    cCharacter* pPlayer = nullptr;
    cBall* pBall = nullptr;
    s32 mBoneIndex = 0; // the physics bone that touched
};

class CollisionPlayerShootToScoreBallData final : public EventData {
public:
    ZK_GAME_EVENT_RECORD(181)
    cFielder* pFielder = nullptr;
    cBall* pBall = nullptr;
};

class CollisionPlayerPuckData final : public EventData {
public:
    ZK_GAME_EVENT_RECORD(190)
    cPlayer* pPlayer = nullptr;
    PowerupEventInfo pPowerup;
    zkVector3 v3CollisionLocation = {};
    zkVector3 v3CollisionVelocity = {};
};

class CollisionPlayerFreezeData final : public EventData {
public:
    ZK_GAME_EVENT_RECORD(201)
    cPlayer* pPlayer = nullptr;
    PowerupEventInfo pPowerup;
};

class CollisionPlayerSlickData final : public EventData {
public:
    ZK_GAME_EVENT_RECORD(210)
    cPlayer* pPlayer = nullptr;
    cFielder* pThrower = nullptr;
    int nThrowerPadID = -1;
    zkVector3 v3CollisionLocation = {};
};

class CollisionFusebugData final : public EventData {
public:
    ZK_GAME_EVENT_RECORD(221)
    zkVector3 v3ExplosionLocation = {};
    float fExplosionRadius = 0.0f;
    cFielder* pThrower = nullptr;
    int nThrowerPadID = -1;
    bool bIsFreezeBomb = false;
};

class CollisionExplosionFragmentPlayerData final : public EventData {
public:
    ZK_GAME_EVENT_RECORD(234)
    cPlayer* pPlayer = nullptr;
    zkVector3 v3CollisionLocation = {};
    zkVector3 v3CollisionVelocity = {};
};

class CollisionPowerupStatsData final : public EventData {
public:
    ZK_GAME_EVENT_RECORD(244)
    cFielder* pThrower = nullptr;
    int nThrowerPadID = -1;
};

// The ball hit a goal post or the crossbar.
class CollisionBallGoalpostData final : public EventData {
public:
    ZK_GAME_EVENT_RECORD(254)
    zkVector3 v3CollisionVelocity = {};
    zkVector3 v3CollisionPosition = {};
    u32 uTeamIndex = 0; // the team whose post: 0 on the negative-x half
};

class BallNetmeshEventData final : public EventData {
public:
    ZK_GAME_EVENT_RECORD(264)
    NetMesh* netMesh = nullptr;
    zkVector3 v3CollisionVelocity = {};
};

class ReceiveBallData final : public EventData {
public:
    ZK_GAME_EVENT_RECORD(273)
    cPlayer* pReceiver = nullptr;
    u32 eResult = 0; // the reception's result code
};

class PassBallData final : public EventData {
public:
    ZK_GAME_EVENT_RECORD(289)
    cPlayer* pPasser = nullptr;
    cPlayer* pTarget = nullptr;
    int mPasserControllerID = -1;
};

class GoalieSaveData final : public EventData {
public:
    ZK_GAME_EVENT_RECORD(300)
    static constexpr u32 kSTSMask = 0x80000000u;      // the save was against a shoot-to-score shot
    static constexpr u32 kSaveTypeMask = 0x7FFFFFFFu; // the save type

    bool IsSTS() const { return (uSaveWord & kSTSMask) != 0; }
    u32 GetSaveType() const { return uSaveWord & kSaveTypeMask; }
    void SetSave(bool isSTS, u32 saveType) { uSaveWord = (isSTS ? kSTSMask : 0u) | (saveType & kSaveTypeMask); }

    zkVector3 v3BallVelocity = {};
    Goalie* pGoalie = nullptr;
    float fWowFactor = 0.0f;
    u32 uSaveWord = 0; // isSTS in the top bit, saveType in the 31 below
};

class ShotAtGoalData final : public EventData {
public:
    ZK_GAME_EVENT_RECORD(312)
    cPlayer* pShooter = nullptr;
};

class PenaltyData final : public EventData {
public:
    ZK_GAME_EVENT_RECORD(320)
    cFielder* pFouler = nullptr;
    cFielder* pFoulee = nullptr;
    float fPenaltyWorth = 0.0f; // power-up meter worth of the foul
};

class PowerupData final : public EventData {
public:
    ZK_GAME_EVENT_RECORD(330)
    cFielder* pAwarder = nullptr;
    float fAwardWorth = 0.0f; // added to the team's power-up meter
};

class CharacterDirectionData final : public EventData {
public:
    ZK_GAME_EVENT_RECORD(355)
    const zkVector3* home = nullptr; // four positions, one per home fielder, given by the cut-scene
    const zkVector3* away = nullptr;
};

// Kinds of goal (GoalScoredData::uGoalType).
enum eGoalType : u16 {
    NORMAL_SHOT = 0,
    ONE_TIMER = 1,
    SHOOT_TO_SCORE = 2,
    DEFLECTION = 3,
    LOOSE_BALL = 4,
    OWN_GOAL = 5,
    CAPTAIN_SHOOT_TO_SCORE = 6,
};

class GoalScoredData final : public EventData {
public:
    ZK_GAME_EVENT_RECORD(376)
    u8 uTeamIndex = 0;       // scoring team
    u8 uNumGoalsScored = 0;  // points: 1 or 2
    u16 uGoalType = 0;
    zkVector3 v3ShotPosition = {};
    cPlayer* pScorer = nullptr;    // a goalkeeper can be the potential scorer, so players, not fielders
    cPlayer* pAssister = nullptr;
    cPlayer* pLastTouch[2] = {};   // last fielder touch per team side
};

class PlayerAttackData final : public EventData {
public:
    ZK_GAME_EVENT_RECORD(390)
    cPlayer* pAttacker = nullptr;
    int nAttackerPadID = -1;
    cCharacter* pTarget = nullptr;
    float fAttackIntensity = 0.0f;
};

class NISData final : public EventData {
public:
    ZK_GAME_EVENT_RECORD(401)
    // Given by the presentation or cut-scene script: the cut-scene triggers pass the offsets of their name and target
    // in the trigger script's string segment (NisPlayer::TriggerText turns them back into text).
    u32 Type = 0;
    u32 Param = 0;
};

class PowerupUsedEventData final : public EventData {
public:
    ZK_GAME_EVENT_RECORD(411)
    ePowerUpType Type = POWERUP_NONE;
    cFielder* Thrower = nullptr;
    cCharacter* Target = nullptr;
};

class PowerupHitPlayerEventData final : public EventData {
public:
    ZK_GAME_EVENT_RECORD(421)
    ePowerUpType Type = POWERUP_NONE;
    cFielder* Thrower = nullptr;
    cCharacter* Target = nullptr;
};

// A front-end marker sound to play (events 68 and 69).
class FrontEndAnimAudioData final : public EventData {
public:
    ZK_GAME_EVENT_RECORD(347)
    u32 audioIdentifier = 0; // the lower hash of the marker's name
};

#undef ZK_GAME_EVENT_RECORD

// Reports why an event's record is not of type `expected`: the event has none, or another one.
void ReportGameEventDataMismatch(u32 found, u32 expected);

// The record of `event` when it is a T; otherwise reports the mismatch and gives null.
template <typename T>
T* GetGameEventData(Event* event)
{
    EventData* data = event != nullptr ? event->GetData() : nullptr;
    const u32 found = data != nullptr ? data->GetID() : 0xFFFFFFFFu;
    if (found != T::kTypeID) {
        ReportGameEventDataMismatch(found, T::kTypeID);
        return nullptr;
    }
    return static_cast<T*>(data);
}

// Posts event `id` with a cleared record T to fill in; null (nothing posted) when the manager has no free event.
template <typename T>
T* PostGameEvent(u32 id)
{
    if (g_pEventManager == nullptr)
        return nullptr;
    Event* event = g_pEventManager->CreateValidEvent(id, static_cast<u32>(sizeof(Event) + sizeof(T)));
    return event != nullptr ? event->Construct<T>() : nullptr;
}

// Posts event `id` without a record; false when it could not be posted.
bool PostGameEvent(u32 id);
