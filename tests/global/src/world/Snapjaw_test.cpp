// The chained biter in fixed steps on a test match: its fall onto a moving target, its landing, its chase near the
// boundary, its barks, its run off the field and its blob shadow.
#include "global/src/world/StadiumCharacters.h"

#include "global/src/ai/AnimTables.h"
#include "global/src/ai/cTeam.h"
#include "global/src/gevent/GameEventData.h"
#include "tests/TestHelpers.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/global/src/ai/PowerupTestWorld.h"
#include "tests/global/src/world/TestNPCs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

class SnapjawTest : public PowerupTestWorld {
protected:
    void SetUp() override
    {
        PowerupTestWorld::SetUp();
        // The biter is tested as in running play, so the state is set before the manager and its
        // characters are made.
        mpGame->m_eGameState = cGame::GS_GAMEPLAY;
        mpNPCs.reset(MakeTestNPCManager());
        s = mpNPCs->GetSnapjaw();
        ASSERT_NE(nullptr, s);
        g_pEventManager->AddEventHandler(CollectRecords, this, 0xFFFFFFFFu);
    }
    void TearDown() override
    {
        // One test fills this team with fielders from its own stack. They are gone by now, so the
        // slots are emptied before the manager and the match are taken down.
        for (cPlayer*& p : g_pTeams[1]->m_pPlayers)
            p = nullptr;
        // The characters go while the match they act in still exists. From here on s points at
        // nothing.
        mpNPCs.reset();
        PowerupTestWorld::TearDown();
    }
    // The shooters named by events 44 and 45, and the bites (event 40), as delivered.
    static void CollectRecords(Event* event, void* param)
    {
        SnapjawTest& self = *static_cast<SnapjawTest*>(param);
        const EventData* d = event->GetData();
        // The type id is checked before each cast. Events are kept in order of delivery together
        // with their id, so a test can tell the landing from the run-off.
        if (d != nullptr && d->GetID() == ShotAtGoalData::kTypeID)
            self.mShooters.emplace_back(event->m_uEventID, static_cast<const ShotAtGoalData*>(d)->pShooter);
        if (d != nullptr && d->GetID() == CollisionChainPlayerData::kTypeID)
            self.mBitten.push_back(static_cast<const CollisionChainPlayerData*>(d)->pFielder);
    }
    bool Collides() const { return dGeomIsEnabled(s->mpPhysObj->m_Geom) != 0; }
    void Run(int steps)
    {
        // Only the biter is updated here. The fielders stay where a test puts them, and events are
        // delivered after each step.
        for (int i = 0; i < steps; ++i) {
            s->Update(kStep);
            g_pEventManager->DispatchEvents();
        }
    }
    size_t Posted(u32 id) const
    {
        return static_cast<size_t>(std::count(mPowerupEvents.mIds.begin(), mPowerupEvents.mIds.end(), id));
    }

    std::unique_ptr<NPCManager> mpNPCs;
    Snapjaw* s = nullptr;
    std::vector<std::pair<u32, cPlayer*>> mShooters;
    std::vector<cFielder*> mBitten;
};

TEST_F(SnapjawTest, ItFallsFromOneHundredToTwentyFiveOverTheFallTimeFollowingItsTarget)
{
    const GameTweaks& t = GameTweaksOrDefaults();
    cFielder& target = mFielders[2];
    target.m_v3Position = V3(2, 2, 0);
    s->Fall(&mFielders[0], &target);
    EXPECT_FALSE(s->IsHidden());
    EXPECT_EQ(100.0f, s->mv3Position.z);
    EXPECT_EQ(s->mpThrower, &mFielders[0]);
    float lowest = 100.0f;
    for (int i = 0; i < 1000 && s->meSnapjawState == Snapjaw::CHAIN_STATE_FALL; ++i) {
        // 0.01 in each step of 0.02 s is half a unit per second, enough to reveal a biter that
        // aims at the place where its target first stood.
        target.m_v3Position.x += 0.01f; // it walks away while the biter comes down
        // The height is read before the step, because the step that lands the biter sets it
        // straight to 0. The last value kept is therefore the lowest height of the fall itself.
        lowest = s->mv3Position.z;
        const float dx = s->mv3Position.x - target.m_v3Position.x;
        const float dy = s->mv3Position.y - target.m_v3Position.y;
        EXPECT_LT(std::sqrt(dx * dx + dy * dy), 2.0f) << "it keeps over its target";
        Run(1);
    }
    // The state timer counts in 1/1024 s, so the fall time is met to within a few steps.
    EXPECT_NEAR(25.0f, lowest, 2.5f);
    (void)t;
    EXPECT_EQ(Snapjaw::CHAIN_STATE_RECOVER, s->meSnapjawState);
    EXPECT_EQ(0.0f, s->mv3Position.z);
    ASSERT_EQ(1u, Posted(GE_CHAIN_RUN_STARTS));
}

