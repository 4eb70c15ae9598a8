// The string ids the front end names in code: each is the lower hash of its key in the string tables
// (data/src/fe/strings/<Language>.txt).
#pragma once

#include "engine/global/src/core/zkString.h"

namespace FEStringIds {

constexpr u32 Id(const char* key)
{
    return zkStringLowerHashConst(key);
}

// Shown wherever a name is missing.
constexpr u32 kNotYetDefined = Id("NOT_YET_DEFINED");

// Character names by character class 0-12.
constexpr u32 kCharacterNames[] = {
    Id("CHAR_FESSEL"), Id("CHAR_VESSA"),   Id("CHAR_BRUMM"),   Id("CHAR_BOLTERS"), Id("CHAR_HOBBLE"),
    Id("CHAR_TANDRO"), Id("CHAR_ZIBBO"),   Id("CHAR_QUELLA"),  Id("CHAR_PUFFET"),  Id("CHAR_SKELVIN"),
    Id("CHAR_GORRIK"), Id("CHAR_JORVEL"),  Id("CHAR_MYSTERY")};
constexpr u32 kSuperTeamName = Id("CHAR_SUPER_TEAM");
constexpr u32 kLockedMysteryName = Id("CHAR_MYSTERY_LOCKED");

// Trophy names by trophy 0-12: eight cups, then five milestones.
constexpr u32 kTrophyNames[] = {
    Id("TROPHY_TONIC_CUP"),       Id("TROPHY_FLOWER_CUP"),       Id("TROPHY_AEGIS_CUP"),
    Id("TROPHY_VORGATH_CUP"),     Id("TROPHY_SUPER_TONIC_CUP"),  Id("TROPHY_SUPER_FLOWER_CUP"),
    Id("TROPHY_SUPER_AEGIS_CUP"), Id("TROPHY_SUPER_VORGATH_CUP"), Id("TROPHY_VETERAN_CUP"),
    Id("TROPHY_SNIPER_CUP"),      Id("TROPHY_STRIKER_CUP"),      Id("TROPHY_TACTICIAN_CUP"),
    Id("TROPHY_PARAMEDIC_CUP")};

// Mode names by game mode 0-9: the cups (1-8) are named by their trophies.
constexpr u32 kModeNames[] = {Id("MODE_FRIENDLY"), kTrophyNames[0], kTrophyNames[1], kTrophyNames[2],
                              kTrophyNames[3],     kTrophyNames[4], kTrophyNames[5], kTrophyNames[6],
                              kTrophyNames[7],     Id("MODE_TOURNAMENT")};

// Standings titles by game mode 0-9; the friendly match's is its mode name.
constexpr u32 kStandingsNames[] = {
    kModeNames[0],                   Id("STANDINGS_TONIC_CUP"),       Id("STANDINGS_FLOWER_CUP"),
    Id("STANDINGS_AEGIS_CUP"),       Id("STANDINGS_VORGATH_CUP"),     Id("STANDINGS_SUPER_TONIC_CUP"),
    Id("STANDINGS_SUPER_FLOWER_CUP"), Id("STANDINGS_SUPER_AEGIS_CUP"), Id("STANDINGS_SUPER_VORGATH_CUP"),
    Id("STANDINGS_TOURNAMENT")};

// Rank texts by rank index 0-13.
constexpr u32 kRankNames[] = {Id("RANK_0"), Id("RANK_1"), Id("RANK_2"),  Id("RANK_3"),  Id("RANK_4"),
                              Id("RANK_5"), Id("RANK_6"), Id("RANK_7"),  Id("RANK_8"),  Id("RANK_9"),
                              Id("RANK_10"), Id("RANK_11"), Id("RANK_12"), Id("RANK_13")};

// Stadium names by stadium 0-6.
constexpr u32 kStadiumNames[] = {Id("STAD_ZIBBO"),  Id("STAD_QUELLA"), Id("STAD_BRUMM"),    Id("STAD_GORRIK"),
                                 Id("STAD_JORVEL"), Id("STAD_SUPER"),  Id("STAD_SKARNHOLD")};

// The stadium select's descriptions by ring position 0-6, and the description of a closed stadium.
constexpr u32 kStadiumDescriptions[] = {Id("STADDESC_ZIBBO"),  Id("STADDESC_QUELLA"), Id("STADDESC_GORRIK"),
                                        Id("STADDESC_BRUMM"),  Id("STADDESC_JORVEL"), Id("STADDESC_SUPER"),
                                        Id("STADDESC_SKARNHOLD")};
constexpr u32 kStadiumLockedDescription = Id("STADDESC_LOCKED");

// The post-game menu's line about the series of friendlies: level, narrow (1-2 games), clear (3-6) and runaway
// (7 or more) leads between two human sides, then the same against the computer, from the human side's view.
constexpr u32 kSeriesLevel = Id("SERIES_LEVEL");
constexpr u32 kSeriesNarrowLead = Id("SERIES_NARROW_LEAD");
constexpr u32 kSeriesClearLead = Id("SERIES_CLEAR_LEAD");
constexpr u32 kSeriesRunaway = Id("SERIES_RUNAWAY");
constexpr u32 kSeriesLevelComputer = Id("SERIES_CPU_LEVEL");
constexpr u32 kSeriesHumanNarrowLead = Id("SERIES_HUMAN_NARROW_LEAD");
constexpr u32 kSeriesHumanClearLead = Id("SERIES_HUMAN_CLEAR_LEAD");
constexpr u32 kSeriesHumanRunaway = Id("SERIES_HUMAN_RUNAWAY");
constexpr u32 kSeriesComputerNarrowLead = Id("SERIES_CPU_NARROW_LEAD");
constexpr u32 kSeriesComputerClearLead = Id("SERIES_CPU_CLEAR_LEAD");
constexpr u32 kSeriesComputerRunaway = Id("SERIES_CPU_RUNAWAY");

// The bragging rights: the title, the place of a user knocked out, the award nobody won (the winner's name and the
// ticker's explanation) and the label of the tournament's perfect-pass award.
constexpr u32 kBragTitle = Id("BRAG_TITLE");
constexpr u32 kBragKnockedOut = Id("BRAG_KNOCKED_OUT");
constexpr u32 kAwardNoWinner = Id("AWARD_NO_WINNER");
constexpr u32 kAwardNoWinnerDetail = Id("AWARD_NO_WINNER_DETAIL");
constexpr u32 kAwardPerfectPasses = Id("AWARD_PERFECT_PASSES");

// The tournament team set-up's one-line captain descriptions by captain 0-8.
constexpr u32 kTournCaptainDescriptions[] = {
    Id("TOURN_CAPTAIN_DESC_VESSA"),   Id("TOURN_CAPTAIN_DESC_BRUMM"),  Id("TOURN_CAPTAIN_DESC_TANDRO"),
    Id("TOURN_CAPTAIN_DESC_ZIBBO"),   Id("TOURN_CAPTAIN_DESC_QUELLA"), Id("TOURN_CAPTAIN_DESC_SKELVIN"),
    Id("TOURN_CAPTAIN_DESC_GORRIK"),  Id("TOURN_CAPTAIN_DESC_JORVEL"), Id("TOURN_CAPTAIN_DESC_MYSTERY")};

// The cup hub's ticker: the next match ({0} home team, {1} away team), the closed Vorgath cup, and the
// information, tie-break, goals table ({0} team, {1} goals; first line and the lines after it), qualification,
// play-off, cup-over ({0} the mode, {1} the winner's captain) and results ({0}, {1} the winner and the loser,
// {2}, {3} their goals; first line and the lines after it) messages.
constexpr u32 kCupTickerNextMatch = Id("CUPHUB_TICKER_NEXT_MATCH");
constexpr u32 kVorgathLocked = Id("VORGATH_LOCKED");
constexpr u32 kCupTickerInfoLeague = Id("CUPHUB_TICKER_INFO_LEAGUE");
constexpr u32 kCupTickerInfoKnockout = Id("CUPHUB_TICKER_INFO_KNOCKOUT");
constexpr u32 kCupTickerTies = Id("CUPHUB_TICKER_TIES");
constexpr u32 kCupTickerGoalsFirst = Id("CUPHUB_TICKER_GOALS_FIRST");
constexpr u32 kCupTickerGoalsNext = Id("CUPHUB_TICKER_GOALS_NEXT");
constexpr u32 kCupTickerQualify = Id("CUPHUB_TICKER_QUALIFY");
constexpr u32 kCupTickerPlayoff = Id("CUPHUB_TICKER_PLAYOFF");
// The news of a cup match: another game's score as it stands and as it ended ({0} home team, {1} away team, {2}
// and {3} their goals), and the place a win or a loss gives a team of the match ({0} the team, {1} the place).
constexpr u32 kMatchNewsLiveScore = Id("MATCHNEWS_LIVE_SCORE");
constexpr u32 kMatchNewsFinalScore = Id("MATCHNEWS_FINAL_SCORE");
constexpr u32 kMatchNewsRankUp = Id("MATCHNEWS_RANK_UP");
constexpr u32 kMatchNewsRankDown = Id("MATCHNEWS_RANK_DOWN");
constexpr u32 kCupTickerCupOver = Id("CUPHUB_TICKER_CUP_OVER");
constexpr u32 kCupTickerResultsFirst = Id("CUPHUB_TICKER_RESULTS_FIRST");
constexpr u32 kCupTickerResultsNext = Id("CUPHUB_TICKER_RESULTS_NEXT");

// The trophy pages' texts. Cup page: cups won ({0}), wins and losses ({0}, {1}), the empty history, a history row
// ({0} month, {1} day, {2} year, {3} captain, {4} place) and the row of a cup left in a knockout round (the first
// four). Milestone page: the statistic ({0}), the count with the next level ({0} count, {1} threshold) by the level
// to reach (bronze, silver, gold), the held count ({0}), the description ({0}) and the thresholds ({0} bronze,
// {1} silver, {2} gold).
constexpr u32 kSpoilsTotalCups = Id("SPOILS_TOTAL_CUPS");
constexpr u32 kSpoilsWinLoss = Id("SPOILS_WIN_LOSS");
constexpr u32 kSpoilsNoHistory = Id("SPOILS_NO_HISTORY");
constexpr u32 kSpoilsHistoryRow = Id("SPOILS_HISTORY_ROW");
constexpr u32 kSpoilsHistoryKnockedOut = Id("SPOILS_HISTORY_KNOCKED_OUT");
constexpr u32 kMilestoneTotals = Id("MILESTONE_TOTALS");
constexpr u32 kMilestoneNextLevel[] = {Id("MILESTONE_NEXT_BRONZE"), Id("MILESTONE_NEXT_SILVER"),
                                       Id("MILESTONE_NEXT_GOLD")};
constexpr u32 kMilestoneHeld = Id("MILESTONE_HELD");
constexpr u32 kMilestoneDescription = Id("MILESTONE_DESCRIPTION");
constexpr u32 kMilestoneThresholds = Id("MILESTONE_THRESHOLDS");
// By milestone (veteran, sniper, striker, tactician, paramedic): the statistic's name, the lifetime count toward
// gold ({0} the count) and the trophy's description.
constexpr u32 kMilestoneStatNames[] = {Id("CUP_MILESTONEUPDATE_VETERAN"), Id("CUP_MILESTONEUPDATE_SNIPER"),
                                       Id("CUP_MILESTONEUPDATE_SUPERSTRIKER"), Id("CUP_MILESTONEUPDATE_TACTICIAN"),
                                       Id("CUP_MILESTONEUPDATE_PARAMEDIC")};
constexpr u32 kMilestoneProgress[] = {
    Id("CUP_MILESTONEUPDATE_VETERAN_DETAIL"), Id("CUP_MILESTONEUPDATE_SNIPER_DETAIL"),
    Id("CUP_MILESTONEUPDATE_SUPERSTRIKER_DETAIL"), Id("CUP_MILESTONEUPDATE_TACTICIAN_DETAIL"),
    Id("CUP_MILESTONEUPDATE_PARAMEDIC_DETAIL")};
constexpr u32 kMilestoneDescriptions[] = {Id("MILESTONE_DESC_VETERAN"), Id("MILESTONE_DESC_SNIPER"),
                                          Id("MILESTONE_DESC_STRIKER"), Id("MILESTONE_DESC_TACTICIAN"),
                                          Id("MILESTONE_DESC_PARAMEDIC")};

// The cup choice: each cup's explanation by trophy 0-7, followed by its format's line.
constexpr u32 kCupExplanations[] = {Id("CUPEXP_TONIC"),       Id("CUPEXP_FLOWER"),       Id("CUPEXP_AEGIS"),
                                    Id("CUPEXP_VORGATH"),     Id("CUPEXP_SUPER_TONIC"),  Id("CUPEXP_SUPER_FLOWER"),
                                    Id("CUPEXP_SUPER_AEGIS"), Id("CUPEXP_SUPER_VORGATH")};
constexpr u32 kCupFormatKnockout = Id("CUPEXP_KNOCKOUT");
constexpr u32 kCupFormatLeague = Id("CUPEXP_LEAGUE");

// The cup captain screen: the one-line description of each captain by team 0-8, and the ready step's ticker
// ({0} the cup's name).
constexpr u32 kCaptainDescriptions[] = {
    Id("CAPTAIN_DESC_VESSA"),   Id("CAPTAIN_DESC_BRUMM"),  Id("CAPTAIN_DESC_TANDRO"),
    Id("CAPTAIN_DESC_ZIBBO"),   Id("CAPTAIN_DESC_QUELLA"), Id("CAPTAIN_DESC_SKELVIN"),
    Id("CAPTAIN_DESC_GORRIK"),  Id("CAPTAIN_DESC_JORVEL"), Id("CAPTAIN_DESC_MYSTERY")};
constexpr u32 kCupStartTicker = Id("CUP_START_TICKER");

// The cup hub: the winner of a knockout ({0} the captain) and the round message's formats ({0} the round, {1} and
// {2} the teams).
constexpr u32 kStandingsWinner = Id("STANDINGS_WINNER");
constexpr u32 kCupHubRoundKnockout = Id("CUPHUB_ROUND_KNOCKOUT");
constexpr u32 kCupHubRoundLeague = Id("CUPHUB_ROUND_LEAGUE");
constexpr u32 kStandingsQuarter = Id("STANDINGS_QUARTER");
constexpr u32 kStandingsSemi = Id("STANDINGS_SEMI");
constexpr u32 kStandingsFinal = Id("STANDINGS_FINAL");

} // namespace FEStringIds
