// The ball's launches, shots, aiming, perfect passes, trails and effect tear-down, on the real physics world.
#include "global/src/ai/cBall.h"

#include "engine/global/src/core/zkMath.h"
#include "global/src/ai/AIPadManager.h"
#include "global/src/ai/GameTweaks.h"
#include "global/src/ai/Goalie.h"
#include "global/src/ai/CharacterTemplates.h"
#include "global/src/ai/cField.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/cGame.h"
#include "global/src/audio/Audio.h"
#include "global/src/audio/SoundIDs.h"
#include "engine/global/src/core/zkString.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/world/BlurManager.h"
#include "tests/CallTraceHelpers.h"
#include "tests/global/src/pad/FakePad.h"
#include "tests/global/src/physics/BallTestWorld.h"
#include "tests/global/src/world/TrailTestHelpers.h"
#include "tests/global/src/ai/MatchSoundsFake.h"

#include <cmath>
#include <cstring>

namespace {

// Returns the out-parameter result by value, so a check can read a single component inline.
zkVector3 Spin(const PhysicsAIBall* body)
{
    zkVector3 w;
    body->GetAngularVelocity(&w);
    return w;
}

// The sounds fake is the first base, so it is constructed before the ball world and destroyed
// after it.
class cBallShotTest : private MatchSoundsFake::Scoped, public BallTestWorld {
protected:
    void SetUp() override
    {
        BallTestWorld::SetUp();
        mGame.m_eGameState = cGame::GS_GAMEPLAY;
        // The global points into the fixture itself, so it is valid only while the test object
        // lives, and TearDown has to clear it.
        g_pGame = &mGame;
        mPasser.m_eClassType = FIELDER;
        mReceiver.m_eClassType = FIELDER;
        mReceiver.mIndex = 1;
        // This number is what the pass events report as the passer's controller ID; a passer
        // without a pad reports -1.
        mPad.m_nPadNum = 2;
        mAIPad.m_pGlobalPad = &mPad;
    }
    void TearDown() override
    {
        g_pGame = nullptr;
        // Tests slow the global clock and reseed the shared generator. Both outlive the fixture,
        // so they are put back here even when a test stops early at a failed ASSERT.
        MatchClock::mTimeScale = 1.0f;
        zkDefaultSeed = 0x12345678u;
        BallTestWorld::TearDown();
        // Trails are held by the manager and not by the fixture, so those a test leaves behind are
        // dropped here.
        BlurManager::Shutdown();
    }

