// The cup hub's flow over real cup states: the layout chosen by mode, round, replay and last result; the standings
// shown before a replay; the auto-save on the portrait's frame; A, B and the end of a cup; the pads and the
// choose-sides screen of each hub.
#include "tests/global/src/fe/cup/CupHubFixtures.h"

#include "engine/global/src/core/zkConfig.h"
#include "global/src/fe/AsyncImage.h"
#include "global/src/fe/CupTrophyScene.h"
#include "global/src/fe/FEPopupMenu.h"
#include "global/src/fe/FEServices.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"

using cupfixture::kLineUp;

namespace {

// Drives CupHubScene through real cup and tournament states and checks what it shows and where it
// leads. Each test first builds its state with the fixture's start and play helpers. The hub is
// then either constructed directly, to read what the constructor decided, or opened through the
// scene table and stepped frame by frame with scripted pads. Results are read from the hub's own
// fields, the menu stack, the captured prints and mpInfo, which the hub reads and partly rewrites.
// The order matters: the state must exist before the hub does, and tests that loop over cases
// start each one from a fresh database.
struct StateCase {
    const char* mpWhat;
    // Run inside the loop, after the database is renewed, so building the table changes nothing
    // and no row inherits another row's rounds.
    std::function<void()> mSetUp;
    // The two constructor arguments, in order. No row sets both. A request for animations can be
    // refused, which is why mAnimAfter is a separate expectation.
    bool mAnim, mFinal;
    eHubState mState;
    s32 mReplayRound;  // mCurrentKnockoutAnimationRound after construction
    bool mAnimAfter;   // mDoAnimations after construction
};

} // namespace

TEST_F(CupHubSceneTest, TheLayoutByModeRoundReplayAndLastResult)
{
    // Several rows repeat one state with other arguments, to show that the arguments alone change
    // the result. After seven Vorgath league rounds won, (true, false) gives the transition
    // layout, (false, false) gives KNOCKOUT4, and (false, true) gives KNOCKOUT4 with round -3.
    // Super Vorgath without a play-off keeps the transition layout either way, and only the round
    // and the animation flag differ.
    const StateCase cases[] = {
        {"league cup start", [this] { StartCup(GM_TONIC_CUP); }, false, false, HUB_LEAGUE, -5, false},
        {"league cup replay", [this] { StartCup(GM_FLOWER_CUP); PlayLeagueRounds(1, 2, 0); }, true, false, HUB_LEAGUE, -5, true},
        {"Vorgath league", [this] { StartCup(GM_VORGATH_CUP); PlayLeagueRounds(3, 2, 0); }, true, false, HUB_LEAGUE, -5, true},
        {"Vorgath after its league, qualified",
         [this] { StartCup(GM_VORGATH_CUP); PlayLeagueRounds(7, 3, 0); }, true, false, HUB_VORGATH_TRANSITION, -5, true},
        {"Vorgath semi-final shown", [this] { StartCup(GM_VORGATH_CUP); PlayLeagueRounds(7, 3, 0); }, false, false,
         HUB_KNOCKOUT4, -5, false},
        {"super Vorgath, no play-off",
         [this] { StartCup(GM_SUPER_VORGATH_CUP); PlayLeagueRounds(14, 0, 3); }, true, false, HUB_VORGATH_TRANSITION, -3,
         true},
        {"super Vorgath, no play-off, shown again",
         [this] { StartCup(GM_SUPER_VORGATH_CUP); PlayLeagueRounds(14, 0, 3); }, false, false, HUB_VORGATH_TRANSITION, -5,
         false},
        {"Vorgath final replayed", [this] { StartCup(GM_VORGATH_CUP); PlayLeagueRounds(7, 3, 0); }, false, true, HUB_KNOCKOUT4,
         -3, false},
        {"knockout of 8 starts", [this] { StartTournament(TM_KNOCKOUT, 8, 1); }, false, false, HUB_KNOCKOUT8, -5, false},
        {"knockout of 8, quarter-final won",
         [this] { StartTournament(TM_KNOCKOUT, 8, 1); PlayTournamentGame(3, 0); }, true, false, HUB_KNOCKOUT8, -5, true},
        {"knockout of 8, the round did not just end",
         [this] {
             // The same quarter-final win as the row above, with the flag cleared afterwards. That
             // alone moves the layout on from KNOCKOUT8 to KNOCKOUT4 and drops the animations
             // although they were asked for.
             StartTournament(TM_KNOCKOUT, 8, 1);
             PlayTournamentGame(3, 0);
             mpInfo->mDidRoundJustEnd = false;
         },
         true, false, HUB_KNOCKOUT4, -5, false},
        {"knockout of 8, out in the quarter-final",
         [this] { StartTournament(TM_KNOCKOUT, 8, 1); PlayTournamentGame(0, 3); }, true, false, HUB_KNOCKOUT8, -3, true},
        {"knockout of 4, out in the semi-final",
         [this] { StartTournament(TM_KNOCKOUT, 4, 1); PlayTournamentGame(0, 3); }, true, false, HUB_KNOCKOUT4, -2, true},
        {"knockout of 4, final replayed",
         [this] { StartTournament(TM_KNOCKOUT, 4, 1); PlayTournamentGame(0, 3); }, false, true, HUB_KNOCKOUT2, -3, false},
        {"knockout of 8, final replayed",
         [this] { StartTournament(TM_KNOCKOUT, 8, 1); PlayTournamentGame(0, 3); }, false, true, HUB_KNOCKOUT2, -4, false},
        {"league tournament", [this] { StartTournament(TM_LEAGUE, 5, 1); }, false, false, HUB_LEAGUE, -5, false},
    };
    for (const StateCase& c : cases) {
        FreshDatabase();
        c.mSetUp();
        // Capturing starts after the set-up, so the error check at the end of the loop covers the
        // hub's construction and not the rounds played before it.
        zkCapturePrints prints;
        CupHubScene hub(c.mAnim, c.mFinal);
        EXPECT_EQ(c.mState, hub.mHubState) << c.mpWhat << ", round " << mpInfo->GetCurrentRoundNumber();
        EXPECT_EQ(c.mReplayRound, hub.mCurrentKnockoutAnimationRound) << c.mpWhat;
        EXPECT_EQ(c.mAnimAfter, hub.mDoAnimations) << c.mpWhat;
        EXPECT_EQ(std::string::npos, prints.Take().find("Error: ")) << c.mpWhat;
    }
}

