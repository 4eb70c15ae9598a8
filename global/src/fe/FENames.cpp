// Name tables of the front end.
#include "global/src/fe/FENames.h"

#include "engine/global/src/core/zkDebug.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/fe/FEStringIds.h"

#include <iterator>
#include <strings.h>

// Maps the game's ids to file-name words, character classes and string ids, and maps words back to
// ids. The tables are indexed directly by enum value, so an entry's place is its meaning. Team and
// sidekick string ids take two steps, from id to character class and from class to the shared
// table of character names, while modes, trophies, ranks and stadiums go straight to Lookup.
// Lookup answers an index outside its table with a report and a placeholder string id.
const u8 MenuHighliteColour[4] = {0, 164, 227, 178};

// The array's size comes from NUM_TROPHIES, so a missing name would leave a null pointer at the
// end and still compile.
const char* const TROPHY_TEXTURE_FILENAMES[NUM_TROPHIES] = {
    "fe/trophies/cups_tonic",          "fe/trophies/cups_flower",         "fe/trophies/cups_aegis",
    "fe/trophies/cups_vorgath",        "fe/trophies/cups_super_tonic",    "fe/trophies/cups_super_flower",
    "fe/trophies/cups_super_aegis",    "fe/trophies/cups_super_vorgath",  "fe/trophies/cups_veteran",
    "fe/trophies/cups_sniper",         "fe/trophies/cups_super_striker",  "fe/trophies/cups_super_team",
    "fe/trophies/cups_skyvo"};

namespace {

// Read in both directions: GetTeamName indexes it and ConvertToTeamID searches it, so changing a
// word changes the file names built from it as well as the names recognised.
const char* const NameTeamTable[] = {"vessa", "brumm", "tandro", "zibbo", "quella", "skelvin", "gorrik", "jorvel",
                                     "mystery"};
static_assert(std::size(NameTeamTable) == NUM_TEAMS);
const char* const NameSidekickTable[] = {"puffet", "hobble", "bolter", "fessel"};
static_assert(std::size(NameSidekickTable) == NUM_SIDEKICKS);
constexpr const char* kMysterySidekickName = "myst_sidekick";

// Spells out the class for each team, so the class values need not follow the order of the team
// ids.
const eCharacterClass TeamID2CharacterClassTable[] = {VESSA,  BRUMM,  TANDRO, ZIBBO,  QUELLA,
                                                      SKELVIN, GORRIK, JORVEL, MYSTERY};
static_assert(std::size(TeamID2CharacterClassTable) == NUM_TEAMS);
const eCharacterClass SidekickID2CharacterClassTable[] = {PUFFET, HOBBLE, BOLTERS, FESSEL};
static_assert(std::size(SidekickID2CharacterClassTable) == NUM_SIDEKICKS);

// These tie the string-id tables to their enums by size. Where the size is the last value plus
// one, adding an enum value after it needs both a new entry and a new bound here.
static_assert(std::size(FEStringIds::kCharacterNames) == MYSTERY + 1);
static_assert(std::size(FEStringIds::kModeNames) == GM_TOURNAMENT + 1);
static_assert(std::size(FEStringIds::kStandingsNames) == GM_TOURNAMENT + 1);
static_assert(std::size(FEStringIds::kTrophyNames) == NUM_TROPHIES);
static_assert(std::size(FEStringIds::kRankNames) == 14);
static_assert(std::size(FEStringIds::kStadiumNames) == MAX_STADIUMS);

// The entry `index` of a string-id table, or "NOT_YET_DEFINED" with a report naming the table.
template <size_t N>
u32 Lookup(const u32 (&table)[N], s64 index, const char* what)
{
    // The index is compared as a signed 64-bit value, so a negative id fails the first test and
    // does not wrap to a large unsigned number. With 14 ranks, 13 is the last one accepted.
    if (index >= 0 && index < static_cast<s64>(N))
        return table[index];
    zkPrintf("Error: no %s name for %lld\n", what, static_cast<long long>(index));
    return FEStringIds::kNotYetDefined;
}

} // namespace