    cGame mGame;
    cFielder mPasser;
    cFielder mReceiver;
    FakePad mPad;
    cAIPad mAIPad; // the controller slot holding mPad
};

// The expected axis is up cross velocity: (0,0,1) x (10,0,0) points along +y, so forward spin is
// positive there and back spin negative. For a vertical flight that product is zero, hence no spin
// in either kind.
TEST_F(cBallShotTest, LaunchSpinFollowsTheKind)
{
    struct Case {
        const char* what;
        eSpinType spin;
        zkVector3 v;
        float sign; // of w.y for a flight along +x; 0 for no spin
    };
    for (const Case c : {Case{"back", SPINTYPE_BACK, V3(10, 0, 0), -1.0f},
                         Case{"forward", SPINTYPE_FORWARD, V3(10, 0, 0), 1.0f},
                         Case{"back, vertical", SPINTYPE_BACK, V3(0, 0, 10), 0.0f},
                         Case{"forward, vertical", SPINTYPE_FORWARD, V3(0, 0, 10), 0.0f},
                         Case{"none", SPINTYPE_NONE, V3(10, 0, 0), 0.0f}}) {
        SCOPED_TRACE(c.what);
        g_pBall->SetPosition(V3(1, 2, 0.18f));
        mpBody->m_bUseAngularVel = false;
        // The counter keeps growing over the cases, so each case compares with its own starting
        // value.
        const s32 changes = g_pBall->m_bBallPathChangeCount;
        g_pBall->ShootRelease(c.v, c.spin);
        const zkVector3 w = Spin(mpBody);
        EXPECT_EQ(0.0f, w.x);
        EXPECT_EQ(0.0f, w.z);
        if (c.sign == 0.0f) {
            EXPECT_EQ(0.0f, w.y);
        } else {
            // The size of the spin is drawn at random, so only a band can be checked. Dividing by
            // the speed of 10 and applying the sign lets both kinds share it: a back spin of w.y =
            // -15 gives -1 * -15 / 10 = 1.5, inside 0.5 to 2.5.
            const float s = c.sign * w.y / 10.0f;
            EXPECT_GE(s, 0.5f);
            EXPECT_LE(s, 2.5f);
        }
        EXPECT_TRUE(Same(c.v, mpBody->GetLinearVelocity()));
        // Body and ball each hold a velocity, and a launch has to leave the two equal.
        EXPECT_TRUE(Same(c.v, g_pBall->m_v3Velocity));
        // The spin goes live a little later; the path changed; the kick is the new shot origin.
        EXPECT_GT(mpBody->m_fSpinTimer, 0.0f);
        EXPECT_EQ(changes + 1, g_pBall->m_bBallPathChangeCount);
        EXPECT_TRUE(Same(V3(1, 2, 0.18f), g_pBall->m_v3ShotOrigin));
    }

    // The draw comes from the shared seed: the same seed, the same spin.
    zkDefaultSeed = 777u;
    g_pBall->ShootRelease(V3(10, 0, 0), SPINTYPE_FORWARD);
    const float first = Spin(mpBody).y;
    // The first release has already drawn from the seed, so it is set back before the second;
    // otherwise the two spins would come from different draws.
    zkDefaultSeed = 777u;
    g_pBall->ShootRelease(V3(10, 0, 0), SPINTYPE_FORWARD);
    EXPECT_EQ(first, Spin(mpBody).y);

    // A given spin, and the rolling spin slightly under the roll.
    const zkVector3 given = V3(1, 2, 3);
    // Only the PARAMETER kind is given a spin through the pointer here; the other kinds are called
    // with null.
    g_pBall->SetVelocity(V3(5, 0, 0), SPINTYPE_PARAMETER, &given);
    EXPECT_TRUE(Same(given, Spin(mpBody)));
    g_pBall->SetVelocity(V3(5, 0, 0), SPINTYPE_ROLLING, nullptr);
    zkVector3 roll;
    // The body works out the roll from its present linear velocity, so this has to follow
    // SetVelocity. The ball is then expected to turn at 92% of that roll.
    mpBody->CalcAngularFromLinearVelocity(roll);
    EXPECT_NEAR(0.92f * roll.y, Spin(mpBody).y, 1e-4f);
}

// Both ways of setting the velocity start from the same curving, damaging chip shot. ShootRelease
// must wipe all four fields, while SetVelocity must leave them as they were, so a caller that only
// corrects the velocity keeps the shot's character.
TEST_F(cBallShotTest, PlainReleaseEndsCurveAndDamageButSetVelocityDoesNot)
{
    for (const bool release : {true, false}) {
        SCOPED_TRACE(release);
        mpBody->m_bUseMagnusEffect = true;
        g_pBall->mbCanDamage = g_pBall->mbIsChipShot = true;
        g_pBall->mpDamageTarget = &mReceiver;
        if (release)
            g_pBall->ShootRelease(V3(5, 0, 1), SPINTYPE_NONE);
        else
            g_pBall->SetVelocity(V3(5, 0, 1), SPINTYPE_NONE, nullptr);
        // The expected value reads as "survived": false after a release, true after a plain
        // SetVelocity.
        EXPECT_EQ(!release, mpBody->m_bUseMagnusEffect);
        EXPECT_EQ(!release, g_pBall->mbCanDamage);
        EXPECT_EQ(!release, g_pBall->mbIsChipShot);
        EXPECT_EQ(release ? nullptr : &mReceiver, g_pBall->mpDamageTarget);
    }
}

TEST_F(cBallShotTest, ShootAtFastReachesTheTargetInTheTime)
{
    g_pBall->SetPosition(V3(-3, 1, 0.18f));
    zkVector3 v;
    // The answer comes back through v and the ball itself stays at rest. Covering 10 m in 1 s
    // would take 10 m/s at constant speed; the expected 10.51 is about 5% more.
    g_pBall->ShootAtFast(v, V3(7, 1, 0.18f), 1.0f);
    EXPECT_NEAR(10.51f, v.x, 0.01f);
    // Start and target share y = 1, so the sideways part must be exactly zero, not merely small.
    EXPECT_EQ(0.0f, v.y);
    EXPECT_NEAR(7.29f, v.z, 0.02f);
    // Nothing was launched.
    EXPECT_TRUE(Same(V3(0, 0, 0), mpBody->GetLinearVelocity()));

    // No time left: one step's time, a finite answer toward the target.
    for (const float t : {0.0f, -1.0f}) {
        g_pBall->ShootAtFast(v, V3(7, 1, 0.18f), t);
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.z)) << t;
        // Dividing the 10 m by the given time would yield infinity for 0 and a backward -10 for
        // -1. With one short step as the time the speed is large, finite and still along +x.
        EXPECT_GT(v.x, 100.0f) << t;
    }
}

