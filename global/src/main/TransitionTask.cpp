// Game-state transitions: the match's build and teardown, the front end's build and teardown, and the
// adjustments between the match's states.
#include "global/src/main/TransitionTask.h"

#include "engine/global/src/core/MemAlloc.h"
#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/effects/EffectsTemplate.h"
#include "engine/global/src/effects/EmissionManager.h"
#include "engine/global/src/effects/ParticleSystem.h"
#include "engine/global/src/eventman/zkEventManager.h"
#include "engine/global/src/fe/FEInput.h"
#include "engine/global/src/fe/FEResourceManager.h"
#include "engine/global/src/fe/FESceneManager.h"
#include "engine/global/src/fe/zkLocalization.h"
#include "engine/global/src/font/FontManager.h"
#include "engine/global/src/gl/glStartup.h"
#include "engine/global/src/gl/glView.h"
#include "engine/global/src/loader/zkLoadingManager.h"
#include "engine/global/src/sanim/PoseNodes.h"
#include "engine/global/src/transitions/ScreenTransitionManager.h"
#include "engine/qorra/src/glPlat/glx.h"
#include "engine/qorra/src/pad/PlatPad.h"
#include "engine/qorra/src/plataudio/PlatAudio.h"
#include "global/src/ai/AILoader.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/CharacterTemplates.h"
#include "global/src/ai/Goalie.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/cGame.h"
#include "global/src/ai/cTeam.h"
#include "global/src/audio/Audio.h"
#include "global/src/audio/AudioLoader.h"
#include "global/src/audio/AudioScriptEventMgr.h"
#include "global/src/audio/CrowdMood.h"
#include "global/src/audio/TrackManager.h"
#include "global/src/camera/cCameraManager.h"
#include "global/src/db/AdvanceTournamentToNextMatch.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/db/StatsTracker.h"
#include "global/src/fe/FrontEnd.h"
#include "global/src/fe/FEAnimModelManager.h"
#include "global/src/fe/FENameHelpers.h"
#include "global/src/fe/GameSceneManager.h"
#include "global/src/fe/SuperLoadingScene.h"
#include "global/src/fe/cup/CupHubScene.h"
#include "global/src/fe/overlay/CupMatchNews.h"
#include "global/src/fe/overlay/OverlayManager.h"
#include "global/src/main/main.h"
#include "global/src/pad/PadMonkey.h"
#include "global/src/physics/PhysicsFakeBall.h"
#include "global/src/physics/PhysicsLoader.h"
#include "global/src/render/NisPlayer.h"
#include "global/src/render/PresentationHandlers.h"
#include "global/src/render/ReplayManager.h"
#include "global/src/triggers/CharacterEffects.h"
#include "global/src/world/CrowdManager.h"
#include "global/src/world/ElectricFence.h"
#include "global/src/world/Jumbotron.h"
#include "global/src/world/ScreenEffects.h"
#include "global/src/world/SidelineExplodableManager.h"
#include "global/src/world/Terrain.h"
#include "global/src/world/WorldLoaders.h"
#include "global/src/world/WorldManager.h"
#include "platform/os/OS.h"

#include <iterator>

namespace Detail {

// The last loader of a match build: puts the in-game front end in its start-screen state.
class SwitchToStartScreenLoader : public Loader {
public:
    // Does all its work here and returns true to report completion. InitializeGameState queues it
    // after the other loaders, so the world, characters and cameras are loaded when the start
    // screen is entered.
    bool StartLoad(LoadingManager*) override
    {
        FrontEnd::EnterStartScreen();
        return true;
    }
};

SwitchToStartScreenLoader switchToStartScreen;

} // namespace Detail

