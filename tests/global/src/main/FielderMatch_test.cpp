// A person's fielder in a whole headless match on the default disc, its controller scripted: the kick-off pass that
// a team-mate traps, a wound-up shot, a one-touch request, a captain's shoot-to-score; and the keepers' distribution
// on the generated clips.
#include "engine/global/src/clock/zkClock.h"
#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/eventman/zkEventManager.h"
#include "engine/global/src/sanim/SAnimController.h"
#include "global/src/ai/AIPadManager.h"
#include "global/src/ai/AnimTables.h"
#include "global/src/ai/CharacterTweaks.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/GameTweaks.h"
#include "global/src/ai/Goalie.h"
#include "global/src/ai/GoalieSave.h"
#include "global/src/ai/LooseBallAnims.h"
#include "global/src/ai/ShotMeter.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/cField.h"
#include "global/src/ai/cGame.h"
#include "global/src/ai/cTeam.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/camera/cCameraManager.h"
#include "global/src/gevent/GameEventData.h"
#include "global/src/gevent/GameEvents.h"
#include "global/src/main/FixedUpdateTask.h"
#include "global/src/main/ParticleUpdateTask.h"
#include "global/src/main/main.h"
#include "global/src/physics/PhysicsFakeBall.h"
#include "global/src/pad/PadActions.h"
#include "global/src/render/PresentationHandlers.h"
#include "global/src/world/WorldManager.h"
#include "tests/global/src/main/DefaultDiscGame.h"
#include "tests/global/src/pad/FakePad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// A scripted controller answering per action (the match asks for actions, not buttons): one bit per action for the
// edges and for the held actions.
class ActionPad : public FakePad {
public:
    bool IsPressed(int action, bool) override { return Has(mHeldActions, action); }
    f32 GetPressure(int action, bool remap) override { return IsPressed(action, remap) ? 1.0f : 0.0f; }
    bool PlatJustPressed(int action, bool) override { return Has(mJustPressedActions, action); }
    static u64 Bit(int action) { return u64{1} << action; }

    u64 mHeldActions = 0;
    u64 mJustPressedActions = 0;

private:
    static bool Has(u64 set, int action) { return action >= 0 && action < 64 && (set & Bit(action)) != 0; }
};

class FielderMatchTest : public DefaultDiscGameTest {
protected:
    // An event and the players its record names.
    struct Posted {
        u32 id;
        const cPlayer* who;    // passer, receiver or shooter
        const cPlayer* target; // of a pass
    };

    void SetUp() override
    {
        // The default disc: the generated class set's clips and triggers and the characters' tuning.
        DefaultDiscGameTest::SetUp();
        SetStartupOverrides({{"skipfe", "true"}, {"draw", "false"}, {"DisableComListener", "true"},
                             {"no_audio", "true"}, {"no_presentation", "true"}, {"Game Duration", "60"},
                             {"seed", mSeed}});
        MainStart();
        // Controller 0 is the scripted pad, from the first frame on.
        mPad.m_nPadNum = 0;
        mpSavedPad = cPadManager::m_aPads[0];
        cPadManager::m_aPads[0] = &mPad;
        AIPadManager::mAIPads[0].m_pGlobalPad = &mPad;
        GameInfoManager::Instance()->SetPlayingSide(0, 0); // a person plays the home side
        MainPass();
        ASSERT_NE(nullptr, g_pGame);
        g_pEventManager->AddEventHandler(Collect, this, 0xFFFFFFFFu);
    }
    void TearDown() override
    {
        cPadManager::m_aPads[0] = mpSavedPad;
        AIPadManager::mAIPads[0].m_pGlobalPad = mpSavedPad;
        DefaultDiscGameTest::TearDown();
        Presentation::Instance()->Reset();
    }