// The rows vary the previous owner and the shoot-to-score flag. The shooter is set in all of them,
// so the scripted row shows that the previous owner, not the shooter, decides whether a goalkeeper
// is warned.
TEST_F(cBallShotTest, ShotSetsItsStateAndWarnsTheDefendingGoalkeeper)
{
    CreateCharacters();
    mPasser.m_pTeam = g_pTeams[0];
    struct Case {
        const char* what;
        cPlayer* prevOwner;
        bool shootToScore;
        const char* warned; // null: nobody
    };
    for (const Case c : {Case{"shot", &mPasser, false, "Goalie::InitActionSaveSetup"},
                         Case{"shoot-to-score", &mPasser, true, "Goalie::InitActionSTSSetup"},
                         Case{"scripted", nullptr, false, nullptr}}) {
        SCOPED_TRACE(c.what);
        g_pBall->m_pPrevOwner = c.prevOwner;
        // Shoot clears the shooter, so it has to be set again for each case.
        g_pBall->m_pShooter = &mPasser;
        g_pBall->SetPosition(V3(0, 0, 1.5f));
        // The step counter is static and keeps its total, so only the difference across the shot
        // tells whether a prediction ran.
        const u32 stepsBefore = FakeBallWorld::msPredictionSteps;
        // Opened after the case is set up and closed with it, so the names read below belong to
        // this one shot.
        ScopedCallTrace trace;
        // The spin vector is zero, which makes this a straight shot. The last two flags end up as
        // the perfect and chip marks checked below.
        g_pBall->Shoot(V3(20, 0, 3), V3(0, 0, 0), SPINTYPE_NONE, c.shootToScore, true, true);
        EXPECT_NEAR(1.5f, g_pBall->m_tShotTimer.GetSeconds(), 1e-3f);
        EXPECT_NEAR(0.1f, g_pBall->m_tNoPickupTimer.GetSeconds(), 1e-3f);
        EXPECT_EQ(c.shootToScore, g_pBall->mbIsShootToScoreShot);
        EXPECT_TRUE(g_pBall->mbIsPerfectShot && g_pBall->mbIsChipShot);
        EXPECT_EQ(nullptr, g_pBall->m_pShooter);
        // A straight shot keeps its velocity and never asks the prediction world.
        EXPECT_TRUE(Same(V3(20, 0, 3), mpBody->GetLinearVelocity()));
        EXPECT_EQ(stepsBefore, FakeBallWorld::msPredictionSteps);
        const std::vector<std::string> warned = TraceNamesOf({"Goalie::InitActionSaveSetup", "Goalie::InitActionSTSSetup"});
        if (c.warned == nullptr) {
            EXPECT_TRUE(warned.empty());
        } else {
            // Stops the test on a wrong count, since the next line reads the first element.
            ASSERT_EQ(1u, warned.size());
            EXPECT_EQ(c.warned, warned[0]);
            // The other side's goalkeeper.
            EXPECT_EQ(9.0f, zkCallTrace::Get(static_cast<u32>(zkCallTrace::Find(c.warned))).mfValue);
        }
    }
    DestroyCharacters();
}

