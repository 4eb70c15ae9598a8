// Default upward services of the game database.
#include "global/src/db/DbServices.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/pad/GlobalPad.h"

namespace {

bool PadIsConnected(int pad)
{
    if (pad < 0 || pad > 3)
        return false;
    cGlobalPad* p = cPadManager::GetPad(pad);
    return p != nullptr && p->IsConnected();
}

eTeamID ConvertToTeamID(const char*)
{
    zkCallTrace::Record("ConvertToTeamID");
    return TEAM_INVALID;
}

eSidekickID ConvertToSidekickID(const char*)
{
    zkCallTrace::Record("ConvertToSidekickID");
    return SK_INVALID;
}

const char* GetStadiumFilename(eStadiumID stadium)
{
    zkCallTrace::Record("WorldLoader::GetStadiumFilename", static_cast<f32>(stadium));
    return nullptr;
}

// The captain class of each team and the class of each sidekick kind (the character classes' numbers), until the
// front end's name tables land.
s32 TeamCharacterClass(eTeamID team)
{
    zkCallTrace::Record("ConvertToCharacterClass(team)", static_cast<f32>(team));
    static const s32 classes[] = {1, 2, 5, 6, 7, 9, 10, 11, 12}; // vessa ... the super team
    static_assert(sizeof(classes) / sizeof(classes[0]) == NUM_TEAMS);
    return team >= 0 && team < NUM_TEAMS ? classes[team] : -1;
}

s32 SidekickCharacterClass(eSidekickID sidekick)
{
    zkCallTrace::Record("ConvertToCharacterClass(sidekick)", static_cast<f32>(sidekick));
    static const s32 classes[] = {8, 4, 3, 0}; // puffet, hobble, bolters, fessel
    static_assert(sizeof(classes) / sizeof(classes[0]) == NUM_SIDEKICKS);
    if (sidekick == SK_MYSTERY)
        return 12;
    return sidekick >= 0 && sidekick < NUM_SIDEKICKS ? classes[sidekick] : -1;
}

// The teams' names in lower case, as effect and file names use them, until the localised names land.
const char* GetTeamName(eTeamID team)
{
    zkCallTrace::Record("GetTeamName", static_cast<f32>(team));
    static const char* const names[] = {"vessa", "brumm",  "tandro", "zibbo",  "quella",
                                        "skelvin", "gorrik", "jorvel", "mystery"};
    static_assert(sizeof(names) / sizeof(names[0]) == NUM_TEAMS);
    return team >= 0 && team < NUM_TEAMS ? names[team] : "";
}

const char* GetSidekickName(eSidekickID sidekick)
{
    zkCallTrace::Record("GetSidekickName", static_cast<f32>(sidekick));
    return nullptr;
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

void PushScene(s32 scene, s32, bool)
{
    zkCallTrace::Record("GameSceneManager::Push", static_cast<f32>(scene));
}

void CreateMilestoneTrophyScene(s32 trophy, s32, bool)
{
    zkCallTrace::Record("MilestoneTrophyScene::CreateTrophyScene", static_cast<f32>(trophy));
}

void SetHubAutoSave(bool on)
{
    zkCallTrace::Record("CupHubScene::mDoAutoSave", on ? 1.0f : 0.0f);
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
