// Common ground of the cup, statistics and tournament tests: a game info manager, the statistics tracker, and
// the match as the statistics see it through the database's match entries (FakeMatch: two sides of five players,
// the players of controllers 0-3 as the test binds them, and the score); the set-up of cups and tournaments as
// their screens do it and the user's matches played to a score. CupFixture stands on the database tests' ground;
// CupFixtureOn<Base> puts the same on another fixture (the screens').
#pragma once

#include "DbTest.h"
#include "global/src/db/AdvanceTournamentToNextMatch.h"
#include "global/src/db/DbServices.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/db/StatsTracker.h"
#include <memory>
#include "tests/global/src/pad/FakePad.h"

namespace cupfixture {

inline constexpr eTeamID kLineUp[8] = {TEAM_VESSA,  TEAM_BRUMM,   TEAM_TANDRO, TEAM_ZIBBO,
                                       TEAM_QUELLA, TEAM_SKELVIN, TEAM_GORRIK, TEAM_JORVEL};
inline constexpr eSidekickID kSidekicks[8] = {SK_PUFFET, SK_HOBBLE, SK_BOLTERS, SK_FESSEL,
                                              SK_PUFFET, SK_HOBBLE, SK_BOLTERS, SK_FESSEL};

} // namespace cupfixture

// The database's match entries over ten plain player slots, installed while it lives (the entries before are put
// back). The event records' players and fielders are the slots' addresses, which only these entries read.
class FakeMatch {
public:
    FakeMatch()
    {
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i < 5; ++i)
                mSlots[side][i] = {side, i, -1};
        mSaved = g_dbServices;
        s_pInstance = this;
        g_dbServices.TeamPlayerPad = [](s32 side, s32 player) {
            const Slot* slot = s_pInstance->Find(side, player);
            return slot != nullptr ? slot->mPad : -1;
        };
        g_dbServices.SideScore = [](s32 side) { return side == 0 || side == 1 ? s_pInstance->mScore[side] : 0; };
        g_dbServices.PlayerSide = [](const cPlayer* player) { return player != nullptr ? Of(player).mSide : -1; };
        g_dbServices.PlayerIndex = [](const cPlayer* player) { return player != nullptr ? Of(player).mIndex : -1; };
        g_dbServices.FielderPlayer = [](const cFielder* fielder) { return reinterpret_cast<const cPlayer*>(fielder); };
    }
    ~FakeMatch()
    {
        g_dbServices = mSaved;
        s_pInstance = nullptr;
    }
    FakeMatch(const FakeMatch&) = delete;
    FakeMatch& operator=(const FakeMatch&) = delete;

    cPlayer* Player(int side, int i) { return reinterpret_cast<cPlayer*>(&mSlots[side][i]); }
    cFielder* Fielder(int side, int i) { return reinterpret_cast<cFielder*>(&mSlots[side][i]); }
    // Controller `pad` plays player `player` of `side`; -1: the computer does.
    void Bind(int pad, int side, int player) { mSlots[side][player].mPad = pad; }

    int mScore[2] = {};

private:
    // Aligned as strictly as any player, so that its address round-trips through the player pointers.
    struct alignas(64) Slot {
        int mSide;
        int mIndex;
        int mPad;
    };
    const Slot* Find(s32 side, s32 player) const
    {
        return side >= 0 && side < 2 && player >= 0 && player < 5 ? &mSlots[side][player] : nullptr;
    }
    static const Slot& Of(const cPlayer* player) { return *reinterpret_cast<const Slot*>(player); }

    Slot mSlots[2][5];
    DbServices mSaved;
    static inline FakeMatch* s_pInstance = nullptr;
};

template <typename Base>
class CupFixtureOn : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        mpInfo = GameInfoManager::CreateInstance();
        StatsTracker::CreateInstance();
        mpStats = StatsTracker::Instance();
        mpMatch = std::make_unique<FakeMatch>();
    }
    void TearDown() override
    {
        mpMatch.reset();
        StatsTracker::DestroyInstance();
        GameInfoManager::DestroyInstance();
        Base::TearDown();
    }

    // Set-up of a cup mode as the cup screens do it; the user plays slot `user` of the line-up.
    void StartCup(eGameModes mode, int user = 0)
    {
        mpInfo->SetMode(mode);
        mpInfo->SetUserSelectedCupTeam(cupfixture::kLineUp[user]);
        mpInfo->SetUserSelectedCupSidekick(cupfixture::kSidekicks[user]);
        mpInfo->SetupRoundRobinSchedule(cupfixture::kLineUp, cupfixture::kSidekicks);
        mpInfo->IncreaseRoundNumber();
        mpInfo->SetResultsOfLastUserGame(RESULT_CUP_START);
    }
    // Set-up of a custom tournament of `teams` teams (a league meeting `meetings` times), up to its first human
    // game; the user plays slot 0 of the line-up, or nobody with TEAM_INVALID.
    void StartTournament(eTournamentMode mode, int teams, int meetings, eTeamID user = cupfixture::kLineUp[0])
    {
        CustomTournament& tournament = mpInfo->mCustomTournamentInfo;
        tournament.m_tournMode = mode;
        tournament.m_numTeams = static_cast<u8>(teams);
        tournament.m_numGamesPerTeam = static_cast<u8>(meetings);
        ASSERT_NE(nullptr, tournament.ConstructCup());
        mpInfo->SetMode(GM_TOURNAMENT);
        mpInfo->SetUserSelectedCupTeam(user);
        mpInfo->SetUserSelectedCupSidekick(cupfixture::kSidekicks[0]);
        if (mode == TM_LEAGUE) {
            mpInfo->SetupRoundRobinSchedule(cupfixture::kLineUp, cupfixture::kSidekicks);
            mpInfo->IncreaseRoundNumber();
        } else {
            tournament.m_cup->mRoundNumber = teams == 4 ? -3 : -4;
            mpInfo->SetupTournamentKnockout(cupfixture::kLineUp, cupfixture::kSidekicks);
        }
        TournamentWalk();
        mpInfo->SetResultsOfLastUserGame(RESULT_CUP_START);
    }
    void TournamentWalk() { AdvanceTournamentToNextMatch(*mpInfo); }
    // The user's match, ended by the score overlay's caller: the user scores `user` goals, the opponent `other`.
    void PlayUserGame(int user, int other, bool overtime)
    {
        BasicGameInfo* game = mpInfo->GetCurrentGameInfo();
        ASSERT_NE(nullptr, game);
        const int userSide = game->mTeamIndex[0] == mpInfo->GetUserSelectedCupTeam() ? 0 : 1;
        mpStats->SetBasicGameInfoPointer(game, true);
        mpMatch->mScore[userSide] = user;
        mpMatch->mScore[1 - userSide] = other;
        mpStats->mIsOvertime = overtime;
        mpStats->TrackWinner(-1);
    }

    // Controller `pad` plays player `player` of `side`.
    void Bind(int pad, int side, int player) { mpMatch->Bind(pad, side, player); }

    // The standings entry of `team` in the cup whose standings count; null when it has none.
    TeamStats* Entry(eTeamID team)
    {
        for (int i = 0; i < mpInfo->GetNumPlayingTeams(); ++i)
            if (TeamStats* stats = mpInfo->pGetTeamStatsByIndex(static_cast<u16>(i)); stats->mTeamIndex == team)
                return stats;
        return nullptr;
    }

    GameInfoManager* mpInfo = nullptr;
    StatsTracker* mpStats = nullptr;
    std::unique_ptr<FakeMatch> mpMatch;
};

using CupFixture = CupFixtureOn<DbTest>;
