// The front end's answers to the database and the presentation, as start-up installs them: the database's next
// cup screen reaches the menus with its auto-save, a misplaced auto-save is refused, and the presentation sees the
// post-game flag and reaches the overlays.
#include "FrontEndFixtures.h"

#include "global/src/db/DbServices.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/fe/FEServices.h"
#include "global/src/fe/FrontEnd.h"
#include "global/src/fe/GameSceneManager.h"
#include "global/src/fe/cup/CupHubScene.h"
#include "global/src/fe/overlay/OverlayManager.h"
#include "global/src/render/PresentationServices.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"

namespace {

// Drives the menus, cup hub and overlays only through the two global service tables, g_dbServices
// and g_presentationServices, then reads the scene stacks to see what arrived. The fixture adds
// the installed services, the game information and the menu stack to the base's scene manager; the
// overlay stack is left to the test that needs it. All of this is process-wide state, so tear-down
// resets the tables and the game-over flag. It does so before the base drains the scene queue and
// destroys the scene manager.
class FEServicesTest : public FrontEndSceneTest {
protected:
    void SetUp() override
    {
        FrontEndSceneTest::SetUp();
        InstallFrontEndServices();
        GameInfoManager::CreateInstance();
        GameSceneManager::CreateInstance();
    }
    void TearDown() override
    {
        GameSceneManager::DestroyInstance();
        // Only one test creates the overlay stack, so this call also runs when there is none.
        OverlayManager::DestroyInstance();
        GameInfoManager::DestroyInstance();
        ResetDbServices();
        ResetPresentationServices();
        FrontEnd::m_bGameOver = false;
        FrontEndSceneTest::TearDown();
    }
};

} // namespace

TEST_F(FEServicesTest, TheNextCupScreenIsTheHubWithItsAutoSave)
{
    zkCapturePrints prints;
    GameInfoManager* info = GameInfoManager::s_pInstance;
    info->SetMode(GM_TONIC_CUP); // a cup under way, as its screens start it
    const eTeamID teams[4] = {TEAM_VESSA, TEAM_BRUMM, TEAM_TANDRO, TEAM_ZIBBO};
    const eSidekickID sidekicks[4] = {SK_PUFFET, SK_HOBBLE, SK_BOLTERS, SK_FESSEL};
    info->SetUserSelectedCupTeam(TEAM_ZIBBO);
    info->SetupRoundRobinSchedule(teams, sidekicks);
    info->IncreaseRoundNumber();
    info->DetermineNextCupScreen();
    const GameSceneManager* menus = GameSceneManager::s_pInstance;
    ASSERT_EQ(1, menus->mCurrentStackDepth);
    EXPECT_EQ(SCENE_CUP_STANDINGS_ANIM, menus->m_sceneStack[0]);
    auto* hub = dynamic_cast<CupHubScene*>(menus->mBaseSceneHandlerStack[0]);
    ASSERT_NE(nullptr, hub);
    EXPECT_TRUE(hub->mDoAutoSave);
    const std::string out = prints.Take();
    // Setting the auto-save with no hub on top prints an error, as the next test shows, so a log
    // without errors also proves that the hub was pushed first.
    EXPECT_EQ(std::string::npos, out.find("Error: ")) << out;
}

TEST_F(FEServicesTest, AnAutoSaveWithoutAHubOnTopIsRefused)
{
    zkCapturePrints prints;
    g_dbServices.SetHubAutoSave(true); // empty menus
    g_dbServices.PushScene(SCENE_CUP_STANDINGS, SCREEN_NOTHING, false);
    g_dbServices.PushScene(SCENE_OPTIONS, SCREEN_NOTHING, false);
    g_dbServices.SetHubAutoSave(true);
    const GameSceneManager* menus = GameSceneManager::s_pInstance;
    // Entry 0 is the hub lying under the options screen: a hub lower in the stack does not receive
    // the flag.
    EXPECT_FALSE(static_cast<CupHubScene*>(menus->mBaseSceneHandlerStack[0])->mDoAutoSave);
    GameSceneManager::DestroyInstance();
    g_dbServices.PushScene(SCENE_CUP_STANDINGS, SCREEN_NOTHING, false); // the menus are down
    const std::string out = prints.Take();
    // One message comes from the empty stack, the other from the options screen covering the hub.
    EXPECT_EQ(2, zkCapturePrints::Count(out, "Error: the auto-save flag is set with no cup hub on top")) << out;
    EXPECT_EQ(1, zkCapturePrints::Count(out, "Error: scene 17 pushed while the menus are down")) << out;
}

TEST_F(FEServicesTest, ThePresentationSeesTheGameOverFlagAndTheOverlays)
{
    EXPECT_FALSE(g_presentationServices.IsGameOver());
    FrontEnd::m_bGameOver = true;
    EXPECT_TRUE(g_presentationServices.IsGameOver());

    g_presentationServices.SetOverlayVisible(OVERLAY_HUD, true, true); // no overlay stack: nothing
    OverlayManager::CreateInstance();
    // The package must be on the temporary disc before the push below, which is carried out by
    // Process().
    Package("art/fe/hud.fen");
    zkCapturePrints prints;
    BaseSceneHandler* hud = OverlayManager::s_pInstance->Push(OVERLAY_HUD, SCREEN_NOTHING, false);
    Process();
    ASSERT_NE(nullptr, hud);
    // Hidden first, so that the visible state checked next can only come from the service call.
    hud->SetVisible(false);
    g_presentationServices.SetOverlayVisible(OVERLAY_HUD, true, true);
    EXPECT_TRUE(hud->m_bVisible);
    g_presentationServices.SetOverlayVisible(OVERLAY_HUD, false, true);
    EXPECT_FALSE(hud->m_bVisible);
}