    static void Collect(Event* event, void* param)
    {
        auto& self = *static_cast<FielderMatchTest*>(param);
        Posted p{event->m_uEventID, nullptr, nullptr};
        if (EventData* d = event->GetData()) {
            if (d->GetID() == PassBallData::kTypeID) {
                p.who = static_cast<PassBallData*>(d)->pPasser;
                p.target = static_cast<PassBallData*>(d)->pTarget;
            } else if (d->GetID() == ReceiveBallData::kTypeID) {
                p.who = static_cast<ReceiveBallData*>(d)->pReceiver;
            } else if (d->GetID() == ShotAtGoalData::kTypeID) {
                p.who = static_cast<ShotAtGoalData*>(d)->pShooter;
            }
        }
        self.mPosted.push_back(p);
    }
    // The index of the first event `id` from `from` on whose record names `who` (any player when null); -1 if none.
    int Find(u32 id, const cPlayer* who, size_t from = 0) const
    {
        for (size_t i = from; i < mPosted.size(); ++i)
            if (mPosted[i].id == id && (who == nullptr || mPosted[i].who == who))
                return static_cast<int>(i);
        return -1;
    }
    // Runs frames until `done` holds (at most `limit`); whether it does.
    static bool RunUntil(const std::function<bool()>& done, int limit)
    {
        for (int i = 0; i < limit && !done(); ++i)
            MainPass();
        return done();
    }
    // Presses `action` (an edge, held on) until `taken` holds, at most 60 frames; then the edge ends.
    bool Press(ePadActions action, const std::function<bool()>& taken)
    {
        mPad.mJustPressedActions = ActionPad::Bit(action);
        mPad.mHeldActions |= ActionPad::Bit(action);
        const bool ok = RunUntil(taken, 60);
        mPad.mJustPressedActions = 0;
        return ok;
    }
    static bool Receiving(const cFielder* f)
    {
        return f->m_eFielderDesireState == FIELDERDESIRE_RECEIVE_PASS_FROM_RUN ||
               f->m_eFielderDesireState == FIELDERDESIRE_RECEIVE_PASS_FROM_IDLE;
    }
    // The home captain, on the scripted controller, kicks off with a pass; the receiver it passed to.
    cFielder* KickOffPass()
    {
        auto* kicker = static_cast<cFielder*>(g_pTeams[0]->GetCaptain());
        EXPECT_TRUE(RunUntil([kicker] { return kicker->mbCanKickoff && kicker->m_pBall != nullptr; }, 2000));
        EXPECT_EQ(&mPad, kicker->GetGlobalPad()) << "the kicker is the person's";
        EXPECT_TRUE(Press(PAD_PASS, [kicker] { return !kicker->mbCanKickoff; }));
        mPad.mHeldActions = 0;
        EXPECT_TRUE(RunUntil([this] { return Find(GE_PASS, nullptr) >= 0; }, 120));
        const int pass = Find(GE_PASS, nullptr);
        if (pass < 0)
            return nullptr;
        EXPECT_EQ(kicker, mPosted[static_cast<size_t>(pass)].who);
        auto* receiver = const_cast<cFielder*>(static_cast<const cFielder*>(mPosted[static_cast<size_t>(pass)].target));
        EXPECT_NE(kicker, receiver);
        EXPECT_EQ(kicker->m_pTeam, receiver->m_pTeam);
        return receiver;
    }

