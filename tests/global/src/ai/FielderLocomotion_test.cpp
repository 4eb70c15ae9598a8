// The fielder's locomotion: the strafe direction and its hysteresis, the hard stop, the with-ball turbo and its
// levels, the idle turn, and a strafe run that stops, the last ones on the generated class set's clips.
#include "engine/global/src/sanim/SAnimController.h"
#include "global/src/ai/AnimTables.h"
#include "global/src/ai/CharacterTemplates.h"
#include "tests/TestHelpers.h"
#include "tests/global/src/ai/AnimatedFielder.h"
#include "tests/global/src/ai/CharacterTestData.h"
#include "tests/global/src/ai/PlayerFixture.h"
#include "tools/classset/ClassSetWriter.h"

#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

class cFielderLocomotion : public PlayerFixture {};

// Whether a fielder strafes: in beyond 11500 and out within 9000 of its facing, backwards beyond 23000 (in) and
// 25000 (out); standing at 0.1 or less; a fast runner turns unless its swap-facing timer runs.
TEST_F(cFielderLocomotion, StrafeDirectionHasHysteresis)
{
    cFielder& f = F(0, 0); // runs at 6
    const struct {
        float speed;
        int movement; // relative to the facing
        eStrafeDirection last;
        bool swapping;
        eStrafeDirection want;
    } cases[] = {
        {0.1f, 20000, STRAFE_IDLE, false, STRAFE_IDLE},
        {3.0f, 11499, STRAFE_IDLE, false, STRAFE_FORWARD},
        {3.0f, 11500, STRAFE_IDLE, false, STRAFE_LEFT},
        {3.0f, -11500, STRAFE_IDLE, false, STRAFE_RIGHT},
        {3.0f, 22999, STRAFE_IDLE, false, STRAFE_LEFT},
        {3.0f, 23000, STRAFE_IDLE, false, STRAFE_BACK},
        {3.0f, -23000, STRAFE_IDLE, false, STRAFE_BACK},
        {3.0f, 9000, STRAFE_LEFT, false, STRAFE_LEFT},
        {3.0f, 8999, STRAFE_LEFT, false, STRAFE_FORWARD},
        {3.0f, -9000, STRAFE_RIGHT, false, STRAFE_RIGHT},
        {3.0f, 24999, STRAFE_LEFT, false, STRAFE_LEFT},
        {3.0f, 25000, STRAFE_RIGHT, false, STRAFE_BACK},
        {3.0f, 9000, STRAFE_FORWARD, false, STRAFE_FORWARD},
        {6.11f, 20000, STRAFE_IDLE, false, STRAFE_FORWARD},
        {6.1f, 20000, STRAFE_IDLE, false, STRAFE_LEFT},
        {6.11f, 20000, STRAFE_IDLE, true, STRAFE_LEFT},
    };
    for (const auto& c : cases) {
        f.m_fDesiredSpeed = c.speed;
        f.mActionRunningVars.eLastStrafeDirection = c.last;
        f.m_tSwapFacingTimer.SetSeconds(c.swapping ? 0.5f : 0.0f);
        const u16 facing = 0x3000;
        EXPECT_EQ(c.want, f.CalculateStrafeDirection(facing, static_cast<u16>(facing + c.movement)))
            << c.speed << " at " << c.movement << " after " << c.last << (c.swapping ? " swapping" : "");
    }
}

// A runner turning by 0x639C or more hard-stops above 2.25 (not while swapping its facing) and otherwise starts
// again with a turning start.
TEST_F(cFielderLocomotion, ABigTurnAboveTwoAndAQuarterIsAHardStop)
{
    cFielder& f = F(0, 0);
    const struct {
        int turn;
        float speed;
        bool swapping;
        int want;
    } cases[] = {
        {0x639C, 2.26f, false, ANIM_HARD_STOP},
        {-0x639C, 2.26f, false, ANIM_HARD_STOP},
        {0x639C, 2.25f, false, ANIM_RUN_START_1200_TURN_0600},
        {0x639B, 2.26f, false, ANIM_RUN},
        {0x639C, 2.26f, true, ANIM_RUN},
    };
    for (const auto& c : cases) {
        f.InitActionRunning();
        f.m_eAnimID = ANIM_RUN;
        f.m_aActualFacingDirection = 0;
        f.m_aDesiredFacingDirection = f.m_aDesiredMovementDirection = static_cast<u16>(c.turn);
        f.m_fDesiredSpeed = 3.0f;
        f.m_fActualSpeed = c.speed;
        f.m_tSwapFacingTimer.SetSeconds(c.swapping ? 0.5f : 0.0f);
        f.asmRunning();
        EXPECT_EQ(c.want, f.m_eAnimID) << c.turn << " at " << c.speed << (c.swapping ? " swapping" : "");
    }
}

