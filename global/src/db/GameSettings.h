// The user's option records: audio, visual, gameplay, power-up and cheat settings. One set lives in the saved
// user record and every cup carries its own gameplay settings; their file form (big-endian, padding zero) is
// part of the save file.
#pragma once

#include "engine/global/src/core/zkEndian.h"

// The trade-show build: set once at start-up from the configuration key "kiosk_build".
extern bool g_kiosk_Build;

enum eSkillLevel : s32 { TRAINING = 0, ROOKIE = 1, PROFESSIONAL = 2, SUPERSTAR = 3, LEGEND = 4, NUM_SKILL_LEVELS = 5 };

enum CustomPowerups : s32 {
    CP_INVALID = -1,
    CP_OFF = 0,
    CP_EXPLOSIVE = 1,
    CP_FREEZING = 2,
    CP_PUCKS = 3,
    CP_GIANT = 4,
    CP_ENCHANCEMENT = 5,
    CP_LAST = 6
};

struct AudioSettings {
    enum eAudioMode : s32 { INVALID = -1, STEREO = 0, MONO = 1, DOLBY = 2 };
    static constexpr u32 kFileSize = 8 * 4;

    // Levels; the applied volume is level / 10.
    s32 MusicVolume = 8;
    s32 SFXVolume = 8;
    s32 VoiceVolume = 8;
    eAudioMode Mode = STEREO;
    // What ApplySettings last pushed; -1 forces the next push.
    s32 DefaultMusicVolume = 8;
    s32 DefaultSFXVolume = 8;
    s32 DefaultVoiceVolume = 8;
    eAudioMode DefaultMode = STEREO;

    // The three levels and the mode from "DefaultAudioOptions.ini"; missing keys give 8 and "STEREO", a mode
    // word other than "STEREO", "MONO" and "DOLBY" leaves the mode as it is.
    void InitializeDefaults();
    // Pushes each value that differs from what was last pushed, then remembers it.
    void ApplySettings();
    // Pushes every value.
    void ForceApplySettings();

    void Write(zkBEWriter& out) const;
    void Read(zkBEReader& in);
};

struct VisualSettings {
    static constexpr u32 kFileSize = 1 + 3 + 4 + 1 + 3;

    VisualSettings();
    // Auto-zoom on, zoom 0.5, widescreen from the configuration key "widescreen".
    void InitializeDefaults();

    bool mIsAutoZoomCamera = true;
    f32 mCameraZoomLevel = 0.5f;
    bool mIsWidescreen = false;

    void Write(zkBEWriter& out) const;
    void Read(zkBEReader& in);
};

struct GameplaySettings {
    static constexpr u32 kFileSize = 4 + 4 + 4;

    // Rookie, 300 seconds, everything on; the hazard's attack is off in the trade-show build.
    GameplaySettings();
    // The constructor's values are the user defaults.
    void InitializeDefaults() {}
    void OnSettingsUpdated() const {}

    eSkillLevel SkillLevel = ROOKIE;
    s32 GameTime = 300; // seconds
    bool PowerUps = true;
    bool Shoot2Score = true;
    bool VorgathAttackEnabled = true;
    bool RumbleEnabled = true;

    void Write(zkBEWriter& out) const;
    void Read(zkBEReader& in);
};

struct PowerupSettings {
    static constexpr u32 kFileSize = 8;

    // Each flag from "DefaultPowerupOptions.ini"; a missing key gives true.
    void InitializeDefaults();
    void OnSettingsUpdated() const {}

    bool RedPucks = true;
    bool GreenPucks = true;
    bool BluePucks = true;
    bool BarboPucks = true;
    bool Glowstar = true;
    bool Twister = true;
    bool Fusebugs = true;
    bool Slicks = true;

    void Write(zkBEWriter& out) const;
    void Read(zkBEReader& in);
};

struct CheatSettings {
    static constexpr u32 kFileSize = 4 + 4;

    void InitializeDefaults() { *this = CheatSettings(); }
    void OnSettingsUpdated() const {}

    CustomPowerups mCustomPowerups = CP_OFF;
    bool mStunnedGoalies = false;
    bool mInfinitePowerups = false;
    bool mCheatTBD1Enabled = false; // score tilt
    bool mCheatTBD2Enabled = false; // the captain's shoot-to-score always takes its third result

    void Write(zkBEWriter& out) const;
    void Read(zkBEReader& in);
};

static_assert(AudioSettings::kFileSize == 32);
static_assert(VisualSettings::kFileSize == 12);
static_assert(GameplaySettings::kFileSize == 12);
static_assert(PowerupSettings::kFileSize == 8);
static_assert(CheatSettings::kFileSize == 8);