namespace {

// All bits set means that no mark has been taken yet, and ReleaseFontResources then does nothing.
constexpr u64 kNoResourceMark = ~0ull;
// One mark serves both the menus and the match, since only one of them is built at a time: each
// build overwrites it after the other side's teardown has released it.
u64 s_FontResourceMark = kNoResourceMark;
// False until the first front end build, which pushes the legal screen; later builds choose their
// scene by the game mode.
bool gAlreadyBooted = false;

// The marker on the effects of the world's persistent objects and of the presentation director.
constexpr u32 kMarkedEffect = 0xDEADBEEFu;

// Prints both figures because they answer different questions: with 10 MB free but a largest block
// of 1 MB, a single 2 MB allocation still fails.
void MemoryReport(const char* title)
{
    tDebugPrintManager::Print(DC_MEMORY, "%s", title);
    tDebugPrintManager::Print(DC_MEMORY, "Free Memory: %u\n", StandardAllocator.TotalFreeMemory());
    tDebugPrintManager::Print(DC_MEMORY, "Largest Free Block: %u\n", StandardAllocator.LargestFreeBlock());
}

// Unloads the strings but keeps the localization object, so the next LoadLanguageAndFonts can load
// into it again.
void FreeStringTable()
{
    if (g_pLocalization != nullptr)
        g_pLocalization->Unload();
}

// Frees the graphics resources allocated since the mark. Both teardowns destroy the font manager
// first, so no font outlives its resources.
void ReleaseFontResources()
{
    if (s_FontResourceMark != kNoResourceMark)
        glResourceRelease(s_FontResourceMark);
}

// Takes the mark and loads the strings; the fonts themselves come later, in CreateFontsAndScenes.
// The mark has to come first, or ReleaseFontResources would miss what is allocated here.
void LoadLanguageAndFonts()
{
    s_FontResourceMark = glResourceMark();
    if (g_pLocalization != nullptr)
        g_pLocalization->Load(g_Language, false);
}

// Needs LoadLanguageAndFonts to have run: the fonts must fall after its mark, and LoadFonts picks
// its files by the current language.
void CreateFontsAndScenes(const char* permanentBundle)
{
    FontManager::CreateInstance();
    LoadFonts();
    FontManager::s_pInstance->LoadFont("art/fe/fonts/arial20.res", "fe/fonts/arial20", "Arial16");
    FEResourceManager* resources = FEResourceManager::CreateInstance();
    resources->Initialize();
    resources->LoadPermanentResourceBundle(permanentBundle);
}

// Changes only the controllers that carry the marker; other effects keep their state.
// StateTransition enables the marked ones for replays and cutscenes and disables them for the
// remaining states.
void SetEffectsDisabled(bool disabled)
{
    for (efBaseNode* n = EmissionManager::GetContainer().GetHead(); n != nullptr; n = n->NextNode) {
        EmissionController* c = static_cast<EmissionController*>(n);
        if (c->m_uUserData == kMarkedEffect)
            c->m_bDisabled = disabled;
    }
}

// Switching off also zeroes the displayed amount, so no part of the bars is left over; switching
// on sets only the flag.
void SetLetterBox(bool on)
{
    Presentation* presentation = Presentation::Instance();
    presentation->mLetterBoxEnabled = on;
    if (!on)
        presentation->mDisplayLetterBox = 0.0f;
}

// Stops the teams' effects and sounds and puts every character and power-up back to a clean state.
void ResetCharactersAndPowerups()
{
    for (cTeam* team : g_pTeams)
        if (team != nullptr)
            team->StopGameplayEffectsAndSounds();
    for (cCharacter* character : g_pCharacters) {
        if (character == nullptr)
            continue;
        // The class type is what makes the cast valid: freezing, timers and power-up animation
        // state are reached through cFielder.
        if (character->m_eClassType == FIELDER) {
            cFielder* fielder = static_cast<cFielder*>(character);
            // Tested before ClearTimers, while the fielder's state is still untouched, so a frozen
            // fielder gets its unfreeze effect.
            if (fielder->IsFrozen())
                EmitUnFreeze(fielder);
            fielder->ClearTimers();
            fielder->ClearPowerupAnimState();
        }
        character->ResetEffects();
    }
    if (g_pGame != nullptr)
        g_pGame->ResetPowerups(false);
}

// Pops the scenes while their managers still exist, then destroys the resources and fonts they
// use. DestroyAll may call this after DestroyGameState has already removed several of these
// managers, hence the tests before an instance is used.
void DestroyMenus()
{
    if (GameSceneManager::s_pInstance != nullptr) {
        GameSceneManager::s_pInstance->PopEntireStack();
        GameSceneManager::DestroyInstance();
    }
    FESceneManager::DestroyInstance();
    if (FEResourceManager::s_pInstance != nullptr) {
        // The bundle is unloaded through the instance, so this has to precede DestroyInstance.
        FEResourceManager::s_pInstance->UnloadPermanentResourceBundle();
        FEResourceManager::DestroyInstance();
    }
    FEAnimModelManager::DestroyInstance();
    FontManager::DestroyInstance();
}

} // namespace


