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

const char* GetStadiumFilename(eStadiumID stadium)
{
    zkCallTrace::Record("WorldLoader::GetStadiumFilename", static_cast<f32>(stadium));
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

void SetMusicVolume(f32 volume)
{
    zkCallTrace::Record("AudioCore::SetMusicVolume", volume);
}

void SetSFXVolume(f32 volume)
{
    zkCallTrace::Record("AudioCore::SetSFXVolume", volume);
}

void SetVoiceVolume(f32 volume)
{
    zkCallTrace::Record("AudioCore::SetVoiceVolume", volume);
}

void SetVolGroupVolume(u32 group, f32 volume, u32)
{
    const char* name = group == 1 ? "Audio::SetVolGroupVolume(1)"
                       : group == 4 ? "Audio::SetVolGroupVolume(4)"
                                    : "Audio::SetVolGroupVolume";
    zkCallTrace::Record(name, volume);
}

void OnMasterVolumeChange(s32 volumeGroup)
{
    zkCallTrace::Record("TrackManager::OnMasterVolumeChange", static_cast<f32>(volumeGroup));
}

void ActivateDPL2(bool on)
{
    zkCallTrace::Record("AudioLoader::ActivateDPL2", on ? 1.0f : 0.0f);
}

void SetOutputMode(s32 mode)
{
    zkCallTrace::Record("Audio::SetOutputMode", static_cast<f32>(mode));
}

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

constexpr DbServices kDefaults = {PadIsConnected,  ConvertToTeamID, ConvertToSidekickID,  GetStadiumFilename,
                                  TeamCharacterClass, SidekickCharacterClass, GetTeamName, GetSidekickName,
                                  SetMusicVolume,  SetSFXVolume,    SetVoiceVolume,       SetVolGroupVolume,
                                  OnMasterVolumeChange, ActivateDPL2, SetOutputMode, PushScene,
                                  CreateMilestoneTrophyScene, SetHubAutoSave};

} // namespace

DbServices g_dbServices = kDefaults;

void ResetDbServices()
{
    g_dbServices = kDefaults;
}
