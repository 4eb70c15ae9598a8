// Thrown power-ups in a whole headless match: every kind thrown at the passive opponents lives, hits and ends
// through the real fixed step, physics and event dispatch, leaving nothing behind.
#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/eventman/zkEventManager.h"
#include "engine/global/src/physics/CollisionSpace.h"
#include "global/src/ai/PowerupKinds.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/cGame.h"
#include "global/src/ai/cTeam.h"
#include "global/src/audio/AudioLoader.h"
#include "global/src/audio/CrowdMood.h"
#include "global/src/gevent/GameEventData.h"
#include "global/src/main/FixedUpdateTask.h"
#include "global/src/main/TransitionTask.h"
#include "global/src/main/main.h"
#include "global/src/physics/PhysicsCharacter.h"
#include "global/src/physics/PhysicsLoader.h"
#include "global/src/render/PresentationHandlers.h"
#include "platform/gx/gxHost.h"
#include "platform/vi/VI.h"
#include "tests/global/src/main/ThrowPowerup.h"
#include "tests/engine/global/src/gl/GlTestDisc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

namespace {

// A fielder's touchable volume for the match's power-ups: a static sphere bone in the shared space, owned by a
// character body that is kept out of the world.
class FielderBone : public PhysicsSphere {
public:
    FielderBone(PhysicsCharacter* body) : PhysicsSphere(g_CollisionSpace, nullptr, 0.45f) { m_Parent = body; }
    int GetObjectType() const override { return PHYSICS_SPHERE_BONE; }
};

struct RunResult {
    std::set<u32> mEventIds;
    std::set<int> mHitKinds;
    bool mbAllLivedAStep = true;
    int mLiveAtEnd = -1;
    u32 mRegistered = 0;
    int mFramesToEnd = 0;
};

void Collect(Event* event, void* param)
{
    RunResult& r = *static_cast<RunResult*>(param);
    r.mEventIds.insert(event->m_uEventID);
    if (auto* hit = event->GetData(); hit != nullptr && hit->GetID() == PowerupHitPlayerEventData::kTypeID)
        r.mHitKinds.insert(static_cast<PowerupHitPlayerEventData*>(hit)->Type);
}

class PowerupMatchTest : public ::testing::Test {
protected:
    GlTestDisc mDisc;

    // One match with seed 7: play starts, every thrown kind goes at an away fielder, the frames run until all
    // have ended.
    RunResult Run()
    {
        RunResult result;
        VISetHeadless(true);
        Config::Global().Clear();
        CrowdMood::s_bConfigRead = false;
        AudioLoader::s_bStarted = false;
        TransitionTask::ResetStatics();
        SetStartupOverrides({{"skipfe", "true"}, {"draw", "false"}, {"DisableComListener", "true"},
                             {"no_audio", "true"}, {"no_presentation", "true"}, {"Game Duration", "60"},
                             {"seed", "7"}});
        MainStart();
        MainPass();
        EXPECT_NE(nullptr, g_pGame);
        if (g_pGame == nullptr)
            return result;
        g_pEventManager->AddEventHandler(Collect, &result, 0xFFFFFFFFu);
        for (int i = 0; i < 2000 && g_pGame->m_eGameState != cGame::GS_GAMEPLAY; ++i)
            MainPass();
        EXPECT_EQ(cGame::GS_GAMEPLAY, g_pGame->m_eGameState);

        // Bones for the away fielders, at their feet and kept there.
        std::vector<cFielder*> throwers;
        std::vector<cFielder*> targets;
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i < 5; ++i)
                if (cPlayer* p = g_pTeams[side]->GetPlayer(i); p != nullptr && p->m_eClassType == FIELDER)
                    (side == 0 ? throwers : targets).push_back(static_cast<cFielder*>(p));
        EXPECT_FALSE(throwers.empty());
        EXPECT_FALSE(targets.empty());
        if (throwers.empty() || targets.empty())
            return result;
        std::vector<std::unique_ptr<PhysicsCharacter>> bodies;
        std::vector<std::unique_ptr<FielderBone>> bones;
        for (cFielder* f : targets) {
            bodies.push_back(std::make_unique<PhysicsCharacter>(0.3f, 1.0f));
            bodies.back()->m_pAICharacter = f;
            bodies.back()->Disconnect();
            bones.push_back(std::make_unique<FielderBone>(bodies.back().get()));
        }
        // Before each frame: the bones at the fielders' feet, and the fielders' power-up hit flags cleared as the
        // fielder AI does at the start of its step (the passive stand-in does not).
        // The fielders play on (their AI moves them), so each bone stays where its fielder stood when the last
        // power-up was thrown at it: the throws do not depend on where the fielders run.
        std::vector<zkVector3> spots;
        for (cFielder* f : targets)
            spots.push_back(f->m_v3Position);
        auto placeBones = [&] {
            for (size_t i = 0; i < bones.size(); ++i) {
                targets[i]->mbWasHitByPowerupThisFrame = false;
                dGeomSetPosition(bones[i]->m_Geom, spots[i].x, spots[i].y, 0.5);
            }
        };
        placeBones();