const char* FontPrefixForLanguage(int language)
{
    // Indexed by the language number, so the order must follow the language enumeration; the
    // assertion below checks only the count.
    static const char* const prefixes[] = {"eng", "fre", "deu", "spa", "ita", "jpn", "uke", "lng", "qib"};
    static_assert(std::size(prefixes) == zkLocalization::LangEnd);
    // With nine entries, 8 is the last valid language; -1 and 9 both give "eng".
    if (language < 0 || language >= zkLocalization::LangEnd)
        return "eng";
    return prefixes[language];
}

// Builds a file path and a resource name from the language prefix: "fre" gives
// art/fe/fonts/frefonttext18.res and fe/fonts/frefonttext18. The last argument of LoadFont is the
// same for each language. Without a localization object, language 0 is used.
void LoadFonts()
{
    const int language = g_pLocalization != nullptr ? g_pLocalization->m_CurrentLanguage : 0;
    const char* prefix = FontPrefixForLanguage(language);
    // The longest string built here, the heading file's path, has 33 characters and a terminator,
    // so 64 bytes leave room for a longer prefix.
    char text18File[64];
    char text18Name[64];
    char heading24File[64];
    char heading24Name[64];
    zkSNPrintf(text18File, sizeof(text18File), "art/fe/fonts/%sfonttext18.res", prefix);
    zkSNPrintf(text18Name, sizeof(text18Name), "fe/fonts/%sfonttext18", prefix);
    zkSNPrintf(heading24File, sizeof(heading24File), "art/fe/fonts/%sfontheading24.res", prefix);
    zkSNPrintf(heading24Name, sizeof(heading24Name), "fe/fonts/%sfontheading24", prefix);
    // CreateFontsAndScenes has already made the manager, so this call is relied on to return that
    // instance.
    FontManager* fonts = FontManager::CreateInstance();
    fonts->LoadFont(text18File, text18Name, "fot-rodinprob18");
    fonts->LoadFont(heading24File, heading24Name, "cepoitalic24");
}

// Only forgets the mark and does not release it, so the resources must be gone or abandoned by
// then.
void TransitionTask::ResetStatics()
{
    s_FontResourceMark = kNoResourceMark;
    gAlreadyBooted = false;
}

