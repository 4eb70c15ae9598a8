// The cup hub's news ticker.
#include "global/src/fe/cup/CupTickerManager.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/gl/glStartup.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/db/StatsTracker.h"
#include "global/src/fe/FEScrollText.h"
#include "global/src/fe/FEStringIds.h"
#include "global/src/fe/overlay/OverlayText.h"

#include <initializer_list>
#include <string>

namespace {

using namespace FEStringIds;

// A message is built from one to eight lines; each pass of CreateNewMessage looks at each kind once, and every
// cycle of passes reaches the information text, so a few passes always find a message.
constexpr int kMaxPasses = 2 * NUM_TICKER_STATES;

const char16_t* TeamName(eTeamID team)
{
    return LocString(GetLOCTeamName(team));
}

const char16_t* CaptainName(eTeamID team)
{
    return LocString(GetLOCCharacterName(team, false, false));
}

// Appends the localised text of `key` with its placeholders filled.
void Append(std::u16string& message, u32 key, std::initializer_list<const char16_t*> values)
{
    char16_t line[CupTickerManager::kMessageLength];
    LocFormat(line, CupTickerManager::kMessageLength, key, values);
    message += line;
}

// Several human teams in a custom tournament.
bool SeveralHumans(GameInfoManager& info)
{
    return info.IsInTournamentMode() && info.GetNumHumanTeams() > 1;
}

bool HumanLeague(GameInfoManager& info)
{
    return SeveralHumans(info) && info.mCustomTournamentInfo.m_tournMode == TM_LEAGUE;
}

// The goals table of the human teams, highest scorer first. False when there is none to show.
bool AppendGoalsTable(GameInfoManager& info, std::u16string& message)
{
    const BaseCup* cup = info.mCurrentCup;
    if (cup == nullptr)
        return false;
    PlayerStats totals[8];
    int count = 0;
    const int teams = info.GetNumPlayingTeams();
    for (int i = 0; i < teams && count < 8; ++i) {
        const TeamStats* entry = info.pGetTeamStatsByIndex(static_cast<unsigned short>(i));
        if (entry == nullptr || entry->mTeamIndex < 0 || entry->mTeamIndex >= NUM_TEAMS)
            continue;
        if ((cup->mHumanTeams & (1u << entry->mTeamIndex)) != 0)
            totals[count++] = entry->mPlayerTotalStats;
    }
    int order[8];
    StatsTracker::GetSortedStats(totals, count, order, count, STATS_GOALS_FOR, StatsTracker::SORT_DESCENDING);
    for (int k = 0; k < count; ++k) {
        const PlayerStats& stats = totals[order[k]];
        Append(message, k == 0 ? kCupTickerGoalsFirst : kCupTickerGoalsNext,
               {TeamName(static_cast<eTeamID>(stats.mRecordType)), NumberText(stats.mNumGoalsFor)});
    }
    return count > 0;
}

// The results of the round before the current one, winner first. False when the round had no games.
bool AppendPreviousResults(GameInfoManager& info, std::u16string& message)
{
    const s16 round = info.GetCurrentRoundNumber();
    const s16 previous = info.GetPreviousRoundNumber(round);
    const int games = info.GetNumGamesPerRound(previous);
    int lines = 0;
    for (int g = 0; g < games; ++g) {
        // Before the super-team match the final is read from the copy kept when it was played.
        const BasicGameInfo* game = round == BaseCup::kRoundSuperTeamMatch
                                        ? &info.mUserInfo.mVorgathCupFinalRound
                                        : info.GetMatchupInfo(previous, static_cast<unsigned short>(g));
        if (game == nullptr)
            continue; // reported by the lookup
        const int first = game->mFinalScore[0] > game->mFinalScore[1] ? 0 : 1;
        const int second = 1 - first;
        Append(message, lines == 0 ? kCupTickerResultsFirst : kCupTickerResultsNext,
               {TeamName(game->mTeamIndex[first]), TeamName(game->mTeamIndex[second]),
                NumberText(game->mFinalScore[first]), NumberText(game->mFinalScore[second])});
        ++lines;
    }
    return lines > 0;
}

} // namespace

CupTickerManager::CupTickerManager() = default;

CupTickerManager::~CupTickerManager()
{
    delete mTicker;
}

void CupTickerManager::Update(f32 dt)
{
    if (mTicker != nullptr)
        mTicker->Update(dt);
}

