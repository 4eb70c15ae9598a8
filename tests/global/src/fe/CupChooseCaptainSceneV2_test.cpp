// The cup captain screen made by the scene table over the default disc's layout and the real game database: the first
// 0.75 s ignore every button; the locked and the open super team; the ready step reading nothing until the three
// portraits hold the current captain's pictures, also when the captain changed while pictures were read; the
// confirmation in a regular and a super cup; B from the captain step; the line-ups over 1,000 seeds.
#include "global/src/fe/cup/CupChooseCaptainSceneV2.h"

#include "engine/global/src/core/zkMath.h"
#include "global/src/fe/AsyncImage.h"
#include "global/src/fe/FEScrollText.h"
#include "global/src/fe/FEStringIds.h"
#include "global/src/fe/ICaptainGridComponent.h"
#include "global/src/fe/cup/CupHubScene.h"
#include "tests/global/src/fe/CupSetupFixtures.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace {

using namespace chooser;

// Drives the captain screen with scripted pad presses and checks its step, menu stack and sounds,
// and the cup it leaves in the game database. OpenCaptain sets the mode, opens the matching scene
// and normally waits out the opening delay, because presses before then have no effect. From there
// the screen moves from captain to sidekick to ready to the cup's standings, with B stepping back.
// Step services the file system before its frame, while a bare Frame leaves picture reads pending,
// which is how a test holds the ready step shut. Loops that reopen the screen empty the menu stack
// between rounds, since the stack and the game information outlive a round.
class CupChooseCaptainSceneV2Test : public CupSetupScreenTest {
protected:
    CupChooseCaptainSceneV2* OpenCaptain(eGameModes mode, bool waitForDelay = true)
    {
        // The mode comes first because the next line reads it back to choose between the regular
        // and the super cup scene.
        Info()->SetMode(mode);
        const bool super = Info()->IsInSuperCupMode();
        auto* s = Open<CupChooseCaptainSceneV2>(super ? SCENE_SUPER_CUP_CHOOSE_CAPTAIN : SCENE_CUP_CHOOSE_CAPTAIN);
        EXPECT_NE(nullptr, s);
        // ASSERT_NE needs a function returning void, so this helper returns null and each caller
        // asserts on the result.
        if (s == nullptr)
            return nullptr;
        TexturesPresent(s->mComponents[CupChooseCaptainSceneV2::kCaptainPortrait]);
        // At 1/64 s a frame, 0.8 s runs 52 frames, or 0.8125 s, just past the 0.75 s that ignore
        // input.
        if (waitForDelay)
            Run(s, 0.8f);
        return s;
    }
    // The team whose test picture a loader holds; -1 for none.
    static int PictureOf(const AsyncImage* image)
    {
        for (int team = 0; team < NUM_TEAMS; ++team) {
            const std::vector<u8> p = Picture(team);
            // Sizes are compared first so that memcmp never reads past a shorter load buffer. Each
            // team has its own colour, for example red 60 and green 170 for team 2, so a full
            // match names the team.
            if (image->GetLoadBufferSize() == p.size() && std::memcmp(image->GetLoadBuffer(), p.data(), p.size()) == 0)
                return team;
        }
        return -1;
    }
    static std::vector<int> Portraits(const CupChooseCaptainSceneV2* s)
    {
        // A team's three portraits share one test picture, so this shows whose picture each loader
        // holds, not which of the three kinds it is.
        return {PictureOf(s->mCaptainImageMain), PictureOf(s->mCaptainImageBG), PictureOf(s->mCaptainImageFlash)};
    }
    // Steps until the portraits are in (at most a second).
    void UntilIn(CupChooseCaptainSceneV2* s)
    {
        // Takes no step when the pictures are already in. Otherwise it stops after 64 frames, so a
        // read that never completes fails the check below instead of hanging.
        for (int i = 0; i < 64 && !s->AreCaptainImagesIn(); ++i)
            Step(s);
        EXPECT_TRUE(s->AreCaptainImagesIn());
    }
    // The slots of the current cup's line-up, read from its standings.
    static std::vector<eTeamID> Lineup()
    {
        std::vector<eTeamID> teams;
        for (int i = 0; i < Info()->GetNumPlayingTeams(); ++i)
            teams.push_back(Info()->pGetTeamStatsByIndex(static_cast<u16>(i))->mTeamIndex);
        return teams;
    }
};

} // namespace