// The first two rows mirror each other: the ball starts 0.2 m inside a touchline, flies outward at
// 2 m/s and aims 3 m beyond the line. The third starts at midfield with no sideways part at all,
// so any sideways speed afterwards comes from the re-aiming.
TEST_F(cBallShotTest, CurvingShotIsReAimedAndLeavesTheTouchlineInward)
{
    // Positions are taken relative to the field's own touchline, so the rows hold whatever the
    // pitch width is.
    const float s = cField::GetSidelineY(1u);
    struct Case {
        const char* what;
        zkVector3 from;
        zkVector3 v;
        zkVector3 target;
    };
    for (const Case c : {Case{"near the positive touchline, aiming out", V3(0, s - 0.2f, 0.5f), V3(15, 2, 0.2f),
                              V3(15, s + 3.0f, 0.5f)},
                         Case{"near the negative touchline, aiming out", V3(0, 0.2f - s, 0.5f), V3(15, -2, 0.2f),
                              V3(15, -s - 3.0f, 0.5f)},
                         Case{"midfield, low", V3(0, 0, 0.5f), V3(15, 0, 0.2f), V3(15, 0, 0.5f)}}) {
        SCOPED_TRACE(c.what);
        g_pBall->WarpTo(c.from);
        // Shoot has no target parameter, so the aim point is put into the ball before the call.
        g_pBall->m_v3ShotTarget = c.target;
        // The curve flag goes with the spin of 20 about the vertical passed below; the straight
        // shot in the test above has zero spin and runs no prediction.
        mpBody->m_bUseMagnusEffect = true;
        const u32 stepsBefore = FakeBallWorld::msPredictionSteps;
        g_pBall->Shoot(c.v, V3(0, 0, 20), SPINTYPE_PARAMETER, false, false, false);
        // More steps than before prove that the prediction world was consulted for the new aim.
        EXPECT_GT(FakeBallWorld::msPredictionSteps, stepsBefore);
        const zkVector3 v = mpBody->GetLinearVelocity();
        EXPECT_TRUE(Same(v, g_pBall->m_v3Velocity));
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
        // Below 1 m the shot leaves rising at 1 m/s at least.
        EXPECT_GE(v.z, 1.0f);
        // The starting side picks the expected direction. From the positive touchline the
        // requested +2 m/s must turn into -0.1 or less, and the negative side is the mirror image.
        if (c.from.y > 0.0f) {
            EXPECT_LE(v.y, -0.1f);
        } else if (c.from.y < 0.0f) {
            EXPECT_GE(v.y, 0.1f);
        } else {
            // Aimed straight ahead, the curving ball is launched off to the side it does not curve to.
            EXPECT_NE(0.0f, v.y);
        }
    }
}

TEST_F(cBallShotTest, PerfectPassFlagPostsItsEventsOnChangeOnly)
{
    mPasser.m_pController = &mAIPad;
    g_pBall->SetOwner(&mPasser);
    // Owner and target are in place before the flag changes, because the start event is expected
    // to carry both.
    g_pBall->SetPassTarget(&mReceiver, V3(3, 4, 0), false);
    g_pBall->SetPerfectPass(true, true); // silenced
    g_pBall->SetPerfectPass(true, false); // unchanged
    // Delivers what was posted, so the empty list below means that nothing was posted and not that
    // it is still waiting.
    Dispatch();
    EXPECT_TRUE(g_pBall->mbIsPerfectPass);
    EXPECT_TRUE(mEvents.mPasses.empty());

    // The flag is on at this point, so this pair makes two real changes: on to off posts the end
    // event, off to on the start event, in that order.
    g_pBall->SetPerfectPass(false, false);
    g_pBall->SetPerfectPass(true, false);
    Dispatch();
    ASSERT_EQ(2u, mEvents.mPasses.size());
    // Ids and pass data are recorded in step, so index 0 is the end event and index 1 the start
    // event in both lists.
    EXPECT_EQ((std::vector<u32>{GE_PERFECT_PASS_OVER, GE_PERFECT_PASS}), mEvents.mIds);
    // Over: the previous owner (none yet), no target. Start: the owner, its target and its pad.
    EXPECT_EQ(nullptr, mEvents.mPasses[0].pPasser);
    EXPECT_EQ(-1, mEvents.mPasses[0].mPasserControllerID);
    EXPECT_EQ(&mPasser, mEvents.mPasses[1].pPasser);
    EXPECT_EQ(&mReceiver, mEvents.mPasses[1].pTarget);
    EXPECT_EQ(2, mEvents.mPasses[1].mPasserControllerID);
}

