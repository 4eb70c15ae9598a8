// The fixed simulation step and the per-frame pad update.
#include "global/src/main/FixedUpdateTask.h"

#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkWorkerPool.h"
#include "engine/global/src/pad/GlobalPad.h"
#include "engine/global/src/physics/NetMesh.h"
#include "engine/qorra/src/pad/PlatPad.h"
#include "global/src/ai/Goalie.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/cCharacter.h"
#include "global/src/ai/cPlayer.h"
#include "global/src/ai/cGame.h"
#include "global/src/ai/cTeam.h"
#include "global/src/ai/scripts/RootScript.h"
#include "global/src/main/main.h"
#include "global/src/pad/FlickDetection.h"
#include "global/src/physics/PhysicsLoader.h"
#include "global/src/render/ReplayManager.h"
#include "global/src/world/BasicStadium.h"
#include "global/src/world/SidelineExplodableManager.h"
#include "platform/os/OS.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iterator>
#include <memory>

bool s_RunSimAndRenderInLockStep = false;

float FixedUpdateTask::mfFrameLockTime = 0.0f;
RunningChecksum FixedUpdateTask::sMatchDigest;
u32 FixedUpdateTask::suDigestSteps = 0;
float FixedUpdateTask::sfDistanceRun[10] = {};
static_assert(std::size(FixedUpdateTask::sfDistanceRun) == kNumCharacters);
u32 FixedUpdateTask::suMostPlayTreesInAStep = 0;

namespace {

// The play trees run so far, over every play's decision entity.
u32 PlayTreesRun()
{
    u32 n = 0;
    for (const cDecisionEntity& entity : g_pDecisionEntities)
        if (entity.m_type == DECISION_ENTITY_PLAY)
            n += static_cast<u32>(entity.m_iNumDTFCalls);
    return n;
}

// The threads that build the characters' poses, the main thread among them: "pose_workers" (1 builds them all on
// the main thread), by default two when the process may use two cores or more (asked once: a step asks twice, and
// the question is a system call). The pool is made again when the setting changes.
zkWorkerPool& PosePool()
{
    static std::unique_ptr<zkWorkerPool> pool;
    static ConfigSetting<int> workers("pose_workers", 0);
    static const int usableCores = OSGetUsableCoreCount();
    int wanted = workers.Get(Config::Global());
    if (wanted <= 0)
        wanted = std::min(2, usableCores);
    wanted = std::clamp(wanted, 1, kNumCharacters);
    if (pool == nullptr || pool->GetThreadCount() != wanted)
        pool = std::make_unique<zkWorkerPool>(wanted);
    return *pool;
}

} // namespace

int FixedUpdateTask::GetPoseThreadCount()
{
    return PosePool().GetThreadCount();
}

FixedUpdateTask::FixedUpdateTask()
{
    // A full accumulator makes the first frame in play simulate one step at once.
    MatchClock::mAccumulatedDeltaT = g_fFixedUpdateTick;
    MatchClock::mSimulationTime = 0.0f;
    mfFrameLockTime = 0.0f;
}

void FixedUpdateTask::DecrementFrameLock(float dt)
{
    mfFrameLockTime -= dt;
    if (mfFrameLockTime < 0.0f) {
        zkTaskManager::SetNextState(GAMESTATE_PLAY);
        mfFrameLockTime = 0.0f;
    }
}

void FixedUpdateTask::Run(float dt)
{
    if (zkTaskManager::m_pInstance->m_CurrState == GAMESTATE_PLAY) {
        MatchClock::mAccumulatedDeltaT += dt * MatchClock::mTimeScale;
        // The task's step is clamped to 0.1 s, so at normal speed at most six steps run in one frame.
        while (s_RunSimAndRenderInLockStep || MatchClock::mAccumulatedDeltaT >= g_fFixedUpdateTick) {
            RunOneStep();
            if (s_RunSimAndRenderInLockStep)
                break;
        }
    }

    // The per-frame category, so per-frame readers see their own button edges.
    UseDefaultPad();
    UpdatePlatPad(dt);
    cPadManager::Update(dt);
    FlickDetection::Update();
}

