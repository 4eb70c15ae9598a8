// The audio loader's sound groups: the bank's 43 groups, the permanent set on the primary stack, the front end's and
// the match's sets on the secondary stack, the stadium and surface groups with the stadium player's tables, the
// character groups, and the character players' tables by the stadium's floor.
#include "global/src/audio/AudioLoaderGroups.h"

#include "artbuild/source/SoundPropTables.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/qorra/src/plataudio/PlatAudio.h"
#include "global/src/ai/cPlayer.h"
#include "global/src/ai/cTeam.h"
#include "global/src/audio/Audio.h"
#include "global/src/audio/AudioLoader.h"
#include "global/src/db/DbServices.h"
#include "global/src/db/GameInfoManager.h"

#include <iterator>

namespace AudioLoaderGroups {
namespace {

// Keeps the table of sound groups and decides which of them sit on the kit's two stacks. A group
// is known by its position in this table, so the order is fixed: kStadiums, kCharGroups and the
// literal 0, 1 and 42 all index it. SetupSoundGroups fills in the kit ids first; Push then loads a
// group, and a stackEnum of 0 or more marks it as loaded. The stadium index picks the groups to
// load and also the floor, which selects each character's property table.
SndGroupData orvaneAudioGroups[kNumGroups + 1] = {
    {"GRPFE_Main_SFX"},          {"GRPFE_Char_SFX"},           {"GRPFE_Button_SFX"},
    {"GRPCrowd_Gen_SFX"},        {"GRPStad_Gen_SFX"},          {"GRPStad_Palace_SFX"},
    {"GRPStad_Ostvale_SFX"},     {"GRPStad_Underground_SFX"},  {"GRPStad_Tambo_SFX"},
    {"GRPStad_Jorvel_SFX"},      {"GRPStad_Super_SFX"},        {"GRPStad_Concrete_SFX"},
    {"GRPStad_Grass_SFX"},       {"GRPStad_Metal_SFX"},        {"GRPStad_Rubber_SFX"},
    {"GRPStad_Wood_SFX"},        {"GRPChar_Gen_SFX"},          {"GRPChar_Gnarlo_SFX"},
    {"GRPChar_Vessa_SFX"},       {"GRPChar_Brumm_SFX"},        {"GRPChar_Tandro_SFX"},
    {"GRPChar_ZIBBO_SFX"},       {"GRPChar_Quella_SFX"},       {"GRPChar_Skelvin_SFX"},
    {"GRPChar_Gorrik_SFX"},      {"GRPChar_Jorvel_SFX"},       {"GRPChar_Super_SFX"},
    {"GRPChar_Fessel_SFX"},      {"GRPChar_Hobble_SFX"},       {"GRPChar_Puffet_SFX"},
    {"GRPChar_Bolter_SFX"},      {"GRPChar_Vorgath_SFX"},      {"GRPPower_Up_Gen_SFX"},
    {"GRPPower_Up_Bana_SFX"},    {"GRPPower_Up_Bomb_SFX"},     {"GRPPower_Up_Mush_SFX"},
    {"GRPPower_Up_Puck_Freeze_SFX"}, {"GRPPower_Up_Puck_Green_SFX"}, {"GRPPower_Up_Puck_Red_SFX"},
    {"GRPPower_Up_Puck_Barbo_SFX"},  {"GRPPower_Up_Aegis_SFX"},      {"GRPPower_Up_Snapjaw_SFX"},
    {"GRPHUD_In_Game_FE_SFX"},   {}};

// Points at the table above rather than copying it, so a change to an entry is seen by the kit
// calls and by the checks here alike.
AudioFileData orvaneAudioFileData = [] {
    AudioFileData d;
    d.szPoolFile = "/audio/data/orvane.pool";
    d.szSampleFile = "/audio/data/orvane.samp";
    d.szProjectFile = "/audio/data/orvane.proj";
    d.szDirFile = "/audio/data/orvane.sdir";
    d.soundGroups = orvaneAudioGroups;
    d.numSoundGroups = kNumGroups;
    return d;
}();

s32 gLoadedStadiumGroup = -1, gLoadedSurfaceGroup = -1;
// An entry stays -1 when an equal captain or sidekick had already brought the group, so the four
// need not name every character's group.
s32 gLoadedCharGroups[4] = {-1, -1, -1, -1};  // home captain, away captain, home sidekick, away sidekick

// True only when the kit took the group. With audio not running it fails without a message; the
// failure text is a printf format that takes the group's number.
bool Push(u32 group, u32 stack, const char* failure)
{
    if (!Audio::IsInited())
        return false;
    if (PlatAudio::LoadSoundGroup(orvaneAudioFileData, group, stack, AudioLoader::gbStream))
        return true;
    if (failure != nullptr)
        zkPrintf(failure, static_cast<int>(group));
    return false;
}

struct StadiumSet {
    u32 surfaceGroup, stadiumGroup;
    // Addresses of the accessor globals, not their values, so an accessor is read when it is used
    // and not while this table is initialised.
    const SoundPropAccessor* const* surfaceTable;
    const SoundPropAccessor* const* stadiumTable;
    u32 surface;  // 0 grass, 1 metal, 2 concrete, 3 rubber, 4 wood
};
// Indexed by mStadiumIndex. Index 0 loads groups 11 (GRPStad_Concrete_SFX) and 6
// (GRPStad_Ostvale_SFX) and uses column 2 of the surface tables. Indices 3 and 6 share group 7 but
// differ in floor and stadium table.
const StadiumSet kStadiums[] = {
    {11, 6, &gpSTADCONCRETESoundPropAccessor, &gpSTADOSTVALESoundPropAccessor, 2},
    {12, 5, &gpSTADGRASSSoundPropAccessor, &gpSTADPALACESoundPropAccessor, 0},
    {15, 8, &gpSTADWOODSoundPropAccessor, &gpSTADTAMBOSoundPropAccessor, 4},
    {13, 7, &gpSTADMETALSoundPropAccessor, &gpSTADUNDERSoundPropAccessor, 1},
    {12, 9, &gpSTADGRASSSoundPropAccessor, &gpSTADCRATERSoundPropAccessor, 0},
    {14, 10, &gpSTADRUBBERSoundPropAccessor, &gpSTADVORGATHSoundPropAccessor, 3},
    {11, 7, &gpSTADCONCRETESoundPropAccessor, &gpSTADBATTLESoundPropAccessor, 2},
};

// The villain's character class.
constexpr s32 kVillainClass = 22;

// Character class 0-12 to its group.
constexpr u32 kCharGroups[] = {27, 18, 19, 30, 28, 20, 21, 22, 29, 23, 24, 25, 26};

// The columns run grass, metal, concrete, rubber, wood and have to match StadiumSet::surface, as
// that number picks the column.
#define ZK_SURFACES(NAME)                                                                                          \
    {                                                                                                              \
        &gp##NAME##GRASSSoundPropAccessor, &gp##NAME##METALSoundPropAccessor, &gp##NAME##CONCRETESoundPropAccessor, \
            &gp##NAME##RUBBERSoundPropAccessor, &gp##NAME##WOODSoundPropAccessor                                   \
    }
// Classes 0-12 by surface, then the goalkeepers' and the villain's.
SoundPropAccessor* const* const surfaceSoundPropTables[15][5] = {
    ZK_SURFACES(FESSEL), ZK_SURFACES(VESSA),  ZK_SURFACES(BRUMM),   ZK_SURFACES(BOLTER), ZK_SURFACES(HOBBLE),
    ZK_SURFACES(TANDRO), ZK_SURFACES(ZIBBO),  ZK_SURFACES(QUELLA),  ZK_SURFACES(PUFFET), ZK_SURFACES(SKELVIN),
    ZK_SURFACES(GORRIK), ZK_SURFACES(JORVEL), ZK_SURFACES(SUPER),   ZK_SURFACES(GNARLO), ZK_SURFACES(VORGATH)};
#undef ZK_SURFACES

// Null when there is no manager, so callers test the result before they read a stadium or a team.
const BasicGameInfo* CurrentGame()
{
    return GameInfoManager::Exists() ? GameInfoManager::Instance()->GetCurrentGameInfo() : nullptr;
}

void PushCharacterGroup(s32 cls, s32& loaded, bool captain, const char* failure)
{
    // Class 3 gives group 30, GRPChar_Bolter_SFX. Classes outside 0-12, including the -1 of a
    // lookup that is not installed, end here with a message.
    if (cls < 0 || cls >= static_cast<s32>(std::size(kCharGroups))) {
        zkPrintf(captain ? "A new captain needs to be added to GetCharacterSoundGroupFromCharClass()\n"
                         : "A new sidekick needs to be added to GetCharacterSoundGroupFromCharClass()\n");
        return;
    }
    const u32 group = kCharGroups[cls];
    if (orvaneAudioGroups[group].stackEnum >= 0)
        return;  // an equal captain or sidekick brought it already
    if (Push(group, 1, failure))
        loaded = static_cast<s32>(group);
}

} // namespace

AudioFileData& FileData()
{
    return orvaneAudioFileData;
}

void SetupSoundGroups()
{
    // A new start-up (the kit's stacks are empty): nothing is loaded, whatever an earlier run left in the table.
    for (u32 i = 0; i < kNumGroups && PlatAudio::GetNumGroupsOnStack(0) + PlatAudio::GetNumGroupsOnStack(1) == 0; ++i) {
        orvaneAudioGroups[i].stackEnum = -1;
        orvaneAudioGroups[i].uLoadOrder = -1;
    }
    // 0xFFFF stands for no id. Every entry gets it first because the loop below stops at the first
    // name it cannot find, which leaves the later ones without an id.
    for (u32 i = 0; i < kNumGroups; ++i)
        orvaneAudioGroups[i].groupID = 0xFFFF;
    for (u32 i = 0; i < kNumGroups; ++i) {
        const u32 id = AudioLoader::GetSFXIDFromStr(orvaneAudioGroups[i].szGroupName);
        // An unknown name comes back as 0xFFFFFFFF; 0xFFFF is refused too, since it would read as
        // no id.
        if (id > 0xFFFEu)
            break;
        orvaneAudioGroups[i].groupID = static_cast<u16>(id);
    }
}

void LoadPermanentSoundGroups()
{
    // A stack that already holds something counts as loaded, so a second call does not push the
    // groups twice.
    if (PlatAudio::GetNumGroupsOnStack(0) != 0)
        return;
    for (u32 group : kPermanentOrder)
        Push(group, 0, "Could not load permanent sound group %d onto primary sound stack.\n");
}

void LoadFEGroups()
{
    // Each group is checked on its own, so a repeated call pushes only what is absent.
    for (u32 group : {0u, 1u})
        if (orvaneAudioGroups[group].stackEnum < 0)
            Push(group, 1, "Could not load front-end sound group %d onto secondary sound stack.\n");
}

void UnloadFEGroups()
{
    if (!Audio::IsInited())
        return;
    // Group 1 goes before group 0, the reverse of the order in which LoadFEGroups pushes them.
    if (orvaneAudioGroups[1].stackEnum >= 0 && !PlatAudio::UnloadSoundGroup(orvaneAudioFileData, 1))
        zkPrintf("Could not unload SND_GROUP_FE_CHAR sound group from secondary sound stack.\n");
    if (orvaneAudioGroups[0].stackEnum >= 0 && !PlatAudio::UnloadSoundGroup(orvaneAudioFileData, 0))
        zkPrintf("Could not unload SND_GROUP_FE_MAIN sound group from secondary sound stack.\n");
}

void LoadStadiumSpecificSoundGroups(s32 stadium)
{
    if (stadium < 0 || stadium >= static_cast<s32>(std::size(kStadiums))) {
        zkPrintf("A new stadium needs to be added to AudioLoader::LoadInGameAudioData()\n");
        return;
    }
    const StadiumSet& s = kStadiums[stadium];
    if (Push(s.surfaceGroup, 1, "Could not load surface sound group %d onto secondary sound stack.\n"))
        gLoadedSurfaceGroup = static_cast<s32>(s.surfaceGroup);
    if (orvaneAudioGroups[s.stadiumGroup].stackEnum < 0 &&
        Push(s.stadiumGroup, 1, "Could not load stadium sound group %d onto secondary sound stack.\n"))
        gLoadedStadiumGroup = static_cast<s32>(s.stadiumGroup);
    // Both tables are bound even when a push failed, the floor's first and then the stadium's.
    Audio::gStadGenSFX.SetSFX(*s.surfaceTable);
    Audio::gStadGenSFX.SetSFX(*s.stadiumTable);
}

void LoadInGameAudioData()
{
    // This group depends on no match setting, so it is pushed even when there is no current game.
    Push(42, 1, "Could not load SND_GROUP_HUD_IN_GAME_FE sound group onto secondary sound stack.\n");
    const BasicGameInfo* game = CurrentGame();
    if (game == nullptr)
        return;
    LoadStadiumSpecificSoundGroups(game->mStadiumIndex);
    if (!AudioLoader::gbDisableReverb && !Audio::InitializeReverb(game->mStadiumIndex, 0))
        zkPrintf("AudioLoader::LoadInGameAudioData(), could not initialize reverb!\n");
    // A hook that is not installed gives -1, which PushCharacterGroup answers with a message
    // instead of a load.
    auto teamClass = [](eTeamID t) { return g_dbServices.TeamCharacterClass ? g_dbServices.TeamCharacterClass(t) : -1; };
    auto kickClass = [](eSidekickID k) {
        return g_dbServices.SidekickCharacterClass ? g_dbServices.SidekickCharacterClass(k) : -1;
    };
    PushCharacterGroup(teamClass(game->mTeamIndex[0]), gLoadedCharGroups[0], true,
                       "Could not load home captain sound group %d onto secondary sound stack.\n");
    // With class 1 on both sides, the home captain brings group 18 and records it; this call finds
    // it loaded and leaves the away entry at -1.
    PushCharacterGroup(teamClass(game->mTeamIndex[1]), gLoadedCharGroups[1], true,
                       "Could not load away captain sound group %d onto secondary sound stack.\n");
    PushCharacterGroup(kickClass(game->mSidekickIndex[0]), gLoadedCharGroups[2], false,
                       "Could not load home sidekick sound group %d onto secondary sound stack.\n");
    PushCharacterGroup(kickClass(game->mSidekickIndex[1]), gLoadedCharGroups[3], false,
                       "Could not load away sidekick sound group %d onto secondary sound stack.\n");
}

void UnloadInGameGroups()
{
    // Takes everything on the secondary stack, front-end groups included. The records below are
    // reset even when audio is not running.
    if (Audio::IsInited())
        PlatAudio::UnloadAllSoundGroupsOnStack(orvaneAudioFileData, 1);
    gLoadedStadiumGroup = gLoadedSurfaceGroup = -1;
    for (s32& g : gLoadedCharGroups)
        g = -1;
}

const SoundPropAccessor* GetSoundPropTableFromPlayerStadium(s32 stadium, s32 cls)
{
    if (stadium < 0 || stadium >= static_cast<s32>(std::size(kStadiums)))
        return nullptr;
    const u32 surface = kStadiums[stadium].surface;
    if (cls >= 0 && cls <= 12)
        return *surfaceSoundPropTables[cls][surface];
    // These classes share the GNARLO row: stadium 1 has surface 0, so class 15 there gets row 13,
    // column 0, the grass table.
    if (cls >= 13 && cls <= 21)
        return *surfaceSoundPropTables[13][surface];
    if (cls == kVillainClass)
        return *surfaceSoundPropTables[14][surface];
    return nullptr;
}

void SetupCharStadiumSoundTable()
{
    const BasicGameInfo* game = CurrentGame();
    if (AudioLoader::gbDisableAudio || game == nullptr)
        return;
    for (int side = 0; side < 2; ++side) {
        const cTeam* team = g_pTeams[side];
        if (team == nullptr)
            continue;
        // Both classes are looked up once a side, as they come from the game's settings and not
        // from the single players.
        const s32 captain = g_dbServices.TeamCharacterClass ? g_dbServices.TeamCharacterClass(game->mTeamIndex[side]) : -1;
        const s32 kick =
            g_dbServices.SidekickCharacterClass ? g_dbServices.SidekickCharacterClass(game->mSidekickIndex[side]) : -1;
        for (int i = 0; i < 5; ++i) {
            cPlayer* p = team->GetPlayer(i);
            if (p == nullptr || p->m_pCharacterSFX == nullptr)
                continue;
            // The goalkeeper test comes first and uses the player's own class; otherwise slot 0 is
            // the captain and the rest are sidekicks. With captain class 2 and sidekick class 8,
            // slot 0 gets row 2 and the other field players row 8.
            const s32 cls = p->m_eClassType == GOALIE ? static_cast<s32>(p->m_eCharacterClass) : i == 0 ? captain : kick;
            // A class or stadium without a table leaves the player's present one in place.
            if (const SoundPropAccessor* table = GetSoundPropTableFromPlayerStadium(game->mStadiumIndex, cls))
                p->m_pCharacterSFX->SetSFX(table);
        }
    }
}

// Looks up the fixed class 22, and so row 14, whatever class the player itself carries.
void SetupVorgathStadiumSoundTable(Audio::cCharacterSFX& player)
{
    const BasicGameInfo* game = CurrentGame();
    if (game == nullptr)
        return;
    if (const SoundPropAccessor* table = GetSoundPropTableFromPlayerStadium(game->mStadiumIndex, kVillainClass))
        player.SetSFX(table);
}

// Gives -1 until LoadStadiumSpecificSoundGroups has pushed a stadium group, and again after
// UnloadInGameGroups.
s32 LoadedStadiumGroup()
{
    return gLoadedStadiumGroup;
}
s32 LoadedSurfaceGroup()
{
    return gLoadedSurfaceGroup;
}

} // namespace AudioLoaderGroups
