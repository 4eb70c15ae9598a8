// The cup set-up screens' tests: the set-up screens' ground (menu stack, scene table, default-disc packages,
// English table, scripted pads, counted sounds) with the cup screens' own layouts, the statistics tracker and the
// two teams of a match, the front end's database services installed, and real cups and tournaments (CupStarts.h).
#pragma once

#include "global/src/db/DbServices.h"
#include "global/src/db/StatsTracker.h"
#include "global/src/fe/FEServices.h"
#include "tests/global/src/ai/TestTeams.h"
#include "tests/global/src/fe/cup/CupStarts.h"
#include "tests/global/src/fe/friendly/ScreenFixtures.h"


class CupScreenTest : public SetupScreenTest {
protected:
    void SetUp() override
    {
        SetupScreenTest::SetUp();
        for (const char* stem : {"main_options_v2", "super_team_reveal_v3", "cup_cheater",
                                 "custom_tournament_options_v2"})
            mDisc.Write(std::string("art/fe/") + stem + ".fen", CompileLayout(DiscLayout(stem), stem));
        // The screens these lead to, as placeholders.
        for (const char* path : {"art/fe/choose_cup_v2.fen", "art/fe/cup_choose_captains_v3.fen",
                                 "art/fe/custom_tournament_capt_chooser.fen", "art/fe/zibbobg.fen",
                                 "art/fe/spoils_milestone_history_v2.fen", "art/fe/saving_loading.fen"})
            Package(path);
        StatsTracker::CreateInstance();
        CreateTestTeams();
        ResetDbServices();
        InstallFrontEndServices();
    }
    void TearDown() override
    {
        ResetDbServices();
        DestroyTestTeams();
        StatsTracker::DestroyInstance();
        SetupScreenTest::TearDown();
    }
    static StatsTracker* Stats() { return StatsTracker::Instance(); }
    static SceneList Top() { return Menus()->m_sceneStack[Menus()->mCurrentStackDepth - 1]; }
    static BaseSceneHandler* TopHandler() { return Menus()->mBaseSceneHandlerStack[Menus()->mCurrentStackDepth - 1]; }
    void StartCup(eGameModes mode) { cup::StartCup(*Info(), mode); }
    void StartTournament(eTournamentMode kind, int teams) { cup::StartTournament(*Info(), kind, teams); }
};
