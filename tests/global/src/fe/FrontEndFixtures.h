// The front-end spine's tests: a temporary disc holding the test package under the names a test pushes, the
// scene manager over it, and a front-end sound table whose markers a test counts.
#pragma once

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/fe/FEResourceManager.h"
#include "engine/global/src/fe/FEInput.h"
#include "engine/global/src/fe/FESceneManager.h"
#include "engine/global/src/pad/GlobalPad.h"
#include "global/src/ai/GameStates.h"
#include "global/src/audio/AudioLoader.h"
#include "global/src/fe/FEAudio.h"
#include "global/src/pad/PadActions.h"
#include "tests/engine/global/src/fe/FEPackageFixtures.h"

#include "tests/CallTraceHelpers.h"
#include "tests/global/src/pad/FakePad.h"

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

// The front end's input over the game's pad actions (the directions are actions), from construction to
// destruction.
class ScopedPadActions {
public:
    ScopedPadActions() { FEInput::Initialize(); }
    ~ScopedPadActions() { FEInput::Initialize(); }
    ScopedPadActions(const ScopedPadActions&) = delete;
    ScopedPadActions& operator=(const ScopedPadActions&) = delete;

private:
    ScopedPadActionTable mTable;
};

// The test package: one looping slide "Slide1" with an empty "Layer" and nothing else a screen looks for, no
// texture and no text; a test puts it where a screen's own package is not what it tests.
inline const char* const kTestSceneLayout = R"(presentation Test active=Slide1
  slide Slide1 start=0 duration=1 mode=loop
    layer Layer
)";

class FrontEndSceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mPackage = CompileLayout(kTestSceneLayout);
        FEResourceManager::CreateInstance();
        FESceneManager::CreateInstance();
        mbStarted = AudioLoader::s_bStarted;
    }
    void TearDown() override
    {
        Drain();
        FESceneManager::DestroyInstance();
        FEResourceManager::DestroyInstance();
        FEAudio::FreeAnimAudioEventLookup();
        AudioLoader::s_bStarted = mbStarted;
    }
    // Puts the test package on the disc under `path`.
    void Package(const std::string& path) { mDisc.Write(path, mPackage); }
    // Carries out the queued requests.
    static void Process() { FESceneManager::s_pInstance->ProcessPushPopQueue(); }
    // Pops every scene left.
    static void Drain()
    {
        FESceneManager* scenes = FESceneManager::s_pInstance;
        scenes->ProcessPushPopQueue();
        while (scenes->GetSceneCount() != 0) {
            scenes->QueueScenePop();
            scenes->ProcessPushPopQueue();
        }
    }
    // Front-end sounds: only the given markers play (each counted as one "Audio::PlayWorldSFXbyStr").
    void Sounds(const std::string& table)
    {
        AudioLoader::s_bStarted = true;
        FEAudio::FreeAnimAudioEventLookup();
        FEAudio::BuildAnimAudioEventLookup(table.data(), static_cast<u32>(table.size()), "test");
    }
    // How many times `marker` plays while `action` runs (only that marker is in the sound table).
    int CountSound(const char* marker, const std::function<void()>& action)
    {
        Sounds(std::string(marker) + " = WORLDSFX_FE_DENY\n");
        ScopedCallTrace trace;
        action();
        const int n = static_cast<int>(zkCallTrace::CountOf("Audio::PlayWorldSFXbyStr"));
        Sounds("");
        return n;
    }

    FETempDisc mDisc;
    std::vector<u8> mPackage;
    bool mbStarted = false;
};

#include "engine/global/src/core/zkTaskManager.h"
#include "engine/global/src/eventman/zkEventManager.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/fe/FrontEnd.h"
#include "global/src/fe/overlay/OverlayManager.h"
#include "global/src/gevent/GameEventData.h"
#include "global/src/gevent/GameEventDestinations.h"
#include "tests/global/src/pad/FakePad.h"

// A loaded match as the in-game front end sees it: the task manager in play, the event manager with the two
// front-end handlers, the game information, the overlay stack and four pads.
class InMatchFrontEndTest : public FrontEndSceneTest {
protected:
    static constexpr float kDt = 1.0f / 64.0f;

