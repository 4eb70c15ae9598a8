// Start-up: the static tasks and their table, the configuration keys read at start-up, the views, and the
// main loop's pass.
#include "global/src/main/main.h"

#include "engine/global/src/core/zkConfig.h"
#include "engine/qorra/src/com/ComListener.h"
#include "engine/qorra/src/pad/PlatPad.h"
#include "engine/qorra/src/plataudio/PlatAudio.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/core/zkMain.h"
#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/core/zkTicker.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/core/zkTaskManager.h"
#include "engine/global/src/eventman/zkEventManager.h"
#include "engine/global/src/clock/zkClock.h"
#include "engine/global/src/loader/zkLoadingManager.h"
#include "engine/global/src/debug/FrameCounter.h"
#include "engine/global/src/debug/ShapeRender.h"
#include "engine/global/src/effects/ParticleSystem.h"
#include "engine/global/src/fe/FEInput.h"
#include "engine/global/src/gl/GLInventory.h"
#include "engine/global/src/gl/glStartup.h"
#include "engine/global/src/gl/glTexture.h"
#include "engine/global/src/gl/glView.h"
#include "engine/global/src/transitions/ModeledScreenTransition.h"
#include "engine/global/src/transitions/TransitionSequence.h"
#include "global/src/ai/AIPadManager.h"
#include "global/src/ai/MatchDbServices.h"
#include "global/src/ai/MatchPresentation.h"
#include "global/src/ai/MatchView.h"
#include "global/src/audio/Audio.h"
#include "global/src/audio/AudioLoader.h"
#include "global/src/audio/CrowdMood.h"
#include "global/src/db/GameInfoManager.h"
#include "engine/qorra/src/card/MemCard.h"
#include "global/src/db/StatsTracker.h"
#include "global/src/camera/cCameraManager.h"
#include "global/src/camera/CameraMatchView.h"
#include "global/src/fe/FEAudio.h"
#include "global/src/fe/DiscMessages.h"
#include "global/src/fe/FrontEnd.h"
#include "global/src/fe/FEServices.h"
#include "global/src/fe/overlay/OverlayManager.h"
#include "global/src/gevent/GameEventDestinations.h"
#include "global/src/glapp/glApp.h"
#include "global/src/debug/TestTask.h"
#include "global/src/main/BeginFrameTask.h"
#include "global/src/main/ComUpdateTask.h"
#include "global/src/main/DispatchEventsTask.h"
#include "global/src/main/EndFrameTask.h"
#include "global/src/main/FixedUpdateTask.h"
#include "global/src/main/FloatingPointExceptions.h"
#include "global/src/main/FrontEndTask.h"
#include "global/src/main/GameRenderTask.h"
#include "global/src/main/MainTasks.h"
#include "global/src/main/ParticleUpdateTask.h"
#include "global/src/main/PlatPadUpdateTask.h"
#include "global/src/main/ResetTask.h"
#include "global/src/main/TransitionTask.h"
#include "global/src/main/TweakerTask.h"
#include "global/src/main/WorldUpdateTask.h"
#include "global/src/pad/FlickDetection.h"
#include "global/src/pad/PadActions.h"
#include "global/src/render/NisPlayer.h"
#include "global/src/render/PresentationHandlers.h"
#include "global/src/render/ReplayManager.h"
#include "global/src/render/ScenePresentation.h"
#include "global/src/render/Wiper.h"
#include "global/src/world/CrowdManager.h"
#include "global/src/world/ScreenEffects.h"
#include "global/src/world/StadiumCharacters.h"
#include "platform/card/CARD.h"
#include "platform/os/OS.h"
#include "global/src/db/DbServices.h"
#include "global/src/world/WorldLoaders.h"
#include "global/src/world/WorldMatchScene.h"
#include "platform/pad/PAD.h"
#include "platform/vi/VI.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>

OSThread* g_MainThread = nullptr;
bool g_bFrameSmiler = false;
zkLocalization::zkLanguage g_Language = zkLocalization::LangEnglish;
LoadingManager* g_pTheLoadingManagerTask = nullptr;
bool g_DoStackWatermarkTests = false;
const u8 g_StackWatermarkFiller = 'x';

FrameCounter g_FrameCounter("frame", "send");

