// The match's game-event handler on the passive players: the kick-off, bomb blasts, power-up hits and their
// statistics event, fouls and awards, interceptions, the cut-scene's run to positions, the goal's release of the
// controllers and bad records.
#include "global/src/ai/AnimTables.h"
#include "global/src/ai/MatchScene.h"
#include "global/src/ai/cGame.h"

#include "global/src/db/GameInfoManager.h"
#include "tests/engine/global/src/effects/FxTestGroups.h"
#include "tests/engine/global/src/gl/GraphicsFixture.h"
#include "tests/global/src/ai/FakeHazards.h"
#include "tests/global/src/ai/PlayerFixture.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

// Posts game-event records into the event manager, dispatches them and checks what the match's
// handler did to the fielders, the teams, the ball and the recorded calls. A record is filled
// after it is posted, because the handler reads it only at the next dispatch. What the handler
// itself posts waits one dispatch more, so tests of follow-up events dispatch twice. The helpers
// here wrap that second round for the power-up statistics: a collector registered on request
// writes down throwers and pads while its flag is on. Fielders, ball and call trace are shared
// state, so tests reset what they reuse between cases.
class AIEventHandlerTest : public PlayerFixture {
protected:
    // The base set-up comes first, since registering the handler needs the event manager and the
    // loop needs the match's fielders. Each fielder starts in ACTION_NEED_ACTION, so a test can
    // tell that one was knocked over simply because its state is no longer that one.
    void SetUp() override
    {
        PlayerFixture::SetUp();
        mAIHandler = g_pEventManager->AddEventHandler(AIEventHandler, nullptr, kGameEventMaskMatch);
        for (auto& side : mMatch.mFielders)
            for (cFielder& f : side)
                f.m_eActionState = (true) ? ACTION_NEED_ACTION : ACTION_SQUISH_REACT;
    }
    // Tests point the ball at fielders and the fielders at controllers. Those links are cut and
    // the handler removed while the fixture still stands; the base tear-down has to stay last.
    void TearDown() override
    {
        g_pBall->m_pOwner = nullptr;
        for (auto& side : mMatch.mFielders)
            for (cFielder& f : side)
                f.m_pController = nullptr;
        g_pEventManager->RemoveEventHandler(mAIHandler);
        PlayerFixture::TearDown();
    }

    // Takes the list that Dispatch() returns, so one call can both run a frame and count an event
    // in it. The cast makes the signed count comparable with the unsigned literals of the tests.
    static size_t Count(const std::vector<Posted>& posted, u32 id)
    {
        return static_cast<size_t>(
            std::count_if(posted.begin(), posted.end(), [id](const Posted& p) { return p.id == id; }));
    }
    // The event 70 records of a dispatch: the throwers.
    std::vector<cFielder*> PowerupHits()
    {
        // Only the throwers start afresh here. mHitPads keeps growing from call to call, so its
        // content matches mHits just after the first collection of a test.
        mHits.clear();
        // The statistics events were posted while the previous dispatch ran, so this further
        // dispatch is the one that delivers them. The flag is on for this dispatch alone;
        // statistics delivered at another time are not collected.
        mCollectHits = true;
        g_pEventManager->DispatchEvents();
        mCollectHits = false;
        return mHits;
    }
    // Static because the event manager calls a plain function; the fixture comes back through
    // `param`, which CollectPowerupHits sets to `this`. Thrower and pad are pushed together, so
    // equal positions in the two lists belong to one hit.
    static void CollectHits(Event* event, void* param)
    {
        auto* self = static_cast<AIEventHandlerTest*>(param);
        if (self->mCollectHits && event->m_uEventID == GE_POWERUP_STATS)
            if (auto* d = GetGameEventData<CollisionPowerupStatsData>(event))
                self->mHits.push_back(d->pThrower), self->mHitPads.push_back(d->nThrowerPadID);
    }
    // The mask has all bits set, so the collector itself picks out the statistics events by id. A
    // test must call this before PowerupHits, or the list stays empty whatever was hit.
    void CollectPowerupHits() { mHitHandler = g_pEventManager->AddEventHandler(CollectHits, this, 0xFFFFFFFFu); }

