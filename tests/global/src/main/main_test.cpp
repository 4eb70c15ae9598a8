// Start-up: the task table, the start-up keys and their defaults, languages, skinning and the first state.
#include "global/src/main/main.h"

#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkDLRing.h"
#include "engine/global/src/core/zkTaskManager.h"
#include "engine/global/src/eventman/zkEventManager.h"
#include "engine/global/src/effects/ParticleSystem.h"
#include "engine/global/src/gl/glView.h"
#include "global/src/audio/AudioLoader.h"
#include "global/src/audio/CrowdMood.h"
#include "global/src/main/BeginFrameTask.h"
#include "global/src/main/FixedUpdateTask.h"
#include "global/src/main/ResetTask.h"
#include "global/src/main/TransitionTask.h"
#include "global/src/ai/cGame.h"
#include "global/src/fe/GameSceneManager.h"
#include "engine/qorra/src/com/ComListener.h"
#include "tests/CallTraceHelpers.h"
#include "platform/gx/gxHost.h"
#include "platform/os/OS.h"
#include "platform/vi/VI.h"
#include "tests/engine/global/src/gl/GlTestDisc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The defaulted comparison lets a whole table be checked in one expectation: order, priority, name
// and state mask together.
struct TaskInfo {
    u32 priority;
    std::string name;
    u32 states;
    bool operator==(const TaskInfo&) const = default;
};

// The list pointer names the last task of a circular list, so the walk begins at its next and
// stops once the last itself has been taken. With A, B, C linked and the pointer at C, it yields
// A, B, C; a null pointer yields an empty table.
std::vector<TaskInfo> RegisteredTasks()
{
    std::vector<TaskInfo> out;
    zkTask* ring = zkTaskManager::m_pInstance->m_lTaskList;
    for (zkTask* t = ring ? ring->next : nullptr; t != nullptr; t = t == ring ? nullptr : t->next)
        out.push_back({t->nPriority, t->GetName(), t->statesActive});
    return out;
}

std::vector<u32> Priorities()
{
    std::vector<u32> out;
    for (const TaskInfo& t : RegisteredTasks())
        out.push_back(t.priority);
    return out;
}

// Start-up leaves its results in process-wide statics, so the fixture puts back the ones its tests
// look at before each test and shuts the program down after it. A new test that changes another
// static has to restore it itself, as the devkit test does.
class MainStartTest : public ::testing::Test {
protected:
    GlTestDisc mDisc; // graphics start-up loads the global texture bundle
    void SetUp() override
    {
        VISetHeadless(true);
        Config::Global().Clear();
        g_Language = zkLocalization::LangEnglish;
        // These two flags are expectations in the audio test: a value left by an earlier start
        // would satisfy the crowd check, or break the check that audio hasn't started, whatever
        // this start did.
        CrowdMood::s_bConfigRead = false;
        AudioLoader::s_bStarted = false;
        TransitionTask::ResetStatics();
    }
    void TearDown() override
    {
        // Tests that start several times have already shut down at the end of their last case, so
        // this call can be the second in a row.
        ShutdownForTests();
        Config::Global().Clear();
    }
    // Start-up as the entry does it, then the loop's first pass.
    void Start(const StartupOverrides& overrides)
    {
        // Overrides have to be in place before start-up reads its keys. Start-up only leaves the
        // first state pending; the pass after it makes the change, which is why the tests find
        // 0x10000 as the previous state.
        SetStartupOverrides(overrides);
        MainStart();
        MainPass();
    }
};

} // namespace