TEST_F(CupChooseCaptainSceneV2Test, TheFirstThreeQuartersOfASecondIgnoreEveryButton)
{
    CupChooseCaptainSceneV2* s = OpenCaptain(GM_TONIC_CUP, false);
    ASSERT_NE(nullptr, s);
    int heard = 0;
    const u32 presses[] = {kA, kB, kRight};
    // A, B and right take turns. The count covers only the accept sound, so an early B or right
    // has to show up in the state, captain and stack checks below.
    for (int frame = 0; frame < 44; ++frame) // 0.6875 s
        heard += Heard("sfx_accept", [&] { Step(s, {{0, presses[frame % 3]}}); });
    EXPECT_EQ(0, heard);
    EXPECT_EQ(CUP_STATE_CAPTAIN, s->mState);
    EXPECT_EQ(TEAM_ZIBBO, s->mCurrentCaptain);
    EXPECT_EQ((std::vector<SceneList>{SCENE_CUP_CHOOSE_CAPTAIN}), Stack(Menus()));
    // Seven more frames bring the total to 51, about 0.797 s, so the next A falls after the delay.
    Run(s, 0.1f);
    EXPECT_EQ(1, Heard("sfx_accept", [&] { Step(s, {{0, kA}}); }));
    EXPECT_EQ(CUP_STATE_SK, s->mState);
    EXPECT_TRUE(s->mComponents[CupChooseCaptainSceneV2::kSidekickGrid]->m_bVisible);
    EXPECT_STREQ("Slide2", s->mComponents[CupChooseCaptainSceneV2::kNamePanel]->GetActiveSlide()->m_szName);
}

TEST_F(CupChooseCaptainSceneV2Test, TheLockedSuperTeamIsRefusedAndTheOpenOneGoesStraightToTheReadyStep)
{
    // Locked has to run first: the trophy given in the second round stays in the user's
    // information.
    for (bool open : {false, true}) {
        if (open)
            GiveTrophy(TROPHY_VORGATH_CUP);
        CupChooseCaptainSceneV2* s = OpenCaptain(GM_TONIC_CUP);
        ASSERT_NE(nullptr, s);
        Step(s, {{0, kRight}}); // Zibbo, Vessa: the super team sits below Vessa
        Step(s, {{0, kDown}});
        ASSERT_EQ(TEAM_MYSTERY, s->mCurrentCaptain);
        auto* description = FEFinder<TLTextInstance>::Find(
            s->mComponents[CupChooseCaptainSceneV2::kNamePanel]->GetActiveSlide(), "CAPTAIN_NAME2");
        EXPECT_EQ(open, Shows(description, FEStringIds::kCaptainDescriptions[TEAM_MYSTERY]));
        EXPECT_EQ(!open, Shows(description, "CUP_ATTR_MYSTERY_LOCKED"));
        // The same A press is refused with one deny sound when locked, and skips the sidekick step
        // when open.
        EXPECT_EQ(open ? 0 : 1, Heard("sfx_deny", [&] { Step(s, {{0, kA}}); }));
        EXPECT_EQ(open ? CUP_STATE_READY : CUP_STATE_CAPTAIN, s->mState);
        if (open) {
            EXPECT_FALSE(s->mSidekickMiniHead->m_bVisible) << "the super team has no sidekick";
            // The ready step ignores B until the portraits are in, so the B press below depends on
            // this wait.
            UntilIn(s);
            EXPECT_EQ((std::vector<int>{TEAM_MYSTERY, TEAM_MYSTERY, TEAM_MYSTERY}), Portraits(s));
            EXPECT_EQ(1, Heard("sfx_back", [&] { Step(s, {{0, kB}}); }));
            EXPECT_EQ(CUP_STATE_CAPTAIN, s->mState);
            EXPECT_FALSE(s->mComponents[CupChooseCaptainSceneV2::kCaptainPortrait]->m_bVisible);
            EXPECT_EQ(Localised(FEStringIds::Id("CHOOSE_CAPTAIN_TICKER_CHOOSE_CAPTAIN")),
                      Shown(s->mTicker->m_textBuffer));
        }
        Menus()->PopEntireStack();
        Process();
    }
}