    // Posts a blast centred on the field's origin, so a fielder's distance from it is just the
    // length of its position. Pad 2 goes with a thrower and -1 with none; the bomb test looks for
    // that 2 in the statistics.
    CollisionFusebugData* Bomb(float radius, cFielder* thrower, bool freeze)
    {
        auto* d = PostGameEvent<CollisionFusebugData>(GE_COLLISION_FUSEBUG);
        d->v3ExplosionLocation = V(0.0f, 0.0f);
        d->fExplosionRadius = radius;
        d->pThrower = thrower;
        d->nThrowerPadID = thrower != nullptr ? 2 : -1;
        d->bIsFreezeBomb = freeze;
        return d;
    }

    EventHandler* mAIHandler = nullptr;
    EventHandler* mHitHandler = nullptr;
    bool mCollectHits = false;
    std::vector<cFielder*> mHits;
    std::vector<int> mHitPads;
};

} // namespace

// A hazard's touch knocks its victim over; the hazard picks a new target only when it struck its own, and the
// villain shouts at every standing victim.
TEST_F(AIEventHandlerTest, AHazardThatStruckItsTargetPicksAnotherAndTheVillainShouts)
{
    // The text of the villain's recorded call, with the dialogue's number appended, so a shout of
    // another kind would not match.
    const std::string shout = "PlayRandomCharDialogue " + std::to_string(CHAR_DIALOGUE_HIT);
    const struct {
        bool villain;
        bool struckTarget;
        std::vector<std::string> want;
    } cases[] = {
        {true, true, {"FindTarget", shout}},
        {true, false, {shout}},
        {false, true, {"FindTarget"}},
        {false, false, {}},
    };
    // Each case takes the next fielder of side 1, so the four cases use indices 0 to 3 and no
    // victim is already down from an earlier case. A fifth case would run past the four fielders
    // of the side.
    int next = 0;
    for (const auto& c : cases) {
        FakeVillain villain;
        FakeBiter biter;
        cFielder& victim = mMatch.mFielders[1][next++];
        // When the hazard was after someone else, its target is a fielder of the other side, who
        // is not touched in any case.
        cFielder* target = c.struckTarget ? &victim : &mMatch.mFielders[0][0];
        villain.mpTarget = target;
        biter.mpTarget = target;
        if (c.villain) {
            auto* d = PostGameEvent<CollisionVorgathPlayerData>(GE_COLLISION_VORGATH_PLAYER);
            d->pFielder = &victim;
            d->pVorgath = &villain;
        } else {
            auto* d = PostGameEvent<CollisionChainPlayerData>(GE_COLLISION_CHAIN_PLAYER);
            d->pFielder = &victim;
            d->pChain = &biter;
        }
        Dispatch();
        // Whole lists are compared, so an extra call fails as well as a missing one, and the
        // villain must pick its new target before it shouts.
        EXPECT_EQ(c.want, c.villain ? villain.mCalls : biter.mCalls) << c.villain << c.struckTarget;
        EXPECT_NE(ACTION_NEED_ACTION, victim.m_eActionState) << c.villain << c.struckTarget << " knocked over";
    }
}

