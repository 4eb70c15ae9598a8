// A match world for the ball tests: the field and goals built by the physics loader, the gameplay ball with its
// body, the ball prediction, and the game events the step posts.
#pragma once

#include "engine/global/src/eventman/zkEventManager.h"
#include "engine/global/src/physics/PhysicsWorld.h"
#include "global/src/ai/GameEventData.h"
#include "global/src/ai/MatchClock.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/cTeam.h"
#include "tests/global/src/ai/TestTeams.h"
#include "global/src/gevent/GameEventDestinations.h"
#include "global/src/physics/PhysicsAIBall.h"
#include "global/src/physics/PhysicsFakeBall.h"
#include "global/src/physics/PhysicsLoader.h"
#include "global/src/physics/PhysicsNet.h"

#include <gtest/gtest.h>

#include <vector>

inline zkVector3 V3(float x, float y, float z)
{
    return {{{x, y, z}}};
}

inline bool Same(const zkVector3& a, const zkVector3& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// The ids of the events the steps posted, and copies of the ball's records.
struct PostedEvents {
    std::vector<u32> mIds;
    std::vector<CollisionBallWallData> mWalls;
    std::vector<CollisionBallGroundData> mGrounds;
    std::vector<CollisionPlayerBallData> mTouches;
    std::vector<CollisionPlayerShootToScoreBallData> mShootToScore;
    std::vector<GoalScoredData> mGoals;
    std::vector<PassBallData> mPasses;
    std::vector<PlayerAttackData> mAttacks;

    static void Collect(Event* event, void* param)
    {
        PostedEvents& self = *static_cast<PostedEvents*>(param);
        self.mIds.push_back(event->m_uEventID);
        EventData* data = event->GetData();
        if (data == nullptr)
            return;
        switch (data->GetID()) {
        case 120: self.mWalls.push_back(*static_cast<CollisionBallWallData*>(data)); break;
        case 143: self.mGrounds.push_back(*static_cast<CollisionBallGroundData*>(data)); break;
        case 165: self.mTouches.push_back(*static_cast<CollisionPlayerBallData*>(data)); break;
        case 181: self.mShootToScore.push_back(*static_cast<CollisionPlayerShootToScoreBallData*>(data)); break;
        case GoalScoredData::kTypeID: self.mGoals.push_back(*static_cast<GoalScoredData*>(data)); break;
        case PassBallData::kTypeID: self.mPasses.push_back(*static_cast<PassBallData*>(data)); break;
        case PlayerAttackData::kTypeID: self.mAttacks.push_back(*static_cast<PlayerAttackData*>(data)); break;
        default: break;
        }
    }
    size_t Count(u32 id) const
    {
        size_t n = 0;
        for (u32 i : mIds)
            n += i == id ? 1 : 0;
        return n;
    }
};

class BallTestWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A goal 2 m wide and 1.5 m high with posts of radius 0.06 on the goal line, 1 m deep.
        cNet::SetNetDimensions(2.0f, 1.5f, 0.06f, 0.0f);
        PhysicsNet::sfPhysicsNetWidth = 2.0f;
        PhysicsNet::sfPhysicsNetHeight = 1.5f;
        PhysicsNet::sfPhysicsNetDepth = 1.0f;
        CreateTestTeams();
        ThePhysicsLoader.StartLoad(nullptr);
        CreateBall();
        mpBody = g_pBall->m_pPhysicsBall;
        FakeBallWorld::Init(g_pBall);
        EventManager::SetSetupDestArray(SetupGameEventDestinations);
        EventManager::Create(128, 64);
        g_pEventManager->AddEventHandler(PostedEvents::Collect, &mEvents, 0xFFFFFFFFu);
        MatchClock::mSimulationTime = 100.0f;
    }
    void TearDown() override
    {
        EventManager::Destroy();
        FakeBallWorld::Destroy();
        DestroyBall();
        ThePhysicsLoader.DestroyPhysics();
        DestroyTestTeams();
        cNet::SetNetDimensions(1.0f, 1.0f, 0.01f, 0.0f);
        PhysicsNet::sfPhysicsNetWidth = PhysicsNet::sfPhysicsNetHeight = PhysicsNet::sfPhysicsNetDepth = 0.0f;
        MatchClock::mSimulationTime = 0.0f;
    }

    // Puts the ball (body and gameplay state) at p with velocity v and spin w; forgets the prediction.
    void Place(const zkVector3& p, const zkVector3& v, const zkVector3& w = {})
    {
        mpBody->SetPosition(p, WORLD_COORDINATES);
        mpBody->SetLinearVelocity(v);
        mpBody->SetAngularVelocity(w);
        g_pBall->m_v3Position = g_pBall->m_v3PrevPosition = p;
        g_pBall->m_v3Velocity = v;
        FakeBallWorld::InvalidateBallCache();
    }
    // One fixed step of the match as far as the ball goes: the clock, the physics step, then the gameplay ball
    // copying its body's state.
    void Step()
    {
        MatchClock::mSimulationTime += MatchClock::GetPhysicsUpdateTick();
        PhysicsUpdate(g_PhysicsWorld, MatchClock::GetPhysicsUpdateTick());
        g_pBall->m_v3PrevPosition = g_pBall->m_v3Position;
        mpBody->GetPosition(&g_pBall->m_v3Position);
        mpBody->GetLinearVelocity(&g_pBall->m_v3Velocity);
    }
    // Delivers the events posted so far.
    void Dispatch() { g_pEventManager->DispatchEvents(); }

    PhysicsAIBall* mpBody = nullptr;
    PostedEvents mEvents;
};