    // The home captain, on the scripted controller, sets off with the ball from the kick-off and is put in the
    // opponents' half, `share` of the way to their net, with its opponents frozen, so that none checks it off the
    // ball during the wind-up.
    cFielder* CaptainInTheOpponentsHalf(float share)
    {
        auto* captain = static_cast<cFielder*>(g_pTeams[0]->GetCaptain());
        EXPECT_TRUE(RunUntil([captain] { return captain->mbCanKickoff && captain->m_pBall != nullptr; }, 2000));
        mPad.mAxes[0] = 1.0f; // the stick pushed: the kicker sets off with the ball
        EXPECT_TRUE(RunUntil([captain] { return !captain->mbCanKickoff; }, 60));
        mPad.mAxes[0] = 0.0f;
        EXPECT_EQ(captain, g_pBall->m_pOwner);
        const float net = captain->m_pTeam->GetOtherNet()->m_v3NetLocation.x;
        captain->SetPosition(zkVector3{{{share * net, 0.0f, captain->m_v3Position.z}}});
        for (int i = 0; i < 4; ++i)
            if (cFielder* f = g_pTeams[1]->GetFielder(i))
                f->m_tFrozenTimer.SetSeconds(2.5f);
        return captain;
    }
    // One press of shoot during `captain`'s shoot-to-score meter, as a person times it: the first press (the jump)
    // on the meter's way up, the second (the strike) on its way down, in the step whose meter value lies at a
    // distance in [near, far) from `value`. The meter moves by a fixed amount each step, so the press goes in just
    // before the step that will show such a value. False when the meter passes without one (or the press was
    // taken already).
    bool PressOnTheMeter(cFielder* captain, bool first, float value, float near, float far)
    {
        auto& v = captain->mActionShootToScoreVars;
        const float& taken = first ? v.fFrameButtonDownTime1 : v.fFrameButtonDownTime2;
        float last = v.fMeterFractionTime;
        float step = 0.0f;
        for (int i = 0; i < 900 && captain->m_eActionState == ACTION_SHOOT_TO_SCORE && taken < 0.0f; ++i) {
            const float now = v.fMeterFractionTime;
            if (now != last) {
                step = now - last;
                last = now;
            }
            if (first ? step > 0.0f : step < 0.0f) {
                const float next = now + step;
                const float off = std::fabs(value - next);
                if (off >= near && off < far)
                    return Press(PAD_SHOOT, [&taken] { return taken >= 0.0f; });
                if (first ? next > value + far : next < value - far)
                    return false;
            }
            MainPass();
        }
        return false;
    }
    int Count(u32 id) const
    {
        return static_cast<int>(
            std::count_if(mPosted.begin(), mPosted.end(), [id](const Posted& p) { return p.id == id; }));
    }

    // The match ends and another starts with `seed`, the controller let go.
    void PlayAgainWithSeed(const char* seed)
    {
        TearDown();
        mPosted.clear();
        mPad.mHeldActions = 0;
        mPad.mJustPressedActions = 0;
        mPad.mAxes[0] = 0.0f;
        mSeed = seed;
        SetUp();
    }

    ActionPad mPad;
    const char* mSeed = "7";
    cGlobalPad* mpSavedPad = nullptr;
    std::vector<Posted> mPosted;
};

// The kick-off pass: the receiver starts a receive as the ball leaves, runs or turns to meet it and traps it.
TEST_F(FielderMatchTest, APassedBallIsTrappedByTheTeamMate)
{
    cFielder* receiver = KickOffPass();
    ASSERT_NE(nullptr, receiver);
    EXPECT_TRUE(Receiving(receiver));
    EXPECT_EQ(receiver, g_pBall->m_pPassTarget) << "the receiver claims the pass";
    ASSERT_TRUE(RunUntil([&] { return Find(GE_BALL_RECEIVED, receiver) >= 0; }, 300));
    const auto pass = static_cast<size_t>(Find(GE_PASS, nullptr));
    EXPECT_EQ(Find(GE_BALL_RECEIVED, receiver, pass), Find(GE_BALL_RECEIVED, nullptr, pass))
        << "nobody else touched it first";
    EXPECT_EQ(receiver, g_pBall->m_pOwner);
}

// The person winds up with the trapped ball (its controller moved to the new owner): the shot button held turns the
// dribble into the wind-up (event 18); let go, the shot goes (event 17), by the same fielder.
TEST_F(FielderMatchTest, AWoundUpShotPostsTheWindUpThenTheShot)
{
    cFielder* receiver = KickOffPass();
    ASSERT_NE(nullptr, receiver);
    ASSERT_TRUE(RunUntil([&] { return Find(GE_BALL_RECEIVED, receiver) >= 0; }, 300));
    ASSERT_TRUE(RunUntil(
        [&] { return receiver->GetGlobalPad() == &mPad && receiver->m_eActionState == ACTION_RUNNING_WB; }, 120))
        << "the new owner takes the controller and dribbles";
    // Carried into the opponents' half: a shot from the own half is a clearance.
    const float net = receiver->m_pTeam->GetOtherNet()->m_v3NetLocation.x;
    receiver->SetPosition(zkVector3{{{0.4f * net, receiver->m_v3Position.y, receiver->m_v3Position.z}}});
    ASSERT_TRUE(Press(PAD_SHOOT, [&] { return Find(GE_SHOT_WINDUP, receiver) >= 0; }));
    EXPECT_TRUE(receiver->m_eAnimID == ANIM_WINDUP_WB || receiver->m_eAnimID == ANIM_WINDUP_WB_LEFT);
    EXPECT_EQ(-1, Find(GE_SHOT, receiver)) << "held: no shot yet";
    RunUntil([] { return false; }, 10);
    EXPECT_EQ(-1, Find(GE_SHOT, receiver)) << "still held";
    mPad.mHeldActions = 0;
    ASSERT_TRUE(RunUntil([&] { return Find(GE_SHOT, receiver) >= 0; }, 120)) << "let go: the shot";
    EXPECT_LT(Find(GE_SHOT_WINDUP, receiver), Find(GE_SHOT, receiver));
    EXPECT_EQ(1, static_cast<int>(std::count_if(mPosted.begin(), mPosted.end(), [](const Posted& p) {
                  return p.id == GE_SHOT_WINDUP;
              }))) << "one wind-up";
    EXPECT_NE(receiver, g_pBall->m_pOwner);
}

