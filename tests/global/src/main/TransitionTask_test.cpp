// Game-state transitions: the first and later front-end builds, the match build with its loaders in order, the
// changes between the match's states, the screens after a tournament or a friendly, the fonts per language and
// the bounded scene waits.
#include "global/src/main/TransitionTask.h"

#include "tests/CallTraceHelpers.h"
#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkDLRing.h"
#include "engine/global/src/effects/EmissionManager.h"
#include "tests/engine/global/src/effects/FxTestGroups.h"
#include "engine/global/src/eventman/zkEventManager.h"
#include "engine/global/src/fe/FEResourceManager.h"
#include "engine/global/src/fe/FESceneManager.h"
#include "tests/engine/global/src/fe/FEPackageFixtures.h"
#include "engine/global/src/fe/zkLocalization.h"
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/fe/zkFont.h"
#include "engine/global/src/font/FontManager.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/qorra/src/glPlat/glxMemory.h"
#include "platform/dvd/DVD.h"
#include "engine/global/src/loader/zkLoadingManager.h"
#include "engine/global/src/transitions/ScreenTransitionManager.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/CharacterTemplates.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/cGame.h"
#include "global/src/ai/cTeam.h"
#include "global/src/gevent/GameEventData.h"
#include "global/src/gevent/GameEventDestinations.h"
#include "global/src/ai/MatchSounds.h"
#include "global/src/audio/Audio.h"
#include "global/src/audio/AudioLoader.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/db/DbServices.h"
#include "global/src/db/StatsTracker.h"
#include "global/src/fe/FEServices.h"
#include "global/src/fe/GameSceneManager.h"
#include "global/src/fe/SuperLoadingScene.h"
#include "global/src/fe/cup/CupHubScene.h"
#include "global/src/fe/overlay/OverlayManager.h"
#include "global/src/main/main.h"
#include "global/src/physics/PhysicsLoader.h"
#include "global/src/render/NisPlayer.h"
#include "global/src/render/PresentationHandlers.h"
#include "global/src/render/ReplayManager.h"
#include "global/src/world/BlurManager.h"
#include "global/src/world/WorldManager.h"
#include "platform/os/OS.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Fixture that calls TransitionTask::StateTransition directly, with no running game loop. Each
// test names the states to move between through Change, then inspects what the change built, freed
// or traced. Much of what it checks is global (scene managers, the match, the ball, the physics
// world), so SetUp and TearDown both put the shared state back.
class TransitionTaskTest : public ::testing::Test {
protected:
    // Order matters here: the event destinations are registered before the event manager is
    // created, and the handlers are counted last. Whatever SetUp itself registers is thus part of
    // the baseline, and only later changes show up as a difference.
    void SetUp() override
    {
        Config::Global().Clear();
        ASSERT_TRUE(glxInitMemory()); // the match's game state makes the big screen's and the crowd's textures
        EventManager::SetSetupDestArray(SetupGameEventDestinations);
        EventManager::Create(128, 64);
        zkTaskManager::Startup(GAMESTATE_STARTUP);
        GameInfoManager::CreateInstance();
        StatsTracker::CreateInstance();
        zkLocalization::Initialize();
        TransitionTask::ResetStatics();
        InstallFrontEndServices(); // as the game's start-up: the database pushes its screens on the menus
        Audio::InstallMatchSounds(); // and the characters play their sounds through the audio layer
        mTask.Initialize(mLoading);
        mHandlersAtStart = zkDLRingCountElements(g_pEventManager->m_handlerList);
    }
    // The task's own objects go first, while the event manager, the game info and the task manager
    // they were built beside still exist. The static flags are reset by hand because no destructor
    // here would do it.
    void TearDown() override
    {
        mTask.DestroyAll();
        // Static, and switched on by the test of scenes that never load. Left on, it would keep
        // the scenes of later tests from loading as well, even when that test stops early at a
        // failed assertion.
        FEResourceManager::s_bHoldHandles = false;
        GameInfoManager::DestroyInstance();
        StatsTracker::DestroyInstance();
        zkTaskManager::Shutdown();
        EventManager::Destroy();
        Config::Global().Clear();
        TransitionTask::ResetStatics();
        ResetDbServices();
        ResetMatchSounds();
        Presentation::Instance()->mLetterBoxEnabled = false;
        g_kiosk_Build = false;
    }
    // A state change as the task manager makes it.
    void Change(u32 from, u32 to)
    {
        // The current state becomes `to` only after the transition returns, so code that asks for
        // it during the change sees the state being left. Nothing checks `from` against the
        // previous call: a test has to chain its changes itself.
        zkTaskManager::m_pInstance->m_CurrState = from;
        mTask.StateTransition(from, to);
        zkTaskManager::m_pInstance->m_CurrState = to;
    }
    // Lists the scenes from the bottom of the stack to the top, so a position in the result is
    // also the index into mBaseSceneHandlerStack. A null manager gives an empty list, the same as
    // a manager without scenes.
    static std::vector<SceneList> Stack(BaseGameSceneManager* manager)
    {
        std::vector<SceneList> out;
        for (s32 i = 0; manager != nullptr && i < manager->mCurrentStackDepth; ++i)
            out.push_back(manager->m_sceneStack[i]);
        return out;
    }