TEST_F(MainStartTest, EmptyConfigurationReachesTheFrontEndWithDefaults)
{
    Start({});
    EXPECT_EQ(0x4u, zkTaskManager::m_pInstance->m_CurrState);
    EXPECT_EQ(0x10000u, zkTaskManager::m_pInstance->m_PrevState);
    EXPECT_FALSE(AudioLoader::gbDisableAudio);
    EXPECT_TRUE(AudioLoader::s_bStarted);
    EXPECT_TRUE(AudioLoader::gbStream);
    EXPECT_TRUE(AudioLoader::gbDisableReverb);
    EXPECT_EQ(zkLocalization::LangEnglish, g_Language);
    EXPECT_EQ(eModelSkin_Both, BeginFrameTask::s_GameplaySkin);
    EXPECT_EQ(eModelSkin_Blend, BeginFrameTask::s_ReplaySkin);

    // Nothing was set, so the keys exist only because start-up stored their defaults. The two
    // lookups after the loop spell their keys in another case than the list, and their fallbacks
    // differ from the expected values, so a key that wasn't found would fail.
    const char* keys[] = {"DiskAccess", "kiosk_build", "Frame_Smiler", "no_audio", "no_stream", "no_bgm",
                          "no_crowd",   "no_reverb",   "DisableComListener", "test/enable", "Language",
                          "Skinning",   "UserReplaySkinning", "skipfe", "enableFloatingPointExceptions"};
    for (const char* key : keys)
        EXPECT_TRUE(Config::Global().Exists(key)) << key;
    EXPECT_STREQ("english", Config::Global().Get<const char*>("language", ""));
    EXPECT_TRUE(Config::Global().Get<bool>("NO_REVERB", false));

    // Entries stand in ascending priority. Of the narrower masks only 0x117 contains 0x4, the
    // state reached here; 0x20013 and 0x20113 leave that bit out. Priorities 16 and 18 are absent
    // because they belong to the debug link and the test task, which the defaults don't bring in.
    const std::vector<TaskInfo> want = {
        {0, "Reset", 0xFFFFFFFF},           {1, "Transition Manager", 0xFFFFFFFF},
        {2, "Begin Frame", 0xFFFFFFFF},     {3, "Plat Pad", 0xFFFFFFFF},
        {5, "Clock", 0xFFFFFFFF},           {6, "Loading Manager", 0xFFFFFFFF},
        {7, "Game Fixed Update", 0xFFFFFFFF},
        {8, "World", 0x20013},              {10, "Game Render", 0x20113},
        {11, "Particle Update", 0x20113},   {12, "Front End", 0x117},
        {13, "Tweaker", 0xFFFFFFFF},        {14, "Audio", 0xFFFFFFFF},
        {15, "End Frame", 0xFFFFFFFF},      {20, "Dispatch Events", 0xFFFFFFFF},
    };
    EXPECT_EQ(want, RegisteredTasks());
}

// The debug link listens only on a development console, and "DisableComListener" still turns it off there.
TEST_F(MainStartTest, DebugLinkRunsOnlyOnADevelopmentConsole)
{
    const struct {
        bool mbDevkit;
        const char* mpDisable;
        bool mbLink;
    } cases[] = {{false, nullptr, false}, {false, "false", false}, {true, nullptr, true}, {true, "true", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "devkit " << c.mbDevkit << ", DisableComListener "
                                        << (c.mpDisable != nullptr ? c.mpDisable : "unset"));
        // The second case stores "false" for the key, and the third needs it unset, so the
        // configuration must be emptied between starts.
        Config::Global().Clear();
        // The console kind has to be set before the start, which decides on the link.
        OSSetDevKit(c.mbDevkit);
        StartupOverrides overrides;
        if (c.mpDisable != nullptr)
            overrides.push_back({"DisableComListener", c.mpDisable});
        Start(overrides);
        EXPECT_EQ(c.mbLink, g_pComListener != nullptr);
        const std::vector<u32> priorities = Priorities();
        // Task 16 must come and go together with the listener object, in both directions.
        EXPECT_EQ(c.mbLink, std::find(priorities.begin(), priorities.end(), 16u) != priorities.end());
        // The key is read even on a retail console, where its value makes no difference.
        EXPECT_TRUE(Config::Global().WasRead("DisableComListener"));
        ShutdownForTests();
    }
    // TearDown doesn't restore the console kind; left on, it would add task 16 to the tables that
    // later tests compare exactly.
    OSSetDevKit(false);
}

TEST_F(MainStartTest, AResetRestartsTheProgramAfterThePass)
{
    Start({{"skipfe", "true"}});
    MatchClock::mTimeScale = 0.5f;
    // The request is only a flag; the pass below runs and then restarts the program, so it returns
    // with the new start's state still pending and a further pass is needed to enter it.
    ResetTask::s_ResetState = 1;
    MainPass();
    // Start-up ran again: the first state is pending and the shell's statics are back at their load values.
    EXPECT_EQ(0x10000u, zkTaskManager::m_pInstance->m_CurrState);
    // Pending 0x2, not the front end's 0x4, shows that the override for skipping the front end
    // outlives the restart.
    EXPECT_EQ(0x2u, zkTaskManager::m_pInstance->m_PendingState);
    EXPECT_EQ(0u, ResetTask::s_ResetState);
    EXPECT_EQ(1.0f, MatchClock::mTimeScale);
    EXPECT_EQ(g_fFixedUpdateTick, MatchClock::mAccumulatedDeltaT);
    MainPass();
    EXPECT_EQ(0x2u, zkTaskManager::m_pInstance->m_CurrState);
    // Fifteen is the size of the default table, so the restart neither doubled the tasks nor lost
    // one.
    EXPECT_EQ(15u, Priorities().size());
}