TEST_F(AIEventHandlerTest, AComputerKickerPassesToASidekickAndPlayStartsTheNextFrame)
{
    // The receiver is picked anew at each kick. The set drops repeats, and the final comparison
    // demands that all three sidekicks came up in the 24 kicks and that nobody else did, the
    // kicker included.
    std::set<cPlayer*> receivers;
    for (int kick = 0; kick < 24; ++kick) {
        g_pBall->m_pOwner = &F(0, 0);
        // The handler clears this permission when the kick is taken, so every round has to grant
        // it again. The pass target is emptied too, so that a receiver left from the round before
        // cannot be counted.
        F(0, 0).mbCanKickoff = true;
        F(0, 0).mActionPassingVars.pPassTarget = nullptr;
        ASSERT_TRUE(PostGameEvent(GE_KICKOFF_READY));
        EXPECT_EQ(0u, Count(Dispatch(), GE_PLAY_STARTS)) << "posted during the dispatch, delivered next frame";
        EXPECT_EQ(1u, Count(Dispatch(), GE_PLAY_STARTS));
        EXPECT_FALSE(F(0, 0).mActionPassingVars.bAllowLeadPass) << "a kick-off pass is never led";
        EXPECT_FALSE(F(0, 0).mActionPassingVars.bVolleyPass);
        EXPECT_FALSE(F(0, 0).mbCanKickoff);
        receivers.insert(F(0, 0).mActionPassingVars.pPassTarget);
    }
    EXPECT_EQ((std::set<cPlayer*>{&F(0, 1), &F(0, 2), &F(0, 3)}), receivers);
}

TEST_F(AIEventHandlerTest, AHumanKickerWaitsAndWithoutAKickerPlayStartsAtOnce)
{
    g_pBall->m_pOwner = &F(1, 0);
    // The controller is what makes this fielder a human's: the handler then starts the wait timer
    // and leaves the permission to kick in place instead of passing for him.
    F(1, 0).m_pController = &mAIPads[1];
    PostGameEvent(GE_KICKOFF_READY);
    Dispatch();
    EXPECT_TRUE(F(1, 0).mbCanKickoff);
    EXPECT_NEAR(2.0f, F(1, 0).mtKickOffWaitTimer.GetSeconds(), 0.001f) << "the human kicker waits";
    EXPECT_NE(ACTION_PASS, F(1, 0).m_eActionState);
    // The second dispatch would deliver a start of play posted during the first; none comes while
    // the human waits.
    EXPECT_EQ(0u, Count(Dispatch(), GE_PLAY_STARTS));

    g_pBall->m_pOwner = &mGoalies[1]; // a goalkeeper is no kicker
    PostGameEvent(GE_KICKOFF_READY);
    Dispatch();
    EXPECT_EQ(1u, Count(Dispatch(), GE_PLAY_STARTS));
}