    // Declared before the task, so it is constructed first and destroyed after it.
    LoadingManager mLoading{20};
    TransitionTask mTask;
    // Number of event handlers before any state change: the count must be back at this value once
    // a match has been left.
    u32 mHandlersAtStart = 0;
};

} // namespace

TEST_F(TransitionTaskTest, FirstFrontEndShowsTheLegalScreenLaterOnesTheMainMenu)
{
    Change(GAMESTATE_STARTUP, GAMESTATE_FRONT_END);
    EXPECT_EQ(std::vector<SceneList>{SCENE_LEGAL}, Stack(GameSceneManager::s_pInstance));
    EXPECT_EQ(nullptr, g_pGame);
    // The change must not leave the task manager locked behind it.
    EXPECT_FALSE(zkTaskManager::m_pInstance->m_Locked);
    ASSERT_NE(nullptr, FontManager::s_pInstance);

    Change(GAMESTATE_FRONT_END, GAMESTATE_PLAY);
    EXPECT_EQ(nullptr, GameSceneManager::s_pInstance);
    ASSERT_NE(nullptr, g_pGame);
    EXPECT_NE(nullptr, g_PhysicsWorld); // the match's physics is built with it, and freed below

    // Tracing starts only now, so the counts and the order below belong to leaving the match and
    // not to the two builds before it.
    ScopedCallTrace trace;
    Change(GAMESTATE_PLAY, GAMESTATE_FRONT_END);
    EXPECT_EQ(nullptr, g_pGame);
    EXPECT_EQ(nullptr, g_pBall);
    EXPECT_EQ(nullptr, WorldManager::s_World);
    EXPECT_EQ(nullptr, g_PhysicsWorld);
    EXPECT_EQ(nullptr, OverlayManager::s_pInstance);
    // Back at the baseline from SetUp: the handlers added for the match are gone, and no event can
    // reach an object that was freed with it.
    EXPECT_EQ(mHandlersAtStart, zkDLRingCountElements(g_pEventManager->m_handlerList));
    EXPECT_EQ((std::vector<SceneList>{SCENE_ZIBBO_BACKGROUND, SCENE_MAIN_MENU}), Stack(GameSceneManager::s_pInstance));
    EXPECT_EQ(1u, zkCallTrace::CountOf("AudioLoader::PlayFEMenuMusic"));
    // The front end is built after the match is gone.
    EXPECT_LT(zkCallTrace::Find("DestroyCharacters"), zkCallTrace::Find("AudioLoader::LoadFE"));
}