TEST_F(CupHubSceneTest, ABeforeStandingsCopyIsShownExceptAtTheCupsStart)
{
    StartCup(GM_TONIC_CUP);
    mpInfo->mPreviousTeamStats[0].mNumPoints = 77; // a stale copy: the very start shows the standings themselves
    {
        // Animations are asked for here too, so the 0 points come from the cup being at its start,
        // not from the replay being off.
        CupHubScene hub(true, false);
        EXPECT_EQ(0, hub.mAllTeamStats[0].mNumPoints);
    }
    PlayLeagueRounds(1, 2, 0);
    // Taken before the hub exists, because its constructor overwrites mPreviousTeamStats.
    // Comparing with that array afterwards would compare with the new standings.
    std::vector<u16> before;
    for (int i = 0; i < 4; ++i)
        before.push_back(mpInfo->mPreviousTeamStats[i].mNumPoints);
    // The constructor has to read the old copy into mAllTeamStats before it refreshes that copy
    // from the current standings. In the other order the replay would start from its own end
    // result. The two loops below check one half each.
    CupHubScene hub(true, false);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(before[i], hub.mAllTeamStats[i].mNumPoints) << i;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(mpInfo->GetTeamStatsByIndex(static_cast<u16>(i)).mNumPoints, mpInfo->mPreviousTeamStats[i].mNumPoints)
            << "the current standings become the next replay's copy";
}

