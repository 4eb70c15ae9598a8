// The set-up screens' tests: the screens made by the scene table on the menu stack (or the overlay stack) with
// the default disc's packages of every screen they lead to, the English table, frames of scripted input.
#pragma once

#include "engine/global/src/fe/FEScene.h"
#include "engine/global/src/fe/zkLocalization.h"
#include "global/src/fe/SHChooseSides2.h"
#include "global/src/fe/friendly/StadiumSelectSceneV2.h"
#include "global/src/fe/overlay/OverlayManager.h"
#include "tests/global/src/fe/ChooserFixtures.h"
#include "tools/fe/StringTableWriter.h"

#include <string>

class SetupScreenTest : public ChooserTest {
protected:
    void SetUp() override
    {
        ChooserTest::SetUp();
        for (const char* stem : {"choose_captains_v3", "choose_sides_v3", "choose_sides_v4", "choose_stadiums_v2",
                                 "vs_transition", "popup_menu", "loadingtest"})
            mDisc.Write(std::string("art/fe/") + stem + ".fen", CompileLayout(DiscLayout(stem), stem));
        for (const char* path : {"art/fe/main_menuv2.fen", "art/fe/main_options_v2.fen", "art/fe/cup_standings_v2.fen",
                                 "art/fe/pausemenu_v3.fen", "art/fe/pausemenu101_v3.fen"})
            Package(path);
        ASSERT_TRUE(LoadDefaultEnglish(mDisc));
        BundleWriter stadiums;
        for (int i = 0; i < 8; ++i)
            stadiums.Add(StadiumSelectSceneV2::StadiumEntries[i].mPicture, chooser::Picture(i));
        mDisc.Write(StadiumSelectSceneV2::kBundle, stadiums.Build());
        BundleWriter icons;
        for (int team = 0; team < NUM_TEAMS; ++team)
            for (int side = 0; side < 2; ++side)
                icons.Add(std::string("fe/captain_icons/captain_icons_") + SHChooseSides2::CaptainIconName(team, side),
                          chooser::Picture(team));
        mDisc.Write("art/fe/CaptainIconsUI.res", icons.Build());
        Info()->SetTeam(0, TEAM_ZIBBO);
        Info()->SetTeam(1, TEAM_TANDRO);
        OverlayManager::CreateInstance();
        Info()->ResetPlayingSides();
    }
    void TearDown() override
    {
        OverlayManager::DestroyInstance();
        zkLocalization::Initialize();
        ChooserTest::TearDown();
    }
    static GameSceneManager* Menus() { return GameSceneManager::s_pInstance; }
    static std::vector<SceneList> Stack(const BaseGameSceneManager* stack)
    {
        return std::vector<SceneList>(stack->m_sceneStack, stack->m_sceneStack + stack->mCurrentStackDepth);
    }
    // Pushes a scene on the menu stack and loads it.
    template <typename T>
    T* Open(SceneList scene, BaseGameSceneManager* stack = nullptr)
    {
        BaseSceneHandler* h = (stack != nullptr ? stack : Menus())->Push(scene, SCREEN_FORWARD, false);
        Process();
        if (h != nullptr && h->m_pFEScene != nullptr && h->m_pFEScene->m_pFEPackage != nullptr)
            mFont.Attach(h->m_pFEScene->m_pFEPackage);
        return dynamic_cast<T*>(h);
    }
    // One frame of the scene with the presses (directions also held), then released.
    void Frame(BaseSceneHandler* h, std::initializer_list<std::pair<int, u32>> pressed = {})
    {
        Input(pressed);
        h->Update(kDt);
        Release();
    }
    void Wait(BaseSceneHandler* h, f32 seconds)
    {
        for (f32 t = 0.0f; t < seconds; t += kDt)
            Frame(h);
    }
    // The text a ticker shows.
    static std::u16string Shown(const char16_t* buffer) { return buffer != nullptr ? buffer : u""; }
    static std::u16string Localised(u32 id)
    {
        const char16_t* s = g_pLocalization->GetString(id);
        return s != nullptr ? s : u"";
    }
};