// The passer's shot button while its pass is on the way asks the receiving team-mate to strike it first time: the
// receiver leaves the trap for the one-timer, with the one-timer's clip, before touching the ball.
TEST_F(FielderMatchTest, AOneTouchRequestIsPlayedFirstTime)
{
    auto* kicker = static_cast<cFielder*>(g_pTeams[0]->GetCaptain());
    cFielder* receiver = KickOffPass();
    ASSERT_NE(nullptr, receiver);
    ASSERT_TRUE(Receiving(receiver));
    ASSERT_TRUE(Press(PAD_SHOOT, [&] { return receiver->m_DesireReceivePassSharedVars.iAttemptOneTouchShot != 0; }))
        << "the passer still holds the controller, action " << kicker->m_eActionState;
    mPad.mHeldActions = 0;
    EXPECT_EQ(1, receiver->m_DesireReceivePassSharedVars.iAttemptOneTouchShot) << "no aim: a plain one-timer";
    ASSERT_TRUE(RunUntil([&] { return receiver->m_eActionState == ACTION_ONETIMER; }, 120));
    EXPECT_EQ(FIELDERDESIRE_ONETIMER, receiver->m_eFielderDesireState);
    EXPECT_EQ(-1, Find(GE_BALL_RECEIVED, receiver)) << "first time: the ball was not trapped first";
}

