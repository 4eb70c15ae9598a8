// Default upward services of the game database.
#include "global/src/db/DbServices.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/pad/GlobalPad.h"
#include "global/src/fe/FENames.h"

namespace {

bool PadIsConnected(int pad)
{
    if (pad < 0 || pad > 3)
        return false;
    cGlobalPad* p = cPadManager::GetPad(pad);
    return p != nullptr && p->IsConnected();
}

// Without the world there is no stadium to name.
const char* GetStadiumFilename(eStadiumID)
{
    return nullptr;
}

s32 TeamCharacterClass(eTeamID team)
{
    return ConvertToCharacterClass(team);
}

s32 SidekickCharacterClass(eSidekickID sidekick)
{
    return ConvertToCharacterClass(sidekick);
}

// Without the audio core there is nothing to set: the settings stay in the database.
void SetVolume(f32) {}
void SetVolGroupVolume(u32, f32, u32) {}
void OnMasterVolumeChange(s32) {}
void ActivateDPL2(bool) {}
void SetOutputMode(s32) {}

// Without the front end there is no screen to show.
void PushScene(s32 scene, s32, bool)
{
    zkPrintf("Error: scene %d pushed with no front end; ignored\n", static_cast<int>(scene));
}

void CreateMilestoneTrophyScene(s32 trophy, s32, bool)
{
    zkPrintf("Error: milestone page of trophy %d set up with no front end; ignored\n", static_cast<int>(trophy));
}

void SetHubAutoSave(bool)
{
    zkPrintf("Error: the cup hub's auto-save set with no front end; ignored\n");
}

// Without the match there is no player and no goal.
s32 TeamPlayerPad(s32 side, s32 player)
{
    zkCallTrace::Record("DbServices::TeamPlayerPad", static_cast<f32>(side * 5 + player));
    return -1;
}

s32 SideScore(s32 side)
{
    zkCallTrace::Record("DbServices::SideScore", static_cast<f32>(side));
    return 0;
}

s32 PlayerSide(const cPlayer*)
{
    zkCallTrace::Record("DbServices::PlayerSide");
    return -1;
}

s32 PlayerIndex(const cPlayer*)
{
    zkCallTrace::Record("DbServices::PlayerIndex");
    return -1;
}

const cPlayer* FielderPlayer(const cFielder*)
{
    zkCallTrace::Record("DbServices::FielderPlayer");
    return nullptr;
}

constexpr DbServices kDefaults = {PadIsConnected,  ConvertToTeamID, ConvertToSidekickID,  GetStadiumFilename,
                                  TeamCharacterClass, SidekickCharacterClass, GetTeamName, GetSidekickName,
                                  SetVolume,       SetVolume,       SetVolume,            SetVolGroupVolume,
                                  OnMasterVolumeChange, ActivateDPL2, SetOutputMode, PushScene,
                                  CreateMilestoneTrophyScene, SetHubAutoSave, TeamPlayerPad, SideScore,
                                  PlayerSide, PlayerIndex, FielderPlayer};

} // namespace

DbServices g_dbServices = kDefaults;

void ResetDbServices()
{
    g_dbServices = kDefaults;
}