// Builds and teardowns come first and the adjustments after them, so the later steps see the
// objects that exist in the new state; this is why they test for null. The states are bit flags,
// which lets a mask test several at once.
void TransitionTask::StateTransition(unsigned int from, unsigned int to)
{
    zkTaskManager* tasks = zkTaskManager::m_pInstance;
    // Stays set through the builds and teardowns below. An early return added to this function
    // would leave the task manager locked.
    tasks->m_Locked = true;

    if (to == GAMESTATE_FRONT_END) {
        UpdateMonkeyState(1);
        // On the first boot there is no match, so only the menus are built.
        if (g_pGame != nullptr)
            DestroyGameState();
        InitializeFEState();
    }

    if (to == GAMESTATE_PLAY) {
        UpdateMonkeyState(0);
        if (from == GAMESTATE_FRONT_END) {
            g_pFEInput->Reset();
            // Lets scenes that are still loading settle before DestroyMenus removes the managers
            // that own them.
            WaitForFrontEndScenes("leaving the front end");
            DestroyMenus();
            AudioLoader::UnloadFE();
            FreeStringTable();
            ReleaseFontResources();
            // The pools and views are trimmed once the menus are gone and before the match starts
            // to allocate.
            FreePoseNodeSlotPools();
            glViewCompact();
        }
        // The missing game object decides on a build, not the previous state: returning to play
        // from the in-game menu, a replay or a cutscene keeps the existing match.
        if (g_pGame == nullptr) {
            InitializeGameState();
            AudioLoader::InitCrowdFromStateTransition();
            ReplayManager::Instance()->ResetSnapshots();
        }
        // Coming back from the in-game menu carries on with the recording under way; any other
        // entry into play prepares a new one.
        if (from != GAMESTATE_INGAME_MENU)
            ReplayManager::Instance()->PrepareForRecording();
    }

    // Pausing keeps the ball's blur: play to in-game menu and back leaves it alone. Play to
    // cutscene, or in-game menu to replay, kills it.
    if (g_pBall != nullptr && ((from == GAMESTATE_PLAY && to != GAMESTATE_INGAME_MENU) ||
                               (from == GAMESTATE_INGAME_MENU && to != GAMESTATE_PLAY)))
        g_pBall->KillBlurHandler();

    if (OverlayManager::s_pInstance != nullptr)
        OverlayManager::s_pInstance->HandleStateTransition(from, to);

    const u32 presentationStates = GAMESTATE_REPLAY_PRESENTATION | GAMESTATE_CUTSCENE;
    if ((to & presentationStates) != 0) {
        SetEffectsDisabled(false);
        // Arriving from the in-game menu counts as resuming, so the letterbox and the characters
        // stay as they were.
        if (from != GAMESTATE_INGAME_MENU) {
            SetLetterBox(true);
            ResetCharactersAndPowerups();
        }
    } else {
        SetEffectsDisabled(true);
        // The in-game menu only interrupts a presentation, so its letterbox is kept. For the front
        // end, DestroyGameState has already run and there are no characters left to reset.
        if ((from & presentationStates) != 0 && to != GAMESTATE_INGAME_MENU && to != GAMESTATE_FRONT_END) {
            SetLetterBox(false);
            ResetCharactersAndPowerups();
        }
    }

    // A cutscene interrupted by the in-game menu must keep its player's state to resume; on the
    // way to the front end DestroyGameState has already reset it.
    if (from == GAMESTATE_CUTSCENE && to != GAMESTATE_INGAME_MENU && to != GAMESTATE_FRONT_END)
        NisPlayer::Instance()->Reset();

    // Push on entry and pop on exit stay paired even when the in-game menu interrupts a replay: it
    // pops on the way to the menu and pushes again on return.
    if (to == GAMESTATE_REPLAY_PRESENTATION)
        cCameraManager::PushUpVector();
    if (from == GAMESTATE_REPLAY_PRESENTATION)
        cCameraManager::PopUpVector();

    tasks->m_Locked = false;
}