TEST_F(AIEventHandlerTest, ABombSparesItsThrowerTheInvincibleAndTheDistantAndCountsFreshHits)
{
    // The fielders the blast is on its way to (their timers are cleared for the next blast).
    const auto armed = [this] {
        unsigned n = 0;
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i < 4; ++i)
                if (F(side, i).mtBombImpactTime.m_uPackedTime != 0)
                    ++n, F(side, i).mtBombImpactTime.SetSeconds(0.0f);
        return n;
    };
    CollectPowerupHits();
    // The tuned radius is twice that of the bombs below, so a fielder caught by one stores 2.0 /
    // 4.0 = 0.5 as its impact radius.
    mTweaks->fPowerupExplosionRadius = 4.0f;
    F(0, 0).m_v3Position = V(0.0f, 0.0f);  // the thrower
    F(0, 1).m_v3Position = V(0.5f, 0.0f);  // invincible
    F(0, 1).m_ePowerup = (true) ? POWERUP_AEGIS : POWERUP_NONE;
    // About 1.41 from the centre and so within the radius of 2. He is the thrower's own team-mate
    // and still counts as a hit, unlike with pucks and slicks.
    F(0, 2).m_v3Position = V(1.0f, 1.0f);  // hit
    F(0, 3).m_v3Position = V(2.0f, 0.0f);  // on the radius: spared
    F(1, 0).m_v3Position = V(0.0f, 1.5f);  // hit, but already down: no hit counted
    F(1, 0).m_eAnimID = (true) ? ANIM_HIT_REACT_1200 : ANIM_RUN;
    F(1, 1).m_v3Position = V(0.0f, -1.0f); // cannot be blown up
    F(1, 1).m_eActionState = (false) ? ACTION_NEED_ACTION : ACTION_SQUISH_REACT;
    F(1, 2).m_v3Position = V(-1.0f, 0.0f); // hit
    F(1, 3).m_v3Position = V(30.0f, 0.0f);
    Bomb(2.0f, &F(0, 0), false);
    Dispatch();
    // F(0, 2), F(1, 0) and F(1, 2) are armed. The blast reaches F(1, 0) although he is down
    // already, but only the other two give a statistics event, hence two entries below.
    EXPECT_EQ(3u, armed());
    EXPECT_FLOAT_EQ(0.5f, F(0, 2).mfBombImpactRadius) << "the blast's radius over the tuned one";
    EXPECT_EQ(0.0f, F(0, 3).mfBombImpactRadius);
    // The power-ups and the sideline blow up after each team's fielders.
    EXPECT_EQ(2u, zkCallTrace::CountOf("MatchScene::TriggerExplosions"));
    EXPECT_EQ((std::vector<cFielder*>{&F(0, 0), &F(0, 0)}), PowerupHits());
    EXPECT_EQ((std::vector<int>{2, 2}), mHitPads);

    // A freeze bomb freezes instead, and only hits that land count.
    zkCallTrace::Clear();
    // With everyone frozen but F(0, 2), the freeze bomb has one fielder left to work on, and the
    // single statistics event must be his. F(1, 2) stands in reach as well but counts nothing,
    // being frozen already.
    for (auto& side : mMatch.mFielders)
        for (cFielder& f : side)
            f.m_tFrozenTimer.SetSeconds(1.0f); // a frozen fielder is not frozen again
    F(0, 2).m_tFrozenTimer.SetSeconds(0.0f);
    Bomb(2.0f, &F(0, 0), true);
    Dispatch();
    // Freezing does not go through the blast's impact timers, so nobody is armed.
    EXPECT_EQ(0u, armed());
    EXPECT_TRUE(F(0, 2).IsFrozen()) << "the one fielder in reach not frozen yet";
    EXPECT_EQ((std::vector<cFielder*>{&F(0, 0)}), PowerupHits());

    // Outside play a blast does nothing at all.
    zkCallTrace::Clear();
    // After a goal the same bomb at the same place arms nobody and leaves the sideline alone. It
    // has no thrower, so nobody would be spared on that account.
    mGame.m_eGameState = cGame::GS_POST_GOAL;
    Bomb(2.0f, nullptr, false);
    Dispatch();
    EXPECT_EQ(0u, armed());
    EXPECT_EQ(0u, zkCallTrace::CountOf("SidelineExplodableManager::TriggerExplosions"));
}

TEST_F(AIEventHandlerTest, OnlyAnOpponentsPuckOrSlickCountsAHit)
{
    CollectPowerupHits();
    // A fielder with POWERUP_AEGIS is not hit, so all power-ups are cleared; the hit count then
    // depends on the teams alone.
    for (auto& side : mMatch.mFielders)
        for (cFielder& f : side)
            f.m_ePowerup = POWERUP_NONE;
    // The thrower is always F(0, 3): victims of side 0 are his team-mates and count 0, those of
    // side 1 count 1. Each case has a victim of its own, so nobody is already down when struck.
    const struct {
        cFielder* victim;
        bool slick;
        size_t hits;
    } cases[] = {{&F(0, 1), false, 0}, {&F(1, 1), false, 1}, {&F(0, 2), true, 0}, {&F(1, 2), true, 1}};
    for (const auto& c : cases) {
        if (c.slick) {
            auto* d = PostGameEvent<CollisionPlayerSlickData>(GE_COLLISION_PLAYER_SLICK);
            d->pPlayer = c.victim;
            d->pThrower = &F(0, 3);
            d->nThrowerPadID = 1;
        } else {
            auto* d = PostGameEvent<CollisionPlayerPuckData>(GE_COLLISION_PLAYER_PUCK);
            d->pPlayer = c.victim;
            d->pPowerup.pThrower = &F(0, 3);
            d->pPowerup.nThrowerPadID = 1;
            d->pPowerup.eSize = POWERUP_SIZE_BIG;
        }
        // The first dispatch lets the handler act on the collision; PowerupHits then runs the
        // second one, which brings the statistics.
        Dispatch();
        EXPECT_EQ(c.hits, PowerupHits().size()) << c.victim->mIndex;
    }
    EXPECT_EQ(ACTION_SQUISH_REACT, F(1, 1).m_eActionState) << "a big puck squashes";
    // A puck that does not land counts nothing.
    F(1, 3).m_ePowerup = POWERUP_AEGIS;
    // An opponent's puck again, so only the shield explains the empty list.
    auto* d = PostGameEvent<CollisionPlayerPuckData>(GE_COLLISION_PLAYER_PUCK);
    d->pPlayer = &F(1, 3);
    d->pPowerup.pThrower = &F(0, 3);
    Dispatch();
    EXPECT_TRUE(PowerupHits().empty());
}

