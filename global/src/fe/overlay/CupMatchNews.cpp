// The news of a cup or tournament match.
#include "global/src/fe/overlay/CupMatchNews.h"

#include "global/src/db/GameInfoManager.h"
#include "global/src/db/StatsTracker.h"
#include "global/src/fe/FEStringIds.h"
#include "global/src/fe/QVNMessengerScene.h"
#include "global/src/fe/overlay/FEInGameMessengerManager.h"
#include "global/src/fe/overlay/OverlayManager.h"
#include "global/src/fe/overlay/OverlayText.h"

#include <algorithm>
#include <initializer_list>

namespace {

using namespace FEStringIds;

// The share of the match after which the other games' scores are first told (the live-score phase).
constexpr int kLiveShareTenths = 3;
constexpr int kMaxStandings = 8;
constexpr u32 kNewsLength = QVNMessengerScene::kMessageLength;

const char16_t* TeamName(eTeamID team)
{
    return LocString(GetLOCTeamName(team));
}

std::u16string Format(u32 key, std::initializer_list<const char16_t*> values)
{
    char16_t line[kNewsLength];
    LocFormat(line, kNewsLength, key, values);
    return line;
}

bool Decided(const BasicGameInfo& game)
{
    return game.mFinalScore[0] != game.mFinalScore[1];
}

std::u16string ScoreLine(u32 key, const BasicGameInfo& game, int tenths)
{
    const NumberText home(game.mFinalScore[0] * tenths / 10);
    const NumberText away(game.mFinalScore[1] * tenths / 10);
    return Format(key, {TeamName(game.mTeamIndex[0]), TeamName(game.mTeamIndex[1]), home, away});
}

// The 0-based place of side `side` of `match` in the standings after the match when side `winner` takes it in its
// regular time (three points), as they stand with -1; -1 when the team has no entry.
int PlaceAfter(GameInfoManager& info, const BasicGameInfo& match, int side, int winner)
{
    TeamStats entries[kMaxStandings];
    const int count = std::min(info.GetNumPlayingTeams(), kMaxStandings);
    int own = -1;
    for (int i = 0; i < count; ++i) {
        const TeamStats* entry = info.pGetTeamStatsByIndex(static_cast<unsigned short>(i));
        if (entry == nullptr)
            return -1;
        entries[i] = *entry;
        if (entry->mTeamIndex == match.mTeamIndex[side])
            own = i;
        if (winner >= 0 && entry->mTeamIndex == match.mTeamIndex[winner])
            entries[i].mNumPoints = static_cast<u16>(entries[i].mNumPoints + 3);
    }
    if (own < 0)
        return -1;
    int order[kMaxStandings] = {};
    StatsTracker::GetSortedTeamStats(entries, count, order, count);
    return static_cast<int>(std::find(order, order + count, own) - order);
}

std::u16string RankLine(u32 key, eTeamID team, int place)
{
    return Format(key, {TeamName(team), LocString(kRankNames[place])});
}

// The next game of the schedule after the current one whose teams are known: later in this round, else the first of
// the next league round.
const BasicGameInfo* NextMatchup(GameInfoManager& info)
{
    const s16 round = info.GetCurrentRoundNumber();
    const int game = info.mCurrentCup != nullptr ? info.mCurrentCup->mGameNumber : -1;
    if (game < 0)
        return nullptr;
    if (game + 1 < info.GetNumGamesPerRound(round))
        return info.GetMatchupInfo(round, static_cast<unsigned short>(game + 1));
    const s16 next = info.GetNextRoundNumber(round);
    if (round < 0 || next < 0 || info.GetNumGamesPerRound(next) <= 0)
        return nullptr; // knockout rounds are drawn once the round before is over
    return info.GetMatchupInfo(next, 0);
}

} // namespace

void ComposeCupMatchNews(GameInfoManager& info, FEInGameMessengerManager& news)
{
    const BasicGameInfo* current = info.GetCurrentGameInfo();
    if (current == nullptr || info.mCurrentCup == nullptr)
        return;
    const s16 round = info.GetCurrentRoundNumber();
    const int games = info.GetNumGamesPerRound(round);
    news.m_numWatchGames = 0;
    for (int g = 0; g < games && news.m_numWatchGames < 2; ++g) {
        const BasicGameInfo* game = info.GetMatchupInfo(round, static_cast<unsigned short>(g));
        if (game == nullptr || game == current || !Decided(*game))
            continue;
        const int i = news.m_numWatchGames++;
        news.m_messageList[MSG_LIVESCOREUPDATE1 + i] = ScoreLine(kMatchNewsLiveScore, *game, kLiveShareTenths);
        news.m_messageList[MSG_FINALSCOREUPDATE1 + i] = ScoreLine(kMatchNewsFinalScore, *game, 10);
    }

    // In a league round, each team of the match, the user's first: the place a win lifts it to and the place a
    // loss drops it to, each when it differs from its place now.
    if (round >= 0 && !info.mDoingKnockout) {
        const int first = current->mTeamIndex[1] == info.mCurrentCup->mUserSelectedTeam ? 1 : 0;
        for (int k = 0; k < 2; ++k) {
            const int side = k == 0 ? first : 1 - first;
            const eTeamID team = current->mTeamIndex[side];
            const int now = PlaceAfter(info, *current, side, -1);
            const int won = PlaceAfter(info, *current, side, side);
            const int lost = PlaceAfter(info, *current, side, 1 - side);
            if (now >= 0 && won < now)
                news.m_messageList[MSG_RANKCHANGE1 + 2 * k] = RankLine(kMatchNewsRankUp, team, won);
            if (now >= 0 && lost > now)
                news.m_messageList[MSG_RANKCHANGE2 + 2 * k] = RankLine(kMatchNewsRankDown, team, lost);
        }
    }

    if (info.IsInTournamentMode())
        if (const BasicGameInfo* next = NextMatchup(info))
            news.m_messageList[MSG_CUSTOMTOURNNEXTMATCHUP] =
                Format(kCupTickerNextMatch, {TeamName(next->mTeamIndex[0]), TeamName(next->mTeamIndex[1])});
}

void StartCupMatchNews(OverlayManager& overlays, GameInfoManager& info)
{
    if (!info.IsInCupOrTournamentMode() || info.mIsInVantors101Mode)
        return;
    auto* box = dynamic_cast<QVNMessengerScene*>(overlays.Push(OVERLAY_LESSON_TICKER, SCREEN_NOTHING, false));
    if (box == nullptr)
        return; // the stack has reported why
    box->SetMessageFinishedCB([box] { box->CloseMessenger(); });
    overlays.DestroyMessengerManager();
    overlays.mIGMessengerManager = new FEInGameMessengerManager(box);
    ComposeCupMatchNews(info, *overlays.mIGMessengerManager);
}