// Builds the match in dependent stages: game data and event handlers, the world and characters
// through the loaders, the in-game front end, the loading screen, then rumble and audio tracks. It
// expects the menus to be torn down, since both sides use the same font, scene and resource
// managers.
void TransitionTask::InitializeGameState()
{
    MemoryReport("-- Memory upon Entering InitializeGameState \n");
    PlatAudio::PrintAvailableARAMMemory();
    tDebugPrintManager::Print(DC_MEMORY, "-----------------------------------------\n\n");

    GameInfoManager* info = GameInfoManager::s_pInstance;
    StatsTracker* stats = StatsTracker::Instance();
    if (info != nullptr) {
        if (info->IsInCupMode() && stats != nullptr)
            stats->SimulateRemainingGames();
        info->OnPreGameState();
    }
    ReplayManager::Instance()->Initialize();
    // Covers the match's later graphics allocations. The font mark is taken after this one and so
    // lies inside it, which is why DestroyGameState releases the fonts first and this mark near
    // the end.
    m_GameResourceMark = glResourceMark();

    // Both handlers are kept so that DestroyGameState can remove exactly these two.
    m_pAIHandler = g_pEventManager->AddEventHandler(AIEventHandler, nullptr, 0x1);
    m_pGoalieHandler = g_pEventManager->AddEventHandler(Goalie::EventHandler, nullptr, 0x1);

    if (info != nullptr && stats != nullptr) {
        // Null without a mode or before a cup's walk has chosen the game.
        stats->SetBasicGameInfoPointer(info->GetCurrentGameInfo(), true);
        stats->CreateEventHandler();
    }

    Jumbotron::Initialize();
    CrowdManager::Initialize();
    CreateGame();
    TerrainInitialize();

    // Every loader completes in StartLoad, so each runs at once, in this order, inside its queueing call.
    LoadingManager* loading = m_pLoadingManager;
    loading->QueueLoader(&TheGraphicsLoader);
    loading->QueueLoader(&TheFELoader);
    // Has to be set before the next call, because the world loader runs inside it.
    TheWorldLoader.mTEMP_FOR_FE = false;
    loading->QueueLoader(&TheWorldLoader);
    loading->QueueLoader(&TheAudioLoader);
    AudioLoader::LoadInGame();
    // Reads the crowd switch after the audio loader and LoadInGame have run.
    if (!AudioLoader::gbDisableCrowd)
        CrowdMood::Init();
    AudioScriptEventMgr::Init();
    loading->QueueLoader(&ThePhysicsLoader);
    loading->QueueLoader(&TheNPCLoader);
    loading->QueueLoader(&TheAILoader);
    loading->QueueLoader(&TheCameraLoader);
    // Relies on the physics and camera loaders having finished inside their queueing calls above.
    AudioLoader::SetupPostPhysicsCameraLoad();
    loading->QueueLoader(&Detail::switchToStartScreen);

    ReplayManager::Instance()->InitializeSnapshots();

    LoadLanguageAndFonts();
    CreateFontsAndScenes("art/fe/InGameUI.Res");
    // Uses the resource manager that CreateFontsAndScenes has just made, so the two cannot swap
    // places.
    FEResourceManager::s_pInstance->OpenOnDemandResourceBundle("art/fe/InGameUI.Dmn");
    FESceneManager::CreateInstance()->m_uDefaultRenderView = GLV_Stage;

    // The overlays are stacked in push order, with the text layer at the bottom. The HUD and goal
    // overlays start hidden, and a push that returns null is skipped.
    OverlayManager* overlays = OverlayManager::CreateInstance();
    overlays->Push(OVERLAY_TEXT, SCREEN_NOTHING, false);
    if (BaseSceneHandler* hud = overlays->Push(OVERLAY_HUD, SCREEN_NOTHING, false))
        hud->SetVisible(false);
    if (info != nullptr && info->mIsInVantors101Mode) {
        overlays->Push(OVERLAY_LESSON_TICKER, SCREEN_NOTHING, false);
        SetLetterBox(false);
    }
    if (BaseSceneHandler* goal = overlays->Push(OVERLAY_GOAL, SCREEN_NOTHING, false))
        goal->SetVisible(false);
    if (info != nullptr && info->mCurrentMode == GM_DEMO)
        overlays->Push(OVERLAY_DEMO, SCREEN_NOTHING, false);
    if (info != nullptr)
        StartCupMatchNews(*overlays, *info);

    // Settles the overlays first, so the loop below has only the loading screen to wait for.
    WaitForFrontEndScenes("building the match's overlays");

    if (BaseSceneHandler* loadingScreen = overlays->Push(SCENE_SUPER_LOADING, SCREEN_NOTHING, false)) {
        // Set before the loop's first scene update, so the type is in place when the scene manager
        // takes the push.
        static_cast<SuperLoadingScene*>(loadingScreen)->mType = 1;
        FESceneManager* scenes = FESceneManager::s_pInstance;
        // The handler has no scene until the scene manager has taken the push.
        const auto loaded = [loadingScreen] {
            return loadingScreen->m_pFEScene != nullptr && loadingScreen->m_pFEScene->m_bValid;
        };
        u32 pass = 0;
        // Each pass takes pending pushes, services file reads and runs the resource manager, all
        // with a zero step so no animation time goes by. A scene that is already valid costs no
        // pass.
        for (; pass < kSceneWaitPasses && !loaded(); ++pass) {
            scenes->Update(0.0f);
            zkServiceFileSystem();
            FEResourceManager::s_pInstance->Run(0.0f);
        }
        // Asks again instead of comparing the pass count: a scene that becomes valid in the very
        // last pass also leaves the count at the limit, but is no error.
        if (!loaded())
            zkPrintf("Error: the loading screen did not load after %u passes; going on without it\n", pass);
    }

    // The player's option wins when it turns rumble off. With the option on, or without game info,
    // the no_pad_rumble setting decides, and its default of false leaves rumble enabled.
    if (info != nullptr && !info->GetGameplayOptions()->RumbleEnabled)
        cPlatPad::m_bDisableRumble = true;
    else
        cPlatPad::m_bDisableRumble = Config::Global().Get<bool>("no_pad_rumble", false);

    // Streaming stops before the buffers are reconfigured and the tracks replaced; the priority
    // streams are created once the new tracks exist.
    AudioLoader::StopStreaming();
    PlatAudio::ConfigureStreamBuffers(7);
    g_pTrackManager->DestroyAllTracks();
    g_pTrackManager->CreateTrack("Announcer", VG_Voice);
    g_pTrackManager->CreateTrack("Music", VG_Music);
    Audio::CreatePriorityStreams();

    InitializeElectricFence();

    OSReport("-- Memory upon Exiting InitializeGameState\n");
    OSReport("Free Memory: %u\n", StandardAllocator.TotalFreeMemory());
    OSReport("Largest Free Block: %u\n", StandardAllocator.LargestFreeBlock());
    OSReport("Largest Virtual Free Block: %u\n", VirtualAllocator.LargestFreeBlock());
    OSReport("-----------------------------------------\n\n");
    TakeGameMemSnapshot::ResetTimers();
}

