// The option records: defaults, the two option files, and how audio settings reach the audio system.
#include "global/src/db/GameSettings.h"

#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkMemory.h"
#include "global/src/db/DbServices.h"

#include <initializer_list>
#include <cstring>
#include <new>

// Read whenever a GameplaySettings is constructed, so a later change does not reach records that
// already exist.
bool g_kiosk_Build = false;

namespace {

// A private store for one option file, so its keys never mix with the global configuration.
class OptionFile {
public:
    // The store is constructed in place in memory from zkMalloc, which is why the destructor has
    // to undo the two steps separately.
    explicit OptionFile(const char* path) : mpStore(new (zkMalloc(sizeof(Config), 8, false)) Config())
    {
        mpStore->LoadFromFile(path);
    }
    ~OptionFile()
    {
        // Placement new has no matching delete expression: the destructor is called by hand first,
        // then the block goes back to the allocator it came from.
        mpStore->~Config();
        zkFree(mpStore);
    }
    // A copy would hold the same pointer and release the store a second time.
    OptionFile(const OptionFile&) = delete;
    OptionFile& operator=(const OptionFile&) = delete;

    Config& operator*() { return *mpStore; }
    Config* operator->() { return mpStore; }

private:
    Config* mpStore;
};

// Compares the levels as the audio system gets them, in tenths: 8 against -1 is 0.8 against -0.1,
// so it counts as changed.
bool Changed(s32 level, s32 lastApplied)
{
    return static_cast<f32>(level) / 10.0f != static_cast<f32>(lastApplied) / 10.0f;
}

} // namespace

// Sets the chosen values only; nothing is heard until ApplySettings runs. A missing volume key
// gives 8, which is later sent as 0.8.
void AudioSettings::InitializeDefaults()
{
    OptionFile file("DefaultAudioOptions.ini");
    MusicVolume = file->Get<int>("Music Volume", 8);
    SFXVolume = file->Get<int>("SFX Volume", 8);
    VoiceVolume = file->Get<int>("Voice Volume", 8);
    const char* mode = file->Get<const char*>("Mode", "STEREO");
    // The match is exact and case-sensitive; with any other text Mode keeps the value it had.
    if (std::strcmp(mode, "STEREO") == 0)
        Mode = STEREO;
    else if (std::strcmp(mode, "MONO") == 0)
        Mode = MONO;
    else if (std::strcmp(mode, "DOLBY") == 0)
        Mode = DOLBY;
}

// Sends only what differs from the last values sent. Despite their names, the Default... fields
// hold those last values, not defaults, and each is updated right after its setting goes out, so a
// second call without changes does nothing.
void AudioSettings::ApplySettings()
{
    const DbServices& audio = g_dbServices;
    if (Changed(MusicVolume, DefaultMusicVolume)) {
        audio.SetMusicVolume(static_cast<f32>(MusicVolume) / 10.0f);
        DefaultMusicVolume = MusicVolume;
        audio.OnMasterVolumeChange(1); // VG_Music
    }
    if (Changed(SFXVolume, DefaultSFXVolume)) {
        const f32 volume = static_cast<f32>(SFXVolume) / 10.0f;
        audio.SetVolGroupVolume(1, volume, 0);
        audio.SetSFXVolume(volume);
        DefaultSFXVolume = SFXVolume;
        audio.OnMasterVolumeChange(2); // VG_SFX
    }
    if (Changed(VoiceVolume, DefaultVoiceVolume)) {
        const f32 volume = static_cast<f32>(VoiceVolume) / 10.0f;
        audio.SetVolGroupVolume(4, volume, 0);
        audio.SetVoiceVolume(volume);
        DefaultVoiceVolume = VoiceVolume;
        audio.OnMasterVolumeChange(3); // VG_Voice
    }
    if (Mode != DefaultMode) {
        switch (Mode) {
        case STEREO:
            audio.ActivateDPL2(false);
            audio.SetOutputMode(STEREO);
            break;
        case MONO:
            audio.ActivateDPL2(false);
            audio.SetOutputMode(MONO);
            break;
        case DOLBY:
            // The surround switch sets the output itself.
            audio.ActivateDPL2(true);
            break;
        default:
            break;
        }
        // Recorded even when the switch sent nothing, so a mode outside the three is not tried
        // again on the next call.
        DefaultMode = Mode;
    }
}

// Sets the last-applied fields to values no normal setting has: -1 differs from every level from 0
// up, and INVALID from the three modes. ApplySettings then sends everything, even if the levels
// are unchanged.
void AudioSettings::ForceApplySettings()
{
    DefaultMusicVolume = -1;
    DefaultSFXVolume = -1;
    DefaultVoiceVolume = -1;
    DefaultMode = INVALID;
    ApplySettings();
}