    void SetUp() override
    {
        FrontEndSceneTest::SetUp();
        zkTaskManager::Startup(GAMESTATE_PLAY);
        EventManager::SetSetupDestArray(SetupGameEventDestinations);
        EventManager::Create(32, 64);
        g_pEventManager->AddEventHandler(FrontEnd::FEEventHandler, nullptr, 0x2);
        g_pEventManager->AddEventHandler(OverlayManager::FEEventHandler, nullptr, 0xFFFFFFFFu);
        g_pEventManager->AddEventHandler(Record, nullptr, 0xFFFFFFFFu);
        s_events.clear();
        GameInfoManager::CreateInstance()->SetMode(GM_FRIENDLY);
        OverlayManager::CreateInstance();
        FrontEnd::Initialize();
        for (bool& connected : FrontEnd::m_ctrlConnectedState)
            connected = false;
        FrontEnd::m_bGameOver = false;
    }
    void TearDown() override
    {
        FrontEnd::ExitWinnerScreen();
        OverlayManager::DestroyInstance();
        GameInfoManager::DestroyInstance();
        EventManager::Destroy();
        EventManager::SetSetupDestArray(nullptr);
        zkTaskManager::Shutdown();
        FrontEnd::Destroy();
        FrontEndSceneTest::TearDown();
    }
    static void Record(Event* event, void*) { s_events.push_back(event->m_uEventID); }
    static void Post(u32 id)
    {
        PostGameEvent(id);
        g_pEventManager->DispatchEvents();
    }
    // One frame: the state machine, the events it posted, the pending game state, the scene queue; presses last
    // one frame.
    void Frame()
    {
        FrontEnd::Update(kDt);
        g_pEventManager->DispatchEvents();
        ApplyState();
        FESceneManager::s_pInstance->Update(kDt);
        for (int i = 0; i < 4; ++i)
            mPads[i].mJustPressed = 0;
    }
    // The pending game state becomes current, as the task manager's pass makes it.
    static void ApplyState()
    {
        zkTaskManager* tasks = zkTaskManager::m_pInstance;
        tasks->m_PrevState = tasks->m_CurrState;
        tasks->m_CurrState = tasks->m_PendingState;
    }
    static u32 TaskState() { return zkTaskManager::m_pInstance->m_CurrState; }
    static OverlayManager* Overlays() { return OverlayManager::s_pInstance; }
    static std::vector<SceneList> OverlayStack()
    {
        const OverlayManager* o = Overlays();
        return std::vector<SceneList>(o->m_sceneStack, o->m_sceneStack + o->mCurrentStackDepth);
    }

    ScopedFakePads mPads;
    static inline std::vector<u32> s_events;
};

#include "engine/global/src/fe/FEScene.h"

// An in-game menu over a loaded match, run frame by frame through the scene manager: every scene on the overlay
// stack counts as loaded but `mpLoading`.
class InMatchMenuTest : public InMatchFrontEndTest {
protected:
    void Valid()
    {
        for (s32 i = 0; i < Overlays()->mCurrentStackDepth; ++i)
            if (FEScene* scene = Overlays()->mBaseSceneHandlerStack[i]->m_pFEScene)
                scene->m_bValid = Overlays()->mBaseSceneHandlerStack[i] != mpLoading;
    }
    // Empties the overlay stack.
    static void Clear()
    {
        while (Overlays()->mCurrentStackDepth > 0) {
            Overlays()->Pop();
            Process();
        }
        Drain();
    }
    // One frame: the pads' input (`buttons` on `pad`: just pressed, and held for the directions), the scene
    // manager with its queue; the presses last one frame.
    void Step(u32 buttons = 0, int pad = 0)
    {
        mPads[pad].mJustPressed = buttons;
        mPads[pad].mHeld = buttons;
        g_pFEInput->Update(kDt);
        FESceneManager::s_pInstance->Update(kDt);
        g_pEventManager->DispatchEvents();
        ApplyState();
        Valid();
        mPads[pad].mJustPressed = 0;
        mPads[pad].mHeld = 0;
        g_pFEInput->Update(kDt);
    }

    BaseSceneHandler* mpLoading = nullptr;
};
