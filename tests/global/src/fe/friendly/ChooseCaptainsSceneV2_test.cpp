// The friendly choose-captains screen made by the scene table: one pad choosing both teams, its side and moving
// on to the stadium select after two frames; opening on the side part when the stadium select comes back, and B
// there; Y for the quick options outside the lessons; the lessons going to the loading screen; the popup when
// nobody chose a side.
#include "global/src/fe/friendly/ChooseCaptainsSceneV2.h"

#include "global/src/fe/FEPopupMenu.h"
#include "global/src/fe/FEScrollText.h"
#include "global/src/fe/SuperLoadingScene.h"
#include "tests/global/src/fe/friendly/ScreenFixtures.h"

namespace {

using namespace chooser;
using Phase = IChooseCaptain::ComponentState::Phase;

// Drives the choose-captains screen on the menu stack with scripted presses from one pad, and
// checks its part (captains or sides), its button prompt and the scene left on top. OpenCaptains
// pushes and loads the scene, and each test then lets 0.6 s of frames pass before its first press.
// Teams, sides, stadium and the lessons flag live in the shared game info, so a test that needs
// its own values there writes them before opening the screen.
class ChooseCaptainsSceneV2Test : public SetupScreenTest {
protected:
    ChooseCaptainsSceneV2* OpenCaptains(bool sides = false)
    {
        BaseSceneHandler* h = Menus()->Push(SCENE_CHOOSE_CAPTAINS, SCREEN_FORWARD, false);
        auto* screen = dynamic_cast<ChooseCaptainsSceneV2*>(h);
        EXPECT_NE(nullptr, screen);
        // The wanted part has to be set between Push and Process. Set after Process, it would come
        // too late for the screen to open on the sides.
        if (screen != nullptr && sides)
            screen->mDesiredSceneType = ChooseCaptainsSceneV2::ST_CHOOSE_SIDES;
        Process();
        return screen;
    }
    // Pad 1 picks Zibbo and Puffet for home, Tandro (the away grid's first free cell) and Puffet for away.
    void ChooseTeams(ChooseCaptainsSceneV2* s)
    {
        Wait(s, 0.6f);
        // Each team takes two presses, captain then sidekick, home first. Each press is followed
        // by 0.4 s of frames before the next one.
        for (u32 press : {kA, kA, kA, kA}) {
            Frame(s, {{0, press}});
            Wait(s, 0.4f);
        }
    }
    static const char* Prompt(ChooseCaptainsSceneV2* s) { return Layer(s, "buttons")->GetActiveSlide()->m_szName; }
    // Reads the entry at depth - 1, so the stack must hold at least one scene.
    static SceneList Top() { return Menus()->m_sceneStack[Menus()->mCurrentStackDepth - 1]; }
};

} // namespace

TEST_F(ChooseCaptainsSceneV2Test, OnePadChoosesTeamsAndSideThenTheStadiumSelectFollows)
{
    ChooseCaptainsSceneV2* s = OpenCaptains();
    ASSERT_NE(nullptr, s);
    EXPECT_EQ(ChooseCaptainsSceneV2::ST_CHOOSE_CAPTAINS, s->mSceneType);
    EXPECT_EQ(1, s->mChooseCaptain.mNumTotalPushedPlayers) << "the main user's pad joined";
    EXPECT_FALSE(Layer(s, "CHOOSE_SIDE")->m_bVisible);
    EXPECT_STREQ("a and b", Prompt(s));
    EXPECT_EQ(Localised(ChooseCaptainsSceneV2::kCaptainTicker), Shown(s->mTicker->m_textBuffer));
    EXPECT_FALSE(Localised(ChooseCaptainsSceneV2::kCaptainTicker).empty());

    ChooseTeams(s);
    EXPECT_EQ(ChooseCaptainsSceneV2::ST_CHOOSE_SIDES, s->mSceneType);
    EXPECT_EQ(TEAM_ZIBBO, Info()->GetTeam(0));
    EXPECT_EQ(TEAM_TANDRO, Info()->GetTeam(1));
    EXPECT_TRUE(Layer(s, "CHOOSE_SIDE")->m_bVisible);
    EXPECT_STREQ("a b y", Prompt(s));
    EXPECT_EQ(Localised(ChooseCaptainsSceneV2::kSidesTicker), Shown(s->mTicker->m_textBuffer));
    EXPECT_EQ(0, s->mChooseSide.mPlayingSides[0]) << "placed at the side just written";

    // The accepted press does not change the scene at once: it sets a countdown of 2. The first
    // empty frame leaves this screen on top and the second one moves on.
    Frame(s, {{0, kA}});
    EXPECT_EQ(2, s->mMoveForwardFrameDelay);
    Frame(s);
    EXPECT_EQ(SCENE_CHOOSE_CAPTAINS, Top());
    // The stored side is spoiled during the countdown, so the 0 read at the end can only come from
    // the screen writing its own sides back as it leaves.
    Info()->SetPlayingSide(0, -1);
    Frame(s);
    EXPECT_EQ(SCENE_STADIUM_SELECT, Top()) << "two frames later";
    EXPECT_EQ(0, Info()->GetPlayingSide(0)) << "the sides saved as the screen moves on";
}