TEST_F(MainStartTest, SkipFrontEndStartsInPlay)
{
    ScopedCallTrace trace;
    // One whole tick in the accumulator is what lets the first frame simulate a step. Earlier
    // tests in the process may have left another amount, and the snapshot expected below could
    // then be missing.
    MatchClock::mAccumulatedDeltaT = g_fFixedUpdateTick; // as at load
    Start({{"skipfe", "true"}});
    EXPECT_EQ(0x2u, zkTaskManager::m_pInstance->m_CurrState);
    EXPECT_EQ(0x10000u, zkTaskManager::m_pInstance->m_PrevState);
    // The match was built in the first pass, its loaders in order, and the first frame simulated a step.
    ASSERT_NE(nullptr, g_pGame);
    const std::vector<std::string> loaders = {"TheGraphicsLoader", "TheFELoader",  "TheWorldLoader",
                                              "TheAudioLoader",    "ThePhysicsLoader", "TheNPCLoader",
                                              "TheAILoader",       "TheCameraLoader"};
    // The trace holds other calls too, so it is narrowed to the loaders' names before the order is
    // compared. The next check places the snapshot after the last loader, meaning the simulation
    // began on a finished match.
    EXPECT_EQ(loaders, TraceNamesOf(loaders));
    EXPECT_LT(zkCallTrace::Find("TheCameraLoader"), zkCallTrace::Find("ReplayManager::GrabSnapshot"));
    EXPECT_EQ(nullptr, GameSceneManager::s_pInstance);
}

TEST_F(MainStartTest, FrontEndStartsWithTheLegalScreen)
{
    Start({});
    EXPECT_EQ(nullptr, g_pGame);
    ASSERT_NE(nullptr, GameSceneManager::s_pInstance);
    // Asserted, not just expected, because the next check reads the bottom entry of the stack.
    ASSERT_EQ(1, GameSceneManager::s_pInstance->mCurrentStackDepth);
    // This disc has no legal pages: the legal screen goes straight on to the card load.
    EXPECT_EQ(SCENE_LOAD, GameSceneManager::s_pInstance->m_sceneStack[0]);
    // The first pass rendered: the begin and end of frame ran in the front end.
    for (int pass = 0; pass < 5; ++pass)
        MainPass();
    EXPECT_EQ(0x4u, zkTaskManager::m_pInstance->m_CurrState);
}

TEST_F(MainStartTest, TestTaskWithoutComListener)
{
    Start({{"test/enable", "true"}, {"DisableComListener", "true"}});
    // The default fifteen plus 18, the test task. The link's 16 stays out.
    const std::vector<u32> want = {0, 1, 2, 3, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 18, 20};
    EXPECT_EQ(want, Priorities());
}

TEST_F(MainStartTest, AudioSwitches)
{
    // Reverb is disabled by default, so "false" here is the switch that has to change something;
    // the other two turn off what the defaults leave on.
    Start({{"no_audio", "true"}, {"no_stream", "true"}, {"no_reverb", "false"}});
    EXPECT_TRUE(AudioLoader::gbDisableAudio);
    EXPECT_FALSE(AudioLoader::s_bStarted);
    EXPECT_TRUE(CrowdMood::s_bConfigRead);
    EXPECT_FALSE(AudioLoader::gbStream);
    EXPECT_FALSE(AudioLoader::gbDisableReverb);
    // Four front-end and audio handlers, four presentation handlers and the crowd, with or without audio.
    EXPECT_EQ(9u, zkDLRingCountElements(g_pEventManager->m_handlerList));
}

