// The cup hub's tests: real cup states built through the cup fixture's walk, the hub made by the scene table on
// the menu stack over the default disc's package, the portraits as a bundle of flat team colours, frames of
// 1/64 s with scripted pads, and the front-end sounds counted by marker.
#pragma once

#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/fe/FEFinder.h"
#include "global/src/db/StatsTracker.h"
#include "global/src/fe/AsyncImage.h"
#include "global/src/fe/FENames.h"
#include "global/src/fe/SaveLoadScene.h"
#include "global/src/fe/cup/CupHubScene.h"
#include "tests/global/src/db/CupFixture.h"
#include "tests/global/src/fe/friendly/ScreenFixtures.h"

#include <functional>
#include <string>
#include <vector>

class CupHubSceneTest : public CupFixtureOn<SetupScreenTest> {
protected:
    using Base = CupFixtureOn<SetupScreenTest>;

    void SetUp() override
    {
        ResetDbServices();
        Base::SetUp();
        zkSetRandomSeed(1234, &zkDefaultSeed);
        SaveLoadScene::ResetState();
        mDisc.Write("art/fe/cup_standings_v2.fen",
                    CompileLayout(DiscLayout("cup_standings_v2"), "cup_standings_v2"));
        BundleWriter portraits;
        for (int team = 0; team < NUM_TEAMS; ++team)
            portraits.Add(Portrait(static_cast<eTeamID>(team)), chooser::Picture(team));
        mDisc.Write(CupHubScene::kPortraitBundle, portraits.Build());
        for (const char* path : {"art/fe/saving_loading.fen", "art/fe/bragging_rights.fen", "art/fe/player_awards_v3.fen",
                                 "art/fe/spoils_battles_history_v2.fen", "art/fe/zibbobg.fen"})
            Package(path);
    }
    void TearDown() override
    {
        FEAudio::FreeAnimAudioEventLookup();
        SaveLoadScene::ResetState();
        ResetDbServices();
        Base::TearDown();
    }

    static std::string Portrait(eTeamID team) { return std::string("fe/cup_loadingscreens/") + GetTeamName(team) + "_l"; }

    // A fresh database (the cup fixture's) for a case of a table.
    void FreshDatabase()
    {
        GameInfoManager::DestroyInstance();
        mpInfo = GameInfoManager::CreateInstance();
        zkSetRandomSeed(1234, &zkDefaultSeed);
    }
    // League rounds played as the front end plays them: the hub's walk, the computer games, the user's match
    // (`user` goals against `other`), the next round.
    void PlayLeagueRounds(int rounds, int user, int other, bool overtime = false)
    {
        for (int r = 0; r < rounds && mpInfo->GetCurrentRoundNumber() != -5; ++r) {
            mpInfo->SetPreviousTeamStats();
            ASSERT_TRUE(mpInfo->DetermineNextMatchups(3));
            mpStats->SimulateRemainingGames();
            PlayUserGame(user, other, overtime);
            mpInfo->IncreaseRoundNumber();
        }
    }
    // A tournament's human game as the front end ends it: the next game, the walk to the next human game.
    void PlayTournamentGame(int user, int other)
    {
        PlayUserGame(user, other, false);
        mpInfo->IncreaseGameNumber(true);
        TournamentWalk();
    }

    // The hub of `scene` pushed on the menus and loaded.
    CupHubScene* OpenHub(SceneList scene)
    {
        CupHubScene* hub = Open<CupHubScene>(scene);
        EXPECT_NE(nullptr, hub);
        return hub;
    }
    // The portrait's texture has arrived with the package's resources: the next frame swaps the picture in.
    static void PortraitTextureArrived(CupHubScene* hub)
    {
        TLImageInstance* image = hub->mCaptainImage != nullptr ? hub->mCaptainImage->mImageInstance : nullptr;
        ASSERT_NE(nullptr, image);
        static_cast<FEImage*>(image->GetLibRefObject())->m_pFeTextureResource->m_bValid = true;
    }
    // Frames until `done` holds (at most `limit`); the number of frames run.
    int RunUntil(CupHubScene* hub, const std::function<bool()>& done, int limit = 2000)
    {
        int frames = 0;
        for (; frames < limit && !done(); ++frames)
            Frame(hub);
        return frames;
    }
    // The frames (counted from 1) of `count` frames on which `marker`'s sound is asked for.
    std::vector<int> SoundFrames(const char* marker, CupHubScene* hub, int count)
    {
        Sounds(std::string(marker) + " = WORLDSFX_FE_DENY\n");
        ScopedCallTrace trace;
        std::vector<int> frames;
        for (int f = 1; f <= count; ++f) {
            const u32 before = zkCallTrace::CountOf("Audio::PlayWorldSFXbyStr");
            Frame(hub);
            if (zkCallTrace::CountOf("Audio::PlayWorldSFXbyStr") != before)
                frames.push_back(f);
        }
        FEAudio::FreeAnimAudioEventLookup();
        return frames;
    }

    // Elements of the hub's presentation: a slide by name, and paths under its "Layer".
    static TLSlide* SlideOf(CupHubScene* hub, const char* slide)
    {
        return FEFinder<TLSlide>::Find(hub->m_pFEPresentation, slide);
    }
    template <typename T = TLInstance>
    static T* In(TLSlide* slide, const char* a, const char* b = nullptr, const char* c = nullptr)
    {
        return FEFinder<T>::Find(slide, a, b, c);
    }
    static TLComponentInstance* LayerComponent(CupHubScene* hub, const char* name)
    {
        return In<TLComponentInstance>(hub->m_pFEPresentation->m_pActiveSlide, "Layer", name);
    }
    // The text of a component's active slide.
    static TLTextInstance* TextOf(TLComponentInstance* component, const char* name)
    {
        return component != nullptr ? In<TLTextInstance>(component->GetActiveSlide(), name) : nullptr;
    }
    static std::u16string Shown(const TLTextInstance* text)
    {
        if (text == nullptr)
            return u"(none)";
        if (text->m_OverloadFlags & TLT_USE_LOC_STRING)
            return Localised(text->m_LocStrId);
        return text->m_wcUserString != nullptr ? text->m_wcUserString : u"";
    }
    static std::u16string Key(const char* key) { return Localised(zkStringLowerHash(key)); }
    static bool SameColour(const zkColour& a, const zkColour& b)
    {
        return a.c[0] == b.c[0] && a.c[1] == b.c[1] && a.c[2] == b.c[2] && a.c[3] == b.c[3];
    }
    static std::vector<SceneList> MenuStack() { return Stack(Menus()); }
};