TEST_F(CupChooseCaptainSceneV2Test, TheReadyStepReadsNothingUntilTheCurrentCaptainsThreePicturesAreIn)
{
    // The screen's first pictures (Zibbo's) are still being read when the user settles on Vessa.
    CupChooseCaptainSceneV2* s = OpenCaptain(GM_TONIC_CUP, false);
    ASSERT_NE(nullptr, s);
    // Frame rather than Step: the opening delay runs out while Zibbo's reads stay pending.
    for (f32 t = 0.0f; t < 0.8f; t += kDt)
        Frame(s); // no reads complete
    Frame(s, {{0, kRight}});
    ASSERT_EQ(TEAM_VESSA, s->mCurrentCaptain);
    // The first A takes Vessa and the second takes the sidekick already highlighted, which leads
    // to the ready step.
    Frame(s, {{0, kA}});
    Frame(s, {{0, kA}});
    ASSERT_EQ(CUP_STATE_READY, s->mState);
    EXPECT_TRUE(s->mPressAComponent->m_bVisible);
    EXPECT_FALSE(s->AreCaptainImagesIn());
    for (u32 press : {kA, kB})
        Frame(s, {{0, press}});
    EXPECT_EQ(CUP_STATE_READY, s->mState) << "neither A nor B while the pictures are read";
    EXPECT_EQ((std::vector<SceneList>{SCENE_CUP_CHOOSE_CAPTAIN}), Stack(Menus()));

    // Zibbo's reads finish first and are not shown; A keeps waiting until Vessa's are in.
    for (int i = 0; i < 64 && !s->AreCaptainImagesIn(); ++i) {
        // A is pressed on every frame, so a screen that accepted Zibbo's finished pictures as
        // Vessa's would leave the ready step early and fail the check below.
        Step(s, {{0, kA}});
        if (!s->AreCaptainImagesIn()) {
            EXPECT_EQ(CUP_STATE_READY, s->mState);
        }
    }
    EXPECT_EQ((std::vector<int>{TEAM_VESSA, TEAM_VESSA, TEAM_VESSA}), Portraits(s));
    // The A of the loop's last frame may or may not have counted, depending on whether the
    // pictures arrived before input was read. One more press covers the second case.
    if (Top() != SCENE_CUP_STANDINGS)
        Step(s, {{0, kA}});
    EXPECT_EQ((std::vector<SceneList>{SCENE_CUP_STANDINGS}), Stack(Menus()));
    EXPECT_EQ(TEAM_VESSA, Info()->GetUserSelectedCupTeam());
}

TEST_F(CupChooseCaptainSceneV2Test, ConfirmingRecordsTheChoiceStartsTheCupAndOpensTheHubWithItsSave)
{
    const struct {
        eGameModes mMode;
        SceneList mHub;
    } cases[] = {{GM_AEGIS_CUP, SCENE_CUP_STANDINGS}, {GM_SUPER_TONIC_CUP, SCENE_SUPER_CUP_STANDINGS}};
    for (const auto& c : cases) {
        CupChooseCaptainSceneV2* s = OpenCaptain(c.mMode);
        ASSERT_NE(nullptr, s);
        Step(s, {{0, kDown}}); // Zibbo, Tandro
        ASSERT_EQ(TEAM_TANDRO, s->mCurrentCaptain);
        EXPECT_EQ(1, Heard("sfx_accept", [&] { Step(s, {{0, kA}}); }));
        Step(s, {{0, kRight}}); // Puffet, Bolters
        ASSERT_EQ(SK_BOLTERS, s->mCurrentSK);
        Step(s, {{0, kA}});
        ASSERT_EQ(CUP_STATE_READY, s->mState);
        // The ticker must show the screen's own start string. The cast only lets Shown read its
        // characters as char16_t.
        EXPECT_EQ(Shown(reinterpret_cast<const char16_t*>(s->mCupStartString.c_str())),
                  Shown(s->mTicker->m_textBuffer));
        EXPECT_NE(std::u16string::npos, Shown(s->mTicker->m_textBuffer).find(Localised(GetLOCModeName(c.mMode))))
            << "names the cup";
        UntilIn(s);
        EXPECT_EQ(1, Heard("sfx_accept", [&] { Step(s, {{0, kA}}); }));
        EXPECT_EQ((std::vector<SceneList>{c.mHub}), Stack(Menus()));
        auto* hub = dynamic_cast<CupHubScene*>(Menus()->GetScene(c.mHub));
        ASSERT_NE(nullptr, hub);
        EXPECT_TRUE(hub->mDoAutoSave);
        const BaseCup* cup = Info()->mCurrentCup;
        EXPECT_EQ(TEAM_TANDRO, cup->mUserSelectedTeam);
        EXPECT_EQ(SK_BOLTERS, cup->mUserSelectedSidekick);
        EXPECT_TRUE(cup->mCupStarted);
        EXPECT_EQ(0, cup->mRoundNumber) << "advanced to the first round";
        EXPECT_EQ(RESULT_CUP_START, Info()->GetResultsOfLastUserGame());
        const std::vector<eTeamID> lineup = Lineup();
        // The user's captain is also one of the teams that can be drawn, so a count of two would
        // mean the draw had not left it out.
        EXPECT_EQ(1, std::count(lineup.begin(), lineup.end(), TEAM_TANDRO));
        Menus()->PopEntireStack();
        Process();
    }
}