TEST_F(AIEventHandlerTest, OnlyLargePucksAndBarboPucksSoundTheirHit)
{
    for (auto& side : mMatch.mFielders)
        for (cFielder& f : side)
            f.m_ePowerup = POWERUP_NONE;
    // A sound needs a puck that landed and is either of the big size or a POWERUP_BARBO_PUCK. The
    // small green puck and the medium freeze puck land silently, and the big green one is silent
    // because the shield stops it.
    const struct {
        bool freeze;
        ePowerUpType kind;
        ePowerupSize size;
        bool landed;
        size_t sounds;
    } cases[] = {
        {false, POWERUP_GREEN_PUCK, POWERUP_SIZE_BIG, true, 1},  {false, POWERUP_GREEN_PUCK, POWERUP_SIZE_SMALL, true, 0},
        {false, POWERUP_BARBO_PUCK, POWERUP_SIZE_SMALL, true, 1}, {false, POWERUP_GREEN_PUCK, POWERUP_SIZE_BIG, false, 0},
        {true, POWERUP_FREEZE_PUCK, POWERUP_SIZE_BIG, true, 1},  {true, POWERUP_FREEZE_PUCK, POWERUP_SIZE_MEDIUM, true, 0},
    };
    for (const auto& c : cases) {
        cFielder& victim = F(1, 1);
        victim.m_ePowerup = c.landed ? POWERUP_NONE : POWERUP_AEGIS;
        // Up again and thawed: each puck meets a fielder it can hit.
        victim.EndAction();
        victim.m_eAnimID = ANIM_IDLE;
        victim.m_tFrozenTimer.SetSeconds(0.0f);
        // All cases share one victim and one trace; without this the sounds of earlier cases would
        // add up.
        zkCallTrace::Clear();
        // Both kinds of collision record carry the same power-up block. The branch only picks the
        // record, and the type and size are filled in once below through this pointer.
        PowerupEventInfo* info;
        if (c.freeze) {
            auto* d = PostGameEvent<CollisionPlayerFreezeData>(GE_COLLISION_PLAYER_FREEZE);
            d->pPlayer = &victim;
            info = &d->pPowerup;
        } else {
            auto* d = PostGameEvent<CollisionPlayerPuckData>(GE_COLLISION_PLAYER_PUCK);
            d->pPlayer = &victim;
            info = &d->pPowerup;
        }
        info->eType = c.kind;
        info->eSize = c.size;
        Dispatch();
        EXPECT_EQ(c.sounds, zkCallTrace::CountOf("gPowerupSFX.Play")) << c.kind << " size " << c.size;
    }
}

// The scene's fence spark: it starts the fence's group for its owner unless that owner's spark still plays, as the
// world's fence does.
static void FenceSpark(const zkVector3& position, const zkVector3&, u32 owner)
{
    // Recorded before the check for a playing spark, so the trace counts requests and not sparks
    // started. That is why the second bounce of the test still finds one call.
    zkCallTrace::Record("MatchScene::EmitFenceBallEffect", static_cast<float>(owner));
    const EffectsGroup* group = fxGetGroup("electric_fence");
    if (group == nullptr || EmissionManager::IsPlaying(owner, group))
        return;
    if (EmissionController* e = EmissionManager::Create(group, 0)) {
        e->SetPosition(position);
        // The owner is the key by which EmissionManager::IsPlaying finds this spark again; without
        // it every bounce would look like the first.
        e->m_uUserData = owner;
    }
}