// The field order is the save format and must stay the same as in Read. The last-applied values
// are stored too, so after a Read, ApplySettings compares against the saved ones, not against what
// is playing; ForceApplySettings does not depend on them.
void AudioSettings::Write(zkBEWriter& out) const
{
    out.S32(MusicVolume);
    out.S32(SFXVolume);
    out.S32(VoiceVolume);
    out.S32(Mode);
    out.S32(DefaultMusicVolume);
    out.S32(DefaultSFXVolume);
    out.S32(DefaultVoiceVolume);
    out.S32(DefaultMode);
}

void AudioSettings::Read(zkBEReader& in)
{
    MusicVolume = in.S32();
    SFXVolume = in.S32();
    VoiceVolume = in.S32();
    Mode = static_cast<eAudioMode>(in.S32());
    DefaultMusicVolume = in.S32();
    DefaultSFXVolume = in.S32();
    DefaultVoiceVolume = in.S32();
    DefaultMode = static_cast<eAudioMode>(in.S32());
}

VisualSettings::VisualSettings()
{
    InitializeDefaults();
}

void VisualSettings::InitializeDefaults()
{
    mIsAutoZoomCamera = true;
    mCameraZoomLevel = 0.5f;
    // Comes from the global configuration, unlike the audio and power-up defaults, which have
    // their own option files.
    mIsWidescreen = Config::Global().Get<bool>("widescreen", false);
}

void VisualSettings::Write(zkBEWriter& out) const
{
    out.Bool(mIsAutoZoomCamera);
    // Three zero bytes fill each flag up to four, which keeps the float aligned and the record at
    // 12 bytes. Read skips the same gaps.
    out.Zero(3);
    out.F32(mCameraZoomLevel);
    out.Bool(mIsWidescreen);
    out.Zero(3);
}

void VisualSettings::Read(zkBEReader& in)
{
    mIsAutoZoomCamera = in.Bool();
    in.Skip(3);
    mCameraZoomLevel = in.F32();
    mIsWidescreen = in.Bool();
    in.Skip(3);
}

GameplaySettings::GameplaySettings() : VorgathAttackEnabled(!g_kiosk_Build) {}

// Two 32-bit values and four flags make 12 bytes, so no padding is needed; a new field would shift
// everything saved after it.
void GameplaySettings::Write(zkBEWriter& out) const
{
    out.S32(SkillLevel);
    out.S32(GameTime);
    out.Bool(PowerUps);
    out.Bool(Shoot2Score);
    out.Bool(VorgathAttackEnabled);
    out.Bool(RumbleEnabled);
}

void GameplaySettings::Read(zkBEReader& in)
{
    // The stored number is cast as it is, with no range check at this point.
    SkillLevel = static_cast<eSkillLevel>(in.S32());
    GameTime = in.S32();
    PowerUps = in.Bool();
    Shoot2Score = in.Bool();
    VorgathAttackEnabled = in.Bool();
    RumbleEnabled = in.Bool();
}

// A key missing from the file leaves its power-up switched on.
void PowerupSettings::InitializeDefaults()
{
    OptionFile file("DefaultPowerupOptions.ini");
    RedPucks = file->Get<bool>("Red Pucks", true);
    GreenPucks = file->Get<bool>("Green Pucks", true);
    BluePucks = file->Get<bool>("Blue Pucks", true);
    BarboPucks = file->Get<bool>("Barbo Pucks", true);
    Glowstar = file->Get<bool>("Glowstar", true);
    Twister = file->Get<bool>("Twister", true);
    Fusebugs = file->Get<bool>("Fusebugs", true);
    Slicks = file->Get<bool>("Slicks", true);
}

void PowerupSettings::Write(zkBEWriter& out) const
{
    // The order in this list is the byte order in the save, one byte per flag, and must match the
    // list in Read.
    for (bool flag : {RedPucks, GreenPucks, BluePucks, BarboPucks, Glowstar, Twister, Fusebugs, Slicks})
        out.Bool(flag);
}

void PowerupSettings::Read(zkBEReader& in)
{
    // Pointers are needed here: a list of plain bools would hold copies, and the values read would
    // never reach the members.
    for (bool* flag : {&RedPucks, &GreenPucks, &BluePucks, &BarboPucks, &Glowstar, &Twister, &Fusebugs, &Slicks})
        *flag = in.Bool();
}

void CheatSettings::Write(zkBEWriter& out) const
{
    out.S32(mCustomPowerups);
    out.Bool(mStunnedGoalies);
    out.Bool(mInfinitePowerups);
    out.Bool(mCheatTBD1Enabled);
    out.Bool(mCheatTBD2Enabled);
}

// Takes the fields in the order Write stored them: the 32-bit power-up choice first, then four
// single-byte flags, 8 bytes together.
void CheatSettings::Read(zkBEReader& in)
{
    mCustomPowerups = static_cast<CustomPowerups>(in.S32());
    mStunnedGoalies = in.Bool();
    mInfinitePowerups = in.Bool();
    mCheatTBD1Enabled = in.Bool();
    mCheatTBD2Enabled = in.Bool();
}