TEST_F(MainStartTest, SkinningWordsAreCaseSensitive)
{
    // A word that isn't matched exactly falls back to blend, which is how "Both" ends there. That
    // differs from leaving the key unset, where gameplay skinning defaults to both.
    const struct {
        const char* word;
        eModelSkinMethod want;
    } cases[] = {{"both", eModelSkin_Both}, {"Both", eModelSkin_Blend}, {"rigid", eModelSkin_Rigid},
                 {"blend", eModelSkin_Blend}, {"", eModelSkin_Blend}};
    for (const auto& c : cases) {
        Config::Global().Clear();
        // The same word goes to both keys, since their defaults differ but their parsing must not.
        Start({{"Skinning", c.word}, {"UserReplaySkinning", c.word}});
        EXPECT_EQ(c.want, BeginFrameTask::s_GameplaySkin) << c.word;
        EXPECT_EQ(c.want, BeginFrameTask::s_ReplaySkin) << c.word;
        ShutdownForTests();
    }
}

TEST(LanguageFromCode, CodesIgnoreCaseAndAnythingElseIsEnglish)
{
    // The whole code has to match: "japanese" isn't taken for "jpn" and falls back to English.
    // "english" isn't a code either and gets its result through the same fallback.
    const struct {
        const char* code;
        zkLocalization::zkLanguage want;
    } cases[] = {
        {"eng", zkLocalization::LangEnglish},   {"JPN", zkLocalization::LangJapanese},
        {"japanese", zkLocalization::LangEnglish}, {"Deu", zkLocalization::LangGerman},
        {"fre", zkLocalization::LangFrench},    {"ita", zkLocalization::LangItalian},
        {"spa", zkLocalization::LangSpanish},   {"uke", zkLocalization::LangUKEnglish},
        {"LONGEST", zkLocalization::LangLongestStrings}, {"english", zkLocalization::LangEnglish},
        {"", zkLocalization::LangEnglish},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.want, LanguageFromCode(c.code)) << c.code;
}

TEST(SetupViews, TargetsSortsEnablesAndDepthClears)
{
    // Called on its own, without start-up, so the views are checked with no bundle loaded.
    SetupViews();
    for (int v = 0; v < GLV_Num; ++v)
        EXPECT_EQ(GLTG_Main, glViewGetTarget(static_cast<eGLView>(v))) << v;
    EXPECT_EQ(GLVSort_TransformedDepth, glViewGetSortMode(GLV_FrontEnd));
    EXPECT_EQ(GLVSort_Reverse, glViewGetSortMode(GLV_Stage));
    EXPECT_EQ(GLVSort_None, glViewGetSortMode(GLV_Transitions));
    EXPECT_EQ(GLVSort_None, glViewGetSortMode(GLV_Shadow0));
    EXPECT_FALSE(glViewGetEnable(GLV_ScreenBlur2));
    // No texture bundle holds "target/warble" yet, so the warble views are off.
    EXPECT_FALSE(glViewGetEnable(GLV_Warble));
    EXPECT_FALSE(glViewGetEnable(GLV_WarbleBlend));
    EXPECT_TRUE(glViewGetEnable(GLV_Characters));
    EXPECT_TRUE(glViewGetDepthClear(GLV_Stage3D_FG));
    EXPECT_FALSE(glViewGetDepthClear(GLV_Characters));
    // The count is asserted first so that view 0 exists when it is read.
    ASSERT_EQ(1u, ParticleSystem::GetViewCount());
    EXPECT_EQ(GLV_Particles, ParticleSystem::GetView(0));
}

// draw=false only matters headless: every task still runs and frames are sent, but nothing is drawn or kept.
TEST_F(MainStartTest, DrawOffRunsEveryFrameWithTheNullBackEnd)
{
    const struct {
        StartupOverrides overrides;
        gxBackendKind want;
    } cases[] = {
        {{{"draw", "false"}}, gxBackendKind::Null},
        {{{"draw", "true"}}, gxBackendKind::Executor},
    };
    for (const auto& c : cases) {
        Start(c.overrides);
        // Taken after the start, so the difference covers just the five passes below. It is a
        // lower bound: extra retraces are allowed, a pass that sends no frame is not.
        const u32 retraces = VIGetRetraceCount();
        for (int pass = 0; pass < 5; ++pass)
            MainPass();
        EXPECT_EQ(c.want, gxHostGetBackend());
        EXPECT_EQ(0x4u, zkTaskManager::m_pInstance->m_CurrState);
        EXPECT_GE(VIGetRetraceCount() - retraces, 5u) << "every pass sends its frame";
        EXPECT_TRUE(gxHostGetLog().empty());
        ShutdownForTests();
        Config::Global().Clear();
        // The host graphics layer is shut down apart from the program, so that the next case's
        // start chooses its back end anew and doesn't keep the null one.
        gxHostShutdown();
    }
}
