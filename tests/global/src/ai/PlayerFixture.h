// Common ground of the player, shot meter and space search tests: a match in play with its teams of passive
// players, the ball, the event manager with the game's destinations, and the events posted so far.
#pragma once

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/eventman/zkEventManager.h"
#include "global/src/ai/AIPadManager.h"
#include "global/src/ai/CharacterTweaks.h"
#include "global/src/ai/GameTweaks.h"
#include "global/src/ai/Goalie.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/cGame.h"
#include "global/src/ai/cTeam.h"
#include "global/src/ai/scripts/ScriptQuestions.h"
#include "global/src/gevent/GameEventData.h"
#include "global/src/gevent/GameEventDestinations.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/global/src/ai/TestTeams.h"
#include "tests/global/src/pad/FakePad.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

// The match the players live in: the game tuning (built-in values), the match in play, the two teams with four
// passive fielders (in role order) and a goalkeeper each, and the four controller slots holding fake pads.
struct PlayerMatch {
    void Install()
    {
        zkCapturePrints quiet; // the tuning files are not on any disc: the built-in values
        mTweaks = mGame.m_pGameTweaks;
        for (const TweakKey<GameTweaks>& k : GameTweaks::Keys())
            StoreTweak(k.field(*mTweaks), k.info.type, k.info.def);
        mGame.m_eGameState = cGame::GS_GAMEPLAY;
        g_pGame = &mGame;
        CreateTestTeams();
        for (int side = 0; side < 2; ++side) {
            cTeam& team = *g_pTeams[side];
            for (int i = 0; i < 4; ++i) {
                cFielder& f = mFielders[side][i];
                f.m_ID = i;
                f.m_eClassType = FIELDER;
                f.m_pTeam = &team;
                f.mIndex = side * 4 + i;
                auto* tweaks = new FielderTweaks("test.ini");
                tweaks->fJoggingSpeed = 3.0f;
                tweaks->fRunningSpeed = 6.0f;
                tweaks->fPhysCapsuleRadius = 0.35f;
                tweaks->fPassGroundSpeedMin = 8.0f;
                tweaks->fPassGroundSpeedMax = 16.0f;
                tweaks->fPassVolleySpeedMin = 12.0f;
                tweaks->fPassVolleySpeedMax = 24.0f;
                tweaks->fShooting = 0.8f;
                f.m_pTweaks = tweaks;
                team.m_pPlayers[i] = &f;
                team.m_pAIOrderedFielders[i] = &f;
            }
            Goalie& g = mGoalies[side];
            g.m_ID = 4;
            g.m_eClassType = GOALIE;
            g.m_pTeam = &team;
            g.mIndex = 8 + side;
            team.m_pPlayers[4] = &g;
        }
        for (int pad = 0; pad < 4; ++pad) {
            mPads[pad].m_nPadNum = pad;
            mAIPads[pad].m_pGlobalPad = &mPads[pad];
        }
    }
    void Uninstall()
    {
        g_pCurrentlyUpdatingTeam = nullptr;
        for (auto& side : mFielders)
            for (cFielder& f : side)
                f.ReleaseBall();
        for (cTeam* team : g_pTeams) {
            for (cPlayer*& p : team->m_pPlayers)
                p = nullptr;
            for (cFielder*& f : team->m_pAIOrderedFielders)
                f = nullptr;
        }
        DestroyTestTeams();
        g_pGame = nullptr;
    }

    GameTweaks* mTweaks = nullptr; // the match's own tuning
    cGame mGame;
    cFielder mFielders[2][4];
    Goalie mGoalies[2];
    FakePad mPads[4];
    cAIPad mAIPads[4]; // slot n holds pad n
};

// The signed turn from facing b to facing a (a whole turn is 65536), the short way round.
inline int Delta(u16 a, u16 b)
{
    return static_cast<s16>(static_cast<u16>(a - b));
}

// The match, the ball and the event manager with the game's destinations, and the events posted so far.
class PlayerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        mMatch.Install();
        CreateBall();
        EventManager::SetSetupDestArray(SetupGameEventDestinations);
        EventManager::Create(16, 128);
        mHandler = g_pEventManager->AddEventHandler(Record, this, 0xFFFFFFFFu);
        zkCallTrace::Clear();
        zkCallTrace::Enable(true);
    }
    void TearDown() override
    {
        zkCallTrace::Enable(false);
        zkCallTrace::Clear();
        mMatch.Uninstall();
        g_pEventManager->RemoveEventHandler(mHandler);
        EventManager::Destroy();
        DestroyBall();
    }

    // The posted events so far, delivered in order: their ids, and copies of the records the players post.
    struct Posted {
        u32 id;
        ReceiveBallData receive;
        PassBallData pass;
    };
    std::vector<Posted> Dispatch()
    {
        mPosted.clear();
        g_pEventManager->DispatchEvents();
        return mPosted;
    }
    static void Record(Event* event, void* param)
    {
        auto* self = static_cast<PlayerFixture*>(param);
        Posted p{event->m_uEventID, {}, {}};
        EventData* data = event->GetData();
        if (data != nullptr && data->GetID() == ReceiveBallData::kTypeID)
            p.receive = *static_cast<ReceiveBallData*>(data);
        if (data != nullptr && data->GetID() == PassBallData::kTypeID)
            p.pass = *static_cast<PassBallData*>(data);
        self->mPosted.push_back(p);
    }

    static zkVector3 V(float x, float y, float z = 0.0f) { return {{{x, y, z}}}; }
    cFielder& F(int side, int i) { return mMatch.mFielders[side][i]; }

    PlayerMatch mMatch;
    GameTweaks*& mTweaks = mMatch.mTweaks;
    cGame& mGame = mMatch.mGame;
    Goalie (&mGoalies)[2] = mMatch.mGoalies;
    cAIPad (&mAIPads)[4] = mMatch.mAIPads;
    EventHandler* mHandler = nullptr;
    std::vector<Posted> mPosted;
};