// Balls rolled gently at each keeper in turn are gathered, and carried and distributed or kicked out from the
// pick-up: each leaves the keeper's hands by its throw or kick clip's release trigger, none is still held once that
// clip has ended, and no keeper holds on for ever; pick-ups and releases pair up.
TEST_F(FielderMatchTest, EveryBallAKeeperHoldsLeavesOnItsThrowOrKick)
{
    KickOffPass();
    const auto distributing = [](const Goalie* k) {
        const s32 anim = k->m_eAnimID;
        return anim == GANIM_THROW_LONG || anim == GANIM_THROW_SHORT || anim == GANIM_KICK_LONG ||
               anim == GANIM_KICK_GOAL || anim == GANIM_RUN_KICK_GOAL;
    };
    int pickups = 0;
    int releases = 0;
    for (int round = 0; round < 4; ++round) {
        ASSERT_EQ(cGame::GS_GAMEPLAY, g_pGame->m_eGameState) << "round " << round;
        Goalie* k = g_pTeams[round % 2]->GetGoalie();
        ASSERT_NE(nullptr, k);
        const float goal = k->m_v3Position.x < 0.0f ? -1.0f : 1.0f;
        if (g_pBall->m_pOwner != nullptr)
            g_pBall->m_pOwner->ReleaseBall();
        // 2 m in front of the keeper, rolling at it.
        g_pBall->WarpTo(zkVector3{{{k->m_v3Position.x - goal * 2.0f, k->m_v3Position.y, 0.11f}}});
        g_pBall->SetVelocity(zkVector3{{{goal * 2.0f, 0.0f, 0.0f}}}, SPINTYPE_NONE, nullptr);
        FakeBallWorld::InvalidateBallCache();
        ASSERT_TRUE(RunUntil([k] { return g_pBall->m_pOwner == k; }, 300))
            << "round " << round << ": the keeper gathers the ball";
        ++pickups;
        int frames = 0;
        bool heldAfterItsClip = false;
        bool byTheTrigger = false; // the frame that let go called the trigger's release
        zkCallTrace::Enable(true);
        while (g_pBall->m_pOwner == k && frames < 1200) {
            heldAfterItsClip |= distributing(k) && k->m_pCurrentAnimController != nullptr &&
                                k->m_pCurrentAnimController->GetTime() >= 1.0f;
            zkCallTrace::Clear();
            MainPass();
            byTheTrigger = zkCallTrace::CountOf("Goalie::DoPassRelease") > 0;
            ++frames;
        }
        zkCallTrace::Enable(false);
        zkCallTrace::Clear();
        EXPECT_FALSE(heldAfterItsClip) << "round " << round;
        EXPECT_TRUE(byTheTrigger) << "round " << round << ": let go by the release trigger";
        ASSERT_NE(k, g_pBall->m_pOwner) << "round " << round << ": still held after " << frames << " frames, action "
                                        << k->mGoalieActionState << ", clip " << k->m_eAnimID;
        // Distributed, or kicked out straight from the pick-up.
        const eGoalieActionState action = k->mGoalieActionState;
        EXPECT_TRUE(action == GOALIEACTION_PASS || action == GOALIEACTION_LOOSEBALL_PICKUP)
            << "round " << round << ": action " << action;
        EXPECT_TRUE(distributing(k)) << "round " << round << ": let go during clip " << k->m_eAnimID;
        ++releases;
        RunUntil([] { return false; }, 30);
    }
    EXPECT_EQ(4, pickups);
    EXPECT_EQ(pickups, releases);
}

// The person's captain, carried into the opponents' half (its opponents frozen), holds the shot button through the
// wind-up: the meter turns into a shoot-to-score (event 51), the strike comes (52) with no further press (a saved
// result), the opposing keeper reacts to it, the save is posted (13), the end (53) comes, and the match runs at full
// speed again.
TEST_F(FielderMatchTest, ACaptainsShootToScoreIsPlayedOutAndTheMatchRunsOnAtFullSpeed)
{
    // Beyond the keeper's charge (as below): nearer, on the default disc's frames, the keeper would come out and
    // knock the captain off the ball before the strike.
    cFielder* captain = CaptainInTheOpponentsHalf(0.3f);
    ASSERT_EQ(captain, g_pBall->m_pOwner);
    ASSERT_TRUE(Press(PAD_SHOOT, [&] { return Find(GE_SHOT_WINDUP, captain) >= 0; }));
    ASSERT_TRUE(RunUntil([&] { return Find(GE_SHOOT_TO_SCORE_BEGINS, captain) >= 0; }, 200))
        << "action " << captain->m_eActionState << ", meter " << captain->m_pShotMeter->m_eShotMeterState;
    mPad.mHeldActions = 0;
    Goalie* keeper = g_pTeams[1]->GetGoalie();
    ASSERT_NE(nullptr, keeper);
    bool keeperReacted = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            keeperReacted |= keeper->mGoalieActionState == GOALIEACTION_STS_SETUP ||
                             keeper->mGoalieActionState == GOALIEACTION_STS;
            return Find(GE_SHOOT_TO_SCORE_OVER, nullptr) >= 0;
        },
        900))
        << "action " << captain->m_eActionState;
    const int begins = Find(GE_SHOOT_TO_SCORE_BEGINS, captain);
    const int kick = Find(GE_SHOOT_TO_SCORE_KICK, captain);
    const int over = Find(GE_SHOOT_TO_SCORE_OVER, nullptr);
    EXPECT_LT(begins, kick);
    EXPECT_LT(kick, over);
    EXPECT_EQ(S2S_SAVED, captain->meS2SResult) << "no press: saved";
    EXPECT_TRUE(keeperReacted);
    RunUntil([&] { return Find(GE_GOALIE_SAVE, nullptr) >= 0; }, 300);
    EXPECT_LT(kick, Find(GE_GOALIE_SAVE, nullptr)) << "the keeper's save is posted";
    RunUntil([] { return false; }, 60);
    EXPECT_EQ(1.0f, MatchClock::mTimeScale);
    EXPECT_EQ(1.0f, MatchClock::sfParticleTimeScale);
    EXPECT_FALSE(g_pGame->mbCaptainShotToScoreOn);
}