TEST_F(cBallShotTest, ClearingEffectsRestoresTimeAndEndsEverything)
{
    cFielder watcher; // a fielder on the field, whose ball-shot effects end
    watcher.m_eClassType = FIELDER;
    // The global table now points at a local fielder; the entry is cleared at the end of the test,
    // before that fielder goes out of scope.
    g_pCharacters[0] = &watcher;
    struct Case {
        float scale;
        bool perfect;
        bool human;
    };
    // Slow motion and a perfect pass are combined in all four ways, because the fade depends on
    // the first alone, the end event on the second alone, and stopping the filter sound on both.
    for (const Case c : {Case{1.0f, false, false}, Case{1.0f, true, true}, Case{0.5f, false, false},
                         Case{0.5f, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.scale << " " << c.perfect);
        // Starts each case with an empty record, so the event counts below are per case.
        mEvents = PostedEvents();
        mPasser.m_pController = c.human ? &mAIPad : nullptr;
        g_pBall->m_pPrevOwner = &mPasser;
        MatchClock::mTimeScale = c.scale;
        // Set silently, so the start of the pass posts nothing and the end event is the only one
        // that can be counted.
        g_pBall->SetPerfectPass(c.perfect, true);
        g_pBall->mbIsVolleyPass = true;
        g_pBall->InitiateBallBlur(BALL_EFFECT_PERFECT_PASS, nullptr);
        // The ball drops its own pointer during the clearing while the handler lives on to fade,
        // so the address is kept here for the later checks.
        BlurHandler* trail = g_pBall->m_pBlurHandler;
        ScopedCallTrace trace;
        g_pBall->ClearBallEffects();
        Dispatch();

        EXPECT_EQ(c.scale < 1.0f ? 1u : 0u, zkCallTrace::CountOf("Audio::FadeFilterFromCurrentToZero"));
        // Find gives a negative index when the call was not traced, so the index is tested before
        // Get uses it. The recorded value then tells whether the sound stopped was the filter's.
        const s32 stop = zkCallTrace::Find("gStadGenSFX.Stop");
        const bool filterStopped =
            stop >= 0 && zkCallTrace::Get(static_cast<u32>(stop)).mfValue == static_cast<float>(WORLDSFX_FILTER_START);
        EXPECT_EQ(c.scale < 1.0f && c.perfect, filterStopped);
        EXPECT_EQ(1.0f, MatchClock::mTimeScale);
        // The trail fades out over half a second.
        EXPECT_EQ(nullptr, g_pBall->m_pBlurHandler);
        EXPECT_TRUE(trail->m_bDying);
        EXPECT_EQ(0.5f, trail->m_fTimeToDie);
        // The six groups end on the fielder, the one-timer's last.
        EXPECT_EQ(6u, zkCallTrace::CountOf("cCharacter::EndEffect"));
        EXPECT_STREQ("ball_shot_onetimer", cCharacter::sLastEffectName);
        // Exactly one end-of-perfect-pass event, naming the passer and its pad.
        ASSERT_EQ(c.perfect ? 1u : 0u, mEvents.mPasses.size());
        if (c.perfect) {
            EXPECT_EQ(GE_PERFECT_PASS_OVER, mEvents.mIds[0]);
            EXPECT_EQ(&mPasser, mEvents.mPasses[0].pPasser);
            EXPECT_EQ(nullptr, mEvents.mPasses[0].pTarget);
            EXPECT_EQ(c.human ? 2 : -1, mEvents.mPasses[0].mPasserControllerID);
        }
        EXPECT_FALSE(g_pBall->mbIsPerfectPass || g_pBall->mbIsVolleyPass);
    }
    g_pCharacters[0] = nullptr;
}

// The shoot-to-score kinds take their width and length from the match's tuning; the other kinds
// have a fixed 0.18 and 30 points. Of the streaks, only the plain one, shared by regular and
// one-timer shots, is not additive.
TEST_F(cBallShotTest, EachKickDrawsItsTrail)
{
    GameTweaks& tweaks = *mGame.m_pGameTweaks;
    // Chosen to differ from the built-in 0.3 and 30, so the checks can tell which source was used.
    tweaks.fShootToScoreBallBlurWidth = 0.45f;
    tweaks.nShootToScoreBallBlurLength = 12;
    struct Case {
        eBallShotEffectType kind;
        const char* texture;
        float width;
        s32 points;
        bool additive;
    };
    for (const Case c : {Case{BALL_EFFECT_S2S_SUPER_SHOT, "global/shoottoscorestreak", 0.45f, 12, true},
                         Case{BALL_EFFECT_S2S_SHOT, "global/shoottoscorestreak", 0.45f, 12, true},
                         Case{BALL_EFFECT_PERFECT_SHOT, "global/greenshotstreak", 0.18f, 30, true},
                         Case{BALL_EFFECT_PERFECT_PASS, "global/perfectpassstreak", 0.18f, 30, true},
                         Case{BALL_EFFECT_CHIP_SHOT, "global/blueshotstreak", 0.18f, 30, true},
                         Case{BALL_EFFECT_REGULAR_SHOT, "global/shotstreak", 0.18f, 30, false},
                         Case{BALL_EFFECT_ONETIMER_SHOT, "global/shotstreak", 0.18f, 30, false}}) {
        SCOPED_TRACE(c.kind);
        // No character is passed, so the shoot-to-score kinds fall back to the common streak and
        // not a team's own.
        g_pBall->InitiateBallBlur(c.kind, nullptr);
        const BlurHandler* h = g_pBall->m_pBlurHandler;
        ASSERT_NE(nullptr, h);
        EXPECT_EQ(zkStringLowerHash(c.texture), h->m_uTexHashID);
        EXPECT_EQ(c.width, h->m_fLineWidth);
        EXPECT_EQ(c.points, h->m_maxPositionEntries);
        EXPECT_EQ(c.additive, h->m_bAdditive);
    }
    // Without the match's tuning the shoot-to-score trail takes the built-in size.
    g_pGame = nullptr;
    g_pBall->InitiateBallBlur(BALL_EFFECT_S2S_SHOT, &mPasser);
    // Restored straight after the call, so only the creation of the trail runs without a game.
    g_pGame = &mGame;
    EXPECT_EQ(0.3f, g_pBall->m_pBlurHandler->m_fLineWidth);
    EXPECT_EQ(30, g_pBall->m_pBlurHandler->m_maxPositionEntries);
    EXPECT_EQ(zkStringLowerHash("global/shoottoscorestreak"), g_pBall->m_pBlurHandler->m_uTexHashID);
}

TEST_F(cBallShotTest, TrailIsFedEachStepAndEndsAsAsked)
{
    // The handler counts below are absolute, so the manager has to start out empty.
    BlurManager::Shutdown();
    g_pBall->InitiateBallBlur(BALL_EFFECT_REGULAR_SHOT, nullptr);
    BlurHandler* first = g_pBall->m_pBlurHandler;
    LookObliquely();
    for (float x : {0.0f, 0.5f}) {
        g_pBall->SetPosition(V3(x, 0, 0.5f));
        g_pBall->SetVelocity(V3(25, 0, 0), SPINTYPE_NONE, nullptr);
        // The update samples the ball as it stands, so position and velocity are set first. Two
        // rounds give the two pairs counted below.
        g_pBall->PostPhysicsUpdate(0.02f);
        ExpectLatestStep(*first, V3(x, 0, 0.5f), V3(25, 0, 0), "the ball's step");
    }
    EXPECT_EQ(2, first->GetNumPairs());

    // A new trail fades the old one over 0.15 s.
    g_pBall->InitiateBallBlur(BALL_EFFECT_CHIP_SHOT, nullptr);
    EXPECT_NE(first, g_pBall->m_pBlurHandler);
    EXPECT_TRUE(first->m_bDying);
    EXPECT_EQ(0.15f, first->m_fTimeToDie);
    EXPECT_EQ(2u, BlurManager::GetNumHandlers());
    // 0.2 s is longer than the 0.15 s fade, so the old trail is gone after this while the new one,
    // which is not dying, remains.
    BlurManager::Update(0.2f);
    EXPECT_EQ(1u, BlurManager::GetNumHandlers());

    // Leaving play removes it at once; with no trail nothing happens.
    g_pBall->KillBlurHandler();
    EXPECT_EQ(nullptr, g_pBall->m_pBlurHandler);
    EXPECT_EQ(0u, BlurManager::GetNumHandlers());
    g_pBall->KillBlurHandler();
    g_pBall->ClearBallEffects();
    // With no trail, the update must neither fail nor create one.
    g_pBall->PostPhysicsUpdate(0.02f);
    EXPECT_EQ(0u, BlurManager::GetNumHandlers());
}

// A team's own streak needs a captain, except for the mystery team, whose non-captain gets one
// too. A non-captain of another team, an invalid team and the number 9 all fall back to the common
// streak.
TEST_F(cBallShotTest, ShootToScoreTrailOfACaptainIsItsTeams)
{
    GameInfoManager::CreateInstance();
    GameInfoManager* info = GameInfoManager::Instance();
    info->SetMode(GameInfoManager::GM_FRIENDLY);
    // Team slot 1 is the side whose team ID is set through SetTeam(1, ...) below; the two have to
    // agree for the lookup to find it.
    mPasser.m_pTeam = g_pTeams[1];
    struct Case {
        bool captain;
        s32 team;
        const char* texture;
    };
    for (const Case c : {Case{true, TEAM_BRUMM, "global/brummshoottoscorestreak"},
                         Case{true, TEAM_SKELVIN, "global/skshoottoscorestreak"},
                         Case{false, TEAM_MYSTERY, "global/mysshoottoscorestreak"},
                         Case{false, TEAM_VESSA, "global/shoottoscorestreak"},
                         Case{true, TEAM_INVALID, "global/shoottoscorestreak"},
                         Case{true, 9, "global/shoottoscorestreak"}}) {
        SCOPED_TRACE(c.team);
        // The character class decides who counts as a captain: BRUMM does here, PUFFET does not.
        mPasser.m_eCharacterClass = c.captain ? BRUMM : PUFFET;
        info->SetTeam(1, static_cast<eTeamID>(c.team));
        // Makes sure the odd IDs were stored as given; otherwise the texture check would be
        // testing some other team.
        ASSERT_EQ(c.team, info->GetTeam(1));
        g_pBall->InitiateBallBlur(BALL_EFFECT_S2S_SHOT, &mPasser);
        EXPECT_EQ(zkStringLowerHash(c.texture), g_pBall->m_pBlurHandler->m_uTexHashID);
        // The super shot always draws the common trail.
        g_pBall->InitiateBallBlur(BALL_EFFECT_S2S_SUPER_SHOT, &mPasser);
        EXPECT_EQ(zkStringLowerHash("global/shoottoscorestreak"), g_pBall->m_pBlurHandler->m_uTexHashID);
    }
    GameInfoManager::DestroyInstance();
}

TEST_F(cBallShotTest, EndingThePassStopsTheSoundOnTheBall)
{
    const u32 voice = 0x1234u;
    // The voice is written straight into the ball, so no real sound has to be started for the stop
    // to be seen.
    g_pBall->m_uVoiceID = voice;
    g_pBall->SetPassTarget(&mReceiver, V3(1, 1, 0), false);
    {
        ScopedCallTrace trace;
        g_pBall->ClearPassTarget();
        const s32 stop = zkCallTrace::Find("Audio::StopSFX");
        ASSERT_GE(stop, 0);
        // The trace stores its values as floats; 0x1234 is 4660, which a float holds exactly, so
        // equality is reliable.
        EXPECT_EQ(static_cast<f32>(voice), zkCallTrace::Get(static_cast<u32>(stop)).mfValue);
    }
    // Zero marks "no sound", and it is what keeps the second clearing below from stopping the same
    // voice again.
    EXPECT_EQ(0u, g_pBall->m_uVoiceID);
    // No sound: nothing to stop.
    ScopedCallTrace trace;
    g_pBall->ClearPassTarget();
    EXPECT_EQ(0u, zkCallTrace::CountOf("Audio::StopSFX"));
}

} // namespace