// Running with the ball, a fielder asked for more than its dribbling speed bursts into turbo only after holding
// the ball for more than 0.4 s, and never while a tonic or an aegis runs.
TEST_F(cFielderLocomotion, TurboAfterHoldingTheBallNeverUnderTonicOrAegis)
{
    cFielder& f = F(0, 0);
    f.PickupBall(g_pBall);
    const struct {
        float held;
        ePowerUpType powerup;
        eFielderActionState want;
    } cases[] = {
        {0.39f, POWERUP_NONE, ACTION_RUNNING_WB},
        {0.42f, POWERUP_NONE, ACTION_RUNNING_WB_TURBO},
        {0.42f, POWERUP_TONIC, ACTION_RUNNING_WB},
        {0.42f, POWERUP_AEGIS, ACTION_RUNNING_WB},
        {0.42f, POWERUP_GREEN_PUCK, ACTION_RUNNING_WB_TURBO},
    };
    for (const auto& c : cases) {
        f.InitActionRunningWB(false);
        f.m_eAnimID = ANIM_RUN_WB;
        f.m_ePowerup = c.powerup;
        f.m_tBallPossessionTimer.SetSeconds(c.held);
        f.m_fDesiredSpeed = 6.2f; // above 6 + 0.15
        f.asmRunningWB(kStep);
        EXPECT_EQ(c.want, f.m_eActionState) << c.held << " s with power-up " << c.powerup;
        EXPECT_EQ(c.want == ACTION_RUNNING_WB_TURBO, f.m_eAnimID == ANIM_RUN_WB_TURBO);
    }
    f.m_ePowerup = POWERUP_NONE;
    f.ReleaseBall();
}

// The turbo with the ball goes up a level only at the end of its clip, and only while the facing is within 45
// degrees of the wanted one; the third level follows itself. A wider turn at the clip's end is the turbo turn.
TEST_F(cFielderLocomotion, TurboLevelsChangeOnlyAtClipEndsWithinFortyFiveDegrees)
{
    for (const int turn : {0, 0x1800, 0x6000}) {
        SCOPED_TRACE(turn);
        AnimatedFielder a(0);
        cFielder& f = *a.fielder;
        g_pBall->ClearOwner();
        f.PickupBall(g_pBall);
        f.SetAction(ACTION_RUNNING_WB_TURBO);
        f.SetRunTurboAnimState(ANIM_RUN_WB_TURBO, false);
        f.m_aDesiredFacingDirection = static_cast<u16>(turn);
        f.m_fDesiredSpeed = 6.5f;
        std::vector<int> levels = {f.m_eAnimID};
        for (int step = 0; step < 120 && f.m_eActionState == ACTION_RUNNING_WB_TURBO; ++step) {
            const int before = f.m_eAnimID;
            const float time = f.AnimPhase();
            a.Step();
            if (f.m_eAnimID != before || f.AnimPhase() < time) {
                EXPECT_GT(time, 0.975f) << "a change away from the clip's end at step " << step;
                levels.push_back(f.m_eAnimID);
            }
        }
        if (turn == 0x6000) {
            EXPECT_EQ(ACTION_RUNNING_WB_TURBO_TURN, f.m_eActionState);
            EXPECT_EQ(ANIM_RUN_WB_TURBO_TURN_900, f.m_eAnimID) << "a quarter turn left";
        } else {
            EXPECT_EQ((std::vector<int>{ANIM_RUN_WB_TURBO, ANIM_RUN_WB_TURBO_2, ANIM_RUN_WB_TURBO_3,
                                        ANIM_RUN_WB_TURBO_3}),
                      levels);
            EXPECT_FLOAT_EQ(6.5f + 0.5f * 2.0f, f.m_fDesiredSpeed) << "the third level's speed";
        }
        f.ReleaseBall();
    }
}