TEST_F(SnapjawTest, WhileRecoveringItSitsOnItsTargetThenChases)
{
    // The fall time is one step long. The timer counts in 1/1024 s and may need one more step to
    // run out, hence Run(2) below.
    mpGame->m_pGameTweaks->fSnapjawFallTime = 0.02f;
    cFielder& target = mFielders[2];
    s->Fall(&mFielders[0], &target);
    EXPECT_FALSE(Collides()) << "no bites from the sky";
    Run(2);
    ASSERT_EQ(Snapjaw::CHAIN_STATE_RECOVER, s->meSnapjawState);
    // The target jumps to a new place after the landing. The biter must be exactly there one step
    // later, so it is placed on its target, not moved toward it.
    target.m_v3Position = V3(4, -1, 0);
    Run(1);
    EXPECT_EQ(4.0f, s->mv3Position.x);
    EXPECT_EQ(-1.0f, s->mv3Position.y);
    // Through the landing clip: on the target until 0.625 of it, its jaws open from 0.75 on.
    bool sat = false, leftBehind = false;
    for (int i = 0; i < 200 && s->meSnapjawState == Snapjaw::CHAIN_STATE_RECOVER; ++i) {
        // The clip time before the step decides whether the biter still sits on its target, so it
        // is read before Run. The time after the step is read separately for the collision check.
        const float t = s->mpAnimController->GetTime();
        // The target moves on in each step, so a biter that no longer follows shows at once as a
        // different x.
        target.m_v3Position.x += 0.05f;
        Run(1);
        // The step that ends the recovery already belongs to the chase, so it is not judged by the
        // rules of the landing clip.
        if (s->meSnapjawState != Snapjaw::CHAIN_STATE_RECOVER)
            break;
        const bool onTarget = s->mv3Position.x == target.m_v3Position.x;
        if (t < 0.625f) {
            EXPECT_TRUE(onTarget) << t;
            sat = true;
        } else {
            EXPECT_FALSE(onTarget) << t;
            leftBehind = true;
        }
        const float now = s->mpAnimController->GetTime();
        if (now < 0.75f) {
            EXPECT_FALSE(Collides()) << now;
        } else if (t >= 0.75f) {
            // Collision is demanded only when the clip was at 0.75 or later before the step as
            // well. The step that crosses the mark is left open.
            EXPECT_TRUE(Collides()) << now;
        }
    }
    // Proves that both parts of the clip were really seen. Otherwise the loop could end early and
    // pass without checking one of them.
    EXPECT_TRUE(sat && leftBehind);
    EXPECT_EQ(Snapjaw::CHAIN_STATE_CHASE, s->meSnapjawState);
    EXPECT_TRUE(Collides());
}

TEST_F(SnapjawTest, ItsLandingAndItsRunOffNameTheThrower)
{
    mpGame->m_pGameTweaks->fSnapjawFallTime = 0.02f;
    // An active time of one step makes the chase end almost as soon as it starts, so a single run
    // covers the fall, the landing and the run off the field.
    mpGame->m_pGameTweaks->fSnapjawActiveTime = 0.02f;
    s->Fall(&mFielders[1], &mFielders[2]);
    for (int i = 0; i < 3000 && !s->IsHidden(); ++i)
        Run(1);
    ASSERT_TRUE(s->IsHidden());
    ASSERT_EQ(2u, mShooters.size());
    EXPECT_EQ(static_cast<u32>(GE_CHAIN_RUN_STARTS), mShooters[0].first);
    EXPECT_EQ(static_cast<u32>(GE_CHAIN_RUN_ENDS), mShooters[1].first);
    EXPECT_EQ(&mFielders[1], mShooters[0].second);
    // The run-off event still names the thrower, although the biter forgets him once it is put
    // away.
    EXPECT_EQ(&mFielders[1], mShooters[1].second);
}

TEST_F(SnapjawTest, ItBitesStandingFieldersEvenInvincibleOnesButNotTheFallenOrTheKeeper)
{
    PhysicsObject* sphere = s->mpPhysObj;
    mFielders[1].m_ePowerup = POWERUP_AEGIS;
    // This animation marks the fielder as knocked down. Fielder 1, with his power-up, stays on his
    // feet and is bitten like any other.
    mFielders[3].m_eAnimID = ANIM_HIT_REACT_1200;
    for (PhysicsObject* other : {static_cast<PhysicsObject*>(mBones[0]), static_cast<PhysicsObject*>(mBones[1]),
                                 static_cast<PhysicsObject*>(mBones[3]), static_cast<PhysicsObject*>(mpKeeperBone)})
        Snapjaw::CollisionCallback(sphere, other, V3(0, 0, 0));
    g_pEventManager->DispatchEvents();
    // The comparison covers the order and the number of bites: one for each standing fielder, in
    // the order of the calls.
    EXPECT_EQ((std::vector<cFielder*>{&mFielders[0], &mFielders[1]}), mBitten);
}