TEST_F(TransitionTaskTest, StartupToPlayRunsTheLoadersInOrderThenThePushes)
{
    ScopedCallTrace trace;
    Change(GAMESTATE_STARTUP, GAMESTATE_PLAY);
    // The list is both handed to TraceNamesOf and compared with its result, so a new loader is
    // checked only once it is added here, at its place in the order. CrowdMood::Init is left out
    // because it runs more than once; it is checked on its own below.
    const std::vector<std::string> want = {
        "TheGraphicsLoader",      "TheFELoader",
        "TheWorldLoader",     "TheAudioLoader",         "AudioLoader::LoadInGame",
        "AudioScriptEventMgr::Init", "ThePhysicsLoader",
        "TheNPCLoader",       "TheAILoader",            "TheCameraLoader",
        "AudioLoader::SetupPostPhysicsCameraLoad",      "FrontEnd::EnterStartScreen",
        "ReplayManager::InitializeSnapshots",           "AudioLoader::InitCrowdFromStateTransition",
        "ReplayManager::ResetSnapshots",                "ReplayManager::PrepareForRecording"};
    EXPECT_EQ(want, TraceNamesOf(want));
    // The crowd starts with the match's audio, and again with the new game's reset.
    EXPECT_LT(zkCallTrace::Find("AudioLoader::LoadInGame"), zkCallTrace::Find("CrowdMood::Init"));
    // Together with the comparison above, this places the crowd's start between the loading of the
    // match's audio and the start of the audio script events.
    EXPECT_LT(zkCallTrace::Find("CrowdMood::Init"), zkCallTrace::Find("AudioScriptEventMgr::Init"));
    // No front end existed, so none was torn down.
    EXPECT_EQ(0u, zkCallTrace::CountOf("FEInput::Reset"));
    EXPECT_EQ(0u, zkCallTrace::CountOf("AudioLoader::UnloadFE"));

    ASSERT_NE(nullptr, g_pGame);
    ASSERT_NE(nullptr, g_pBall);
    // The tenth character. The replay test below counts ten sound stops to match, and treats only
    // indices 0 to 7 as fielders.
    EXPECT_NE(nullptr, g_pCharacters[9]);
    // Without a disc the stadium cannot load: no half world is left and the program is asked to end.
    EXPECT_EQ(nullptr, WorldManager::s_World);
    EXPECT_EQ(1, OSQuitStatus());
    // The queue given to the task in SetUp is empty again: no loader is left waiting when the
    // change returns.
    EXPECT_EQ(0u, mLoading.m_NumEntries);
    // Five handlers: the match's AI, its goalkeepers, the statistics, the audio script events and the goal banner.
    EXPECT_EQ(mHandlersAtStart + 5, zkDLRingCountElements(g_pEventManager->m_handlerList));

    // The overlays, then the loading screen.
    OverlayManager* overlays = OverlayManager::s_pInstance;
    // Bottom to top, so the indices below follow from it: 1 is the score display, 2 the goal
    // overlay and 3 the loading screen. The cast to SuperLoadingScene relies on that last
    // position; a new overlay would shift these indices.
    const std::vector<SceneList> stack = {OVERLAY_TEXT, OVERLAY_HUD, OVERLAY_GOAL, SCENE_SUPER_LOADING};
    EXPECT_EQ(stack, Stack(overlays));
    EXPECT_FALSE(overlays->mBaseSceneHandlerStack[1]->m_bVisible);
    EXPECT_FALSE(overlays->mBaseSceneHandlerStack[2]->m_bVisible);
    EXPECT_EQ(1, static_cast<SuperLoadingScene*>(overlays->mBaseSceneHandlerStack[3])->mType);
    // SetUp cleared the configuration, so the key can only have been put there since.
    EXPECT_TRUE(Config::Global().Exists("no_pad_rumble"));
}

TEST_F(TransitionTaskTest, DemoAndLessonModesAddTheirOverlays)
{
    // Both modes are switched on for a single build, which also fixes where their overlays lie
    // relative to each other: the lesson ticker under the goal overlay, the demo overlay over it,
    // and the loading screen still on top.
    GameInfoManager::s_pInstance->SetMode(GM_DEMO);
    GameInfoManager::s_pInstance->mIsInVantors101Mode = true;
    // Switched on beforehand, so that finding it off afterwards shows the change cleared it.
    Presentation::Instance()->mLetterBoxEnabled = true;
    Change(GAMESTATE_STARTUP, GAMESTATE_PLAY);
    const std::vector<SceneList> stack = {OVERLAY_TEXT, OVERLAY_HUD, OVERLAY_LESSON_TICKER, OVERLAY_GOAL,
                                          OVERLAY_DEMO, SCENE_SUPER_LOADING};
    EXPECT_EQ(stack, Stack(OverlayManager::s_pInstance));
    EXPECT_FALSE(Presentation::Instance()->mLetterBoxEnabled);
}

