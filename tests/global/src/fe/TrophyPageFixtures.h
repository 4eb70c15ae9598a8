// The trophy screens' tests: the trophy room and the two trophy pages pushed on the menus from the default
// disc's layouts, with its English table and trophy pictures, the graphics library, the game information, four
// scripted pads read through the front end's input, and front-end sounds counted by marker.
#pragma once

#include "OptionsPageFixtures.h"

#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/loader/zkBundleFile.h"
#include "global/src/fe/AsyncImage.h"
#include "global/src/fe/GameSceneManager.h"
#include "global/src/fe/TrophyPageScene.h"
#include "tests/engine/global/src/gl/GraphicsFixture.h"
#include "tests/global/src/fe/MessengerFixtures.h"
#include "tools/fe/ResourceBundleWriter.h"

#include <cstring>
#include <string>
#include <vector>

class TrophyPageTest : public OptionsPageTest {
protected:
    void SetUp() override
    {
        OptionsPageTest::SetUp();
        ASSERT_TRUE(StartTestGraphics()); // the pictures become textures
        GameSceneManager::CreateInstance();
        ASSERT_TRUE(LoadDefaultEnglish(mDisc));
        for (const char* stem : {"spoils_menu_v2", "spoils_battles_history_v2", "spoils_milestone_history_v2",
                                 "popup_menu"})
            mDisc.Write(std::string("art/fe/") + stem + ".fen", CompileLayout(DiscLayout(stem)));
        for (const char* path : {"art/fe/main_menuv2.fen", "art/fe/zibbobg.fen", "art/fe/bragging_rights.fen",
                                 "art/fe/cup_standings_v2.fen"})
            Package(path);
        std::vector<u8> pictures;
        std::string error;
        ASSERT_TRUE(BuildResourceBundle(std::string(ZK_SOURCE_DIR) + "/data/src/fe/textures/TrophiesUI.res.txt",
                                        &pictures, &error))
            << error;
        mDisc.Write(TrophyPageScene::kTrophyBundle, pictures);
    }
    void TearDown() override
    {
        Clear();
        GameSceneManager::DestroyInstance();
        if (g_pLocalization != nullptr)
            g_pLocalization->Unload();
        gl_ModifyClearMappings();
        glplatSetPacketHooks(nullptr, nullptr);
        Config::Global().Clear();
        OptionsPageTest::TearDown();
    }
    // Frames with nothing pressed until the page's opening slide has played.
    void Settle()
    {
        for (int i = 0; i < 32; ++i)
            Frame();
    }
    // The text an element shows, in ASCII ("-" when it shows none).
    static std::string Shown(const TLTextInstance* text)
    {
        if (text == nullptr || text->m_wcUserString == nullptr)
            return "-";
        std::string out;
        for (const char16_t* c = text->m_wcUserString; *c != 0; ++c)
            out.push_back(static_cast<char>(*c));
        return out;
    }
    // Whether the page's loader holds the bundle's picture `name`.
    bool HoldsPicture(const TrophyPageScene* page, const std::string& name) const
    {
        BundleFile bundle;
        BundleFileDirectoryEntry entry;
        if (!bundle.Open(TrophyPageScene::kTrophyBundle) || !bundle.GetFileInfo(name.c_str(), &entry, false))
            return false;
        std::vector<u8> bytes(entry.nSize);
        bundle.LoadFile(name.c_str(), bytes.data());
        const AsyncImage* loader = page->mAsyncTrophy;
        return loader->GetLoadBufferSize() == bytes.size() &&
               std::memcmp(loader->GetLoadBuffer(), bytes.data(), bytes.size()) == 0;
    }
    // An element of the page's active slide, under "Layer".
    template <typename T>
    static T* Element(const BaseSceneHandler* page, const char* name)
    {
        return FEFinder<T>::Find(page->m_pFEPresentation->m_pActiveSlide, "Layer", name);
    }
    static bool IsColour(const TLInstance* instance, u8 r, u8 g, u8 b)
    {
        const zkColour* c = instance->GetColour();
        return c->c[0] == r && c->c[1] == g && c->c[2] == b && c->c[3] == 255;
    }
};