const char* GetTeamName(eTeamID team)
{
    if (team >= 0 && team < NUM_TEAMS)
        return NameTeamTable[team];
    zkPrintf("Error: no team word for team %d\n", static_cast<int>(team));
    return "";
}

const char* GetSidekickName(eSidekickID sidekick)
{
    // Tested before the table, which has no word for the mystery sidekick, so this id is answered
    // without a report.
    if (sidekick == SK_MYSTERY)
        return kMysterySidekickName;
    if (sidekick >= 0 && sidekick < NUM_SIDEKICKS)
        return NameSidekickTable[sidekick];
    zkPrintf("Error: no sidekick word for sidekick %d\n", static_cast<int>(sidekick));
    return "";
}

eTeamID ConvertToTeamID(const char* name)
{
    // The null test sits in the loop condition, so a null name runs no pass and falls through to
    // TEAM_INVALID. "ZIBBO" matches entry 3.
    for (s32 i = 0; name != nullptr && i < NUM_TEAMS; ++i)
        if (strcasecmp(name, NameTeamTable[i]) == 0)
            return static_cast<eTeamID>(i);
    return TEAM_INVALID;
}

eSidekickID ConvertToSidekickID(const char* name)
{
    for (s32 i = 0; name != nullptr && i < NUM_SIDEKICKS; ++i)
        if (strcasecmp(name, NameSidekickTable[i]) == 0)
            return static_cast<eSidekickID>(i);
    return SK_INVALID;
}

eCharacterClass ConvertToCharacterClass(eTeamID team)
{
    return team >= 0 && team < NUM_TEAMS ? TeamID2CharacterClassTable[team] : CHARACTER_CLASS_INVALID;
}

eCharacterClass ConvertToCharacterClass(eSidekickID sidekick)
{
    // The mystery sidekick shares the mystery captain's class, and so GetLOCSidekickName gives it
    // the same string id.
    if (sidekick == SK_MYSTERY)
        return MYSTERY;
    return sidekick >= 0 && sidekick < NUM_SIDEKICKS ? SidekickID2CharacterClassTable[sidekick]
                                                     : CHARACTER_CLASS_INVALID;
}

u32 GetLOCTeamName(eTeamID team)
{
    // An unknown team becomes CHARACTER_CLASS_INVALID first, so the report shows that class value
    // and not the team that was passed.
    return Lookup(FEStringIds::kCharacterNames, ConvertToCharacterClass(team), "team");
}

u32 GetLOCSidekickName(eSidekickID sidekick)
{
    return Lookup(FEStringIds::kCharacterNames, ConvertToCharacterClass(sidekick), "sidekick");
}

u32 GetLOCCharacterName(eTeamID team, bool superTeamName, bool hideLockedMystery)
{
    // The super team's name wins when both flags are set, because it is tested before the lock.
    if (team == TEAM_MYSTERY && superTeamName)
        return FEStringIds::kSuperTeamName;
    const GameInfoManager* info = GameInfoManager::s_pInstance;
    // Without a game info manager the mystery captain counts as locked.
    if (team == TEAM_MYSTERY && hideLockedMystery && (info == nullptr || !info->IsSuperTeamUnlocked()))
        return FEStringIds::kLockedMysteryName;
    return GetLOCTeamName(team);
}

u32 GetLOCModeName(eGameModes mode)
{
    return Lookup(FEStringIds::kModeNames, mode, "mode");
}

u32 GetLOCStandingsName(eGameModes mode)
{
    return Lookup(FEStringIds::kStandingsNames, mode, "standings");
}

u32 GetLOCTrophyName(eTrophyType trophy)
{
    return Lookup(FEStringIds::kTrophyNames, trophy, "trophy");
}

u32 GetLOCRank(int rank)
{
    return Lookup(FEStringIds::kRankNames, rank, "rank");
}

u32 GetStadiumStringID(eStadiumID stadium)
{
    return Lookup(FEStringIds::kStadiumNames, stadium, "stadium");
}