TEST_F(TransitionTaskTest, PauseAndResumeBuildNothing)
{
    Change(GAMESTATE_STARTUP, GAMESTATE_PLAY);
    // Kept to compare addresses after the pause. The trace counts at the end back this up: neither
    // the graphics loader nor the freeing of the characters may have run in between.
    const cGame* match = g_pGame;
    g_pBall->InitiateBallBlur(BALL_EFFECT_REGULAR_SHOT, nullptr);
    BaseSceneHandler* hud = OverlayManager::s_pInstance->GetScene(OVERLAY_HUD);
    ASSERT_NE(nullptr, hud);
    // A newly built match has its score display hidden, so it is shown by hand here; otherwise the
    // check after pausing would pass without the change doing anything.
    hud->SetVisible(true);
    ScopedCallTrace trace;
    Change(GAMESTATE_PLAY, GAMESTATE_INGAME_MENU);
    EXPECT_FALSE(hud->m_bVisible) << "the score display shows in play only";
    Change(GAMESTATE_INGAME_MENU, GAMESTATE_PLAY);
    EXPECT_TRUE(hud->m_bVisible);
    EXPECT_EQ(match, g_pGame);
    // The ball's trail outlives the pause.
    EXPECT_NE(nullptr, g_pBall->m_pBlurHandler);
    EXPECT_EQ(1u, BlurManager::GetNumHandlers());
    for (const char* name : {"ReplayManager::PrepareForRecording", "TheGraphicsLoader", "DestroyCharacters"})
        EXPECT_EQ(0u, zkCallTrace::CountOf(name)) << name;
}

// Goes into the replay presentation and back, with state prepared so that each effect of the
// change is visible: disabled emitters, a frozen fielder, a half-full power-up meter and a ball
// trail.
TEST_F(TransitionTaskTest, ReplayPresentationAndBack)
{
    Change(GAMESTATE_STARTUP, GAMESTATE_PLAY);
    // The emitters share one group and differ in their user data, which decides their fate. The
    // one with 0xDEADBEEF is enabled for the presentation and disabled on return, the one with
    // 0xBEEF is left alone, and those with a character's number (7, later 3) are destroyed.
    fxDefineGroup("marked");
    EmissionController& marked = *EmissionManager::Create(fxGetGroup("marked"), 0);
    marked.m_uUserData = 0xDEADBEEFu;
    marked.m_bDisabled = true;
    EmissionController& other = *EmissionManager::Create(fxGetGroup("marked"), 0);
    other.m_uUserData = 0xBEEFu; // no character's
    other.m_bDisabled = true;
    EmissionController* character = EmissionManager::Create(fxGetGroup("marked"), 0);
    character->m_uUserData = 7;
    // Only this fielder is frozen, which is why exactly one KillEffect call is expected below
    // although all eight timers are checked.
    static_cast<cFielder*>(g_pCharacters[0])->m_tFrozenTimer.SetSeconds(5.0f);
    g_pTeams[1]->mfPowerupMeter = 0.5f;
    g_pBall->InitiateBallBlur(BALL_EFFECT_REGULAR_SHOT, nullptr);
    // Taken with the ball's trail already counted, so the check after the change expects one fewer
    // instead of a fixed number.
    const size_t trails = BlurManager::GetNumHandlers();

    ScopedCallTrace trace;
    Change(GAMESTATE_PLAY, GAMESTATE_REPLAY_PRESENTATION);
    EXPECT_FALSE(marked.m_bDisabled);
    EXPECT_TRUE(other.m_bDisabled);
    EXPECT_TRUE(Presentation::Instance()->mLetterBoxEnabled);
    // Every character's effects go (character 7's); the others stay.
    EXPECT_FALSE(EmissionManager::IsStillAlive(character));
    EXPECT_TRUE(EmissionManager::IsStillAlive(&other));
    for (int i = 0; i < 8; ++i) // every fielder's timers are cleared
        EXPECT_EQ(0u, static_cast<cFielder*>(g_pCharacters[i])->m_tFrozenTimer.m_uPackedTime) << i;
    // The frozen fielder's freeze effect ends.
    EXPECT_EQ(1u, zkCallTrace::CountOf("cCharacter::KillEffect"));
    EXPECT_STREQ("freeze", cCharacter::sLastEffectName);
    EXPECT_EQ(10u, zkCallTrace::CountOf("cGameSFX::StopPlayingAllTrackedSFX"));
    EXPECT_EQ(0.0f, g_pTeams[1]->mfPowerupMeter); // the match's power-ups were reset
    EXPECT_EQ(1u, zkCallTrace::CountOf("cCameraManager::PushUpVector"));
    // The ball's trail is gone at once.
    EXPECT_EQ(nullptr, g_pBall->m_pBlurHandler);
    EXPECT_EQ(trails - 1, BlurManager::GetNumHandlers());

    // Starts the counts afresh, so that the single PopUpVector and the absence of a PushUpVector
    // describe the way back alone. Over the round trip each push of the camera's up vector is
    // matched by one pop.
    zkCallTrace::Clear();
    // The first character emitter was destroyed by the change, so the return needs a new one to
    // show that it clears the characters' effects too.
    character = EmissionManager::Create(fxGetGroup("marked"), 0);
    character->m_uUserData = 3;
    // Set to fully shown, so that 0 afterwards shows the bars vanish at once with the change; no
    // frame runs here in which they could fade.
    Presentation::Instance()->mDisplayLetterBox = 1.0f;
    Change(GAMESTATE_REPLAY_PRESENTATION, GAMESTATE_PLAY);
    EXPECT_TRUE(marked.m_bDisabled);
    EXPECT_FALSE(Presentation::Instance()->mLetterBoxEnabled);
    EXPECT_EQ(0.0f, Presentation::Instance()->mDisplayLetterBox);
    EXPECT_FALSE(EmissionManager::IsStillAlive(character));
    EXPECT_EQ(1u, zkCallTrace::CountOf("cCameraManager::PopUpVector"));
    EXPECT_EQ(0u, zkCallTrace::CountOf("cCameraManager::PushUpVector"));
    EXPECT_EQ(1u, zkCallTrace::CountOf("ReplayManager::PrepareForRecording"));
    // The emitters were created from the defined groups, so they are shut down before the groups
    // are cleared.
    EmissionManager::Shutdown();
    fxClearGroups();
}

