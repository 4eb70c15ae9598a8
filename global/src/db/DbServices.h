// The calls the game database makes upward, into subsystems that read the database and so cannot be linked
// from it: each owner installs its function at start-up. Until then the audio and world defaults do nothing (the
// stadium has no name), the front end's report an "Error: " line and do nothing, and the match's record their
// call on zkCallTrace and answer "none" (no player, no goals); IsConnected asks the pad manager, and the names are
// the front end's name tables (FENames.h, compiled into the database).
#pragma once

#include "global/src/db/GameIDs.h"

class cFielder;
class cPlayer;

struct DbServices {
    // The controller 0-3 is connected and enabled (the front-end input's answer).
    bool (*IsConnected)(int pad);
    // The team of a captain name and the sidekick kind of a sidekick name, ignoring case; -1 when unknown.
    eTeamID (*ConvertToTeamID)(const char* name);
    eSidekickID (*ConvertToSidekickID)(const char* name);
    // The level name of a stadium; null when there is none.
    const char* (*GetStadiumFilename)(eStadiumID stadium);
    // The character class of a team's captain and of a sidekick kind; -1 when there is none.
    s32 (*TeamCharacterClass)(eTeamID team);
    s32 (*SidekickCharacterClass)(eSidekickID sidekick);
    // The name words of a team and of a sidekick kind; null when there is none.
    const char* (*GetTeamName)(eTeamID team);
    const char* (*GetSidekickName)(eSidekickID sidekick);

    // Audio: the audio core's music, effect and voice volumes (0 to 1).
    void (*SetMusicVolume)(f32 volume);
    void (*SetSFXVolume)(f32 volume);
    void (*SetVoiceVolume)(f32 volume);
    // A volume group of the sound kit (1 effects, 4 voice) faded to `volume` over `fadeMs`.
    void (*SetVolGroupVolume)(u32 group, f32 volume, u32 fadeMs);
    // Tells the stream tracks that a master volume changed (VG_Music 1, VG_SFX 2, VG_Voice 3).
    void (*OnMasterVolumeChange)(s32 volumeGroup);
    // Matrix-encoded surround on or off.
    void (*ActivateDPL2)(bool on);
    // The sound kit's output: AudioSettings::STEREO or AudioSettings::MONO.
    void (*SetOutputMode)(s32 mode);

    // Front end: pushes a scene (kScene...) on the menu scene stack with a screen movement (kScreen...), on top of
    // or replacing the top.
    void (*PushScene)(s32 scene, s32 movement, bool replaceTop);
    // Sets up the milestone trophy page just pushed for a trophy, with its button bar (kButtonsAOnly); a page made
    // as new pops itself when confirmed and calls GameInfoManager::DetermineNextCupScreen.
    void (*CreateMilestoneTrophyScene)(s32 trophy, s32 buttons, bool isNew);
    // Sets the auto-save flag of the cup hub just pushed: it saves the game once it is shown.
    void (*SetHubAutoSave)(bool on);

    // The match, for the statistics: the controller (0-3) playing player `player` (0-4) of side `side` (0, 1), -1
    // when no controller does or there is no such player; the goals of a side (0 without a match).
    s32 (*TeamPlayerPad)(s32 side, s32 player);
    s32 (*SideScore)(s32 side);
    // The side (0, 1) and the number in its team (0-4) of a player an event record names, -1 when it has none; a
    // fielder an event record names, as a player.
    s32 (*PlayerSide)(const cPlayer* player);
    s32 (*PlayerIndex)(const cPlayer* player);
    const cPlayer* (*FielderPlayer)(const cFielder* fielder);
};

// The front end's scene numbers, screen movements and trophy-page buttons that the database uses.
inline constexpr s32 kSceneCupStandingsAnim = 18;
inline constexpr s32 kSceneSuperCupStandingsAnim = 21;
inline constexpr s32 kSceneCupSuperTeam = 26;
inline constexpr s32 kSceneMilestoneTrophy = 44;
inline constexpr s32 kScreenNothing = 0;
inline constexpr s32 kScreenForward = 1;
inline constexpr s32 kButtonsAOnly = 1;

// The installed services; owners replace single entries.
extern DbServices g_dbServices;

// Puts every entry back to its default (start-up of tests).
void ResetDbServices();