TEST_F(AIEventHandlerTest, APowerupOffTheWallSoundsOncePerFenceSpark)
{
    ASSERT_TRUE(StartTestGraphics());
    g_matchScene.EmitFenceBallEffect = FenceSpark;
    fxDefineGroup("electric_fence");
    PowerupRef ref;
    ref.mSlot = 3;
    ref.mSerial = 7;
    // Clears the trace, bounces once and returns the number of sounds, so each call reports on its
    // own bounce only. The sparks of that bounce can still be read from the trace afterwards.
    const auto bounce = [&] {
        zkCallTrace::Clear();
        auto* d = PostGameEvent<CollisionPowerupWallData>(GE_COLLISION_POWERUP_WALL);
        d->pPowerup.powerup = ref;
        d->pPowerup.eType = POWERUP_RED_PUCK;
        Dispatch();
        return zkCallTrace::CountOf("gPowerupSFX.Play");
    };
    EXPECT_EQ(1u, bounce());
    EXPECT_EQ(1u, zkCallTrace::CountOf("MatchScene::EmitFenceBallEffect"));
    // The owner is the top bit, the slot shifted up by 16 and the serial: slot 3 with serial 7
    // gives 0x80030007. The bounce that started this spark also sounded, so a new spark does not
    // silence its own bounce.
    ASSERT_TRUE(EmissionManager::IsPlaying(0x80000000u | (3u << 16) | 7u, fxGetGroup("electric_fence")));
    // While the spark of this power-up still plays, the next bounce only sparks.
    EXPECT_EQ(0u, bounce());
    EXPECT_EQ(1u, zkCallTrace::CountOf("MatchScene::EmitFenceBallEffect"));
    // Once it has ended (a group without play lines ends at its first update), the next bounce sounds again;
    // another power-up's spark does not silence it.
    EmissionManager::Update(0.02f);
    EmissionController* spark = EmissionManager::Create(fxGetGroup("electric_fence"), 0);
    // Same group and serial but slot 4, so the owner is 0x80040007 and not this power-up's
    // 0x80030007.
    spark->m_uUserData = 0x80000000u | (4u << 16) | 7u;
    EXPECT_EQ(1u, bounce());
    fxClearGroups();
    ResetMatchScene();
}

TEST_F(AIEventHandlerTest, FoulsAndAwardsOfPositiveWorthFillTheMeter)
{
    // Only 0.25 and 0.1 may count, which makes 0.35; with the negative worth added in, the meter
    // would end elsewhere. The foul credits the team of the fouled player, side 1, and the award
    // that of the awarder, side 0, so each team is filled by one kind of event.
    const float worths[] = {0.0f, -0.5f, 0.25f, 0.1f};
    for (float worth : worths) {
        auto* foul = PostGameEvent<PenaltyData>(GE_FOUL_OFF_BALL);
        foul->pFoulee = &F(1, 0);
        foul->fPenaltyWorth = worth;
        auto* award = PostGameEvent<PowerupData>(GE_POWERUP_AWARD);
        award->pAwarder = &F(0, 0);
        award->fAwardWorth = worth;
    }
    Dispatch();
    EXPECT_FLOAT_EQ(0.35f, g_pTeams[0]->mfPowerupMeter);
    EXPECT_FLOAT_EQ(0.35f, g_pTeams[1]->mfPowerupMeter);

    // A record of the wrong kind is reported and ignored.
    zkCapturePrints prints;
    // Two different faults: this event has no record at all, the next one carries a record of
    // another type. Each has its own message, and the meter must stay at 0.35.
    PostGameEvent(GE_FOUL_ON_CARRIER);
    PostGameEvent<ReceiveBallData>(GE_POWERUP_AWARD);
    Dispatch();
    const std::string text = prints.Take();
    EXPECT_NE(std::string::npos, text.find("Error: Trying to get event data on event with none!"));
    EXPECT_NE(std::string::npos, text.find("Error: GetData() failed! Data types do not match!"));
    EXPECT_FLOAT_EQ(0.35f, g_pTeams[0]->mfPowerupMeter);
}