TEST_F(TransitionTaskTest, CutSceneResetsItsPlayerOnlyWhenLeftForPlay)
{
    Change(GAMESTATE_STARTUP, GAMESTATE_PLAY);
    Change(GAMESTATE_PLAY, GAMESTATE_CUTSCENE);
    // This trace runs to the end of the test without being cleared. The single NisPlayer::Reset at
    // the end therefore covers all three changes: none for pausing, none for coming back, one for
    // leaving to play.
    ScopedCallTrace trace;
    Change(GAMESTATE_CUTSCENE, GAMESTATE_INGAME_MENU);
    EXPECT_EQ(0u, zkCallTrace::CountOf("NisPlayer::Reset"));
    // Leaving for the pause menu keeps the letterbox; coming back from it does not reset the characters.
    EXPECT_TRUE(Presentation::Instance()->mLetterBoxEnabled);
    fxDefineGroup("kept");
    EmissionController* character = EmissionManager::Create(fxGetGroup("kept"), 0);
    // Marked as character 2's, the kind of emitter that a reset of the characters destroys, as the
    // replay test shows. Its survival is the evidence that no such reset took place.
    character->m_uUserData = 2;
    Change(GAMESTATE_INGAME_MENU, GAMESTATE_CUTSCENE);
    EXPECT_TRUE(EmissionManager::IsStillAlive(character));
    Change(GAMESTATE_CUTSCENE, GAMESTATE_PLAY);
    EXPECT_EQ(1u, zkCallTrace::CountOf("NisPlayer::Reset"));
    EXPECT_FALSE(Presentation::Instance()->mLetterBoxEnabled);
    EmissionManager::Shutdown();
    fxClearGroups();
}