// An idle turn within 45 degrees turns on the spot and ends within a degree of the wanted facing; a wider one
// plays its turning clip and ends with it.
TEST_F(cFielderLocomotion, AnIdleTurnEndsWithinADegree)
{
    const struct {
        int turn;
        int clip;
    } cases[] = {{0x1800, ANIM_IDLE}, {-0x1FFF, ANIM_IDLE}, {0x4000, ANIM_IDLE_TURN_900}, {0x8000, ANIM_IDLE_TURN_600}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.turn);
        AnimatedFielder a(1);
        cFielder& f = *a.fielder;
        f.SetFacingDirection(0x1000);
        const u16 want = static_cast<u16>(0x1000 + c.turn);
        f.InitActionIdleTurn(want);
        EXPECT_EQ(ACTION_IDLE_TURN, f.m_eActionState);
        EXPECT_EQ(c.clip, f.m_eAnimID);
        int steps = 0;
        while (!f.IsActionDone() && steps < 100) {
            const int left = std::abs(Delta(want, f.m_aActualFacingDirection));
            a.Step();
            ++steps;
            if (!f.IsActionDone() && c.clip == ANIM_IDLE) {
                EXPECT_GE(left, 182) << "it went on within a degree";
            }
        }
        EXPECT_TRUE(f.IsActionDone());
        EXPECT_GT(steps, 1);
        EXPECT_LT(std::abs(Delta(want, f.m_aActualFacingDirection)), 182);
        EXPECT_EQ(0.0f, f.m_v3Velocity.x);
    }
}

// A hard stop's turn turns round the side the fielder wants to go: back over its left shoulder through its left,
// back over its right through its right, and ends facing back either way.
TEST_F(cFielderLocomotion, AHardStopTurnsRoundTheWayTheFielderWants)
{
    for (const int turn : {0x7000, -0x7000}) {
        SCOPED_TRACE(turn);
        AnimatedFielder a(1);
        cFielder& f = *a.fielder;
        f.SetFacingDirection(0x1000);
        f.m_aDesiredFacingDirection = static_cast<u16>(0x1000 + turn);
        f.SetHardStopTurnAnimState();
        ASSERT_EQ(ANIM_HARD_STOP_TURN, f.m_eAnimID);
        int halfWay = 0; // the turn when it is first more than a quarter round
        for (int step = 0; step < 40 && f.m_pCurrentAnimController->GetTime() < 1.0f; ++step) {
            f.cCharacter::Update(0.01f);
            const int turned = Delta(f.m_aActualFacingDirection, 0x1000);
            if (halfWay == 0 && std::abs(turned) > 0x4000)
                halfWay = turned;
        }
        EXPECT_EQ(1.0f, f.m_pCurrentAnimController->GetTime());
        EXPECT_NE(0, halfWay);
        EXPECT_EQ(turn > 0, halfWay > 0) << "it turned the other way round";
        EXPECT_GT(std::abs(Delta(f.m_aActualFacingDirection, 0x1000)), 0x7000) << "it ends facing back";
    }
}

// A fielder facing one way and asked to move at right angles strafes on the strafe clip at the strafe speed;
// asked to stop from above 3.1 it plays its strafe stop and settles to the idle strafe.
TEST_F(cFielderLocomotion, AStrafeRunSettlesToIdleWhenAskedToStop)
{
    AnimatedFielder a(2);
    cFielder& f = *a.fielder;
    f.InitActionRunning();
    ASSERT_EQ(ANIM_IDLE, f.m_eAnimID);
    f.m_aDesiredFacingDirection = 0;
    f.m_aDesiredMovementDirection = 0x4000; // to its left
    f.m_fDesiredSpeed = 3.5f;
    for (int step = 0; step < 60; ++step)
        a.Step();
    EXPECT_EQ(ANIM_RUN_STRAFE_LEFT, f.m_eAnimID);
    EXPECT_EQ(MOVEMENT_STRAFING, f.m_eMovementState);
    EXPECT_EQ(STRAFE_LEFT, f.mActionRunningVars.eLastStrafeDirection);
    EXPECT_NEAR(0x4000, f.m_aActualMovementDirection, 200);
    EXPECT_EQ(0, f.m_aActualFacingDirection) << "it keeps facing ahead";
    EXPECT_NEAR(3.5f, f.m_fActualSpeed, 0.05f);
    EXPECT_NEAR(1.0f, a.fielder->m_pCurrentAnimController->m_fPlaybackSpeedScale, 0.02f)
        << "the strafe clip travels at the strafe speed";

    f.m_fDesiredSpeed = 3.2f;
    a.Step(); // 3.2 keeps it strafing at its own speed
    f.m_fDesiredSpeed = 0.0f;
    f.m_fActualSpeed = 3.2f;
    a.Step();
    EXPECT_EQ(ANIM_RUN_STRAFE_STOP_LEFT, f.m_eAnimID);
    EXPECT_EQ(MOVEMENT_FROM_ANIM, f.m_eMovementState);
    for (int step = 0; step < 30 && f.m_eAnimID != ANIM_IDLE; ++step)
        a.Step();
    EXPECT_EQ(ANIM_IDLE, f.m_eAnimID);
    EXPECT_EQ(0.0f, f.m_fActualSpeed);
    EXPECT_EQ(ACTION_RUNNING, f.m_eActionState);
}

