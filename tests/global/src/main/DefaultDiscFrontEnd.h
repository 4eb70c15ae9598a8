// The menus as the shell runs them, over the generated default disc (data/): the English table, the fonts, the
// menus' bundle, the scene manager on the stage view, the menu stack, a friendly's game information, memory-card
// saving off, the game's action table and four scripted pads. Frame runs the front-end task at 1/64 s and draws
// the frame without reading it back. PushAlone puts one screen alone on the menu stack; RunRandomPads drives the
// menus from a screen with seeded random pads.
#pragma once

#include "global/src/main/FrontEndTask.h"

#include "tests/global/src/main/FrontEndPictureFixture.h"

#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/fe/BaseSceneHandler.h"
#include "engine/global/src/fe/FEInput.h"
#include "engine/global/src/fe/FEScene.h"
#include "engine/global/src/pad/GlobalPad.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/db/GameSettings.h"
#include "global/src/fe/GameSceneManager.h"
#include "global/src/fe/SaveLoadScene.h"
#include "global/src/main/ResetTask.h"
#include "global/src/pad/PadActions.h"
#include "platform/dvd/DVD.h"
#include "tests/global/src/pad/FakePad.h"

#include <algorithm>
#include <random>

class DefaultDiscFrontEndTest : public FrontEndPictureTest {
protected:
    static constexpr f32 kDt = 1.0f / 64.0f;

    void SetUp() override
    {
        FrontEndPictureTest::SetUp();
        Config::Global().Set("DisableMemCard", "true");
        DVDSetRoot(ZK_SOURCE_DIR "/data");
        zkInitFileSystem();
        mpSavedRemap = cPadManager::m_pRemapArray;
        mSavedRemapCount = cPadManager::m_nRemapCount;
        cPadManager::m_pRemapArray = g_pPadRemapArray;
        cPadManager::m_nRemapCount = PAD_NUM_ACTIONS;
        FEInput::Initialize();
        SaveLoadScene::ResetState();
        SaveLoadScene::SetService(nullptr);
    }
    void TearDown() override
    {
        CloseMenus();
        FrontEndPictureTest::TearDown();
        GameInfoManager::DestroyInstance();
        SaveLoadScene::ResetState();
        FEInput::Initialize();
        cPadManager::m_pRemapArray = mpSavedRemap;
        cPadManager::m_nRemapCount = mSavedRemapCount;
        ResetTask::s_ResetState = 0;
        DVDSetRoot("data");
        zkInitFileSystem();
    }
    // Pops every screen left, carrying out what is still queued (a push still queued is created, then popped):
    // before the game information goes, which the screens read.
    static void CloseMenus()
    {
        GameSceneManager::DestroyInstance();
        if (FESceneManager::s_pInstance != nullptr)
            FESceneManager::s_pInstance->ProcessPushPopQueue();
    }
    // The front end with the menu stack and a friendly's game information; false without a headless OpenGL
    // context.
    bool Start()
    {
        if (StartMenus() == nullptr)
            return false;
        mpMenus = GameSceneManager::CreateInstance();
        return true;
    }
    void Frame()
    {
        DrawFrame(mTask, nullptr, nullptr, nullptr, kDt);
        for (int i = 0; i < 4; ++i) {
            mPads[i].mJustPressed = 0;
            mPads[i].mHeld = 0;
        }
    }
    // A frame of the input, the resources and the scenes, not drawn.
    static void UndrawnFrame()
    {
        g_pFEInput->Update(kDt);
        FEResourceManager::s_pInstance->Run(kDt);
        FESceneManager::s_pInstance->Update(kDt);
    }
    // Whether `handler` is still on the menu stack (so not yet given back to the scene manager for deletion).
    bool OnStack(const BaseSceneHandler* handler) const
    {
        BaseSceneHandler* const* begin = mpMenus->mBaseSceneHandlerStack;
        BaseSceneHandler* const* end = begin + mpMenus->mCurrentStackDepth;
        return std::find(begin, end, handler) != end;
    }
    bool Valid(const BaseSceneHandler* handler) const
    {
        return OnStack(handler) && handler->m_pFEScene != nullptr && handler->m_pFEScene->m_bValid;
    }
    // Empties the menu stack and pushes `scene` alone; its handler, or null when the push is refused.
    BaseSceneHandler* PushAlone(SceneList scene)
    {
        mpMenus->PopEntireStack();
        FESceneManager::s_pInstance->ForceImmediateStackProcessing();
        return mpMenus->Push(scene, SCREEN_NOTHING, false);
    }
    // Frames until `handler` is valid, at most `limit`; the frames run.
    int FramesUntilValid(const BaseSceneHandler* handler, int limit)
    {
        int frames = 0;
        while (frames < limit && !Valid(handler)) {
            Frame();
            ++frames;
        }
        return frames;
    }
    // `frames` frames of pads pressing at random from `seed` (pads 0 and 1; each button down in a frame with one
    // chance in ten, B with one in fifty so that a screen is not left at once) on `scene`: pushed alone, and again whenever it has left the menu stack. Each frame runs the front-end task,
    // every `drawEvery`-th drawn
    // (the others run the input, the resources and the scenes without drawing). The deepest the menu stack went, and how often the screen was pushed.
    struct RandomPadRun {
        s32 mDeepest = 0;
        int mPushes = 0;
    };
    RandomPadRun RunRandomPads(SceneList scene, u32 seed, int frames, int drawEvery)
    {
        static constexpr u32 kButtons[] = {PAD_BUTTON_LEFT, PAD_BUTTON_RIGHT, PAD_BUTTON_DOWN, PAD_BUTTON_UP,
                                           PAD_TRIGGER_Z,   PAD_TRIGGER_R,    PAD_TRIGGER_L,   PAD_BUTTON_A,
                                           PAD_BUTTON_B,    PAD_BUTTON_X,     PAD_BUTTON_Y,    PAD_BUTTON_START};
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> chance(0, 49);
        u32 held[2] = {};
        RandomPadRun run;
        for (int frame = 0; frame < frames; ++frame) {
            if (!mpMenus->IsOnStack(scene)) {
                EXPECT_NE(nullptr, PushAlone(scene)) << scene;
                ++run.mPushes;
            }
            for (int pad = 0; pad < 2; ++pad) {
                u32 now = 0;
                for (u32 button : kButtons)
                    if (chance(random) < (button == PAD_BUTTON_B ? 1 : 5))
                        now |= button;
                mPads[pad].mHeld = now;
                mPads[pad].mJustPressed = now & ~held[pad];
                held[pad] = now;
            }
            if (frame % drawEvery == 0)
                DrawFrame(mTask, nullptr, nullptr, nullptr, kDt);
            else
                UndrawnFrame();
            // The reset combination only asks the shell for a reset; there is no shell here.
            ResetTask::s_ResetState = 0;
            run.mDeepest = std::max(run.mDeepest, mpMenus->mCurrentStackDepth);
        }
        return run;
    }

    ScopedFakePads mPads;
    FrontEndTask mTask;
    GameSceneManager* mpMenus = nullptr;
    s32* mpSavedRemap = nullptr;
    u32 mSavedRemapCount = 0;
};