// Three returns to the front end in one test, each after a different kind of match. The mode and
// flags are set on the shared GameInfoManager before each return, and the screen, music stream and
// flags are read after it.
TEST_F(TransitionTaskTest, ScreensAfterATournamentOrAFriendly)
{
    GameInfoManager* info = GameInfoManager::s_pInstance;
    Change(GAMESTATE_STARTUP, GAMESTATE_FRONT_END); // the legal screen, once
    Change(GAMESTATE_FRONT_END, GAMESTATE_PLAY);

    // A four-team tournament league meeting twice, the user's team (slot 3) just played game 0 of round 2: the
    // walk simulates the rest of round 2 and round 3's first game and stops at the user's game 1 of round 3.
    CustomTournament& tournament = info->mCustomTournamentInfo;
    // The league's shape is set before ConstructCup is called, and the schedule is made afterwards
    // from four teams, matching m_numTeams. The user's team, TEAM_TANDRO, is the last entry of
    // that list, hence slot 3.
    tournament.m_tournMode = TM_LEAGUE;
    tournament.m_numTeams = 4;
    tournament.m_numGamesPerTeam = 2;
    ASSERT_NE(nullptr, tournament.ConstructCup());
    info->SetMode(GM_TOURNAMENT);
    info->SetUserSelectedCupTeam(TEAM_TANDRO);
    const eTeamID teams[4] = {TEAM_VESSA, TEAM_BRUMM, TEAM_ZIBBO, TEAM_TANDRO};
    const eSidekickID sidekicks[4] = {SK_PUFFET, SK_HOBBLE, SK_BOLTERS, SK_FESSEL};
    info->SetupRoundRobinSchedule(teams, sidekicks);
    // Jumps straight to round 2 without playing the earlier rounds, so these add nothing to the
    // games counted below. From game 0 of round 2 the walk covers game 1 of round 2 and game 0 of
    // round 3, which makes the two simulated games.
    tournament.m_cup->mRoundNumber = 2;
    ScopedCallTrace trace;
    Change(GAMESTATE_PLAY, GAMESTATE_FRONT_END);
    EXPECT_EQ(std::vector<SceneList>{SCENE_TOURNAMENT_STANDINGS_ANIM}, Stack(GameSceneManager::s_pInstance));
    // The cast holds because the stack consists of this one standings scene, at index 0.
    EXPECT_TRUE(static_cast<CupHubScene*>(GameSceneManager::s_pInstance->mBaseSceneHandlerStack[0])->mDoAutoSave);
    EXPECT_STREQ("FE_Custom", AudioLoader::s_pLastFEStream);
    EXPECT_EQ(3, info->GetCurrentRoundNumber());
    EXPECT_EQ(1, tournament.m_cup->mGameNumber);
    EXPECT_EQ(TEAM_TANDRO, info->GetCurrentGameInfo()->mTeamIndex[0]);
    EXPECT_EQ(2, tournament.m_cup->GetTeamStats(1)->mPlayerTotalStats.mNumGamesPlayed) << "two games simulated";
    EXPECT_EQ(0u, zkCallTrace::CountOf("AudioLoader::PlayFEMenuMusic"));

    info->SetMode(GM_SUPER_TONIC_CUP);
    Change(GAMESTATE_FRONT_END, GAMESTATE_PLAY);
    Change(GAMESTATE_PLAY, GAMESTATE_FRONT_END);
    EXPECT_STREQ("FE_Cup_Super", AudioLoader::s_pLastFEStream);
    // The cup's next screen: the replaying hub, which saves once shown.
    EXPECT_EQ(std::vector<SceneList>{SCENE_SUPER_CUP_STANDINGS_ANIM}, Stack(GameSceneManager::s_pInstance));
    EXPECT_TRUE(static_cast<CupHubScene*>(GameSceneManager::s_pInstance->mBaseSceneHandlerStack[0])->mDoAutoSave);

    // After a lessons game with "change teams" chosen: a plain friendly, no sides, captain choice.
    info->mGoToChooseCaptains = true;
    info->SetMode(GM_FRIENDLY);
    info->mIsInVantors101Mode = true;
    // Gives controller entry 1 a side, so that the -1 at the end shows the sides were cleared and
    // not merely never set.
    info->SetPlayingSide(1, 0);
    Change(GAMESTATE_FRONT_END, GAMESTATE_PLAY);
    Change(GAMESTATE_PLAY, GAMESTATE_FRONT_END);
    EXPECT_EQ(std::vector<SceneList>{SCENE_CHOOSE_CAPTAINS}, Stack(GameSceneManager::s_pInstance));
    EXPECT_EQ(GM_FRIENDLY, info->mCurrentMode);
    EXPECT_FALSE(info->mIsInVantors101Mode);
    EXPECT_FALSE(info->mGoToChooseCaptains);
    EXPECT_EQ(-1, info->GetPlayingSide(1));
}