TEST_F(AIEventHandlerTest, AnInterceptionMakesBothTeamsChooseMarksAndRolesAgain)
{
    // Both timers start above zero, so that a zero afterwards can only come from the handler.
    for (cTeam* team : g_pTeams) {
        team->mtMarkTimer.SetSeconds(0.4f);
        team->mtRoleTimer.SetSeconds(0.3f);
    }
    // The previous owner decides what a reception means: F(0, 2) is his team-mate, so the first is
    // a completed pass, while F(1, 2) is an opponent and makes the second an interception.
    g_pBall->m_pPrevOwner = &F(0, 1);
    PostGameEvent<ReceiveBallData>(GE_BALL_RECEIVED)->pReceiver = &F(0, 2); // a pass completed
    Dispatch();
    EXPECT_NE(0u, g_pTeams[1]->mtMarkTimer.m_uPackedTime);
    PostGameEvent<ReceiveBallData>(GE_BALL_RECEIVED)->pReceiver = &F(1, 2);
    Dispatch();
    for (cTeam* team : g_pTeams) {
        EXPECT_EQ(0u, team->mtMarkTimer.m_uPackedTime);
        EXPECT_EQ(0u, team->mtRoleTimer.m_uPackedTime);
    }
    g_pBall->m_pPrevOwner = nullptr;
}

TEST_F(AIEventHandlerTest, ACutSceneSendsEveryFielderToItsSpotAsAVectorTarget)
{
    // Every spot has its own coordinates and the sides have opposite signs, so a mixed-up index or
    // side shows in the y value alone.
    const zkVector3 home[4] = {V(-1, 2), V(-3, 4), V(-5, 6), V(-7, 8)};
    const zkVector3 away[4] = {V(1, -2), V(3, -4), V(5, -6), V(7, -8)};
    F(0, 2).m_eActionState = (true) ? ACTION_RUNNING : ACTION_NEED_ACTION; // a running fielder starts at once, the others queue it
    auto* d = PostGameEvent<CharacterDirectionData>(GE_CHARACTER_DIRECTION);
    d->home = home;
    d->away = away;
    Dispatch();
    EXPECT_EQ(FIELDERDESIRE_RUN_TO_LOCATION, F(0, 2).m_eFielderDesireState);
    const zkVector3& started = F(0, 2).m_DesireCommonVars.v3DesiredPosition;
    EXPECT_EQ(-5.0f, started.x);
    EXPECT_EQ(6.0f, started.y);
    EXPECT_EQ(TR_FAR_DISTANCE, F(0, 2).m_DesireCommonVars.turboRequest) << "no turbo flag";
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < 4; ++i) {
            if (side == 0 && i == 2)
                continue;
            // A fielder who is not running keeps the order as a queued desire, with the spot in
            // its first option; F(1, 3), for example, must hold y = -8.
            const sDesireParams& queued = F(side, i).m_sQueuedDesireParams;
            EXPECT_EQ(FIELDERDESIRE_RUN_TO_LOCATION, queued.eDesireType) << side << i;
            EXPECT_EQ((side == 0 ? home : away)[i].y, queued.opt1.GetVector().y) << side << i;
        }
    }
}