// Ten fielders on a circle, each sent across it by a queued run to a spot, step as the match steps them (one
// thought a step, the test moving each body by its velocity as the physics would): they steer round each other,
// reach their spots, stop and wait there.
TEST_F(cFielderLocomotion, TenFieldersWithQueuedRunsCrossAndStop)
{
    constexpr int kCount = 10;
    std::vector<std::unique_ptr<AnimatedFielder>> ten;
    std::vector<zkVector3> targets;
    for (int i = 0; i < kCount; ++i) {
        const int side = i < 5 ? 0 : 1;
        ten.push_back(std::make_unique<AnimatedFielder>(i % 5, side));
        cFielder& f = *ten.back()->fielder;
        if (i % 5 < 4) { // in its team's slots, so the others avoid it
            g_pTeams[side]->m_pPlayers[i % 5] = &f;
            g_pTeams[side]->m_pAIOrderedFielders[i % 5] = &f;
        }
        const float a = 6.2831853f * static_cast<float>(i) / kCount;
        f.SetPosition(V(7.0f * std::cos(a), 7.0f * std::sin(a)));
        targets.push_back(V(-7.0f * std::cos(a + 0.3f), -7.0f * std::sin(a + 0.3f)));
        FuzzyVariant where;
        where.SetVector(targets.back());
        f.QueueDesire(FIELDERDESIRE_RUN_TO_LOCATION, 6.0f, where, fvNotSet);
    }
    std::vector<float> ran(kCount, 0.0f);
    float closest = 100.0f;
    for (int step = 0; step < 400; ++step) {
        mGame.mThoughtsAllowedThisUpdate = 1;
        for (auto& a : ten)
            a->fielder->PreUpdate(kStep);
        for (auto& a : ten)
            a->fielder->Update(kStep);
        for (int i = 0; i < kCount; ++i) {
            cFielder& f = *ten[static_cast<size_t>(i)]->fielder;
            const zkVector3 v = f.m_v3Velocity;
            f.cCharacter::SetPosition(V(f.m_v3Position.x + v.x * kStep, f.m_v3Position.y + v.y * kStep));
            ran[static_cast<size_t>(i)] += std::hypot(v.x, v.y) * kStep;
            for (int j = 0; j < i; ++j) {
                const zkVector3& q = ten[static_cast<size_t>(j)]->fielder->m_v3Position;
                closest = std::min(closest, std::hypot(f.m_v3Position.x - q.x, f.m_v3Position.y - q.y));
            }
        }
    }
    for (int i = 0; i < kCount; ++i) {
        SCOPED_TRACE(i);
        const cFielder& f = *ten[static_cast<size_t>(i)]->fielder;
        const zkVector3& t = targets[static_cast<size_t>(i)];
        EXPECT_LT(std::hypot(f.m_v3Position.x - t.x, f.m_v3Position.y - t.y), 1.5f);
        EXPECT_GT(ran[static_cast<size_t>(i)], 12.0f);
        EXPECT_EQ(FIELDERDESIRE_WAIT, f.m_eFielderDesireState);
        EXPECT_LT(std::hypot(f.m_v3Velocity.x, f.m_v3Velocity.y), 0.05f) << "stopped";
        EXPECT_EQ(ANIM_IDLE, f.m_eAnimID);
    }
    EXPECT_GT(closest, 0.7f) << "they kept clear of each other";
    for (cTeam* team : g_pTeams)
        for (int i = 0; i < 4; ++i)
            team->m_pPlayers[i] = team->m_pAIOrderedFielders[i] = &F(team->m_nSide, i);
}

} // namespace