// Both waits for scenes, on leaving the front end and on leaving the match, have to give up after
// a bounded number of passes, report it on stderr and let the change go on.
TEST_F(TransitionTaskTest, ScenesThatNeverLoadDoNotHangTheChange)
{
    FETempDisc disc;
    disc.Write("art/fe/menu.fen", CompileLayout("presentation P\n  slide S start=0 duration=1\n    layer L\n"));
    Change(GAMESTATE_STARTUP, GAMESTATE_FRONT_END);
    // A scene whose resources never arrive.
    FEResourceManager::s_bHoldHandles = true;
    FESceneManager::QueueScenePush(new BaseSceneHandler(), "art/fe/menu.fen");
    // Makes sure there is something to wait for; with every scene valid the change below would
    // pass without testing the limit.
    ASSERT_FALSE(FESceneManager::s_pInstance->AreAllScenesValid());
    testing::internal::CaptureStderr();
    Change(GAMESTATE_FRONT_END, GAMESTATE_PLAY);
    std::string report = testing::internal::GetCapturedStderr();
    // The match is built even though the scene never loaded.
    ASSERT_NE(nullptr, g_pGame);
    EXPECT_NE(std::string::npos, report.find("Error: front-end scenes still loading after 20000 passes (leaving the "
                                             "front end)"))
        << report;

    // Leaving pops as many scenes as the overlay stack holds, the newest first: one stray scene more stays.
    for (s32 i = 0; i <= OverlayManager::s_pInstance->mCurrentStackDepth; ++i)
        FESceneManager::QueueScenePush(new BaseSceneHandler(), "art/fe/menu.fen");
    FESceneManager::s_pInstance->Update(0.0f);
    EXPECT_FALSE(FESceneManager::s_pInstance->AreAllScenesValid()); // frames stay discarded
    testing::internal::CaptureStderr();
    Change(GAMESTATE_PLAY, GAMESTATE_FRONT_END);
    report = testing::internal::GetCapturedStderr();
    EXPECT_EQ(nullptr, g_pGame);
    // The text in brackets tells the two waits apart, so this proves that the one on the way out
    // of the match ran out.
    EXPECT_NE(std::string::npos, report.find("(leaving the match)")) << report;
}

// Needs no fixture, as no state change is made. Languages 0 to 8 have a prefix of their own; a
// number outside that range, tried just past the end (9), below zero (-1) and far off (1000),
// falls back to "eng".
TEST(LoadFonts, PrefixPerLanguage)
{
    const struct {
        int mLanguage;
        const char* mpWant;
    } cases[] = {{0, "eng"}, {1, "fre"}, {2, "deu"}, {3, "spa"}, {4, "ita"}, {5, "jpn"},
                 {6, "uke"}, {7, "lng"}, {8, "qib"}, {9, "eng"}, {-1, "eng"}, {1000, "eng"}};
    for (const auto& c : cases)
        EXPECT_STREQ(c.mpWant, FontPrefixForLanguage(c.mLanguage)) << c.mLanguage;

    // The default disc has English fonts only: the German ones are asked for and reported absent.
    zkLocalization::Initialize();
    // LoadFonts takes no argument and goes by the current language, so the language is set
    // directly. The prefix "deu" then goes in front of the bundle's name, giving deufonttext18.res
    // as reported below.
    g_pLocalization->m_CurrentLanguage = zkLocalization::LangGerman;
    testing::internal::CaptureStderr();
    LoadFonts();
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, report.find("Warning: font bundle art/fe/fonts/deufonttext18.res could not be opened"));
    EXPECT_NE(std::string::npos,
              report.find("Warning: font bundle art/fe/fonts/deufontheading24.res could not be opened"));
    // Absent bundles are not replaced by those of another language: the manager exists after
    // LoadFonts but its list is empty.
    EXPECT_EQ(0u, FontManager::s_pInstance->m_fontList.Count());
    FontManager::DestroyInstance();
    // The localization object is global and is not destroyed here, so the language is put back for
    // the tests that follow.
    g_pLocalization->m_CurrentLanguage = zkLocalization::LangEnglish;
}