TEST_F(SnapjawTest, ItsNextTargetWeighsDistanceAgainstTheTurnAndKeepsTheFirstOfATie)
{
    // Team 1 in full: its four fielders. The biter at the origin faces +x.
    cTeam& team = *g_pTeams[1];
    cFielder extra[2];
    cFielder* fielders[4] = {&mFielders[2], &mFielders[3], &extra[0], &extra[1]};
    for (int i = 0; i < 4; ++i) {
        // The two extra fielders start outside the team, so their class and team are filled in
        // before they take their slots.
        fielders[i]->m_eClassType = FIELDER;
        fielders[i]->m_pTeam = &team;
        team.m_pPlayers[i] = fielders[i];
    }
    // A ball with an owner or a pass target would settle the choice before any score is worked
    // out, so both are cleared for the cases below.
    g_pBall->m_pOwner = nullptr;
    g_pBall->m_pPassTarget = nullptr;
    s->SetPosition(V3(0, 0, 0));
    s->maFacingDirection = 0;
    const float w = GameTweaksOrDefaults().fAngleWeighting;
    // The scores worked out in the cases rest on this weight. If the tweak changes, this line
    // fails first and points to the reason.
    ASSERT_FLOAT_EQ(0.0025f, w);
    const struct {
        const char* what;
        zkVector3 at[4];
        int current; // the current target, -1 none
        int down;    // a fielder on the ground, -1 none
        int want;
    } cases[] = {
        {"nearest ahead", {V3(4, 0, 0), V3(6, 0, 0), V3(8, 0, 0), V3(9, 0, 0)}, -1, -1, 0},
        // 3 ahead scores 3; 2 behind scores 2 x 0.9975 + 32768 x 0.0025 = 83.9: the turn outweighs the distance.
        {"ahead beats nearer behind", {V3(-2, 0, 0), V3(3, 0, 0), V3(8, 0, 0), V3(9, 0, 0)}, -1, -1, 1},
        {"a tie keeps the first", {V3(9, 0, 0), V3(5, 0, 0), V3(5, 0, 0), V3(9, 0, 0)}, -1, -1, 1},
        {"not the current target", {V3(4, 0, 0), V3(6, 0, 0), V3(8, 0, 0), V3(9, 0, 0)}, 0, -1, 1},
        {"not a fallen one", {V3(4, 0, 0), V3(6, 0, 0), V3(8, 0, 0), V3(9, 0, 0)}, -1, 0, 1},
    };
    for (const auto& c : cases) {
        for (int i = 0; i < 4; ++i) {
            fielders[i]->m_v3Position = c.at[i];
            fielders[i]->m_eAnimID = i == c.down ? ANIM_HIT_REACT_1200 : ANIM_IDLE;
        }
        // The current target is left out of the search. In the fourth case the nearest fielder, at
        // 4, is already the target, so the one at 6 is chosen.
        s->mpTarget = c.current >= 0 ? fielders[c.current] : nullptr;
        s->meSnapjawState = Snapjaw::CHAIN_STATE_CHASE;
        s->FindTarget(&team);
        EXPECT_EQ(fielders[c.want], s->mpTarget) << c.what;
        EXPECT_EQ(Snapjaw::CHAIN_STATE_CHASE, s->meSnapjawState) << c.what;
    }
    // The ball's owner of that team comes first, wherever it stands; then its pass target.
    g_pBall->m_pOwner = fielders[3];
    // Fielder 3 still stands at 9 from the last case, the farthest of the four, so only his
    // possession of the ball can explain the choice.
    s->mpTarget = nullptr;
    s->FindTarget(&team);
    EXPECT_EQ(fielders[3], s->mpTarget);
    g_pBall->m_pOwner = nullptr;
    g_pBall->m_pPassTarget = fielders[2];
    s->FindTarget(&team);
    EXPECT_EQ(fielders[2], s->mpTarget);
    // The pass target is one of the local fielders, so the ball must not keep pointing at him
    // after the test ends.
    g_pBall->m_pPassTarget = nullptr;
}

