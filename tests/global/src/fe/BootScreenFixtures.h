// The boot screens' tests: the menu stack over the front-end scene manager, the default disc's packages of the
// boot screens (and the popup) on a temporary disc, the game's action table, four scripted pads, the English
// string table and the game information. Frame runs the resource manager and the scene manager as the
// front-end task does, with the pads' presses of that frame.
#pragma once

#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/fe/FEInput.h"
#include "engine/global/src/fe/zkLocalization.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/db/GameSettings.h"
#include "global/src/fe/GameSceneManager.h"
#include "global/src/fe/SaveLoadScene.h"
#include "global/src/pad/PadActions.h"
#include "tests/global/src/fe/MessengerFixtures.h"
#include "tests/global/src/pad/FakePad.h"
#include "tools/fe/ResourceBundleWriter.h"
#include "tools/fe/StringTableWriter.h"

#include <string>
#include <vector>

class BootScreenTest : public MessengerSceneTest {
protected:
    static constexpr u32 kA = 0x100;
    static constexpr u32 kB = 0x200;
    static constexpr u32 kStart = 0x1000;
    static constexpr u32 kUp = 0x0008;
    static constexpr u32 kDown = 0x0004;

    void SetUp() override
    {
        MessengerSceneTest::SetUp();
        Config::Global().Clear();
        FEInput::Initialize();
        mpSavedRemap = cPadManager::m_pRemapArray;
        mSavedRemapCount = cPadManager::m_nRemapCount;
        cPadManager::m_pRemapArray = g_pPadRemapArray;
        cPadManager::m_nRemapCount = PAD_NUM_ACTIONS;
        ASSERT_TRUE(LoadDefaultEnglish(mDisc));
        for (const char* stem : {"englegal", "saving_loading", "start_screen_v2", "start_screen_v2_german", "zibbobg",
                                 "background", "cup_background", "super_cup_background", "loadingtest",
                                 "vs_transition", "main_menuv2", "popup_menu", "movieplayer"})
            mDisc.Write(std::string("art/fe/") + stem + ".fen", CompileLayout(DiscLayout(stem)));
        std::vector<u8> portraits;
        std::string error;
        ASSERT_TRUE(BuildResourceBundle(std::string(ZK_SOURCE_DIR) + "/data/src/fe/textures/LoadingScreensUI.Res.txt",
                                        &portraits, &error))
            << error;
        mDisc.Write("art/fe/LoadingScreensUI.Res", portraits);
        // The screens the boot screens lead to, over the test package.
        for (const char* stem : {"choose_captains_v3", "choose_cup_v2", "custom_tournament_options_v2",
                                 "cup_standings_v2", "spoils_menu_v2", "main_options_v2", "choose_stadiums_v2",
                                 "choose_sides_v3"})
            Package(std::string("art/fe/") + stem + ".fen");
        mpInfo = GameInfoManager::CreateInstance();
        mpInfo->SetMode(GM_FRIENDLY);
        mpMenus = GameSceneManager::CreateInstance();
        SaveLoadScene::ResetState();
        SaveLoadScene::SetService(nullptr);
    }
    void TearDown() override
    {
        GameSceneManager::DestroyInstance();
        Drain();
        GameInfoManager::DestroyInstance();
        SaveLoadScene::ResetState();
        SaveLoadScene::SetService(nullptr);
        zkLocalization::Initialize();
        FEInput::Initialize();
        cPadManager::m_pRemapArray = mpSavedRemap;
        cPadManager::m_nRemapCount = mSavedRemapCount;
        g_kiosk_Build = false;
        Config::Global().Clear();
        MessengerSceneTest::TearDown();
    }
    // One frame of the front end: `pressed` just pressed (A, B, Start) or held (directions) on pad 0.
    void Frame(u32 pressed = 0)
    {
        mPads[0].mJustPressed = pressed & (kA | kB | kStart);
        mPads[0].mHeld = pressed & (kUp | kDown);
        g_pFEInput->Update(kDt);
        FEResourceManager::s_pInstance->Run(kDt);
        FESceneManager::s_pInstance->Update(kDt);
        mPads[0].mJustPressed = 0;
        mPads[0].mHeld = 0;
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    // Pushes `scene` on the menu stack and runs frames until its package is in and it has had its first update.
    template <typename T>
    T* PushScreen(SceneList scene, bool replace = false)
    {
        auto* screen = static_cast<T*>(mpMenus->Push(scene, SCREEN_NOTHING, replace));
        EXPECT_NE(screen, nullptr);
        Process();
        for (int i = 0; i < 20 && screen != nullptr && !(screen->m_pFEScene != nullptr && screen->m_pFEScene->m_bValid);
             ++i)
            FEResourceManager::s_pInstance->Run(0.0f);
        return screen;
    }
    std::vector<SceneList> Stack() const
    {
        return std::vector<SceneList>(mpMenus->m_sceneStack, mpMenus->m_sceneStack + mpMenus->mCurrentStackDepth);
    }
    SceneList Top() const
    {
        return mpMenus->mCurrentStackDepth > 0 ? mpMenus->m_sceneStack[mpMenus->mCurrentStackDepth - 1] : SCENE_INVALID;
    }
    BaseSceneHandler* TopHandler() const
    {
        return mpMenus->mCurrentStackDepth > 0 ? mpMenus->mBaseSceneHandlerStack[mpMenus->mCurrentStackDepth - 1]
                                               : nullptr;
    }

    ScopedFakePads mPads;
    GameInfoManager* mpInfo = nullptr;
    GameSceneManager* mpMenus = nullptr;
    s32* mpSavedRemap = nullptr;
    u32 mSavedRemapCount = 0;
};
