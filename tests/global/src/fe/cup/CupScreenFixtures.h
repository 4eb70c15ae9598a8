// The cup set-up screens' tests: the set-up screens' ground (menu stack, scene table, default-disc packages,
// English table, scripted pads, counted sounds) with the cup screens' own layouts, the statistics tracker and the
// two teams of a match, the front end's database services installed, and real cups and tournaments started the
// way the cup screens start them.
#pragma once

#include "global/src/db/DbServices.h"
#include "global/src/db/StatsTracker.h"
#include "global/src/fe/FEServices.h"
#include "tests/global/src/ai/TestTeams.h"
#include "tests/global/src/fe/friendly/ScreenFixtures.h"

namespace cup {

inline const eTeamID kLineUp[8] = {TEAM_VESSA,  TEAM_BRUMM,   TEAM_TANDRO, TEAM_ZIBBO,
                                   TEAM_QUELLA, TEAM_SKELVIN, TEAM_GORRIK, TEAM_JORVEL};
inline const eSidekickID kSidekicks[8] = {SK_PUFFET, SK_HOBBLE, SK_BOLTERS, SK_FESSEL,
                                          SK_PUFFET, SK_HOBBLE, SK_BOLTERS, SK_FESSEL};

} // namespace cup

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
    // A cup as the cup screens start it, up to its first match; the user plays the line-up's first team.
    void StartCup(eGameModes mode)
    {
        GameInfoManager* info = Info();
        info->SetMode(mode);
        info->SetUserSelectedCupTeam(cup::kLineUp[0]);
        info->SetUserSelectedCupSidekick(cup::kSidekicks[0]);
        info->SetupRoundRobinSchedule(cup::kLineUp, cup::kSidekicks);
        info->IncreaseRoundNumber();
        info->SetResultsOfLastUserGame(RESULT_CUP_START);
        ASSERT_TRUE(info->DetermineNextMatchups(3));
    }
    // A custom tournament as its set-up starts it, up to its first human game; the line-up's first team is human.
    void StartTournament(eTournamentMode kind, int teams)
    {
        GameInfoManager* info = Info();
        CustomTournament& tournament = info->mCustomTournamentInfo;
        tournament.m_tournMode = kind;
        tournament.m_numTeams = static_cast<u8>(teams);
        tournament.m_numGamesPerTeam = 1;
        ASSERT_NE(nullptr, tournament.ConstructCup());
        info->SetMode(GM_TOURNAMENT);
        info->SetUserSelectedCupTeam(cup::kLineUp[0]);
        info->SetUserSelectedCupSidekick(cup::kSidekicks[0]);
        if (kind == TM_LEAGUE) {
            info->SetupRoundRobinSchedule(cup::kLineUp, cup::kSidekicks);
            info->IncreaseRoundNumber();
        } else {
            tournament.m_cup->mRoundNumber = teams == 4 ? BaseCup::kRoundSemiFinal : BaseCup::kRoundQuarterFinal;
            info->SetupTournamentKnockout(cup::kLineUp, cup::kSidekicks);
        }
        for (int guard = 0; guard < 64 && info->GetCurrentRoundNumber() != BaseCup::kRoundOver; ++guard) {
            if (info->DetermineNextMatchups(27))
                break;
            info->IncreaseRoundNumber();
        }
        info->SetResultsOfLastUserGame(RESULT_CUP_START);
    }
};