namespace {

// The sound a transition sequence starts with one of its members: a world effect, not placed. The script
// lower-cases its names; world effects are named in upper case.
void PlayTransitionSound(const char* name)
{
    char upper[64];
    size_t n = 0;
    for (; name[n] != 0 && n + 1 < sizeof(upper); ++n)
        upper[n] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[n])));
    upper[n] = 0;
    Audio::PlayWorldSFXbyStr(upper, 1.0f, -1.0f, false, true, nullptr, nullptr);
}

ResetTask resetTask;
TransitionTask transitionTask;
BeginFrameTask beginFrameTask;
PlatPadUpdateTask platPadUpdateTask;
ClockUpdateTask clockUpdateTask;
FixedUpdateTask fixedUpdateTask;
WorldUpdateTask worldUpdateTask;
GameRenderTask gameRenderTask;
ParticleUpdateTask particleUpdateTask;
FrontEndTask frontEndTask;
TweakerTask tweakerTask;
AudioUpdateTask audioUpdateTask;
EndFrameTask endFrameTask;
ComUpdateTask comUpdateTask;
TestTask testTask;
DispatchEventsTask dispatchEventsTask;

StartupOverrides s_overrides;
bool s_restartRequested = false;
bool s_profileStarted = false;
u32 s_profileFrameFrequency = 0;

constexpr u32 kAllStates = GAMESTATE_ALL;
// Play, in-game menu, replay presentation and debug replay.
constexpr u32 kWorldStates = 0x20013;
// The world's states and the cut-scene.
constexpr u32 kRenderStates = 0x20113;
// In-game menu, play, front end, replay presentation and cut-scene.
constexpr u32 kFrontEndStates = 0x117;

bool EqualNoCase(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        char ca = *a, cb = *b;
        if (ca >= 'A' && ca <= 'Z')
            ca = static_cast<char>(ca - 'A' + 'a');
        if (cb >= 'A' && cb <= 'Z')
            cb = static_cast<char>(cb - 'A' + 'a');
        if (ca != cb)
            return false;
        if (ca == 0)
            return true;
    }
}

eModelSkinMethod SkinFromWord(const char* word)
{
    if (std::strcmp(word, "both") == 0)
        return eModelSkin_Both;
    if (std::strcmp(word, "rigid") == 0)
        return eModelSkin_Rigid;
    return eModelSkin_Blend;
}

// The ini reader for the disc's files at start-up: a key the command line sets is left alone, since the command
// line wins.
class FileKeysReader : public Config::Parser {
public:
    void Section(const Config::String& name) override { mSection = name; }
    void TagValuePair(const Config::String& tag, const Config::String& value) override
    {
        const Config::String key = mSection.length() == 0 ? tag : mSection.Append("/").Append(tag);
        for (const auto& [overridden, unused] : s_overrides)
            if (EqualNoCase(overridden.c_str(), key.c_str()))
                return;
        Config::Global().Set(key.c_str(), value.c_str());
    }

private:
    Config::String mSection;
};

// The disc's configuration files, each overriding the keys of those before it; the command line's KEY=VALUE
// pairs win over all of them, like a fifth file. They are stored first, so a table the files fill cannot drop
// them.
void LoadConfiguration()
{
    Config& config = Config::Global();
    for (const auto& [key, value] : s_overrides)
        config.Set(key.c_str(), value.c_str());
    int read = 0;
    for (const char* file : {"common.ini", "platform.ini", "locale.ini", "user.ini"}) {
        const Config::String text = Config::LoadFileAsString(file);
        if (text.begin() == nullptr)
            continue;
        ++read;
        FileKeysReader reader;
        Config::Parse(text.c_str(), reader);
    }
    if (read == 0)
        zkPrintf("Warning: the disc has none of the configuration files common.ini, platform.ini, locale.ini, "
                 "user.ini; running on defaults\n");
}

// The host debug link belongs to a development console ("devkit=true"): a player's game opens no port.
// "DisableComListener" turns it off there too; it is read in every run, so the key is never reported unread.
bool ComLinkWanted(Config& config)
{
    const bool disabled = config.Get<bool>("DisableComListener", false);
    return !disabled && (OSGetConsoleType() & OS_CONSOLE_DEVKIT) != 0;
}

