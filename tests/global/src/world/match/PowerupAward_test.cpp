// The power-up award (score shift, blocks, custom sets, counts), the sound table and its two players, and the
// stadium set-up of the model pool.
#include "global/src/ai/PowerupAward.h"

#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/core/zkTaskManager.h"
#include "global/src/ai/CharacterTweaks.h"
#include "global/src/ai/GameTweaks.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/cGame.h"
#include "global/src/ai/cTeam.h"
#include "global/src/audio/Audio.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/world/BasicStadium.h"
#include "global/src/world/WorldManager.h"
#include "platform/dvd/DVD.h"
#include "tests/CallTraceHelpers.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/global/src/ai/FakeHazards.h"
#include "tests/global/src/audio/AudioKitFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using Thresholds = std::array<int, 9>;

// Drops the builder's leading entry: T[1] to T[9] become out[0] to out[8]. In the tests that use
// Thresholds, index 0 is therefore the biter, while the two tests that call the builder directly
// find it at T[1].
Thresholds Of(const int (&T)[10])
{
    Thresholds out;
    for (int i = 0; i < 9; ++i)
        out[i] = T[i + 1];
    return out;
}

// Each test gets a fresh game with known weights and a fixed random seed. Expected thresholds can
// then be worked out by hand: each one is the sum of the weights up to its kind, after the score
// shift s.
class PowerupAwardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Config::Global().Clear();
        zkTaskManager::Startup(0x2);
        GameInfoManager::CreateInstance();
        CreateGame();
        zkSetRandomSeed(7, &zkDefaultSeed);
        // Distinct game weights: biter 5, aegis 6, Barbo 7, red 8, slick 9, bomb 10, tonic 11, green 12, freeze 13.
        GameTweaks& g = Tweaks();
        // Consecutive weights make the running sums easy to check. At a level score the biter and
        // aegis drop out and the rest add up to 7, 15, 24, 34, 45, 57, 70.
        g.nChanceForSnapjaw = 5;
        g.nChanceForAegis = 6;
        g.nChanceForBarboPuck = 7;
        g.nChanceForRedPuck = 8;
        g.nChanceForSlick = 9;
        g.nChanceForFusebug = 10;
        g.nChanceForTonic = 11;
        g.nChanceForGreenPuck = 12;
        g.nChanceForFreezePuck = 13;
        g.nScoreDifferenceMinimum = 1;
        g.nScoreDifferenceMaximum = 2;
    }
    void TearDown() override
    {
        // The teams hold plain pointers to fielders that live inside a test body, so both slots
        // are emptied before the game is destroyed.
        for (cTeam* team : g_pTeams)
            for (int i = 0; i < 2; ++i)
                if (team != nullptr)
                    team->SetPlayer(nullptr, i);
        // mWorld is a member of the fixture and goes away with it, so the global pointer must not
        // outlast this test.
        WorldManager::s_World = nullptr;
        DestroyGame();
        GameInfoManager::DestroyInstance();
        zkTaskManager::Shutdown();
        Config::Global().Clear();
    }
    static GameTweaks& Tweaks() { return *g_pGame->m_pGameTweaks; }
    static cTeam& Home() { return *g_pTeams[0]; }
    // Builds for the home team, so a negative s means that home is trailing. s may be left null
    // when a test needs the thresholds alone.
    static Thresholds Build(int* s = nullptr)
    {
        int T[10];
        BuildPowerupAwardThresholds(Home(), Tweaks(), T, s);
        return Of(T);
    }
    void SetScore(int home, int away)
    {
        g_pTeams[0]->m_nScore = home;
        g_pTeams[1]->m_nScore = away;
    }
    // A stadium with its villain and chained biter, for the biter's blocks.
    void LoadStadium(bool biterOut, bool villainOut)
    {
        // Setting the world is what brings the stadium's hazards into the biter check. The hazards
        // are made on the first call and reused later, so each call must set both states.
        WorldManager::s_World = &mWorld;
        if (mpHazards == nullptr)
            mpHazards = std::make_unique<FakeHazards>();
        mpHazards->mBiter.meSnapjawState = biterOut ? MatchBiter::CHAIN_STATE_CHASE : MatchBiter::CHAIN_STATE_HIDDEN;
        mpHazards->mVillain.mState = villainOut ? VORGATH_STATE_IDLE : VORGATH_STATE_HIDDEN;
    }
    BasicStadium mWorld{"Arena"};
    std::unique_ptr<FakeHazards> mpHazards;
};

} // namespace