TEST_F(CupHubSceneTest, AnAutoSaveHubSavesOnceOnThePortraitsFrameBeforeAnyReplayStep)
{
    InstallFrontEndServices();
    StartCup(GM_TONIC_CUP);
    PlayLeagueRounds(1, 2, 0);
    // This goes through the game's own choice of screen instead of OpenHub, so that the choice
    // itself sets mDoAutoSave. The new screen is on the stack once Process has run.
    mpInfo->DetermineNextCupScreen(); // the hub after a cup match, with its auto-save
    Process();
    ASSERT_EQ(std::vector<SceneList>{SCENE_CUP_STANDINGS_ANIM}, MenuStack());
    auto* hub = dynamic_cast<CupHubScene*>(Menus()->mBaseSceneHandlerStack[0]);
    ASSERT_NE(nullptr, hub);
    ASSERT_TRUE(hub->mDoAutoSave);
    Frame(hub);
    EXPECT_EQ(std::vector<SceneList>{SCENE_CUP_STANDINGS_ANIM}, MenuStack()) << "no save before the portrait";
    PortraitTextureArrived(hub);
    // Read after the texture has arrived but before the frame that uses it, so an unchanged value
    // proves that this frame returned to the save without advancing the replay.
    const f32 delay = hub->mStatUpdateDelay;
    Frame(hub); // the portrait is swapped in: the save screen comes, the replay waits
    ASSERT_EQ((std::vector<SceneList>{SCENE_CUP_STANDINGS_ANIM, SCENE_SAVE}), MenuStack());
    auto* save = dynamic_cast<SaveLoadScene*>(Menus()->mBaseSceneHandlerStack[1]);
    ASSERT_NE(nullptr, save);
    EXPECT_TRUE(save->mIsAutoSaving);
    // Clearing the flag as the save screen is pushed is what keeps the next frame from pushing a
    // second one.
    EXPECT_FALSE(hub->mDoAutoSave);
    EXPECT_EQ(delay, hub->mStatUpdateDelay) << "no replay step on the save's frame";
    // The hub is stepped again with the save screen above it: the stack stays at two entries and
    // the delay starts to count up.
    Frame(hub);
    EXPECT_EQ(2u, MenuStack().size()) << "once";
    EXPECT_GT(hub->mStatUpdateDelay, delay);
}

TEST_F(CupHubSceneTest, WithCardInputOutputOffTheHubDoesNotSave)
{
    // Set before the hub is opened, so the value holds for every frame the hub runs.
    Config::Global().Set("DisableMemCard", "true");
    StartCup(GM_TONIC_CUP);
    CupHubScene* hub = OpenHub(SCENE_CUP_STANDINGS);
    ASSERT_NE(nullptr, hub);
    // Forced on by hand, so that the missing save screen is due to the configuration and not to a
    // flag that was never set.
    hub->mDoAutoSave = true;
    PortraitTextureArrived(hub);
    Wait(hub, 0.5f);
    EXPECT_EQ(std::vector<SceneList>{SCENE_CUP_STANDINGS}, MenuStack());
}