void RegisterTasks()
{
    Config& config = Config::Global();
    zkTaskManager::AddTask(&resetTask, 0, kAllStates);
    zkTaskManager::AddTask(&beginFrameTask, 2, kAllStates);
    zkTaskManager::AddTask(&dispatchEventsTask, 20, kAllStates);
    zkTaskManager::AddTask(&platPadUpdateTask, 3, kAllStates);
    zkTaskManager::AddTask(&clockUpdateTask, 5, kAllStates);
    zkTaskManager::AddTask(&fixedUpdateTask, 7, kAllStates);
    zkTaskManager::AddTask(&worldUpdateTask, 8, kWorldStates);
    zkTaskManager::AddTask(&gameRenderTask, 10, kRenderStates);
    zkTaskManager::AddTask(&frontEndTask, 12, kFrontEndStates);
    zkTaskManager::AddTask(&particleUpdateTask, 11, kRenderStates);
    zkTaskManager::AddTask(&tweakerTask, 13, kAllStates);
    zkTaskManager::AddTask(&audioUpdateTask, 14, kAllStates);
    zkTaskManager::AddTask(&endFrameTask, 15, kAllStates);
    zkTaskManager::AddTask(&transitionTask, 1, kAllStates);
    zkTaskManager::AddTask(g_pTheLoadingManagerTask, 6, kAllStates);
    if (ComLinkWanted(config))
        zkTaskManager::AddTask(&comUpdateTask, 16, kAllStates);
    if (config.Get<bool>("test/enable", false))
        zkTaskManager::AddTask(&testTask, 18, kAllStates);
}

void DestroyLoadingManager()
{
    if (g_pTheLoadingManagerTask == nullptr)
        return;
    g_pTheLoadingManagerTask->~LoadingManager();
    zkFree(g_pTheLoadingManagerTask);
    g_pTheLoadingManagerTask = nullptr;
}

} // namespace

void ShutdownForTests()
{
    if (g_pEventManager != nullptr)
        transitionTask.DestroyAll();
    if (g_pComListener != nullptr)
        g_pComListener->Destroy();
    DestroyLoadingManager();
    EventManager::Destroy();
    zkTaskManager::Shutdown();
    // The sound stacks are emptied and the kit stopped: the groups' sample memory goes back.
    AudioLoader::Shutdown();
    // The match sees no cameras and no presentation until the next start-up installs them.
    ResetMatchView();
    ResetMatchPresentation();
}

void SetStartupOverrides(const StartupOverrides& overrides)
{
    s_overrides = overrides;
}

zkLocalization::zkLanguage LanguageFromCode(const char* code)
{
    static const struct {
        const char* code;
        zkLocalization::zkLanguage language;
    } codes[] = {
        {"eng", zkLocalization::LangEnglish},   {"jpn", zkLocalization::LangJapanese},
        {"deu", zkLocalization::LangGerman},    {"fre", zkLocalization::LangFrench},
        {"ita", zkLocalization::LangItalian},   {"spa", zkLocalization::LangSpanish},
        {"uke", zkLocalization::LangUKEnglish}, {"longest", zkLocalization::LangLongestStrings},
    };
    for (const auto& c : codes)
        if (EqualNoCase(code, c.code))
            return c.language;
    return zkLocalization::LangEnglish;
}

namespace {
// The key "seed": the command line's text (the store keeps whole numbers as 32-bit signed ones, which would clamp
// seeds above 2^31 - 1), else the configuration files' number.
u32 SeedValue(Config& config)
{
    u32 seed = static_cast<u32>(config.Get<int>("seed", 0));
    for (const auto& [key, value] : s_overrides) // the last one given wins, as in the store
        if (EqualNoCase(key.c_str(), "seed"))
            seed = static_cast<u32>(std::strtoull(value.c_str(), nullptr, 10));
    return seed;
}
} // namespace

void SeedGenerators(u32 seed)
{
    // The generators' first draws follow the high bits of their seed, which nearby seeds share: the seed goes
    // through a full-avalanche integer mixer (an odd-constant step, then the 32-bit finaliser of MurmurHash3).
    u32 x = seed + 0x9E3779B9u;
    x ^= x >> 16;
    x *= 0x85EBCA6Bu;
    x ^= x >> 13;
    x *= 0xC2B2AE35u;
    x ^= x >> 16;
    zkSetRandomSeed(x, &zkDefaultSeed);
    zkSRand(x);
}