TEST_F(PowerupAwardTest, ScoreTermShiftsStrongKindsToTheTrailingTeam)
{
    // Each row is a running sum. For the first, 5+4, 6+4, 7+4, 8+4, 9-4, 10, 11-4, 12-4 and 13-4
    // give 9, 10, 11, 12, 5, 10, 7, 8 and 9, which add up to 81. In these rows a clamped
    // difference of 2 shifts by 4 and a difference of 1 shifts by 1.
    const struct {
        int home, away, minimum, maximum, s;
        Thresholds T;
    } cases[] = {
        // Trailing by 3, minimum 1, maximum 2: s = -4; the biter, aegis, Barbo and red gain 4, the slick, tonic,
        // green and freeze lose 4, the bomb is not shifted.
        {0, 3, 1, 2, -4, {9, 19, 30, 42, 47, 57, 64, 72, 81}},
        // Level: s = 0, the biter and the aegis get nothing.
        {2, 2, 1, 2, 0, {0, 0, 7, 15, 24, 34, 45, 57, 70}},
        // Within the minimum: s = 0.
        {1, 0, 1, 2, 0, {0, 0, 7, 15, 24, 34, 45, 57, 70}},
        // Trailing by one without a minimum: s = -1 still zeroes the biter and the aegis.
        {0, 1, 0, 2, -1, {0, 0, 8, 17, 25, 35, 45, 56, 68}},
        // Leading by 5, clamped to 2: s = +4.
        {5, 0, 1, 2, 4, {0, 0, 3, 7, 20, 30, 45, 61, 78}},
    };
    for (const auto& c : cases) {
        SetScore(c.home, c.away);
        Tweaks().nScoreDifferenceMinimum = c.minimum;
        Tweaks().nScoreDifferenceMaximum = c.maximum;
        // 99 is no case's expected shift, so a builder that left s unwritten would fail the check
        // below.
        int s = 99;
        EXPECT_EQ(c.T, Build(&s)) << c.home << ":" << c.away;
        EXPECT_EQ(c.s, s) << c.home << ":" << c.away;
    }
    // A weight shifted below the running threshold eats into the previous kind's range: the leader's Barbo
    // weight 2 - 4 leaves T3 at -2, and the red range starts again from 0.
    Tweaks().nChanceForBarboPuck = 2;
    // The last case left the minimum at 1 and the maximum at 2, so a lead of 5 gives s = +4 again.
    SetScore(5, 0);
    const Thresholds T = Build();
    EXPECT_EQ(-2, T[2]);
    // Red weighs 8 - 4 = 4. Added to the -2 before it, that would give 2; the expected 4 shows
    // that a negative running sum counts as 0 for the next kind.
    EXPECT_EQ(4, T[3]);
}

TEST_F(PowerupAwardTest, CaptainAndSidekickWeightsAddToTheGameWeights)
{
    // The fielders own their tuning. The files do not exist: every key takes its default, so all are set here.
    cFielder c;
    cFielder k;
    // Made with new and not deleted here, because the fielder takes ownership of its tuning.
    c.m_pTweaks = new FielderTweaks("captain.ini");
    k.m_pTweaks = new FielderTweaks("sidekick.ini");
    FielderTweaks& captain = static_cast<FielderTweaks&>(*c.m_pTweaks);
    FielderTweaks& sidekick = static_cast<FielderTweaks&>(*k.m_pTweaks);
    // Zeroing the weights leaves only the three set below to add anything, so a difference from
    // the level thresholds can be traced to one fielder.
    for (FielderTweaks* t : {&captain, &sidekick})
        t->nChanceForRedPuck = t->nChanceForGreenPuck = t->nChanceForBarboPuck = t->nChanceForFreezePuck =
            t->nChanceForTonic = t->nChanceForSlick = t->nChanceForFusebug = 0;
    // 100 and 1000 keep the two sources apart: a sum short by 100 misses the captain, one short by
    // 1000 the sidekick.
    captain.nChanceForGreenPuck = 100;
    sidekick.nChanceForGreenPuck = 1000;
    sidekick.nChanceForTonic = 3;
    c.m_eClassType = k.m_eClassType = FIELDER;
    // Slot 0 supplies the captain's weights and slot 1 the sidekick's.
    Home().SetPlayer(&c, 0);
    Home().SetPlayer(&k, 1);
    const Thresholds T = Build();
    // 45 is the tonic threshold at a level score, and the sidekick adds 3. Thresholds are running
    // sums, so the same 3 turns up again in the green one: 48 + 12 + 1100 = 1160.
    EXPECT_EQ(45 + 3, T[6]);
    EXPECT_EQ(45 + 3 + 12 + 1100, T[7]);
    // c and k are destroyed at the end of this body, before TearDown runs, so the team must let go
    // of them here.
    Home().SetPlayer(nullptr, 0);
    Home().SetPlayer(nullptr, 1);
}

