// The choose-sides screen made by the scene table in its five contexts: layout, next and back scene, ticker and
// prompt; the two proceed frames; A on a ready pad while another stands unready; the closed side and the arrows of
// a cup, a tournament's open sides; the pause context's world switch, its leaving with the sides saved and its
// refusal with every pad neutral.
#include "global/src/fe/SHChooseSides2.h"

#include "engine/global/src/core/zkConfig.h"
#include "global/src/fe/FEPopupMenu.h"
#include "global/src/fe/FEScrollText.h"
#include "global/src/fe/SceneFactory.h"
#include "global/src/render/RenderWorld.h"
#include "tests/global/src/fe/friendly/ScreenFixtures.h"

namespace {

using namespace chooser;

// The screens are opened through the scene table and then driven frame by frame, with each frame
// listing the pads and the buttons they press.
class SHChooseSides2Test : public SetupScreenTest {
protected:
    SHChooseSides2* OpenSides(SceneList scene, BaseGameSceneManager* stack = nullptr)
    {
        auto* s = Open<SHChooseSides2>(scene, stack);
        EXPECT_NE(nullptr, s);
        if (s != nullptr)
            Wait(s, 0.4f);
        return s;
    }
    static SceneList Top(const BaseGameSceneManager* stack)
    {
        // An empty stack gives SCENE_INVALID, so there is no read below its first element.
        return stack->mCurrentStackDepth > 0 ? stack->m_sceneStack[stack->mCurrentStackDepth - 1] : SCENE_INVALID;
    }
};

} // namespace

TEST_F(SHChooseSides2Test, TheFiveContexts)
{
    const struct {
        SceneList mScene;
        SHChooseSides2::eCSContext mContext;
        const char* mpLayout;
        SceneList mNext, mBack;
        u32 mTicker;
        const char* mpPrompt;
    } cases[] = {
        {SCENE_CHOOSE_SIDES_FRIENDLY, SHChooseSides2::FRIENDLY, "art/fe/choose_sides_v3.fen", SCENE_STADIUM_SELECT,
         SCENE_CHOOSE_CAPTAINS, SHChooseSides2::kFrontEndTicker, "a and b"},
        {SCENE_CHOOSE_SIDES_CUP, SHChooseSides2::CUP, "art/fe/choose_sides_v3.fen", SCENE_SUPER_LOADING,
         SCENE_CUP_STANDINGS, SHChooseSides2::kFrontEndTicker, "a and b"},
        {SCENE_CHOOSE_SIDES_SUPER_CUP, SHChooseSides2::SUPERCUP, "art/fe/choose_sides_v3.fen", SCENE_SUPER_LOADING,
         SCENE_SUPER_CUP_STANDINGS, SHChooseSides2::kFrontEndTicker, "a and b"},
        {SCENE_CHOOSE_SIDES_TOURNAMENT, SHChooseSides2::TOURNAMENT, "art/fe/choose_sides_v3.fen",
         SCENE_SUPER_LOADING, SCENE_TOURNAMENT_STANDINGS, SHChooseSides2::kFrontEndTicker, "a and b"},
        {IGSCENE_CHOOSE_SIDES, SHChooseSides2::PAUSE, "art/fe/choose_sides_v4.fen", SCENE_INVALID, IGSCENE_PAUSE,
         SHChooseSides2::kPauseTicker, "b"},
    };
    for (const auto& c : cases) {
        // The pause screen lives on the overlay stack and the other four on the menu stack. The
        // context is not passed in: it follows from the scene id.
        BaseGameSceneManager* stack = c.mContext == SHChooseSides2::PAUSE
                                          ? static_cast<BaseGameSceneManager*>(OverlayManager::s_pInstance)
                                          : Menus();
        SHChooseSides2* s = Open<SHChooseSides2>(c.mScene, stack);
        ASSERT_NE(nullptr, s) << c.mpLayout;
        EXPECT_EQ(c.mContext, s->mContext);
        EXPECT_STREQ(c.mpLayout, GetScenePushFileName(c.mScene, false));
        EXPECT_EQ(c.mNext, s->mNextScene) << c.mScene;
        EXPECT_EQ(c.mBack, s->mBackScene) << c.mScene;
        EXPECT_EQ(Localised(c.mTicker), Shown(s->m_pTicker->m_textBuffer)) << c.mScene;
        // Guards the comparison above, which would also hold if both the string and the ticker
        // were empty.
        EXPECT_FALSE(Localised(c.mTicker).empty());
        EXPECT_STREQ(c.mpPrompt, Layer(s, "buttons")->GetActiveSlide()->m_szName) << c.mScene;
        EXPECT_EQ(c.mContext == SHChooseSides2::PAUSE ? IChooseSide::CONTEXT_PAUSE : IChooseSide::CONTEXT_FE,
                  s->mChooseSide.mContext);
        // The stack is emptied and processed after each case, so the next screen opens alone.
        stack->PopEntireStack();
        Process();
    }
}