void Initialize()
{
    Config& config = Config::Global();

    zkInit();
    zkRegHandleDVDMessageCB(zkDVDHandler(DisplayDVDMessageOrvane));
    zkRegHandleDVDAllClearCB(zkDVDHandler(DVDAllClearOrvane));
    zkSetRandomSeed(zkGetTicker(), &zkDefaultSeed);
    LoadConfiguration();
    // A given seed replaces the ticker, so a run can be repeated exactly.
    if (config.Exists("seed"))
        SeedGenerators(SeedValue(config));

    config.Get<bool>("DiskAccess", false);
    if (config.Get<bool>("kiosk_build", false))
        g_kiosk_Build = true;
    g_bFrameSmiler = config.Get<bool>("Frame_Smiler", false);

    EventManager::SetSetupDestArray(SetupGameEventDestinations);
    EventManager::Create(128, 64);
    g_pEventManager->AddEventHandler(FrontEnd::FEEventHandler, nullptr, 0x2);
    g_pEventManager->AddEventHandler(OverlayManager::FEEventHandler, nullptr, kAllStates);
    g_pEventManager->AddEventHandler(FEAudioEventHandler, nullptr, 0x2);
    g_pEventManager->AddEventHandler(Audio::AudioEventHandler, nullptr, 0x16);

    zkTaskManager::Startup(GAMESTATE_STARTUP);
    tDebugPrintManager::Initialize();
    ClockManager::Initialize();
    if (!glStartup()) {
        // The disc lacks what the graphics library needs (its global textures): nothing can be shown.
        zkPrintf("Error: the graphics library could not start; the disc is incomplete\n");
        std::exit(1);
    }

    AudioLoader::gbDisableAudio = config.Get<bool>("no_audio", false);
    AudioLoader::gbStream = !config.Get<bool>("no_stream", false);
    AudioLoader::g_BGM_Off = config.Get<bool>("no_bgm", false);
    AudioLoader::gbDisableCrowd = config.Get<bool>("no_crowd", false);
    AudioLoader::gbDisableReverb = config.Get<bool>("no_reverb", true);
    CrowdMood::ReadConfig();
    // The owners above audio install what it asks of them, and the match what the statistics ask of it.
    InstallMatchDbServices();
    InstallCameraAudioServices();
    InstallNisAudioServices();
    InstallVillainAudioServices();
    FEAudio::InstallAudioServices();
    AudioLoader::InstallDbServices();
    // The owners above the match install what it asks of them.
    InstallCameraMatchView();
    InstallScenePresentation();
    Audio::InstallMatchSounds();
    if (!AudioLoader::gbDisableAudio) {
        // A window plays on the sound device; a headless run records the kit's calls, stepped by the frames.
        PlatAudio::StartHost(!VIIsHeadless());
        AudioLoader::Initialize();
        AudioLoader::SetupSoundBuffers();
        AudioLoader::LoadPermanentSoundGroups();
        AudioLoader::InitializeReverb();
        Audio::InitStreaming();
        AudioLoader::LoadFEAudioData();
    }

    g_pEventManager->AddEventHandler(ReplayManager::EventHandler, ReplayManager::Instance(), kAllStates);
    g_pEventManager->AddEventHandler(ReplayChoreo::EventHandler, ReplayChoreo::Instance(), kAllStates);
    g_pEventManager->AddEventHandler(NisPlayer::EventHandler, NisPlayer::Instance(), kAllStates);
    g_pEventManager->AddEventHandler(Presentation::EventHandler, Presentation::Instance(), kAllStates);
    g_pEventManager->AddEventHandler(CrowdManager::EventHandler, CrowdManager::Instance(), kAllStates);

    glResourceMark();
    GLInventory::Create();

    InitPads();
    SISetSamplingRate(0);
    PADSetSamplingCallback(VBlankPadUpdate);
    AIPadManager::Startup();
    g_pFEInput->Initialize();
    g_dbServices.IsConnected = FEInput::IsPadConnected;
    FlickDetection::Initialize();

    CARDInit();
    MemCard::s_InitDone = true;

    DestroyLoadingManager();
    g_pTheLoadingManagerTask = new (zkMalloc(sizeof(LoadingManager), 8, false)) LoadingManager(20);

    if (ComLinkWanted(config))
        comUpdateTask.Initialize();
    transitionTask.Initialize(*g_pTheLoadingManagerTask);
    testTask.Initialize();
    zkLocalization::Initialize();

    g_Language = LanguageFromCode(config.Get<const char*>("Language", "english"));

    GameInfoManager::CreateInstance();
    if (!StatsTracker::Exists())
        StatsTracker::CreateInstance();

    RegisterTasks();

    SetupViews();
    g_ShapeRenderer.Initialize();
    TransitionSequence::s_pfnPlaySound = PlayTransitionSound;
    Wiper::Instance()->Initialize();
    DepthOfFieldManager::Instance()->Initialize();
    FlareHandler::Instance()->Initialize();
    g_dbServices.GetStadiumFilename = WorldLoader::GetStadiumFilename;
    // The world installs what the match asks of its scene.
    InstallWorldMatchScene();
    InstallFrontEndServices();
    // A trade-show demo ends with a console reset.
    OverlayManager::s_pRequestConsoleReset = [] {
        if (ResetTask::s_ResetState == 0)
            ResetTask::s_ResetState = 1;
    };
    glAppStartup();

    BeginFrameTask::s_GameplaySkin = SkinFromWord(config.Get<const char*>("Skinning", "both"));
    BeginFrameTask::s_ReplaySkin = SkinFromWord(config.Get<const char*>("UserReplaySkinning", "blend"));
}