TEST_F(TransitionTaskTest, TheFrontEndLoadsTheDefaultDiscsStringTableAndFonts)
{
    ASSERT_TRUE(glxInitMemory());
    gl_StateStartup();
    // An absolute path into the source tree, so the test finds the data whatever directory it is
    // run from. The file system is initialised again after each change of root.
    DVDSetRoot(ZK_SOURCE_DIR "/data");
    zkInitFileSystem();
    testing::internal::CaptureStderr();
    Change(GAMESTATE_STARTUP, GAMESTATE_FRONT_END);
    const std::string report = testing::internal::GetCapturedStderr();
    // The root is restored before the first check on the results, so a failed assertion cannot
    // leave later tests with this one.
    DVDSetRoot("data");
    zkInitFileSystem();
    // Any mention of a font or string table on stderr counts as a failure, since problems with
    // loading them are reported there and do not stop the change.
    for (const char* word : {"font", "string table", ".loc"})
        EXPECT_EQ(std::string::npos, report.find(word)) << report;
    EXPECT_EQ(u"Continue", std::u16string(g_pLocalization->GetString(zkStringLowerHash("continue"))));
    FontManager* fonts = FontManager::s_pInstance;
    ASSERT_NE(nullptr, fonts);
    ASSERT_EQ(3u, fonts->m_fontList.Count());
    // Fonts are filed under the hash of their lower-case name, so "Arial16" has to go through
    // zkStringLowerHash as well. The name in the font's own metrics must be the same hash.
    for (const char* name : {"fot-rodinprob18", "cepoitalic24", "Arial16"})
        EXPECT_EQ(zkStringLowerHash(name), fonts->GetFontByHashID(zkStringLowerHash(name))->m_Metrics.FontName) << name;
}

TEST_F(TransitionTaskTest, LeavingPlayDiscardsPendingRecordsBeforeTheMatchIsFreed)
{
    // The handler below is added after the match is built and records the ids in the order they
    // arrive. Both events are still undelivered when the match is left, as nothing dispatches them
    // before that.
    Change(GAMESTATE_STARTUP, GAMESTATE_PLAY);
    std::vector<u32> delivered;
    g_pEventManager->AddEventHandler(
        [](Event* event, void* param) { static_cast<std::vector<u32>*>(param)->push_back(event->m_uEventID); },
        &delivered, 0xFFFFFFFFu);
    GoalScoredData* goal = PostGameEvent<GoalScoredData>(GE_GOAL_SCORED);
    ASSERT_NE(nullptr, goal);
    // This pointer leads into the match's team. Delivered after the match is freed, the event
    // would hand its handlers a player that no longer exists.
    goal->pScorer = g_pTeams[0]->GetPlayer(1);
    ASSERT_TRUE(PostGameEvent(GE_PRESENTATION_ENDED));
    Change(GAMESTATE_PLAY, GAMESTATE_FRONT_END);
    // The first dispatch since the events were posted, so the list holds exactly those that
    // survived the change.
    g_pEventManager->DispatchEvents();
    // The goal named a player of the match that is gone; the record-less event is kept.
    EXPECT_EQ(std::vector<u32>{GE_PRESENTATION_ENDED}, delivered);
}

TEST_F(TransitionTaskTest, LeavingPlayCancelsTheRunningScreenTransitionAndTellsItsClient)
{
    // Counts the calls, so that the check at the end catches a client told twice as well as one
    // never told.
    struct Client : ScreenTransitionCallback {
        void TransitionFinished() override { ++finished; }
        int finished = 0;
    } client;
    ScreenTransitionManager* transitions = ScreenTransitionManager::CreateInstance();
    const char script[] = "colourblend fade 5 0 0 0 0 0 0 0 1\n";
    // The length leaves out the string's terminating null. The second word of the script, "fade",
    // is the name by which the transition is started below.
    transitions->AddTransitions(script, sizeof(script) - 1);
    transitions->m_pCallback = &client;
    Change(GAMESTATE_STARTUP, GAMESTATE_PLAY);
    transitions->EnableRandomTransition("fade");
    // Nothing updates the transition between here and the change, so if it is gone afterwards it
    // was cancelled and did not run out by itself.
    ASSERT_NE(nullptr, transitions->m_pActiveTransition);
    Change(GAMESTATE_PLAY, GAMESTATE_FRONT_END);
    EXPECT_EQ(nullptr, transitions->m_pActiveTransition);
    EXPECT_EQ(1, client.finished);
    // TearDown does not destroy this manager. It goes here, while `client`, which it still may
    // point to, is in scope.
    ScreenTransitionManager::DestroyInstance();
}