TEST_F(SHChooseSides2Test, SidesAreWrittenWhenTheTwoProceedFramesEnd)
{
    SHChooseSides2* s = OpenSides(SCENE_CHOOSE_SIDES_FRIENDLY);
    ASSERT_NE(nullptr, s);
    Frame(s, {{0, kLeft}});
    // A on the only pad that has picked a side makes it ready and starts the countdown of two
    // frames. The continue prompt disappears at once, but the chosen side is not stored yet.
    Frame(s, {{0, kA}});
    EXPECT_EQ(2, s->mProceedDelay);
    EXPECT_FALSE(s->mChooseSide.mInstanceTable[IChooseSide::kContinue]->m_bVisible);
    EXPECT_EQ(0, Heard("sfx_accept", [&] { Frame(s); }));
    EXPECT_EQ(-1, Info()->GetPlayingSide(0)) << "not yet";
    // The second frame ends the countdown: only now come the accept sound, the stored side and the
    // next scene.
    EXPECT_EQ(1, Heard("sfx_accept", [&] { Frame(s); }));
    EXPECT_EQ(0, Info()->GetPlayingSide(0));
    EXPECT_EQ(SCENE_STADIUM_SELECT, Top(Menus()));
    EXPECT_EQ(1, Menus()->mCurrentStackDepth) << "replacing the screen";
}

TEST_F(SHChooseSides2Test, AOnAReadyPadWhileAnotherStandsUnreadyDoesNothing)
{
    mPads[1].mbConnected = true;
    SHChooseSides2* s = OpenSides(SCENE_CHOOSE_SIDES_CUP);
    ASSERT_NE(nullptr, s);
    // The mode is changed after the screen has opened as a cup. Which sides are open follows the
    // current mode, so pad 1 may go to the away side.
    Info()->SetMode(GM_TOURNAMENT); // both sides open
    // Both pads take a side, but only pad 0 presses A. Its further presses must not start the
    // countdown, which therefore stays at -1, while pad 1 is not ready.
    Frame(s, {{0, kLeft}, {1, kRight}});
    Frame(s, {{0, kA}});
    ASSERT_TRUE(s->mChooseSide.mPlayerReady[0]);
    Frame(s, {{0, kA}});
    Frame(s, {{0, kA}});
    EXPECT_EQ(-1, s->mProceedDelay);
    EXPECT_EQ(SCENE_CHOOSE_SIDES_CUP, Top(Menus()));
    EXPECT_EQ(1, s->mChooseSide.mPlayingSides[1]) << "a tournament: the away side is open";
}

