// The game's ids as names: the file-name words of captains' teams and sidekicks, their character classes, and
// the string ids of characters, modes, standings, trophies, ranks and stadiums. Every id outside its table is
// reported with an "Error: " line and answered with "" (words), -1 (ids and classes) or the "NOT_YET_DEFINED"
// string id. Compiled into the game database, which installs the converters as its name services.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "global/src/ai/AIEnums.h"
#include "global/src/db/GameIDs.h"
#include "global/src/db/UserInfo.h"

// The word of a team ("zibbo"); "" outside 0-8.
const char* GetTeamName(eTeamID team);
// The word of a sidekick ("puffet"); "myst_sidekick" for SK_MYSTERY; "" outside the table.
const char* GetSidekickName(eSidekickID sidekick);
// The id whose word equals `name` ignoring case; -1 when none (the mystery sidekick is not recognised).
eTeamID ConvertToTeamID(const char* name);
eSidekickID ConvertToSidekickID(const char* name);
// The character class; CHARACTER_CLASS_INVALID for an id without one (no report: callers ask freely).
eCharacterClass ConvertToCharacterClass(eTeamID team);
eCharacterClass ConvertToCharacterClass(eSidekickID sidekick);

// String ids.
u32 GetLOCTeamName(eTeamID team);
u32 GetLOCSidekickName(eSidekickID sidekick);
// TEAM_MYSTERY: the super team's name with `superTeamName`; the locked mystery captain with
// `hideLockedMystery` while the super team is not open; otherwise as GetLOCTeamName.
u32 GetLOCCharacterName(eTeamID team, bool superTeamName, bool hideLockedMystery);
u32 GetLOCModeName(eGameModes mode);        // modes 0-9
u32 GetLOCStandingsName(eGameModes mode);   // modes 0-9
u32 GetLOCTrophyName(eTrophyType trophy);   // trophies 0-12
u32 GetLOCRank(int rank);                   // ranks 0-13
u32 GetStadiumStringID(eStadiumID stadium); // stadiums 0-6

// The menus' highlight colour: the bytes 0, 164, 227, 178 in memory order.
extern const u8 MenuHighliteColour[4];

// The trophy pictures of art/fe/TrophiesUI.res by eTrophyType: the eight cups, then the five milestone trophies
// (whose bronze and silver versions add "_bronze" and "_silver" to the name).
extern const char* const TROPHY_TEXTURE_FILENAMES[NUM_TROPHIES];