// Takes the match apart from the outside in: sound and presentation, overlays and fonts, event
// handlers, characters and ball, the world, and last the graphics resources they used.
// StateTransition and DestroyAll call it only while a game object exists.
void TransitionTask::DestroyGameState()
{
    PlatAudio::StopAllStreams();
    CrowdMood::Purge();
    Audio::DestroyPriorityStreams();
    AudioScriptEventMgr::Purge();

    FlareHandler::Instance()->Cleanup();
    NisPlayer::Instance()->Reset();
    ReplayChoreo::Instance()->Reset();
    ReplayManager::Instance()->Uninitialize();
    glx_SetFog(-1);

    // Overlay scenes may still be loading, and their managers are destroyed just below.
    WaitForFrontEndScenes("leaving the match");

    if (OverlayManager::s_pInstance != nullptr) {
        GameInfoManager* info = GameInfoManager::s_pInstance;
        // Runs before the stack is popped because it needs the live overlay manager. A friendly
        // match skips this step; missing game info does not.
        if (info == nullptr || info->mCurrentMode != GM_FRIENDLY)
            OverlayManager::s_pInstance->DestroyMessengerManager();
        OverlayManager::s_pInstance->PopEntireStack();
        OverlayManager::DestroyInstance();
    }

    FESceneManager::DestroyInstance();
    if (FEResourceManager::s_pInstance != nullptr) {
        FEResourceManager::s_pInstance->UnloadPermanentResourceBundle();
        FEResourceManager::DestroyInstance();
    }
    FontManager::DestroyInstance();

    FreeStringTable();
    ReleaseFontResources();

    // Pending records may name the match's objects: they go before anything of the match is freed.
    g_pEventManager->DiscardPostedEvents();
    if (m_pAIHandler != nullptr)
        g_pEventManager->RemoveEventHandler(m_pAIHandler);
    if (m_pGoalieHandler != nullptr)
        g_pEventManager->RemoveEventHandler(m_pGoalieHandler);
    // Cleared so that no removed handler stays behind to be removed again.
    m_pAIHandler = nullptr;
    m_pGoalieHandler = nullptr;

    DestroyPowerups();
    DestroyCharacters();
    DestroyBall();
    FakeBallWorld::Destroy();
    cCameraManager::Shutdown();
    EmissionManager::Shutdown();
    // Emission has shut down above, so no controller is left using the particles, groups and
    // templates freed from here on.
    fxParticleShutdown();
    fxUnloadGroups();
    fxUnloadTemplates();
    // Active fragments go before the world is destroyed, and the manager's own clean-up follows
    // it.
    SidelineExplodableManager::DestroyAllActiveFragments(true);
    WorldManager::DestroyWorld();
    SidelineExplodableManager::CleanUp();
    ThePhysicsLoader.DestroyPhysics();
    FrontEnd::Destroy();
    AudioLoader::UnloadInGame();
    Jumbotron::Uninitialize();
    CrowdManager::Uninitialize();
    FreeElectricFence();
    DestroyGame();
    BlurManager::Shutdown();
    if (StatsTracker::Instance() != nullptr)
        StatsTracker::Instance()->DestroyEventHandler();

    // Comes after the match's objects are destroyed, since releasing the mark frees graphics
    // resources they were using.
    glResourceRelease(m_GameResourceMark);
    if (ScreenTransitionManager::s_pInstance != nullptr)
        ScreenTransitionManager::s_pInstance->CancelAllTransitions();

    FreePoseNodeSlotPools();
    glViewCompact();
}