TEST_F(PowerupAwardTest, BiterBlockedWhileHeldOrWhileTheStadiumsBiterOrVillainIsOut)
{
    SetScore(0, 3); // s = -4: the biter's range is 9
    // The unblocked value comes first: weight 5 plus 4. Without it, a 0 in the cases below could
    // come from the score instead of the block.
    EXPECT_EQ(9, Build()[0]);
    // One cause is set in each row, so each must be enough to block the biter by itself.
    const struct {
        const char* what;
        bool held, biterOut, villainOut;
    } cases[] = {{"held by the other team", true, false, false},
                 {"stadium biter out", false, true, false},
                 {"villain out", false, false, true}};
    for (const auto& c : cases) {
        // Removes the biter given in the first case; otherwise it would go on blocking and hide
        // what the stadium cases test.
        g_pTeams[1]->ClearAllPowerUps();
        if (c.held)
            g_pTeams[1]->SetCurrentPowerUp(POWERUP_SNAPJAW, 1);
        LoadStadium(c.biterOut, c.villainOut);
        const Thresholds T = Build();
        EXPECT_EQ(0, T[0]) << c.what;
        // A blocked biter takes up no part of the draw: the aegis ends at 10 instead of 19, and
        // the later ranges move down with it.
        EXPECT_EQ(0 + 6 + 4, T[1]) << c.what << ": the aegis starts from 0";
    }
    g_pTeams[1]->ClearAllPowerUps();
    LoadStadium(false, false);
    // Goes back to 9 after the villain case, so the block follows the current state and is not
    // remembered between builds.
    EXPECT_EQ(9, Build()[0]) << "both hidden and nobody holds one";
}

// The default disc's tuning lets a team trailing by two or more be given the chained biter and the aegis, and
// nothing shifts while the score is level or one apart.
TEST_F(PowerupAwardTest, TheDefaultDiscGivesTheBiterAndTheAegisToATeamTrailingByTwo)
{
    // Points the file system at the source tree's data just while the tuning is constructed. The
    // usual root is put back before the first assertion, so a failing ASSERT cannot leave later
    // tests reading from the other one.
    DVDSetRoot(ZK_SOURCE_DIR "/data");
    zkInitFileSystem();
    const GameTweaks disc;
    DVDSetRoot("data");
    zkInitFileSystem();
    // With positive base chances, an empty range in the cases below must come from the score rule
    // and not from a zero in the tuning.
    ASSERT_GT(disc.nChanceForSnapjaw, 0);
    ASSERT_GT(disc.nChanceForAegis, 0);
    const struct {
        int home, away;
        bool strong;
    } cases[] = {{0, 0, false}, {1, 0, false}, {0, 1, false}, {0, 2, true}, {1, 4, true}};
    for (const auto& c : cases) {
        SetScore(c.home, c.away);
        int T[10];
        // T is used here as the builder fills it, without the shift by one: the biter is T[1] and
        // the aegis T[2].
        BuildPowerupAwardThresholds(Home(), disc, T, nullptr);
        EXPECT_EQ(c.strong, T[1] > 0) << c.home << ":" << c.away << ": the biter's range";
        // A range is not empty when its threshold lies above the one before. The earlier one is
        // raised to at least 0 because a negative threshold counts as 0 for the kind that follows.
        EXPECT_EQ(c.strong, T[2] > std::max(T[1], 0)) << c.home << ":" << c.away << ": the aegis's range";
    }
}

