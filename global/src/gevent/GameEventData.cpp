// Checked reading of event records and record-less posting.
#include "global/src/gevent/GameEventData.h"

#include "engine/global/src/core/zkDebug.h"

// Every record must fit an event slot's data area, whether or not anything posts it yet.
template <typename... Records>
constexpr bool AllFit()
{
    // A record passes when neither its size nor its alignment exceeds what a slot offers; one that
    // fails makes the whole result false.
    return ((sizeof(Records) <= kMaxEventRecordSize && alignof(Records) <= kEventDataAlign) && ...);
}
// A record type is checked only when it is listed here, so a new one has to be added.
static_assert(AllFit<CollisionPlayerPlayerData, CollisionChainPlayerData, CollisionVorgathPlayerData,
                     CollisionPlayerWallData, CollisionBallWallData, CollisionPowerupGroundData,
                     CollisionBallGroundData, CollisionPowerupWallData, CollisionPlayerBallData,
                     CollisionPlayerShootToScoreBallData, CollisionPlayerPuckData, CollisionPlayerFreezeData,
                     CollisionPlayerSlickData, CollisionFusebugData, CollisionExplosionFragmentPlayerData,
                     CollisionPowerupStatsData, CollisionBallGoalpostData, BallNetmeshEventData, ReceiveBallData,
                     PassBallData, GoalieSaveData, ShotAtGoalData, PenaltyData, PowerupData, CharacterDirectionData,
                     GoalScoredData, PlayerAttackData, NISData, PowerupUsedEventData, PowerupHitPlayerEventData>(),
              "a game-event record does not fit an event slot");

void ReportGameEventDataMismatch(u32 found, u32 expected)
{
    (void)expected;
    // 0xFFFFFFFF is what GetGameEventData passes for a null event or an event without a record, so
    // no record may use it as its type number.
    if (found == 0xFFFFFFFFu)
        zkPrintf("Error: Trying to get event data on event with none!\n");
    else
        zkPrintf("Error: GetData() failed! Data types do not match!\n");
}

bool PostGameEvent(u32 id)
{
    // With no record to hold, the size asked for is that of the bare Event; the template version
    // adds sizeof(T).
    return g_pEventManager != nullptr && g_pEventManager->CreateValidEvent(id, sizeof(Event)) != nullptr;
}