// Loads strings, sound, fonts and scene managers, then chooses the first scene: legal screen on
// the first boot, otherwise by the mode of the match just left. Without game info, a later build
// pushes no scene.
void TransitionTask::InitializeFEState()
{
    MemoryReport("-- Memory upon Entering InitializeFEState ----------\n");
    tDebugPrintManager::Print(DC_MEMORY, "-----------------------------------------\n\n");

    LoadLanguageAndFonts();
    EnableAutoPressed();
    AudioLoader::LoadFE();

    CreateFontsAndScenes("art/fe/MainUI.Dmn");
    FESceneManager::CreateInstance()->m_uDefaultRenderView = GLV_Stage;

    GameInfoManager* info = GameInfoManager::s_pInstance;
    if (info != nullptr)
        info->OnPostGameState();

    GameSceneManager* menus = GameSceneManager::CreateInstance();
    FEAnimModelManager::CreateInstance()->Initialize();

    // The flag is set at the first build, so returning from a match goes to the mode branches
    // below.
    if (!gAlreadyBooted) {
        gAlreadyBooted = true;
        menus->Push(SCENE_LEGAL, SCREEN_NOTHING, false);
    } else if (info != nullptr) {
        if (g_kiosk_Build)
            for (u16 pad = 0; pad < 4; ++pad)
                info->SetPlayingSide(pad, -1);
        if (info->IsInDemoMode()) {
            menus->Push(SCENE_TITLE, SCREEN_NOTHING, false);
            info->SetMode(GM_DEMO);
        } else if (info->IsInCupOrTournamentMode()) {
            if (info->IsInTournamentMode()) {
                // The game number moves on before the tournament is advanced, so the advance works
                // with the new number.
                info->IncreaseGameNumber(true);
                AdvanceTournamentToNextMatch(*info);
                // The push may return null; only a hub that exists is told to save automatically.
                if (auto* hub = static_cast<CupHubScene*>(
                        menus->Push(SCENE_TOURNAMENT_STANDINGS_ANIM, SCREEN_NOTHING, false)))
                    hub->mDoAutoSave = true;
                AudioLoader::StartFEStream("FE_Custom", true, "FE");
            } else {
                info->OnPostCupGameState();
                AudioLoader::StartFEStream(info->IsInSuperCupMode() ? "FE_Cup_Super" : "FE_Cup_Battle", true, "FE");
            }
        } else {
            if (info->mGoToChooseCaptains) {
                // A one-time request: clearing it sends the next return from a match to the main
                // menu.
                info->mGoToChooseCaptains = false;
                info->SetMode(GM_FRIENDLY);
                info->ResetPlayingSides();
                menus->Push(SCENE_CHOOSE_CAPTAINS, SCREEN_NOTHING, false);
            } else {
                menus->Push(SCENE_MAIN_MENU, SCREEN_NOTHING, false);
            }
            AudioLoader::PlayFEMenuMusic();
        }
    }

    MemoryReport("-- Memory upon Exiting InitializeFEState \n");
    tDebugPrintManager::Print(DC_MEMORY, "-----------------------------------------\n\n");
}

// Handles either side being built: with a match, DestroyGameState goes first and DestroyMenus then
// clears what remains; in the front end only the menus are destroyed.
void TransitionTask::DestroyAll()
{
    if (g_pGame != nullptr)
        DestroyGameState();
    DestroyMenus();
}