TEST_F(PowerupAwardTest, EveryRollPicksTheKindOfItsRangeAndCustomSetsNarrowThePick)
{
    SetScore(0, 3);
    const Thresholds base = Build(); // {9, 19, 30, 42, 47, 57, 64, 72, 81}
    // Tries all 81 rolls from 0 to 80 and collects the kinds that come out. The sets are compared
    // whole, so one roll giving no power-up or a kind outside the custom set would show as an
    // extra member.
    const auto kinds = [&base](CustomPowerups custom) {
        std::set<ePowerUpType> seen;
        for (int roll = 0; roll < base[8]; ++roll) {
            // A fresh copy for each roll, so that nothing a pick may do to the thresholds can
            // carry over into the next. Entry 0 stays 0 as the lower end of the first range.
            int T[10] = {0};
            for (int i = 0; i < 9; ++i)
                T[i + 1] = base[i];
            seen.insert(PickAwardedPowerup(T, roll, custom));
        }
        return seen;
    };
    // Without a custom set the range boundaries pick the kinds in threshold order.
    const struct {
        int roll;
        ePowerUpType kind;
    } picks[] = {{0, POWERUP_SNAPJAW},    {8, POWERUP_SNAPJAW},   {9, POWERUP_AEGIS},     {29, POWERUP_BARBO_PUCK},
                 {30, POWERUP_RED_PUCK},  {42, POWERUP_SLICK},    {56, POWERUP_FUSEBUG},  {57, POWERUP_TONIC},
                 {71, POWERUP_GREEN_PUCK}, {72, POWERUP_FREEZE_PUCK}, {80, POWERUP_FREEZE_PUCK}};
    for (const auto& p : picks) {
        int T[10] = {0};
        for (int i = 0; i < 9; ++i)
            T[i + 1] = base[i];
        EXPECT_EQ(p.kind, PickAwardedPowerup(T, p.roll, CP_OFF)) << p.roll;
    }
    EXPECT_EQ(9u, kinds(CP_OFF).size());
    // This set does not narrow the kinds; its effect is on the count, which the next test checks.
    EXPECT_EQ(9u, kinds(CP_GIANT).size());
    EXPECT_EQ(std::set<ePowerUpType>{POWERUP_FREEZE_PUCK}, kinds(CP_FREEZING));
    EXPECT_EQ(std::set<ePowerUpType>{POWERUP_FUSEBUG}, kinds(CP_EXPLOSIVE));
    EXPECT_EQ((std::set<ePowerUpType>{POWERUP_TONIC, POWERUP_AEGIS}), kinds(CP_ENCHANCEMENT));
    EXPECT_EQ((std::set<ePowerUpType>{POWERUP_GREEN_PUCK, POWERUP_RED_PUCK, POWERUP_BARBO_PUCK, POWERUP_FREEZE_PUCK}),
              kinds(CP_PUCKS));
}