TEST_F(ChooseCaptainsSceneV2Test, BackFromTheStadiumSelectOpensTheSidesAndBReturnsToTheSidekicks)
{
    Info()->SetTeam(0, TEAM_GORRIK);
    Info()->SetTeam(1, TEAM_VESSA);
    // Side 1 rather than 0, so that the B below has to act on the away component and a mix-up with
    // the home one would show.
    Info()->SetPlayingSide(0, 1);
    ChooseCaptainsSceneV2* s = OpenCaptains(true);
    ASSERT_NE(nullptr, s);
    EXPECT_EQ(ChooseCaptainsSceneV2::ST_CHOOSE_SIDES, s->mSceneType);
    EXPECT_EQ(1, s->mChooseSide.mPlayingSides[0]) << "the stored side";
    // Both teams are already stored, so both components start finished instead of at the captain
    // grid.
    EXPECT_EQ(Phase::PHASE_READY, s->mChooseCaptain.mComponentState[0].mCurrentPhase);
    EXPECT_EQ(Phase::PHASE_READY, s->mChooseCaptain.mComponentState[1].mCurrentPhase);
    Wait(s, 0.6f);
    // B leaves the sides part and takes back a single step for the pad's own team: component 1
    // goes from ready to its sidekick, while component 0 stays ready with its captain.
    Frame(s, {{0, kB}});
    EXPECT_EQ(ChooseCaptainsSceneV2::ST_CHOOSE_CAPTAINS, s->mSceneType);
    EXPECT_EQ(Phase::PHASE_CHOOSING_SIDEKICK, s->mChooseCaptain.mComponentState[1].mCurrentPhase)
        << "the pad's side one step back";
    EXPECT_EQ(Phase::PHASE_READY, s->mChooseCaptain.mComponentState[0].mCurrentPhase);
    EXPECT_EQ(TEAM_GORRIK, s->mChooseCaptain.mHomeAwayTeam[0]);
}

TEST_F(ChooseCaptainsSceneV2Test, YOpensTheQuickOptionsExceptInTheLessons)
{
    for (bool lessons : {false, true}) {
        // Set before the screen opens, because the prompt checked below differs too: the lessons
        // drop the y from it.
        Info()->mIsInVantors101Mode = lessons;
        ChooseCaptainsSceneV2* s = OpenCaptains(true);
        ASSERT_NE(nullptr, s);
        Wait(s, 0.6f);
        Frame(s, {{0, kY}});
        EXPECT_EQ(lessons ? SCENE_CHOOSE_CAPTAINS : SCENE_QUICK_GAMEPLAY_OPTIONS, Top()) << lessons;
        EXPECT_STREQ(lessons ? "a and b" : "a b y", Prompt(s)) << lessons;
        // The second round needs a newly made screen, so the first one and whatever Y opened are
        // removed here.
        Menus()->PopEntireStack();
        Process();
    }
}

TEST_F(ChooseCaptainsSceneV2Test, TheLessonsGoStraightToTheLoadingScreenInTheFirstStadium)
{
    Info()->mIsInVantors101Mode = true;
    // A different stadium is stored first, so finding the Zibbo stadium at the end proves that the
    // screen chose it.
    Info()->SetStadium(STAD_SKARNHOLD);
    ChooseCaptainsSceneV2* s = OpenCaptains(true);
    ASSERT_NE(nullptr, s);
    Wait(s, 0.6f);
    // The sides were reset in SetUp, so the pad starts neutral and has to move to a side before A.
    Frame(s, {{0, kLeft}});
    Frame(s, {{0, kA}});
    // The same two frames of countdown as on the way to the stadium select.
    Frame(s);
    Frame(s);
    EXPECT_EQ(SCENE_SUPER_LOADING, Top());
    auto* loading = dynamic_cast<SuperLoadingScene*>(Menus()->GetScene(SCENE_SUPER_LOADING));
    ASSERT_NE(nullptr, loading);
    EXPECT_EQ(0, loading->mType);
    EXPECT_EQ(STAD_ZIBBO_STADIUM, Info()->GetStadium());
}

TEST_F(ChooseCaptainsSceneV2Test, AWithEveryPadNeutralOpensThePopup)
{
    ChooseCaptainsSceneV2* s = OpenCaptains(true);
    ASSERT_NE(nullptr, s);
    Wait(s, 0.6f);
    Frame(s, {{0, kA}});
    // An accepted press would leave 2 here. With -1 no countdown is running, so the popup opens
    // and no move forward is pending behind it.
    EXPECT_EQ(-1, s->mMoveForwardFrameDelay);
    EXPECT_EQ(SCENE_POPUP_MENU, Top());
    auto* popup = dynamic_cast<FEPopupMenu*>(Menus()->GetScene(SCENE_POPUP_MENU));
    ASSERT_NE(nullptr, popup);
    EXPECT_EQ(POPUP_NO_SIDES_CHOSEN, popup->mType);
}
