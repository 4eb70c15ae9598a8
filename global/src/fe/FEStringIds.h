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

// The cup hub: the winner of a knockout ({0} the captain) and the round message's formats ({0} the round, {1} and
// {2} the teams).
constexpr u32 kStandingsWinner = Id("STANDINGS_WINNER");
constexpr u32 kCupHubRoundKnockout = Id("CUPHUB_ROUND_KNOCKOUT");
constexpr u32 kCupHubRoundLeague = Id("CUPHUB_ROUND_LEAGUE");
constexpr u32 kStandingsQuarter = Id("STANDINGS_QUARTER");
constexpr u32 kStandingsSemi = Id("STANDINGS_SEMI");
constexpr u32 kStandingsFinal = Id("STANDINGS_FINAL");

} // namespace FEStringIds