TEST_F(CupHubSceneTest, AfterALeagueMatchTheOldTableCountsMovesThenTakesInput)
{
    StartCup(GM_AEGIS_CUP);
    PlayLeagueRounds(2, 0, 3); // the user loses: places change
    CupHubScene* hub = OpenHub(SCENE_CUP_STANDINGS_ANIM);
    ASSERT_NE(nullptr, hub);
    ASSERT_TRUE(hub->mDoAnimations);
    bool moved = false;
    int frames = 0;
    // The limit turns a replay that never finishes into a failed check on the final stack instead
    // of an endless loop.
    for (; frames < 2000 && hub->mDoAnimations; ++frames) {
        // Both buttons are pressed on each frame, so input taken too early would change the stack
        // at once. On the frame that ends the replay both are still pressed, and the choose-sides
        // screen shows that A wins over B.
        Frame(hub, {{0, kA}, {0, kB}});
        bool moving = false;
        // Offsets of up to 1.0 either way count as standing still, so a small remainder is not
        // taken for movement.
        for (f32 m : hub->mRowMovement)
            moving |= m > 1.0f || m < -1.0f;
        EXPECT_FALSE(hub->mUpdatingStats && moving) << "the rows move only once the counting is over";
        moved |= moving;
        // Skipped on the frame that ends the replay, since A is already obeyed within that same
        // frame.
        if (hub->mDoAnimations) {
            EXPECT_EQ(std::vector<SceneList>{SCENE_CUP_STANDINGS_ANIM}, MenuStack()) << "A and B wait, frame " << frames;
        }
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(std::vector<SceneList>{SCENE_CHOOSE_SIDES_CUP}, MenuStack()) << "A acts on the replay's last frame";
}

TEST_F(CupHubSceneTest, AtTheCupsEndThePromptIsABDoesNothingAndAEndsTheCup)
{
    struct Case {
        const char* mpWhat;
        std::function<void()> mSetUp;
        SceneList mHub;
        // The whole stack after A, bottom first. The trophy and brag screens replace the hub,
        // while the one-human tournament keeps it and puts a popup on top.
        std::vector<SceneList> mAfterA;
        bool mTrophyPage;
    };
    const Case cases[] = {
        {"cup won since start-up",
         [&] {
             StartCup(GM_TONIC_CUP);
             PlayLeagueRounds(3, 3, 0);
             // The one difference from the next case. With it A leads to the trophy page, without
             // it straight to the brag screen.
             mpInfo->mDisplayTrophy[0] = true;
         },
         SCENE_CUP_STANDINGS, {SCENE_CUP_TROPHY}, true},
        {"cup continued after a reload",
         [&] {
             StartCup(GM_TONIC_CUP);
             PlayLeagueRounds(3, 3, 0);
         },
         SCENE_CUP_STANDINGS, {SCENE_CUP_BRAG}, false},
        {"tournament of two humans",
         [&] {
             StartTournament(TM_KNOCKOUT, 4, 1);
             // mHumanTeams is a bit mask indexed by team, so this adds a second human beside the
             // one already set.
             mpInfo->mCurrentCup->mHumanTeams |= 1u << kLineUp[1];
             PlayTournamentGame(3, 0);
             PlayTournamentGame(3, 0);
             // Written by hand here, whereas the one-human case below reaches -5 through its two
             // games alone. The assertion in the loop relies on it.
             mpInfo->mCurrentCup->mRoundNumber = -5;
         },
         SCENE_TOURNAMENT_STANDINGS, {SCENE_TOURNEY_BRAG}, false},
        {"tournament of one human",
         [&] {
             StartTournament(TM_KNOCKOUT, 4, 1);
             PlayTournamentGame(3, 0);
             PlayTournamentGame(3, 0);
         },
         SCENE_TOURNAMENT_STANDINGS, {SCENE_TOURNAMENT_STANDINGS, SCENE_POPUP_MENU}, false},
    };
    for (const Case& c : cases) {
        FreshDatabase();
        c.mSetUp();
        ASSERT_EQ(-5, mpInfo->GetCurrentRoundNumber()) << c.mpWhat;
        CupHubScene* hub = OpenHub(c.mHub);
        ASSERT_NE(nullptr, hub);
        Wait(hub, 1.5f);
        EXPECT_STREQ("A", LayerComponent(hub, "buttons")->GetActiveSlide()->m_szName) << c.mpWhat;
        // B comes first and must leave the hub alone on the stack, because the A press that
        // follows goes to the same hub.
        Frame(hub, {{0, kB}});
        EXPECT_EQ(std::vector<SceneList>{c.mHub}, MenuStack()) << c.mpWhat;
        Frame(hub, {{0, kA}});
        EXPECT_EQ(c.mAfterA, MenuStack()) << c.mpWhat;
        // The trophy page is the mode's, just won, with the A-only bar.
        auto* page = dynamic_cast<CupTrophyScene*>(Menus()->mBaseSceneHandlerStack[Menus()->mCurrentStackDepth - 1]);
        EXPECT_EQ(c.mTrophyPage, page != nullptr) << c.mpWhat;
        if (page != nullptr) {
            EXPECT_EQ(TROPHY_TONIC_CUP, page->mTrophy);
            EXPECT_TRUE(page->mIsNew);
            EXPECT_EQ(ButtonComponent::BS_A_ONLY, page->mButtonState);
        }
        // The screens A opened are removed, and Process completes that, so the next case opens its
        // hub on an empty stack.
        Menus()->PopEntireStack();
        Process();
    }
}

TEST_F(CupHubSceneTest, BOffersToEndTheCupAndItsSecondOptionLeavesItAsItIs)
{
    StartCup(GM_TONIC_CUP);
    CupHubScene* hub = OpenHub(SCENE_CUP_STANDINGS);
    ASSERT_NE(nullptr, hub);
    Wait(hub, 0.5f);
    // Comparing the serialised cup data catches a change in any saved field. The size is asked for
    // again afterwards, so a change in length would fail as well.
    std::vector<u8> before(mpInfo->GetMemoryCardDataSize());
    mpInfo->GetMemoryCardData(before.data());
    Sounds("sfx_back = WORLDSFX_FE_DENY\n");
    {
        // The trace spans just the B frame, so the count of one belongs to that press.
        ScopedCallTrace trace;
        Frame(hub, {{0, kB}});
        EXPECT_EQ(1u, zkCallTrace::CountOf("Audio::PlayWorldSFXbyStr"));
    }
    ASSERT_EQ((std::vector<SceneList>{SCENE_CUP_STANDINGS, SCENE_POPUP_MENU}), MenuStack());
    auto* popup = dynamic_cast<FEPopupMenu*>(Menus()->mBaseSceneHandlerStack[1]);
    ASSERT_NE(nullptr, popup);
    EXPECT_EQ(POPUP_END_CUP, popup->mType);
    Process();
    // The callback is called directly, without moving through the popup with the pad, so this
    // checks what the option does and not how it is selected.
    popup->callBacks[1](); // the second option
    Process();
    EXPECT_TRUE(Menus()->IsOnStack(SCENE_MAIN_MENU));
    EXPECT_FALSE(Menus()->IsOnStack(SCENE_CUP_STANDINGS));
    std::vector<u8> after(mpInfo->GetMemoryCardDataSize());
    mpInfo->GetMemoryCardData(after.data());
    EXPECT_EQ(before, after) << "the cup is left as it was";
}

TEST_F(CupHubSceneTest, ATakesThePadsOffAndPutsThePresserOnTheUsersSide)
{
    // The press comes from pad 2 and not pad 0, which shows that the presser is the pad put on a
    // side, not simply the first one.
    ChooserTest::mPads[2].mbConnected = true;
    const struct {
        SceneList mHub;
        SceneList mNext;
    } hubs[] = {{SCENE_CUP_STANDINGS, SCENE_CHOOSE_SIDES_CUP},
                {SCENE_CUP_STANDINGS_ANIM, SCENE_CHOOSE_SIDES_CUP},
                {SCENE_SUPER_CUP_STANDINGS, SCENE_CHOOSE_SIDES_SUPER_CUP},
                {SCENE_SUPER_CUP_STANDINGS_ANIM, SCENE_CHOOSE_SIDES_SUPER_CUP},
                {SCENE_TOURNAMENT_STANDINGS, SCENE_CHOOSE_SIDES_TOURNAMENT},
                {SCENE_TOURNAMENT_STANDINGS_ANIM, SCENE_CHOOSE_SIDES_TOURNAMENT}};
    for (const auto& h : hubs) {
        FreshDatabase();
        if (h.mNext == SCENE_CHOOSE_SIDES_TOURNAMENT)
            StartTournament(TM_LEAGUE, 4, 1);
        else
            StartCup(h.mNext == SCENE_CHOOSE_SIDES_CUP ? GM_TONIC_CUP : GM_SUPER_TONIC_CUP);
        CupHubScene* hub = OpenHub(h.mHub);
        ASSERT_NE(nullptr, hub);
        // An animated hub ignores A until its replay is over, so the press has to wait for that.
        RunUntil(hub, [&] { return !hub->mDoAnimations; });
        Wait(hub, 0.1f);
        // All four pads start on a side, so the -1 read later shows that the hub removed them.
        for (u16 p = 0; p < 4; ++p)
            mpInfo->SetPlayingSide(p, 1);
        Frame(hub, {{2, kA}});
        EXPECT_EQ(std::vector<SceneList>{h.mNext}, MenuStack()) << h.mHub;
        // The side follows the match's line-up: 0 if the user's team is team 0, otherwise 1. Pad 2
        // must end there, and pads 0, 1 and 3 at -1.
        const s16 userSide = mpInfo->GetTeam(0) == mpInfo->GetUserSelectedCupTeam() ? 0 : 1;
        EXPECT_EQ(userSide, mpInfo->GetPlayingSide(2)) << h.mHub;
        for (u16 p : {0, 1, 3})
            EXPECT_EQ(-1, mpInfo->GetPlayingSide(p)) << h.mHub << " pad " << p;
        Menus()->PopEntireStack();
        Process();
    }
    // Without a user's team (a tournament of two humans) A only takes the pads off.
    FreshDatabase();
    StartTournament(TM_LEAGUE, 4, 1);
    mpInfo->mCurrentCup->mHumanTeams |= 1u << kLineUp[1];
    // With no user's team there is no side to give the presser, so pad 2 is expected at -1 like
    // the others.
    mpInfo->mCurrentCup->mUserSelectedTeam = TEAM_INVALID;
    CupHubScene* hub = OpenHub(SCENE_TOURNAMENT_STANDINGS);
    ASSERT_NE(nullptr, hub);
    Wait(hub, 0.5f);
    for (u16 p = 0; p < 4; ++p)
        mpInfo->SetPlayingSide(p, 0);
    Frame(hub, {{2, kA}});
    EXPECT_EQ(std::vector<SceneList>{SCENE_CHOOSE_SIDES_TOURNAMENT}, MenuStack());
    for (u16 p = 0; p < 4; ++p)
        EXPECT_EQ(-1, mpInfo->GetPlayingSide(p)) << p;
}

TEST_F(CupHubSceneTest, AMissingLayoutNameIsReportedOnceAndItsStepSkipped)
{
    StartCup(GM_TONIC_CUP);
    // Overwritten before the hub is opened, because opening is what loads the package.
    mDisc.Write("art/fe/cup_standings_v2.fen", mPackage); // the placeholder package: none of the hub's names
    zkCapturePrints prints;
    CupHubScene* hub = OpenHub(SCENE_CUP_STANDINGS);
    ASSERT_NE(nullptr, hub);
    // Many frames pass, so a report made on each failed lookup would raise the counts below above
    // one.
    Wait(hub, 1.0f);
    Frame(hub, {{0, kB}});
    const std::string out = prints.Take();
    EXPECT_EQ(1, zkCapturePrints::Count(out, "Error: cup_standings_v2: missing Layer/buttons\n")) << out;
    EXPECT_EQ(1, zkCapturePrints::Count(out, "Error: cup_standings_v2: missing Layer/TICKER2\n")) << out;
}

TEST_F(CupHubSceneTest, ThePackageHoldsEveryNameTheHubBindsAndItsKeysAreInTheStringTable)
{
    StartCup(GM_TONIC_CUP);
    zkCapturePrints prints;
    CupHubScene* hub = OpenHub(SCENE_CUP_STANDINGS);
    ASSERT_NE(nullptr, hub);
    const char* const slides[5] = {"LEAGUE", "LEAGUE2KNOCKOUT", "KNOCKOUT2", "KNOCKOUT4", "KNOCKOUT 8"};
    // Parallel to slides: the number of team slots in each layout, with 0 for the two that show
    // the league table.
    const int slots[5] = {0, 0, 2, 4, 8};
    for (int s = 0; s < 5; ++s) {
        // The lookups below start from the active slide, so each layout has to be made active
        // before its names are checked.
        hub->m_pFEPresentation->SetActiveSlide(slides[s]);
        const std::string where = slides[s];
        ASSERT_NE(nullptr, hub->ActiveSlide()) << where;
        for (const char* name : {"message", "message2"})
            ASSERT_NE(nullptr, hub->ShowMessage(name)) << where << " " << name;
        // These are the hub's own binding steps. They return nothing that is tested here; a name
        // they miss shows up as an "Error: " line in the captured prints.
        hub->HandleButtonComponent();
        hub->LoadCaptainImage();
        hub->RebindTicker();
        hub->UpdateProgressIndicator();
        for (const char* prompt : {"a and b", "A"}) {
            LayerComponent(hub, "buttons")->SetActiveSlide(prompt);
            EXPECT_NE(nullptr, LayerComponent(hub, "buttons")->GetActiveSlide()) << where << " " << prompt;
        }
        TLComponentInstance* joiner = In<TLComponentInstance>(
            LayerComponent(hub, "PROGRESS2")->GetActiveSlide(), "progress_joiner");
        for (const char* slide : {"Slide2", "10", "14"}) {
            joiner->SetActiveSlide(slide);
            EXPECT_NE(nullptr, joiner->GetActiveSlide()) << where << " " << slide;
        }
        EXPECT_NE(nullptr, hub->FindText(hub->ActiveSlide(), "Layer", "STANDINGS SCREEN")) << where;
        if (s < 2) {
            TLSlide* ranks = hub->FindComponent(hub->ActiveSlide(), "Layer", "ranks")->GetActiveSlide();
            // Rank lines count from 0 to 9, while the rows below count from 1 to 8.
            for (int r = 0; r < 10; ++r)
                EXPECT_NE(nullptr, hub->FindText(ranks, ("LINE_" + std::to_string(r)).c_str())) << where << r;
            for (int r = 1; r <= 8; ++r) {
                TLComponentInstance* row =
                    hub->FindComponent(hub->ActiveSlide(), "Layer", ("row" + std::to_string(r)).c_str());
                ASSERT_NE(nullptr, row) << where << r;
                for (const char* cell : {"wins", "draws", "losses", "points"})
                    EXPECT_NE(nullptr, hub->FindText(row->GetActiveSlide(), cell)) << where << r << cell;
                const std::string team = "Team" + std::to_string(r);
                // In LEAGUE the team's name is a text inside its row. In LEAGUE2KNOCKOUT it is a
                // text of the layout itself, named Team1 to Team8.
                if (s == 0) {
                    EXPECT_NE(nullptr, hub->FindText(row->GetActiveSlide(), "team")) << where << r;
                } else {
                    EXPECT_NE(nullptr, hub->FindText(hub->ActiveSlide(), "Layer", team.c_str())) << where << r;
                }
            }
            EXPECT_NE(nullptr, hub->FindIn(hub->ActiveSlide(), "Layer", "titles")) << where;
        }
        // In the knockout layouts Team1 and so on are components, not texts. The loop does not run
        // for the league layouts.
        for (int i = 1; i <= slots[s]; ++i) {
            TLComponentInstance* slot =
                hub->FindComponent(hub->ActiveSlide(), "Layer", ("Team" + std::to_string(i)).c_str());
            ASSERT_NE(nullptr, slot) << where << i;
            for (const char* slide : {"Neutral", "Eliminated", "Move"}) {
                // Each of the three slides carries its own name text and cross, so the slide is
                // switched before they are looked up.
                slot->SetActiveSlide(slide);
                ASSERT_NE(nullptr, slot->GetActiveSlide()) << where << i << slide;
                EXPECT_NE(nullptr, hub->FindText(slot->GetActiveSlide(), "team")) << where << i << slide;
                EXPECT_NE(nullptr, hub->FindComponent(slot->GetActiveSlide(), "theXfactor")) << where << i << slide;
            }
        }
        if (slots[s] != 0) {
            TLComponentInstance* vs = hub->FindComponent(hub->ActiveSlide(), "Layer", "vs");
            ASSERT_NE(nullptr, vs) << where;
            vs->SetActiveSlide("Slide2");
            EXPECT_NE(nullptr, vs->GetActiveSlide()) << where;
        }
    }
    const std::string out = prints.Take();
    EXPECT_EQ(std::string::npos, out.find("Error: ")) << out;
    // A key absent from the string table yields the text "missing loc string", so any other text
    // means the key was found.
    for (const char* key : {"STANDINGS_QUARTER", "STANDINGS_SEMI", "STANDINGS_FINAL", "STANDINGS_WINNER",
                            "CUPHUB_ROUND_KNOCKOUT", "CUPHUB_ROUND_LEAGUE", "STANDINGS_COL_TEAM", "STANDINGS_COL_WINS",
                            "STANDINGS_COL_DRAWS", "STANDINGS_COL_LOSSES", "STANDINGS_COL_POINTS", "STANDINGS_LINE_1",
                            "STANDINGS_LINE_10"})
        EXPECT_NE(std::u16string(u"missing loc string"), Key(key)) << key;
}
