// The cup set-up screens' tests: the set-up screens' ground (the scene table on the menu stack, the English table,
// scripted pads) with the real game database and statistics tracker, the default disc's cup layouts, the trophy
// pictures and the super cups' portraits built from their sources, and the regular cups' portraits written as a bundle
// of team colours. Frames service the file system, so background reads complete as they would in a game.
#pragma once

#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/fe/FEPackage.h"
#include "global/src/db/StatsTracker.h"
#include "global/src/fe/FENames.h"
#include "tests/global/src/fe/friendly/ScreenFixtures.h"
#include "tools/fe/ResourceBundleWriter.h"

#include <string>

class CupSetupScreenTest : public SetupScreenTest {
protected:
    void SetUp() override
    {
        SetupScreenTest::SetUp();
        for (const char* stem : {"choose_cup_v2", "cup_choose_captains_v3"})
            mDisc.Write(std::string("art/fe/") + stem + ".fen", CompileLayout(DiscLayout(stem), stem));
        const std::pair<const char*, const char*> bundles[] = {
            {"TrophiesUI.res.txt", "art/fe/TrophiesUI.res"},
            {"SuperCupLoadingScreensUI.txt", "art/fe/SuperCupLoadingScreensUI.res"}};
        for (const auto& [source, path] : bundles) {
            std::vector<u8> out;
            std::string error;
            ASSERT_TRUE(
                BuildResourceBundle(std::string(ZK_SOURCE_DIR) + "/data/src/fe/textures/" + source, &out, &error))
                << error;
            mDisc.Write(path, out);
        }
        BundleWriter portraits;
        for (int team = 0; team < NUM_TEAMS; ++team)
            for (const char* suffix : {"_l", "_l_bg", "_l_white"})
                portraits.Add(std::string("fe/cup_loadingscreens/") + GetTeamName(static_cast<eTeamID>(team)) + suffix,
                              chooser::Picture(team));
        mDisc.Write("art/fe/CupLoadingScreensUI.res", portraits.Build());
        StatsTracker::CreateInstance();
    }
    void TearDown() override
    {
        StatsTracker::DestroyInstance();
        SetupScreenTest::TearDown();
    }
    // One frame as the game runs it: the reads of the frame, the pads' presses, the scene's update.
    void Step(BaseSceneHandler* h, std::initializer_list<std::pair<int, u32>> pressed = {})
    {
        zkServiceFileSystem();
        Frame(h, pressed);
    }
    void Run(BaseSceneHandler* h, f32 seconds)
    {
        for (f32 t = 0.0f; t < seconds; t += kDt)
            Step(h);
    }
    // The image textures of the component's active slide made present, as the resource manager leaves them.
    static void TexturesPresent(TLComponentInstance* component)
    {
        TLSlide* slide = component != nullptr ? component->GetActiveSlide() : nullptr;
        for (TLInstance* i = slide != nullptr ? slide->pChildren : nullptr; i != nullptr;) {
            if (auto* lib = static_cast<FEImage*>(i->GetLibRefObject());
                lib != nullptr && lib->m_type == FEOT_IMAGE && lib->m_pFeTextureResource != nullptr)
                lib->m_pFeTextureResource->m_bValid = true;
            i = i->next == slide->pChildren ? nullptr : i->next;
        }
    }
    static SceneList Top() { return Menus()->m_sceneStack[Menus()->mCurrentStackDepth - 1]; }
    static bool Shows(const TLTextInstance* text, const char* key)
    {
        return text != nullptr && (text->m_OverloadFlags & TLT_USE_LOC_STRING) != 0 &&
               text->m_LocStrId == zkStringLowerHash(key);
    }
    static bool Shows(const TLTextInstance* text, u32 id)
    {
        return text != nullptr && (text->m_OverloadFlags & TLT_USE_LOC_STRING) != 0 && text->m_LocStrId == id;
    }
};