TEST_F(CupChooseCaptainSceneV2Test, BInTheCaptainStepReturnsToTheCupOptions)
{
    // One regular and one super cup, as each returns to its own options scene.
    for (eGameModes mode : {GM_TONIC_CUP, GM_SUPER_AEGIS_CUP}) {
        CupChooseCaptainSceneV2* s = OpenCaptain(mode);
        ASSERT_NE(nullptr, s);
        EXPECT_EQ(1, Heard("sfx_back", [&] { Step(s, {{0, kB}}); }));
        EXPECT_EQ((std::vector<SceneList>{mode == GM_TONIC_CUP ? SCENE_CUP_OPTIONS_INITIAL_CUP
                                                               : SCENE_CUP_OPTIONS_INITIAL_SUPER}),
                  Stack(Menus()));
        Menus()->PopEntireStack();
        Process();
    }
}

TEST_F(CupChooseCaptainSceneV2Test, LineupsOverAThousandSeedsPlaceTheUserAnywhereAndDrawDistinctTeams)
{
    const struct {
        eGameModes mMode;
        int mTeams;
        bool mMysteryPossible;
    } cases[] = {
        {GM_AEGIS_CUP, 8, false}, {GM_VORGATH_CUP, 8, false}, {GM_TONIC_CUP, 4, false}, {GM_SUPER_AEGIS_CUP, 8, true}};
    for (const auto& c : cases) {
        Info()->SetMode(c.mMode);
        ASSERT_EQ(c.mTeams, Info()->GetNumPlayingTeams());
        std::set<int> userSlots;
        bool mystery = false;
        for (u32 seed = 0; seed < 1000; ++seed) {
            // Reseeding before each draw makes a line-up depend on its seed alone, so the seed
            // printed on failure reproduces it.
            zkSetRandomSeed(seed, &zkDefaultSeed);
            // Called without opening the screen; the mode set above decides the cup and its number
            // of teams.
            CupChooseCaptainSceneV2::CreateLineup(TEAM_QUELLA, SK_HOBBLE);
            const std::vector<eTeamID> lineup = Lineup();
            ASSERT_EQ(static_cast<size_t>(c.mTeams), lineup.size());
            // A set drops repeats: eight slots with one team drawn twice would leave seven
            // entries.
            const std::set<eTeamID> distinct(lineup.begin(), lineup.end());
            ASSERT_EQ(lineup.size(), distinct.size()) << "seed " << seed;
            for (int i = 0; i < c.mTeams; ++i) {
                ASSERT_GE(lineup[i], TEAM_VESSA);
                ASSERT_LE(lineup[i], TEAM_MYSTERY);
                if (lineup[i] == TEAM_QUELLA)
                    userSlots.insert(i);
                mystery = mystery || lineup[i] == TEAM_MYSTERY;
            }
        }
        // The set holds slot indices, so a size equal to the team count means each slot held the
        // user's team at least once.
        EXPECT_EQ(static_cast<size_t>(c.mTeams), userSlots.size()) << "every slot takes the user sometime";
        // Checks both directions: the super team must turn up at least once in the super cup's
        // 1,000 line-ups and in none of a regular cup's.
        EXPECT_EQ(c.mMysteryPossible, mystery) << c.mMode;
    }
}