// Each result a captain's shoot-to-score can have, pressed for on the meter and played out in the match against the
// opposing keeper, on the default disc's own frames (the meter from key 20 to the cut-in at key 60, the strike at key
// 110) and its meter tuning. Both presses on their perfect values give the super shot; a perfect jump and a strike
// in the yellow give a score on the draw of this seed; no jump press and a strike in the yellow a yellow save on
// the same draw; two presses far from their marks a save. The flight is planned with the keeper's own choices and
// the keeper plays them: a save is caught or swatted back (13), a yellow stuns it (13) until it gets up, a score is
// aimed into the net past a keeper playing its miss (no save), and a super shot carries the keeper into the net or
// spins it (a goal, no save). Events 51, 52 and 53 in order; afterwards the match runs at full speed with no cut-in
// or orbiting camera left.
class FielderMatchShootToScoreTest : public FielderMatchTest,
                                     public ::testing::WithParamInterface<eShootToScoreResult> {
protected:
    void PressFor(eShootToScoreResult result);

    cFielder* mCaptain = nullptr;
};

// The person's captain, carried into the opponents' half, winds up into a shoot-to-score and presses for `result`;
// returns at the cut-in's start, the result decided.
void FielderMatchShootToScoreTest::PressFor(eShootToScoreResult result)
{
    // Farther out than the keeper's charge reaches (7 m and its clip's reach): with the meter's time the keeper
    // would otherwise come out and knock the captain off the ball.
    mCaptain = CaptainInTheOpponentsHalf(0.3f);
    cFielder* captain = mCaptain;
    ASSERT_EQ(captain, g_pBall->m_pOwner);
    // The default disc's own shoot-to-score frames, on its generated clip.
    const auto* tw = static_cast<const FielderTweaks*>(captain->m_pTweaks);
    ASSERT_NE(nullptr, tw);
    EXPECT_LT(tw->fS2S1stJumpFrame, tw->fCaptainS2SNisBeginFrame);
    EXPECT_LT(tw->fCaptainS2SNisBeginFrame, tw->fCaptainS2SNisEndFrame);
    ASSERT_TRUE(Press(PAD_SHOOT, [&] { return Find(GE_SHOT_WINDUP, captain) >= 0; }));
    ASSERT_TRUE(RunUntil([&] { return Find(GE_SHOOT_TO_SCORE_BEGINS, captain) >= 0; }, 200));
    mPad.mHeldActions = 0;
    ASSERT_EQ(ACTION_SHOOT_TO_SCORE, captain->m_eActionState);

    const GameTweaks& g = *g_pGame->m_pGameTweaks;
    const auto& meter = captain->mActionShootToScoreVars;
    const float first = g.fShootToScorePerfectFirstButtonTime;
    const float second = g.fShootToScorePerfectSecondButtonTime;
    const float snap = g.fShootToScorePerfectDistanceTimeMin;
    switch (result) {
    case S2S_SAVED: // late on the way up, early on the way down
        ASSERT_TRUE(PressOnTheMeter(captain, true, first, 0.3f, 1.0f));
        ASSERT_TRUE(PressOnTheMeter(captain, false, second, 0.25f, 0.45f));
        break;
    case S2S_SAVED_YELLOW: // the jump never pressed, the strike in the yellow
        ASSERT_TRUE(PressOnTheMeter(captain, false, second, meter.fGreenRegionWidth, meter.fCaptainYellowWidth));
        break;
    case S2S_SCORE: // a perfect jump, the strike in the yellow
        ASSERT_TRUE(PressOnTheMeter(captain, true, first, 0.0f, snap));
        EXPECT_EQ(first, meter.fFrameButtonDownTime1) << "a press near the mark is taken as perfect";
        ASSERT_TRUE(PressOnTheMeter(captain, false, second, meter.fGreenRegionWidth, meter.fCaptainYellowWidth));
        break;
    case S2S_SUPER_SHOT: // both perfect
        ASSERT_TRUE(PressOnTheMeter(captain, true, first, 0.0f, snap));
        EXPECT_EQ(first, meter.fFrameButtonDownTime1) << "a press near the mark is taken as perfect";
        ASSERT_TRUE(PressOnTheMeter(captain, false, second, 0.0f, meter.fGreenRegionWidth));
        EXPECT_EQ(second, meter.fFrameButtonDownTime2);
        break;
    }
    ASSERT_TRUE(RunUntil([&] { return captain->mActionShootToScoreVars.captainStsCamera != nullptr; }, 300))
        << "the cut-in, action " << captain->m_eActionState;
    EXPECT_EQ(-1, Find(GE_SHOOT_TO_SCORE_KICK, captain)) << "the strike comes after the cut-in's start";
}