void SetupViews()
{
    for (int v = 0; v < GLV_Num; ++v)
        glViewSetTarget(static_cast<eGLView>(v), GLTG_Main);

    glViewSetSortMode(GLV_FrontEnd, GLVSort_TransformedDepth);
    glViewSetSortMode(GLV_Stage, GLVSort_Reverse);

    const eGLView unsorted[] = {GLV_Shadow0,     GLV_Shadow1,       GLV_UnsortedPerspective, GLV_InvisiblePlane,
                                GLV_ElectricFence, GLV_UnsortedOrtho, GLV_ShadowBlend0,      GLV_ShadowBlend1,
                                GLV_Debug,       GLV_Transitions};
    for (eGLView v : unsorted)
        glViewSetSortMode(v, GLVSort_None);

    const eGLView disabled[] = {GLV_ShadowBlend0, GLV_ShadowBlend1, GLV_ScreenBlur, GLV_ScreenBlur2};
    for (eGLView v : disabled)
        glViewSetEnable(v, false);

    if (!glTextureLoad(glGetTexture("target/warble"))) {
        glViewSetEnable(GLV_Warble, false);
        glViewSetEnable(GLV_WarbleBlend, false);
    }

    const eGLView depthCleared[] = {GLV_CameraSpace, GLV_Transitions, GLV_Transitions3D, GLV_Stage3D_BG,
                                    GLV_Stage3D_FG};
    for (eGLView v : depthCleared)
        glViewSetDepthClear(v, true);

    ParticleSystem::ClearViews();
    ParticleSystem::AddView(GLV_Particles);
    ModeledScreenTransition::s_3DView = GLV_Transitions3D;
}


void MainStart()
{
    g_MainThread = OSGetCurrentThread();
    Initialize();
    Config& config = Config::Global();
    zkTaskManager::SetNextState(config.Get<bool>("skipfe", false) ? GAMESTATE_PLAY : GAMESTATE_FRONT_END);
    if (config.Get<bool>("enableFloatingPointExceptions", true))
        InstallFloatingPointExceptionHandler();
}

void MainPass()
{
    zkTaskManager::RunAllTasks();
    UpdateProfile();
    if (s_restartRequested)
        Restart();
}

void RequestRestart()
{
    s_restartRequested = true;
}

void Restart()
{
    s_restartRequested = false;
    ShutdownForTests();
    // The task objects and the shell's statics start as they did at load.
    zkTask* tasks[] = {&resetTask,      &transitionTask,     &beginFrameTask, &platPadUpdateTask,
                       &clockUpdateTask, &fixedUpdateTask,   &worldUpdateTask, &gameRenderTask,
                       &particleUpdateTask, &frontEndTask,   &tweakerTask,    &audioUpdateTask,
                       &endFrameTask,   &comUpdateTask,      &testTask,       &dispatchEventsTask};
    for (zkTask* task : tasks)
        task->next = task->prev = nullptr;
    fixedUpdateTask = FixedUpdateTask();
    MatchClock::mTimeScale = 1.0f;
    MatchClock::sfParticleTimeScale = 1.0f;
    ResetTask::ResetStatics();
    GameRenderTask::ResetStatics();
    TransitionTask::ResetStatics();
    GameInfoManager::DestroyInstance();
    StatsTracker::DestroyInstance();
    g_fIdleGameTime = 0.0f;
    g_kiosk_Build = false;
    Config::Global().Clear();
    // The console's video start-up shows the picture again after a reset.
    VISetBlack(false);
    VIFlush();
    MainStart();
}

void UpdateProfile()
{
    if (!s_profileStarted) {
        s_profileStarted = true;
        s_profileFrameFrequency = 0;
    }
}
