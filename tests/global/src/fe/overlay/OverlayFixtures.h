// The in-match overlays' tests: a match as the overlays read it (two teams with scores and power-up slots, a game
// clock and its length, the statistics, the English string table) and the default disc's overlay layouts pushed
// on the overlay stack, with the texts an element shows and the world sounds played.
#pragma once

#include "../FrontEndFixtures.h"

#include "engine/global/src/clock/zkClock.h"
#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/fe/zkLocalization.h"
#include "global/src/ai/GameTweaks.h"
#include "global/src/ai/cGame.h"
#include "global/src/ai/cTeam.h"
#include "global/src/db/StatsTracker.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/global/src/ai/TestTeams.h"
#include "tools/fe/StringTableWriter.h"

#include <memory>
#include <string>
#include <vector>

inline std::string ReadSource(const std::string& path)
{
    std::ifstream in(std::string(ZK_SOURCE_DIR) + "/" + path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class OverlayTest : public InMatchFrontEndTest {
protected:
    void SetUp() override
    {
        InMatchFrontEndTest::SetUp();
        std::vector<u8> table;
        std::string error;
        ASSERT_TRUE(BuildStringTable(ReadSource("data/src/fe/strings/English.txt"), "English", &table, &error))
            << error;
        mDisc.Write("art/fe/English.loc", table);
        zkLocalization::Initialize();
        ASSERT_TRUE(g_pLocalization->Load(zkLocalization::LangEnglish, false));
        CreateTestTeams();
        {
            zkCapturePrints quiet; // no tuning files: the built-in values
            mpGame = std::make_unique<cGame>();
        }
        g_pGame = mpGame.get();
        SetClock(0.0f, 120.0f);
        StatsTracker::CreateInstance();
        GameInfoManager::Instance()->SetTeam(0, TEAM_ZIBBO);
        GameInfoManager::Instance()->SetTeam(1, TEAM_BRUMM);
        zkCallTrace::Clear();
        zkCallTrace::Enable(true);
    }
    void TearDown() override
    {
        Drain();
        zkCallTrace::Enable(false);
        zkCallTrace::Clear();
        StatsTracker::DestroyInstance();
        g_pGame = nullptr;
        mpGame.reset();
        DestroyTestTeams();
        g_pLocalization->Unload();
        InMatchFrontEndTest::TearDown();
    }

    // The overlay's layout of the default disc, compiled onto the test's disc.
    void Layout(const std::string& stem)
    {
        mDisc.Write("art/fe/" + stem + ".fen", CompileLayout(ReadSource("data/src/fe/layouts/" + stem + ".txt"), stem));
    }
    // Pushes the overlay and carries the push out; null when the factory made no handler.
    template <typename T>
    T* PushOverlay(SceneList scene)
    {
        auto* handler = dynamic_cast<T*>(Overlays()->Push(scene, SCREEN_NOTHING, false));
        Process();
        return handler;
    }
    // The game clock at `elapsed` seconds of a match `duration` long.
    void SetClock(float elapsed, float duration)
    {
        mpGame->m_pGameClock->m_fTimer = elapsed;
        mpGame->m_pGameTweaks->fGameDuration = duration;
        mpGame->m_fGameDuration = duration;
    }
    static void Score(int home, int away)
    {
        g_pTeams[0]->m_nScore = home;
        g_pTeams[1]->m_nScore = away;
    }
    // What a text shows: its own buffer, or its localised string.
    static std::u16string Shown(const TLTextInstance* text)
    {
        if (text == nullptr)
            return u"(unbound)";
        if ((text->m_OverloadFlags & TLT_USE_LOC_STRING) != 0)
            return g_pLocalization->GetString(text->m_LocStrId);
        return text->m_wcUserString != nullptr ? text->m_wcUserString : u"";
    }
    static std::u16string Loc(const char* key) { return g_pLocalization->GetString(zkStringLowerHash(key)); }
    // The world sounds played (their types), in order.
    static std::vector<float> WorldSounds()
    {
        std::vector<float> out;
        for (u32 i = 0; i < zkCallTrace::Count(); ++i)
            if (std::string(zkCallTrace::Get(i).mpName) == "gWorldSFX.Play")
                out.push_back(zkCallTrace::Get(i).mfValue);
        return out;
    }
    static bool NoErrors(const std::string& prints) { return prints.find("Error: ") == std::string::npos; }
    static const char* Active(const FEPresentation* p)
    {
        return p != nullptr && p->m_pActiveSlide != nullptr ? p->m_pActiveSlide->m_szName : "";
    }
    static const char* Active(const TLComponentInstance* c)
    {
        return c != nullptr && c->GetActiveSlide() != nullptr ? c->GetActiveSlide()->m_szName : "";
    }

    std::unique_ptr<cGame> mpGame;
};

inline std::string Narrow(const std::u16string& text)
{
    std::string out;
    for (char16_t c : text)
        out.push_back(c < 128 ? static_cast<char>(c) : '?');
    return out;
}