TEST_F(SnapjawTest, WithNobodyLeftInTheTeamItRunsOffAwayFromTheBallAndIsPutAwayPastTheLine)
{
    mpGame->m_pGameTweaks->fSnapjawFallTime = 0.02f;
    s->Fall(&mFielders[0], &mFielders[2]);
    // The state is forced to skip the fall and the landing. The call to Fall is still needed,
    // because it shows the biter and records its thrower.
    s->meSnapjawState = Snapjaw::CHAIN_STATE_CHASE;
    s->SetPosition(V3(0, 0, 0));
    Place(V3(-5, 0, 0.2f), V3(2, 0, 0)); // the ball heads for negative x
    s->mpTarget = nullptr;
    // This test puts nobody in the team's slots, so the search finds no candidate, and FindTarget
    // itself switches the biter to leaving.
    s->FindTarget(g_pTeams[1]);
    ASSERT_EQ(Snapjaw::CHAIN_STATE_LEAVE, s->meSnapjawState);
    for (int i = 0; i < 2000 && !s->IsHidden(); ++i) {
        const float x = s->mv3Position.x;
        Run(1);
        if (!s->IsHidden()) {
            EXPECT_GE(s->mv3Position.x, x - 1e-4f) << "away from where the ball heads";
            // Checked only while the biter is visible: it is put away before it gets more than one
            // unit past 22.5.
            EXPECT_LE(std::fabs(s->mv3Position.x), 22.5f + 1.0f);
        }
    }
    EXPECT_TRUE(s->IsHidden());
    EXPECT_EQ(1u, Posted(GE_CHAIN_RUN_ENDS));
    EXPECT_EQ(nullptr, s->mpThrower);
}

TEST_F(SnapjawTest, NearTheBoundaryItChasesAtHalfSpeed)
{
    const float full = GameTweaksOrDefaults().fSnapjawSpeed;
    struct Case {
        zkVector3 at;
        float speed;
    } cases[] = {{V3(0, 0, 0), full}, {V3(0, cField::GetSidelineY(1) - 1.0f, 0), 0.5f * full}};
    for (const Case& c : cases) {
        s->meSnapjawState = Snapjaw::CHAIN_STATE_CHASE;
        s->SetPosition(c.at);
        // Move is called directly, so the speed is looked at for one position alone, with no state
        // change in between.
        s->Move(kStep);
        EXPECT_EQ(c.speed, s->mfDesiredSpeed) << c.at.y;
    }
}

TEST_F(SnapjawTest, ItBarksEverySevenTenthsOfASecondWhileChasing)
{
    // The active time of 10 s is far longer than the 3 s that are run, so the chase cannot end and
    // silence the barks.
    mpGame->m_pGameTweaks->fSnapjawActiveTime = 10.0f;
    s->Fall(&mFielders[0], &mFielders[2]);
    s->meSnapjawState = Snapjaw::CHAIN_STATE_CHASE;
    // The state was forced, so its timer is set by hand as well. Otherwise it would still hold the
    // value left from the fall.
    s->mtStateTimer.SetSeconds(10.0f);
    // Sounds traced before the chase, such as those of the fall, must not enter the count.
    zkCallTrace::Clear();
    Run(150); // 3 s
    u32 barks = 0;
    for (u32 i = 0; i < zkCallTrace::Count(); ++i) {
        const auto& r = zkCallTrace::Get(i);
        barks += std::string(r.mpName) == "gPowerupSFX.Play" && r.mfValue == static_cast<float>(PWRUPSFX_SNAPJAW_BARK);
    }
    // 3 s / 0.7 s is 4.3, so barks at 0.7, 1.4, 2.1 and 2.8 make four. The fifth allows for one at
    // the very start of the chase.
    EXPECT_GE(barks, 4u);
    EXPECT_LE(barks, 5u);
}

TEST_F(SnapjawTest, TheBlobShadowFadesAndGrowsWithHeight)
{
    struct Case {
        float z;
        int alpha;
        float size;
    } cases[] = {{100.0f, 50, 7.0f}, {200.0f, 50, 7.0f}, {25.0f, 128, 0.6f}, {0.0f, 128, 0.6f}, {62.5f, 89, 3.8f}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.alpha, Snapjaw::ShadowAlpha(c.z)) << c.z;
        EXPECT_NEAR(c.size, Snapjaw::ShadowHalfSize(c.z, 0.3f), 1e-4f) << c.z;
    }
}

TEST_F(SnapjawTest, AFallWithoutATargetFielderWarnsAndLeavesItHidden)
{
    zkCapturePrints prints;
    s->Fall(&mFielders[0], nullptr);
    // The keeper is a player but not a fielder, so he is refused in the same way as a null target.
    s->Fall(&mFielders[0], &mKeeper);
    EXPECT_TRUE(s->IsHidden());
    EXPECT_NE(std::string::npos, prints.Take().find("Warning: "));
}

} // namespace