void CupTickerManager::SetTickerTextInstance(TLTextInstance* text)
{
    // A layout without the ticker's text keeps what there is (its builder has reported the missing text).
    if (text == nullptr)
        return;
    if (mTicker != nullptr) {
        mTicker->ApplyNewTextInstancePointer(text, 8000.0f, 100.0f);
    } else {
        mTicker = new FEScrollText(text, 0, glGetScreenWidth() + 50);
        mTicker->m_messageFinishedCB = [this] { CreateNewMessage(); };
        CreateNewMessage();
    }
    mTicker->SetDisplayMessage(mMessageBuffer);
}

void CupTickerManager::CreateNewMessage()
{
    if (mTicker == nullptr)
        return;
    GameInfoManager* info = GameInfoManager::s_pInstance;
    std::u16string message;
    bool made = false;
    for (int pass = 0; info != nullptr && !made && pass < kMaxPasses; ++pass) {
        const s16 round = info->GetCurrentRoundNumber();
        const eGameModes mode = info->mCurrentMode;
        // The cup is over: the winner's announcement, then (state kept at the results) the last results.
        if (round == BaseCup::kRoundOver && mState != TICKER_STATE_PREVIOUS_MATCH) {
            mState = TICKER_STATE_PREVIOUS_MATCH;
            Append(message, kCupTickerCupOver,
                   {LocString(GetLOCModeName(mode)), CaptainName(info->FindWinningTeam())});
            made = true;
            break;
        }
        // Each kind below sees the state as the kinds before it left it, so a kind that does not apply hands on
        // to the next within the same pass.
        if (mState == TICKER_STATE_INFO) {
            Append(message, info->mDoingKnockout ? kCupTickerInfoKnockout : kCupTickerInfoLeague, {});
            made = true;
        }
        if (mState == TICKER_STATE_CUSTOM_TIES) {
            if (!HumanLeague(*info)) {
                mState = TICKER_STATE_NEXT_MATCH;
            } else {
                Append(message, kCupTickerTies, {});
                made = true;
            }
        }
        if (mState == TICKER_STATE_CUSTOM_POINTS) {
            const bool atStart = round == 0 && info->mCurrentCup != nullptr && info->mCurrentCup->mGameNumber == 0;
            if (!HumanLeague(*info) || atStart)
                mState = TICKER_STATE_NEXT_MATCH;
            else
                made = AppendGoalsTable(*info, message);
        }
        if (mState == TICKER_STATE_NEXT_MATCH) {
            if (round == BaseCup::kRoundOver) {
                mState = TICKER_STATE_QUALIFY;
            } else {
                Append(message, kCupTickerNextMatch, {TeamName(info->GetTeam(0)), TeamName(info->GetTeam(1))});
                made = true;
            }
        }
        if (mState == TICKER_STATE_QUALIFY) {
            const bool flowerOpen = info->IsUserQualified(GM_FLOWER_CUP);
            const bool aegisOpen = info->IsUserQualified(GM_AEGIS_CUP);
            if ((mode == GM_TONIC_CUP && !flowerOpen) || (mode == GM_FLOWER_CUP && !aegisOpen)) {
                Append(message, kCupTickerQualify, {});
                made = true;
            } else if (flowerOpen && aegisOpen && !info->IsUserQualified(GM_VORGATH_CUP) && info->IsInCupMode()) {
                Append(message, kVorgathLocked, {});
                made = true;
            } else if ((mode == GM_VORGATH_CUP || mode == GM_SUPER_VORGATH_CUP) && !info->mDoingKnockout) {
                Append(message, kCupTickerPlayoff, {});
                made = true;
            } else {
                mState = TICKER_STATE_PREVIOUS_MATCH;
            }
        }
        if (mState == TICKER_STATE_PREVIOUS_MATCH) {
            // Without a previous round the cycle starts again; the advance below then skips the information.
            if (round == info->GetFirstRoundNumber())
                mState = TICKER_STATE_INFO;
            else
                made = AppendPreviousResults(*info, message);
        }
        mState = static_cast<eCupTickerState>((mState + 1) % NUM_TICKER_STATES);
    }
    CopyText(mMessageBuffer, kMessageLength, message.c_str());
    mTicker->SetDisplayMessage(mMessageBuffer);
}