TEST_F(PowerupAwardTest, CountsComeInOnesThreesAndFivesRedAndBarboNeverFive)
{
    GameTweaks& g = Tweaks();
    // Each kind has a limit for five and a higher one for three. The captain's multiples chance
    // widens both, by half its value for five and by all of it for three.
    g.fPuckFiveChance = 0.1f;
    g.fPuckThreeChance = 0.2f;
    g.fSlickFiveChance = 0.3f;
    g.fSlickThreeChance = 0.1f;
    g.fFusebugFiveChance = 0.0f;
    g.fFusebugThreeChance = 0.5f;
    FielderTweaks captain("captain.ini");
    captain.fChanceForMultiples = 0.2f; // m = 0.1
    // The rolls lie 0.01 to either side of a limit instead of on it, since float sums such as 0.1
    // + 0.2 are not exact. The slick, for example, gives five below 0.1 + 0.3 = 0.4 and three
    // below 0.2 + 0.3 + 0.1 = 0.6.
    const struct {
        ePowerUpType kind;
        float r;
        int count;
    } cases[] = {
        // Green and freeze: five below m + five = 0.2, three below 2m + five + three = 0.5.
        {POWERUP_GREEN_PUCK, 0.19f, 5}, {POWERUP_GREEN_PUCK, 0.21f, 3}, {POWERUP_FREEZE_PUCK, 0.49f, 3},
        {POWERUP_FREEZE_PUCK, 0.51f, 1},
        // Slick: 0.4 and 0.6; bomb: 0.1 and 0.7.
        {POWERUP_SLICK, 0.39f, 5}, {POWERUP_SLICK, 0.59f, 3}, {POWERUP_SLICK, 0.61f, 1},
        {POWERUP_FUSEBUG, 0.09f, 5}, {POWERUP_FUSEBUG, 0.69f, 3}, {POWERUP_FUSEBUG, 0.71f, 1},
        // Red and Barbo: three below the full multiples chance + five + three = 0.5, never five.
        {POWERUP_RED_PUCK, 0.0f, 3}, {POWERUP_BARBO_PUCK, 0.49f, 3}, {POWERUP_RED_PUCK, 0.51f, 1},
        // The rest always one.
        {POWERUP_TONIC, 0.0f, 1}, {POWERUP_AEGIS, 0.0f, 1}, {POWERUP_SNAPJAW, 0.0f, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.count, PowerupAwardCount(c.kind, c.r, g, &captain, CP_OFF)) << GetPowerupName(c.kind) << " " << c.r;
    // Roll 0 would give five green pucks without a custom set, so the single one comes from the
    // set alone.
    for (CustomPowerups custom : {CP_GIANT, CP_EXPLOSIVE})
        EXPECT_EQ(1, PowerupAwardCount(POWERUP_GREEN_PUCK, 0.0f, g, &captain, custom));
    EXPECT_EQ(5, PowerupAwardCount(POWERUP_GREEN_PUCK, 0.0f, g, &captain, CP_FREEZING));
    // Without a captain's tuning the multiples chance is 0.
    EXPECT_EQ(3, PowerupAwardCount(POWERUP_GREEN_PUCK, 0.15f, g, nullptr, CP_OFF));
}

TEST_F(PowerupAwardTest, AwardFillsTheFreeSlotAndRefusesWhenItMay)
{
    // Only the green puck has a chance, five of them every time.
    GameTweaks& g = Tweaks();
    g.nChanceForSnapjaw = g.nChanceForAegis = g.nChanceForBarboPuck = g.nChanceForRedPuck = 0;
    g.nChanceForSlick = g.nChanceForFusebug = g.nChanceForTonic = g.nChanceForFreezePuck = 0;
    g.nChanceForGreenPuck = 4;
    g.fPuckFiveChance = 1.0f;
    cTeam& t = Home();
    EXPECT_EQ(POWERUP_GREEN_PUCK, PowerupBase::AwardPowerup(&t));
    EXPECT_EQ(POWERUP_GREEN_PUCK, t.m_ePowerupList[0].eType);
    EXPECT_EQ(5, t.m_ePowerupList[0].nnumOfPowerups);
    // A full meter awards through it.
    t.mfPowerupMeter = 0.95f;
    // 0.95 + 0.1 takes the meter past full, and the award lands in the second slot because the
    // first is still taken.
    EXPECT_TRUE(t.IncrementPowerupMeter(0.1f));
    EXPECT_EQ(POWERUP_GREEN_PUCK, t.m_ePowerupList[1].eType);
    // Both slots full: nothing, and nothing changes.
    EXPECT_EQ(POWERUP_NONE, PowerupBase::AwardPowerup(&t));

    // The lambdas capture nothing, as they must to convert to plain function pointers, so they
    // reach the game through globals. Each undo restores what its arrange changed, or the next
    // case would be refused for the wrong reason.
    const struct {
        const char* what;
        void (*arrange)();
        void (*undo)();
    } refusals[] = {
        {"pure game", [] { g_pGame->mIsPure = true; }, [] { g_pGame->mIsPure = false; }},
        {"power-ups off in the options",
         [] { GameInfoManager::Instance()->mUserInfo.mGameplayOptions.PowerUps = false; },
         [] { GameInfoManager::Instance()->mUserInfo.mGameplayOptions.PowerUps = true; }},
        // Every chance zero: the total is not positive, so there is nothing to draw from.
        {"no chance left", [] { g_pGame->m_pGameTweaks->nChanceForGreenPuck = 0; },
         [] { g_pGame->m_pGameTweaks->nChanceForGreenPuck = 4; }},
    };
    for (const auto& r : refusals) {
        // Both slots have to be free, or the award would be refused for lack of room and the case
        // would prove nothing.
        t.ClearAllPowerUps();
        r.arrange();
        // An unchanged seed shows that the refusal comes before the random draw, so a refused
        // award does not shift the sequence for whatever draws next.
        const u32 seed = zkDefaultSeed;
        EXPECT_EQ(POWERUP_NONE, PowerupBase::AwardPowerup(&t)) << r.what;
        EXPECT_TRUE(t.IsCurrentNoPowerup()) << r.what;
        EXPECT_EQ(seed, zkDefaultSeed) << r.what << ": no draw";
        r.undo();
    }
    t.ClearAllPowerUps();
    EXPECT_EQ(POWERUP_GREEN_PUCK, PowerupBase::AwardPowerup(&t)) << "the arrangements were undone";
}

TEST_F(PowerupAwardTest, SoundsPlayTheirTableEntryIn2DAttachedOrStanding)
{
    AudioKit kit;
    kit.Start();
    kit.LoadWorld({Row("PWRUPSFX_PUCK_RED_ACQUIRE", kFxShort), Row("PWRUPSFX_PUCK_GREEN_MOVE", kFxLoop),
                   Row("PWRUPSFX_BOMB_MOVE", kFxLoop), Row("PWRUPSFX_BOMB_ACTIVATE", kFxLoop),
                   Row("PWRUPSFX_BANA_HIT", kFxShort)});
    StillBody body;
    zkVector3 spot;
    spot.Set(1.0f, 2.0f, 3.0f);

    // Acquire: 2-D, at the given volume.
    size_t from = AudioKit::LogSize();
    PowerupSoundHandle h = PowerupBase::PlayPowerupSound(POWERUP_RED_PUCK, PWRUP_SOUND_ACQUIRE, spot, 0.5f);
    EXPECT_NE(kPowerupSoundError, h);
    // The volume 0.5 reaches the log as 64. No emitter may exist afterwards, although a position
    // was passed in.
    EXPECT_EQ(1u, AudioKit::CountSince(from, AudioKit::Start(kFxShort) + " 64,"));
    EXPECT_EQ(nullptr, AudioKit::EmitterOf(&gPowerupSFX, PWRUPSFX_PUCK_RED_ACQUIRE));

    // In effect, and the bomb's activate entry (its movement sound): attached to the body, stoppable.
    const struct {
        ePowerUpType kind;
        ePowerupSound event;
        unsigned id;
    } attached[] = {{POWERUP_GREEN_PUCK, PWRUP_SOUND_IN_EFFECT, PWRUPSFX_PUCK_GREEN_MOVE},
                    {POWERUP_FUSEBUG, PWRUP_SOUND_ACTIVATE, PWRUPSFX_BOMB_MOVE},
                    {POWERUP_FUSEBUG, PWRUP_SOUND_IN_EFFECT, PWRUPSFX_BOMB_ACTIVATE}};
    for (const auto& a : attached) {
        h = PowerupBase::PlayPowerupSound(a.kind, a.event, &body, 100.0f);
        const SFXEmitter* e = AudioKit::EmitterOf(&gPowerupSFX, a.id);
        ASSERT_NE(nullptr, e) << a.id;
        EXPECT_EQ(PHYSOBJ, e->posUpdateMethod);
        EXPECT_EQ(&body, e->pPhysObj);
        // Checked before the stop; if the sound had not been running, the check after it would
        // pass without proving anything.
        ASSERT_TRUE(Audio::IsSFXPlaying(static_cast<u32>(h)));
        PowerupBase::StopPowerupInEffectSound(h);
        EXPECT_FALSE(Audio::IsSFXPlaying(static_cast<u32>(h)));
    }
    // Callers may pass on a handle that stands for no sound or for a failed play, so stopping
    // either must do no harm.
    PowerupBase::StopPowerupInEffectSound(kPowerupSoundNone);
    PowerupBase::StopPowerupInEffectSound(kPowerupSoundError);

    // Any other event stands still: at the given position.
    PowerupBase::PlayPowerupSound(POWERUP_SLICK, PWRUP_SOUND_IN_EFFECT, spot, 100.0f); // silent entry
    PowerupBase::PlayPowerupSound(POWERUP_SLICK, PWRUP_SOUND_HIT, spot, 100.0f);
    const SFXEmitter* e = AudioKit::EmitterOf(&gPowerupSFX, PWRUPSFX_BANA_HIT);
    ASSERT_NE(nullptr, e);
    EXPECT_EQ(VECTORS, e->posUpdateMethod);
    EXPECT_FLOAT_EQ(2.0f, e->pos.vec.y);
    kit.Stop();
}

TEST_F(PowerupAwardTest, SoundRequestsOutsideTheTableOrSilentPlayNothing)
{
    ScopedCallTrace trace;
    const zkVector3 spot = {};
    // Plain ints allow values outside the enums. The first five rows fall outside the table by
    // kind or by event; the last three are inside it but have no sound.
    const struct {
        int kind, event;
    } cases[] = {{-1, PWRUP_SOUND_HIT},          {POWERUP_NUM_TYPES, PWRUP_SOUND_HIT}, {100, PWRUP_SOUND_END},
                 {POWERUP_GREEN_PUCK, -1},       {POWERUP_GREEN_PUCK, PWRUP_SOUND_NUM},
                 {POWERUP_BARBO_PUCK, PWRUP_SOUND_EXPLODE}, {POWERUP_TONIC, PWRUP_SOUND_HIT},
                 {POWERUP_FUSEBUG, PWRUP_SOUND_BOUNCE_WALL}};
    for (const auto& c : cases) {
        EXPECT_EQ(kPowerupSoundError,
                  PowerupBase::PlayPowerupSound(static_cast<ePowerUpType>(c.kind), static_cast<ePowerupSound>(c.event),
                                                spot, 100.0f))
            << c.kind << "/" << c.event;
        // The overload for a body gets a null one, so these requests must be turned down before
        // the body is needed.
        EXPECT_EQ(kPowerupSoundError,
                  PowerupBase::PlayPowerupSound(static_cast<ePowerUpType>(c.kind), static_cast<ePowerupSound>(c.event),
                                                static_cast<PhysicsObject*>(nullptr), 100.0f));
    }
    // Counted over the whole loop: returning the error is not enough, the sound bank must not have
    // been asked to play at all.
    EXPECT_EQ(0u, zkCallTrace::CountOf("gPowerupSFX.Play"));
}

TEST(PowerupSoundTable, BombRowKeepsItsOwnOrder)
{
    // The events do not line up with the ids of the same name: hit plays END, while explode and
    // end both play HIT. Sorting the row by name would change which sound the game plays.
    EXPECT_EQ(PWRUPSFX_BOMB_ACQUIRE, powerupSounds[POWERUP_FUSEBUG][PWRUP_SOUND_ACQUIRE]);
    EXPECT_EQ(PWRUPSFX_BOMB_MOVE, powerupSounds[POWERUP_FUSEBUG][PWRUP_SOUND_ACTIVATE]);
    EXPECT_EQ(PWRUPSFX_BOMB_ACTIVATE, powerupSounds[POWERUP_FUSEBUG][PWRUP_SOUND_IN_EFFECT]);
    EXPECT_EQ(PWRUPSFX_BOMB_END, powerupSounds[POWERUP_FUSEBUG][PWRUP_SOUND_HIT]);
    EXPECT_EQ(PWRUPSFX_BOMB_HIT, powerupSounds[POWERUP_FUSEBUG][PWRUP_SOUND_EXPLODE]);
    EXPECT_EQ(PWRUPSFX_BOMB_HIT, powerupSounds[POWERUP_FUSEBUG][PWRUP_SOUND_END]);
    // Spot checks of the ids in the world sound list.
    EXPECT_EQ(52, powerupSounds[POWERUP_GREEN_PUCK][PWRUP_SOUND_END]);
    EXPECT_EQ(97, powerupSounds[POWERUP_SNAPJAW][PWRUP_SOUND_BOUNCE_GROUND]);
    EXPECT_EQ(79, powerupSounds[POWERUP_TONIC][PWRUP_SOUND_END]);
}

namespace {

// Runs the pool set-up against a small world that holds only the master models. The pool is
// global, so its clones have to be released after each test.
class InitializePowerupsTest : public ::testing::Test {
protected:
    void SetUp() override { WorldManager::s_World = &mWorld; }
    void TearDown() override
    {
        // Release the clones while the world still knows them.
        InitializePowerupsWithout({"gameplay/greenpuck", "gameplay/redpuck", "gameplay/spikepuck", "gameplay/bluepuck",
                                   "gameplay/slick", "gameplay/fusebug"});
        WorldManager::s_World = nullptr;
    }
    void AddMasters(std::initializer_list<const char*> skip = {})
    {
        for (const char* name : {"gameplay/greenpuck", "gameplay/redpuck", "gameplay/spikepuck", "gameplay/bluepuck",
                                 "gameplay/slick", "gameplay/fusebug"}) {
            // Compares as std::string because comparing two const char pointers would test
            // addresses, not text.
            if (std::find_if(skip.begin(), skip.end(), [name](const char* s) { return std::string(s) == name; }) !=
                skip.end())
                continue;
            mMasters.push_back(std::make_unique<DrawableModel>());
            // The world gets a raw pointer under the hash of the lower-case name, while mMasters
            // keeps the ownership.
            mWorld.AddDrawableObject(zkStringLowerHash(name), mMasters.back().get());
        }
    }
    void InitializePowerupsWithout(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            mWorld.RemoveDrawableObject(zkStringLowerHash(name));
        // Each missing master prints an error; the capture keeps these expected messages out of
        // the test output.
        zkCapturePrints quiet;
        InitializePowerups();
    }
    // Finds a clone by its generated number, which runs on across the kinds instead of restarting
    // for each. Gives null when there is no such clone.
    static DrawableObject* Named(int n)
    {
        char name[64];
        std::snprintf(name, sizeof(name), "powerup_generated_%d", n);
        return WorldManager::s_World->FindDrawableObject(zkStringLowerHash(name));
    }
    World mWorld;
    // Destroyed before mWorld, being declared after it; TearDown has already taken the masters out
    // of the world by then.
    std::vector<std::unique_ptr<DrawableModel>> mMasters;
};

} // namespace

TEST_F(InitializePowerupsTest, ClonesTwentyFiveOfEachKindInFillOrderAndHidesTheMasters)
{
    AddMasters();
    InitializePowerups();
    EXPECT_EQ(150, powerupModelPool.mNum);
    EXPECT_EQ(6u + 150u, mWorld.GetNumDrawableObjects());
    for (const auto& master : mMasters) {
        EXPECT_EQ(0u, master->m_uObjectFlags & kDrawableVisible);
        EXPECT_NE(0u, master->m_uObjectFlags & kDrawablePowerupMaster);
    }
    // Freeze first, then Barbo, green, red, slick, bomb: the n-th clone sits in its kind's row.
    const struct {
        int first;
        ePowerUpType kind;
    } rows[] = {{0, POWERUP_FREEZE_PUCK}, {25, POWERUP_BARBO_PUCK}, {50, POWERUP_GREEN_PUCK},
                {75, POWERUP_RED_PUCK},   {100, POWERUP_SLICK},     {125, POWERUP_FUSEBUG}};
    for (const auto& r : rows) {
        // The first and last clone of a row are enough to catch a row that starts in the wrong
        // place or is too short.
        for (int i : {0, 24}) {
            DrawableObject* clone = Named(r.first + i);
            ASSERT_NE(nullptr, clone) << r.first + i;
            EXPECT_EQ(powerupModelPool.mObjs[r.kind * kNumPowerupModelsPerKind + i], clone);
            EXPECT_EQ(1, powerupModelPool.mFree[r.kind * kNumPowerupModelsPerKind + i]);
            EXPECT_EQ(0u, clone->m_uObjectFlags & kDrawableVisible);
            EXPECT_NE(nullptr, dynamic_cast<DrawableModel*>(clone)) << "a clone of the master's own type";
        }
    }
    EXPECT_EQ(nullptr, Named(150));

    // Taking models hands out the row in order; a returned model is hidden and free again.
    DrawableObject* a = TakePowerupModel(POWERUP_GREEN_PUCK);
    DrawableObject* b = TakePowerupModel(POWERUP_GREEN_PUCK);
    EXPECT_EQ(Named(50), a);
    EXPECT_EQ(Named(51), b);
    a->m_uObjectFlags |= kDrawableVisible;
    ReturnPowerupModel(POWERUP_RED_PUCK, a); // not of that row: ignored
    // Still marked as taken, so a return under the wrong kind frees nothing in the right row
    // either.
    EXPECT_EQ(0, powerupModelPool.mFree[POWERUP_GREEN_PUCK * kNumPowerupModelsPerKind]);
    ReturnPowerupModel(POWERUP_GREEN_PUCK, a);
    EXPECT_EQ(0u, a->m_uObjectFlags & kDrawableVisible);
    // Slot 0 is free again while slot 1 is still out with b, so the search starts from the front
    // of the row and hands out a once more.
    EXPECT_EQ(a, TakePowerupModel(POWERUP_GREEN_PUCK));
    // The tonic has no master and so no models; asking for one gives null, which callers have to
    // expect.
    EXPECT_EQ(nullptr, TakePowerupModel(POWERUP_TONIC));

    // A second load replaces the clones instead of adding more.
    InitializePowerups();
    EXPECT_EQ(150, powerupModelPool.mNum);
    EXPECT_EQ(6u + 150u, mWorld.GetNumDrawableObjects());
}

TEST_F(InitializePowerupsTest, AMissingMasterLeavesItsRowEmptyAndTheOthersCloned)
{
    AddMasters({"gameplay/spikepuck"});
    // Has to exist before the set-up runs, since the error is printed during that call.
    zkCapturePrints prints;
    InitializePowerups();
    const std::string text = prints.Take();
    EXPECT_NE(std::string::npos, text.find("Error: ")) << text;
    EXPECT_NE(std::string::npos, text.find("gameplay/spikepuck")) << text;
    // Five masters with 25 clones each; one missing model does not stop the kinds that come after
    // it.
    EXPECT_EQ(125, powerupModelPool.mNum);
    EXPECT_EQ(nullptr, TakePowerupModel(POWERUP_BARBO_PUCK));
    EXPECT_NE(nullptr, TakePowerupModel(POWERUP_RED_PUCK));
    // The clones are numbered without a gap: the green row follows the freeze row directly.
    EXPECT_EQ(powerupModelPool.mObjs[POWERUP_GREEN_PUCK * kNumPowerupModelsPerKind], Named(25));
}