TEST_P(FielderMatchShootToScoreTest, TheKeeperPlaysTheResultTheMeterDecided)
{
    const eShootToScoreResult result = GetParam();
    // The presses give the super shot and the save for certain; a score and a yellow are a draw against the
    // chance the presses earned, so the person plays again (another match) until the draw gives it.
    static const char* const kSeeds[] = {"7", "8", "9", "10", "11", "12", "13", "14", "15", "16"};
    for (const char* seed : kSeeds) {
        if (seed != kSeeds[0])
            PlayAgainWithSeed(seed);
        PressFor(result);
        if (HasFatalFailure() || mCaptain->meS2SResult == result)
            break;
    }
    ASSERT_FALSE(HasFatalFailure());
    cFielder* captain = mCaptain;
    const auto& meter = captain->mActionShootToScoreVars;
    ASSERT_EQ(result, captain->meS2SResult)
        << "presses " << meter.fFrameButtonDownTime1 << ", " << meter.fFrameButtonDownTime2 << ", yellow "
        << meter.fCaptainYellowWidth << ", green " << meter.fGreenRegionWidth;
    Goalie* keeper = g_pTeams[1]->GetGoalie();
    ASSERT_NE(nullptr, keeper);
    captain->m_pShotMeter->m_fSTSValue = 0.0f; // a yellow is never planned as a save
    ASSERT_TRUE(RunUntil([&] { return Find(GE_SHOOT_TO_SCORE_KICK, captain) >= 0; }, 600))
        << "action " << captain->m_eActionState;
    EXPECT_EQ(result, captain->meS2SResult);
    // A super shot's orbit draws the ball and the nets alone.
    EXPECT_EQ(result == S2S_SUPER_SHOT, World::sbIsHyperShootToScoreRenderingEnabled);
    // The plan, as the keeper holds it after the kick.
    const SaveData* plan = keeper->mpSaveData;
    const u32 type = plan != nullptr ? plan->muSaveType : 0u;
    const bool swat = plan == nullptr && keeper->mpLooseBallInfo != nullptr &&
                      keeper->mpLooseBallInfo->mAnimType == LOOSEBALL_ANIM_SWAT && keeper->mpShooter == captain;
    switch (result) {
    case S2S_SAVED:
        EXPECT_TRUE(swat || (plan != nullptr && plan->IsCatch())) << "type " << type;
        break;
    case S2S_SAVED_YELLOW:
        EXPECT_EQ(SAVE_TYPE_STS_STUN, type);
        break;
    case S2S_SCORE:
        EXPECT_TRUE(keeper->mbShouldMiss);
        EXPECT_TRUE(keeper->mbPlayMiss) << "a save that fails";
        break;
    case S2S_SUPER_SHOT:
        EXPECT_TRUE(type == SAVE_TYPE_STS_BLAST || type == SAVE_TYPE_STS_SPIN) << "type " << type;
        break;
    }
    const bool scores = result == S2S_SCORE || result == S2S_SUPER_SHOT;
    if (scores) {
        // Aimed inside the mouth of the net, under the bar.
        const zkVector3 aim = g_pBall->m_v3ShotTarget;
        EXPECT_LT(std::fabs(aim.y), 0.5f * cNet::m_fNetWidth) << aim.y;
        EXPECT_LT(aim.z, cNet::m_fNetHeight) << aim.z;
    }
    bool keeperReacted = false;
    bool stunned = false; // in the stun's recovery
    bool held = false;    // the keeper had the ball
    const auto watch = [&] {
        keeperReacted |= keeper->mGoalieActionState == GOALIEACTION_STS_SETUP ||
                         keeper->mGoalieActionState == GOALIEACTION_STS;
        stunned |= keeper->mGoalieActionState == GOALIEACTION_STS_RECOVER;
        held |= g_pBall->m_pOwner == keeper;
    };
    const int kick = Find(GE_SHOOT_TO_SCORE_KICK, captain);
    EXPECT_LT(Find(GE_SHOOT_TO_SCORE_BEGINS, captain), kick);
    // A save (13) for the two saved results, a goal for the others; at most 300 frames.
    const u32 outcome = scores ? GE_GOAL_SCORED : GE_GOALIE_SAVE;
    const bool came = RunUntil(
        [&] {
            watch();
            return Find(outcome, nullptr) >= 0;
        },
        300);
    // The still keeper clips of the default disc leave a missing keeper's body where it stood, which may yet
    // deflect the ball (and the keeper gather it afterwards): for a score what is shown is that the keeper plays
    // its miss and saves nothing.
    if (result != S2S_SCORE) {
        ASSERT_TRUE(came) << "event " << outcome << ", keeper action " << keeper->mGoalieActionState;
    }
    if (scores) {
        EXPECT_EQ(-1, Find(GE_GOALIE_SAVE, nullptr)) << "the keeper is beaten";
    } else {
        EXPECT_LT(kick, Find(GE_GOALIE_SAVE, nullptr));
    }
    EXPECT_TRUE(keeperReacted);
    if (result == S2S_SAVED_YELLOW) {
        EXPECT_FALSE(held) << "a stun stops the ball without catching it";
        // Stunned for 1.5 to 3 s, then up and back to play.
        ASSERT_TRUE(RunUntil(
            [&] {
                watch();
                return stunned && keeper->mGoalieActionState != GOALIEACTION_STS_RECOVER;
            },
            60 * 5))
            << "keeper action " << keeper->mGoalieActionState;
        EXPECT_TRUE(keeper->mGoalieActionState == GOALIEACTION_MOVE ||
                    keeper->mGoalieActionState == GOALIEACTION_MOVE_WB)
            << keeper->mGoalieActionState;
    }
    RunUntil([&] { return Find(GE_SHOOT_TO_SCORE_OVER, nullptr) >= 0; }, 300);
    EXPECT_LT(kick, Find(GE_SHOOT_TO_SCORE_OVER, nullptr));
    EXPECT_EQ(1, Count(GE_SHOOT_TO_SCORE_OVER));
    EXPECT_FALSE(World::sbIsHyperShootToScoreRenderingEnabled) << "the whole world is drawn again";
    RunUntil([] { return false; }, 30);
    EXPECT_EQ(1.0f, MatchClock::mTimeScale);
    EXPECT_EQ(1.0f, MatchClock::sfParticleTimeScale);
    EXPECT_FALSE(g_pGame->mbCaptainShotToScoreOn);
    EXPECT_EQ(nullptr, cCameraManager::FindCamera(eCameraType_Animated));
    EXPECT_EQ(nullptr, cCameraManager::FindCamera(eCameraType_MatrixEffect));
    if (!scores && g_pGame->m_eGameState == cGame::GS_GAMEPLAY) {
        EXPECT_EQ(CLOCK_ON, g_pGame->m_pGameClock->m_clockState) << "the match clock runs again";
    }
}

std::string ResultName(const ::testing::TestParamInfo<eShootToScoreResult>& param)
{
    static const char* const kNames[] = {"Saved", "SavedYellow", "Score", "SuperShot"};
    return kNames[param.param];
}

INSTANTIATE_TEST_SUITE_P(EachResult, FielderMatchShootToScoreTest,
                         ::testing::Values(S2S_SAVED, S2S_SAVED_YELLOW, S2S_SCORE, S2S_SUPER_SHOT), ResultName);

} // namespace