namespace {

// True when the goalkeeper of the goal at the positive or the negative end stands beyond the goal line (its |x|
// past the line's). The home side defends the goal at negative x, the away side the one at positive x.
bool KeeperBeyondGoalLine(bool positiveEnd)
{
    const int side = positiveEnd ? 1 : 0;
    const cTeam* team = g_pTeams[side];
    const cPlayer* keeper = team != nullptr ? team->GetGoalie() : nullptr;
    return keeper != nullptr && std::fabs(keeper->m_v3Position.x) > std::fabs(cField::GetGoalLineX(side));
}

void UpdateNets(float step)
{
    // The cloths exist only while the match physics does.
    Goalie::mbPosGoalieNetCheck = KeeperBeyondGoalLine(true);
    Goalie::mbNegGoalieNetCheck = KeeperBeyondGoalLine(false);
    for (NetMesh* net : {NetMesh::spPositiveXNetMesh, NetMesh::spNegativeXNetMesh})
        if (net != nullptr)
            net->Update(step, g_pBall->m_v3Position, g_pBall->m_v3PrevPosition,
                        net->mbPositiveEnd ? Goalie::mbPosGoalieNetCheck : Goalie::mbNegGoalieNetCheck,
                        g_pBall->m_pPhysicsBall);
}

} // namespace

void FixedUpdateTask::RunOneStep()
{
    UseFixedUpdatePad();
    UpdatePlatPad(g_fFixedUpdateTick);
    cPadManager::Update(g_fFixedUpdateTick);
    FlickDetection::Update();

    if (s_RunSimAndRenderInLockStep)
        MatchClock::mAccumulatedDeltaT = 0.0f;
    else
        MatchClock::mAccumulatedDeltaT -= g_fFixedUpdateTick;
    MatchClock::mSimulationTime += g_fSimulationTick;
    const float step = g_fSimulationTick;

    using Clock = std::chrono::steady_clock;
    const auto seconds = [](Clock::time_point from, Clock::time_point to) {
        return std::chrono::duration<double>(to - from).count();
    };
    const Clock::time_point matchStart = Clock::now();
    // The pose threads wake while the match's logic runs, so they are ready for the poses after it.
    PosePool().WakeUp();
    // Play without a built match (a failed build) simulates nothing rather than touching missing objects.
    if (g_pGame != nullptr) {
        const u32 treesBefore = PlayTreesRun();
        g_pGame->PreUpdate(step);
        g_pGame->Update(step);
        suMostPlayTreesInAStep = std::max(suMostPlayTreesInAStep, PlayTreesRun() - treesBefore);
    }
    const Clock::time_point hazardsStart = Clock::now();
    if (BasicStadium* stadium = BasicStadium::GetCurrentStadium(); stadium != nullptr && stadium->mpNPCManager)
        stadium->mpNPCManager->UpdateAINPCs(step);
    const Clock::time_point prePhysicsStart = Clock::now();
    MatchClock::sStepCosts.mfHazards += seconds(hazardsStart, prePhysicsStart);
    // Each pose is the character's own (see cCharacter::PrePhysicsPose); what they move in the physics world
    // follows in slot order.
    PosePool().Run(kNumCharacters, [step](int slot) {
        if (cCharacter* character = g_pCharacters[slot]; character != nullptr)
            character->PrePhysicsPose(step);
    });
    const Clock::time_point placeStart = Clock::now();
    for (cCharacter* character : g_pCharacters)
        if (character != nullptr)
            character->PrePhysicsPlace(step);
    const Clock::time_point physicsStart = Clock::now();
    PhysicsUpdate(g_PhysicsWorld, step, &MatchClock::sStepCosts.mPhysicsParts);
    const Clock::time_point postPhysicsStart = Clock::now();
    for (int slot = 0; slot < kNumCharacters; ++slot) {
        cCharacter* character = g_pCharacters[slot];
        if (character == nullptr)
            continue;
        character->PostPhysicsUpdate();
        sfDistanceRun[slot] += std::hypot(character->m_v3Position.x - character->m_v3PrevPosition.x,
                                          character->m_v3Position.y - character->m_v3PrevPosition.y);
    }
    const Clock::time_point ballStart = Clock::now();
    if (g_pBall != nullptr) {
        g_pBall->PostPhysicsUpdate(step);
        if (NetMesh::s_bAnimatedNetMeshEnabled)
            UpdateNets(step);
    }
    const Clock::time_point ballEnd = Clock::now();
    MatchClock::sStepCosts.mfMatch += seconds(matchStart, prePhysicsStart);
    MatchClock::sStepCosts.mfCharacters += seconds(prePhysicsStart, physicsStart) + seconds(postPhysicsStart, ballStart);
    MatchClock::sStepCosts.mfPosing += seconds(prePhysicsStart, placeStart);
    MatchClock::sStepCosts.mfPhysics += seconds(physicsStart, postPhysicsStart) + seconds(ballStart, ballEnd);
    SidelineExplodableManager::Update(step);
    ReplayManager::Instance()->GrabSnapshot();
    if (g_pGame != nullptr) {
        g_pGame->AddToDigest(sMatchDigest);
        SidelineExplodableManager::AddToDigest(sMatchDigest);
        ++suDigestSteps;
    }
}