TEST_F(AIEventHandlerTest, AGoalReleasesEveryHumanControllerAndTheEndOfThePresentationStopsTheRunningLoops)
{
    PostGameEvent(GE_PRESENTATION_ENDED);
    Dispatch();
    // One call for each of the 2 x 4 fielders.
    EXPECT_EQ(8u, zkCallTrace::CountOf("cCharacterSFX::StopMovementLoop"));

    // One human on each side, to show that the release does not depend on which team scored.
    F(0, 1).m_pController = &mAIPads[0];
    F(1, 3).m_pController = &mAIPads[1];
    PostGameEvent<GoalScoredData>(GE_GOAL_SCORED);
    Dispatch();
    EXPECT_EQ(nullptr, F(0, 1).m_pController);
    EXPECT_EQ(nullptr, F(1, 3).m_pController);
}

TEST_F(AIEventHandlerTest, APostHitShowsTheShotsOwnCatchEffect)
{
    GameInfoManager::CreateInstance()->SetMode(GM_FRIENDLY);
    // The shooter below is F(1, 0), so side 1 needs a known team: the shoot-to-score effect is
    // named after it.
    GameInfoManager::Instance()->SetTeam(1, TEAM_GORRIK);
    for (const char* name : {"perfect_shot_catch", "gorrik_shoot_to_score_catch", "ball_impact"})
        fxDefineGroup(name);
    // A shot in flight that is both perfect and shoot-to-score shows the perfect effect, so that
    // flag wins. With the shot timer at zero neither flag matters and the plain impact is shown.
    const struct {
        float shotSeconds;
        bool perfect, shootToScore;
        const char* want;
    } cases[] = {
        {1.0f, true, true, "perfect_shot_catch"},
        {1.0f, false, true, "gorrik_shoot_to_score_catch"},
        {0.0f, true, true, "ball_impact"}, // no shot in flight
        {1.0f, false, false, "ball_impact"},
    };
    g_pBall->m_pPrevOwner = &F(1, 0);
    for (const auto& c : cases) {
        // Leaves no effect from the case before, so the head of the container is the one this post
        // hit made.
        EmissionManager::DestroyAll();
        g_pBall->m_tShotTimer.SetSeconds(c.shotSeconds);
        g_pBall->mbIsPerfectShot = c.perfect;
        g_pBall->mbIsShootToScoreShot = c.shootToScore;
        PostGameEvent<CollisionBallGoalpostData>(GE_COLLISION_BALL_GOALPOST)->v3CollisionPosition = V(20.0f, 1.0f);
        Dispatch();
        efBaseNode* n = EmissionManager::GetContainer().GetHead();
        ASSERT_NE(nullptr, n) << c.want;
        EXPECT_EQ(fxGetGroup(c.want), static_cast<EmissionController*>(n)->m_pGroup) << c.want;
        EXPECT_FLOAT_EQ(20.0f, static_cast<EmissionController*>(n)->m_vPosition.x);
    }
    g_pBall->m_pPrevOwner = nullptr;
    g_pBall->m_tShotTimer.SetSeconds(0.0f);
    fxClearGroups();
    GameInfoManager::DestroyInstance();
}

TEST_F(AIEventHandlerTest, AShootToScoreBallKnocksTheFielderAwayFromTheShooter)
{
    g_pBall->m_pPrevOwner = &F(1, 0);
    // The ball is 3 further along y than the shooter and level with him in x, so the blow points
    // along +y.
    F(1, 0).m_v3Position = V(5.0f, 5.0f);
    g_pBall->m_v3Position = V(5.0f, 8.0f, 0.5f);
    auto* d = PostGameEvent<CollisionPlayerShootToScoreBallData>(GE_COLLISION_PLAYER_SHOOT_TO_SCORE_BALL);
    d->pFielder = &F(0, 2);
    d->pBall = g_pBall;
    Dispatch();
    EXPECT_EQ(ACTION_HIT_REACT, F(0, 2).m_eActionState);
    EXPECT_EQ(ANIM_HIT_REACT_0300, F(0, 2).m_eAnimID) << "blown along +y: the shooter on its right";
    EXPECT_FALSE(F(0, 2).mActionHitReactActionVars.bDoFrameLock);
    g_pBall->m_pPrevOwner = nullptr;
}