TEST_F(SHChooseSides2Test, ACupWhoseUserPlaysAwayClosesTheHomeSideAndFlipsTheArrows)
{
    Info()->SetMode(GM_TONIC_CUP);
    Info()->SetTeam(0, TEAM_GORRIK);
    Info()->SetTeam(1, TEAM_QUELLA);
    // The user's team is team 1, the away side. Left is therefore refused with the deny sound and
    // the pad stays neutral at -1, while right is accepted as side 1.
    Info()->SetUserSelectedCupTeam(TEAM_QUELLA);
    SHChooseSides2* s = OpenSides(SCENE_CHOOSE_SIDES_CUP);
    ASSERT_NE(nullptr, s);
    EXPECT_EQ(1, Heard("sfx_deny", [&] { Frame(s, {{0, kLeft}}); }));
    EXPECT_EQ(-1, s->mChooseSide.mPlayingSides[0]);
    Frame(s, {{0, kRight}});
    EXPECT_EQ(1, s->mChooseSide.mPlayingSides[0]);
    auto* chooser = Layer(s, "choose_side");
    // Both groups are checked, since the arrows have to be switched in each of them: "arrow" is
    // shown and "arrow2" hidden.
    for (const char* arrows : {"arrows1", "arrows4"}) {
        auto* group = FEFinder<TLComponentInstance>::Find(chooser->GetActiveSlide(), "Group", arrows);
        ASSERT_NE(nullptr, group);
        EXPECT_TRUE(FEFinder<TLInstance>::Find(group->GetActiveSlide(), "p1arrows1", "arrow")->m_bVisible);
        EXPECT_FALSE(FEFinder<TLInstance>::Find(group->GetActiveSlide(), "p1arrows1", "arrow2")->m_bVisible);
    }
}

TEST_F(SHChooseSides2Test, ThePauseContextHidesTheWorldAndLeavesWithTheSidesSaved)
{
    OverlayManager* overlays = OverlayManager::s_pInstance;
    // Switched on by hand first, so that the check below proves that opening the screen turned it
    // off.
    g_bRenderWorld = true;
    SHChooseSides2* s = OpenSides(IGSCENE_CHOOSE_SIDES, overlays);
    ASSERT_NE(nullptr, s);
    EXPECT_FALSE(g_bRenderWorld);
    Frame(s, {{0, kLeft}});
    // In the pause context B is the way out and also stores the sides, with no A needed
    // beforehand.
    Frame(s, {{0, kB}});
    EXPECT_EQ(0, Info()->GetPlayingSide(0));
    EXPECT_EQ(IGSCENE_PAUSE, Top(overlays));
    // The pause menu is already on top before this call, but the world is drawn again only once
    // the old screen has really been removed.
    Process();
    EXPECT_TRUE(g_bRenderWorld) << "drawn again once the screen is gone";
}

TEST_F(SHChooseSides2Test, ThePauseContextRefusesEveryPadNeutralUnlessNoHumansIsSet)
{
    OverlayManager* overlays = OverlayManager::s_pInstance;
    for (bool noHumans : {false, true}) {
        Config::Global().Set("no_humans", noHumans);
        SHChooseSides2* s = OpenSides(IGSCENE_CHOOSE_SIDES, overlays);
        ASSERT_NE(nullptr, s);
        // No pad has been moved, so B meets a line-up with every pad neutral. Normally a popup
        // goes on top and the screen does not leave; with no_humans set it returns to the pause
        // menu.
        Frame(s, {{0, kB}});
        EXPECT_EQ(noHumans ? IGSCENE_PAUSE : SCENE_POPUP_MENU, Top(overlays)) << noHumans;
        if (!noHumans) {
            auto* popup = dynamic_cast<FEPopupMenu*>(overlays->GetScene(SCENE_POPUP_MENU));
            ASSERT_NE(nullptr, popup);
            EXPECT_EQ(POPUP_NO_SIDES_CHOSEN, popup->mType);
        }
        overlays->PopEntireStack();
        Process();
    }
}

TEST_F(SHChooseSides2Test, CaptainIconsByTeamAndSide)
{
    EXPECT_STREQ("brumm", SHChooseSides2::CaptainIconName(TEAM_BRUMM, 0));
    // The side matters only to some teams: Brumm has a second icon for side 1, while the mystery
    // team and Zibbo show their plain name there. A team number outside the range gives an empty
    // name, not null.
    EXPECT_STREQ("brumm_r", SHChooseSides2::CaptainIconName(TEAM_BRUMM, 1));
    EXPECT_STREQ("super", SHChooseSides2::CaptainIconName(TEAM_MYSTERY, 1));
    EXPECT_STREQ("zibbo", SHChooseSides2::CaptainIconName(TEAM_ZIBBO, 1));
    EXPECT_STREQ("", SHChooseSides2::CaptainIconName(NUM_TEAMS, 0));
}