        // Every thrown kind from a home fielder at an away fielder, 2 m short of it, low and fast: the four pucks
        // first, then the slick and the bomb, each wave running until it has ended.
        auto throwKind = [&](int kind) {
            cFielder* thrower = throwers[static_cast<size_t>(kind) % throwers.size()];
            const size_t t = static_cast<size_t>(kind) % targets.size();
            cFielder* target = targets[t];
            spots[t] = target->m_v3Position;
            const float r = PowerupBase::GetRadiusFor(static_cast<ePowerUpType>(kind), POWERUP_SIZE_SMALL);
            const zkVector3 at = {{{spots[t].x - 2.0f, spots[t].y, r + 0.1f}}};
            const zkVector3 v = {{{12.0f, 0.0f, kind == POWERUP_FUSEBUG ? 4.0f : 0.0f}}};
            ThrowPowerup(kind, thrower, target, at, v);
        };
        for (const auto& wave : {std::vector<int>{0, 1, 2, 3}, std::vector<int>{4, 5}}) {
            // The fielders the last wave knocked over get up first: a power-up does nothing to a fallen fielder.
            const auto anyDown = [&] {
                for (cFielder* f : targets)
                    if (f->IsFallenDown(0.0f))
                        return true;
                return false;
            };
            for (int frames = 0; frames < 1500 && anyDown(); ++frames) {
                placeBones();
                MainPass();
            }
            for (int kind : wave)
                throwKind(kind);
            placeBones();
            MainPass();
            result.mbAllLivedAStep = result.mbAllLivedAStep && CountLivePowerups() == static_cast<int>(wave.size());
            for (int frames = 0; frames < 1500 && CountLivePowerups() > 0; ++frames, ++result.mFramesToEnd) {
                placeBones();
                MainPass();
            }
        }
        result.mLiveAtEnd = CountLivePowerups();
        result.mRegistered = PowerupRegistry::CountInUse();
        MainPass(); // the last events go out
        bones.clear();
        bodies.clear();
        ShutdownForTests();
        Config::Global().Clear();
        gxHostShutdown();
        Presentation::Instance()->Reset();
        return result;
    }
};

} // namespace

TEST_F(PowerupMatchTest, EveryKindThrownAtPassiveOpponentsLivesHitsAndEnds)
{
    const RunResult first = Run();
    EXPECT_TRUE(first.mbAllLivedAStep);
    EXPECT_EQ(0, first.mLiveAtEnd);
    EXPECT_GT(first.mFramesToEnd, 0);
    // The pucks and the slick hit their fielders; the bomb went off.
    for (int kind = POWERUP_GREEN_PUCK; kind <= POWERUP_SLICK; ++kind)
        EXPECT_EQ(1u, first.mHitKinds.count(kind)) << GetPowerupName(kind);
    EXPECT_EQ(1u, first.mEventIds.count(GE_COLLISION_PLAYER_PUCK));
    EXPECT_EQ(1u, first.mEventIds.count(GE_COLLISION_PLAYER_FREEZE));
    EXPECT_EQ(1u, first.mEventIds.count(GE_COLLISION_PLAYER_SLICK));
    EXPECT_EQ(1u, first.mEventIds.count(GE_COLLISION_FUSEBUG));
    EXPECT_EQ(0u, first.mRegistered); // every registry entry was given back

}
