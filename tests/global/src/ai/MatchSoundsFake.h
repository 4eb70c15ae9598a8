// A fake of the match's sounds for the match's own tests, installed for the whole test program: every request is
// recorded on zkCallTrace under the name and value the audio layer records it by (a player's "gStadGenSFX.Play"
// with the type, "Audio::FadeFilter" with the start, a character's "cCharacterSFX::Play", ...) and nothing plays
// (-1), as with the audio layer before its kit starts. Tests switch audio off with MatchSoundsFake::sbAudioOff.
#pragma once

#include "engine/global/src/core/zkCallTrace.h"
#include "global/src/ai/CharacterSounds.h"
#include "global/src/ai/MatchSounds.h"

#include <gtest/gtest.h>

namespace MatchSoundsFake {

inline bool sbAudioOff = false;

// The record names of each player's plays and stops, in MatchSoundPlayer's order (the trace keeps the pointers).
inline constexpr const char* kPlayRecords[] = {"gStadGenSFX.Play", "gCrowdSFX.Play", "gWorldSFX.Play",
                                               "gPowerupSFX.Play"};
inline constexpr const char* kStopRecords[] = {"gStadGenSFX.Stop", "gCrowdSFX.Stop", "gWorldSFX.Stop",
                                               "gPowerupSFX.Stop"};

inline void RecordOn(const char* const (&records)[4], MatchSoundPlayer player, u32 value)
{
    zkCallTrace::Record(records[static_cast<u32>(player)], static_cast<f32>(value));
}

// A character's player: the names and values the audio layer's player records, where it records.
inline constexpr SilentCharacterSounds::Records kCharacterRecords{"cCharacterSFX::SetSFX",
                                                                  "cCharacterSFX::Play",
                                                                  "cCharacterSFX::Stop",
                                                                  "cGameSFX::StopPlayingAllTrackedSFX",
                                                                  "cCharacterSFX::StopMovementLoop",
                                                                  "cCharacterSFX::PlayRandomWalkFootstep",
                                                                  "cCharacterSFX::PlayRandomCharDialogue",
                                                                  "cCharacterSFX::StopPlayingRandomCharDialogue"};

inline void Install()
{
    g_matchSounds.Play = [](MatchSoundPlayer player, const Audio::SoundAttributes& request) {
        RecordOn(kPlayRecords, player, request.mu_Type);
        return PlatAudio::GetSndIDError();
    };
    g_matchSounds.PlayType = [](MatchSoundPlayer player, eWorldSFX type, f32, f32, bool, f32) {
        RecordOn(kPlayRecords, player, type);
        return PlatAudio::GetSndIDError();
    };
    g_matchSounds.Stop = [](MatchSoundPlayer player, u32 type) { RecordOn(kStopRecords, player, type); };
    g_matchSounds.IsInited = [](MatchSoundPlayer) { return false; };
    g_matchSounds.PlayRandomReaction = [](CrowdReactionType, f32, f32, s32, f32) {
        zkCallTrace::Record("gCrowdSFX.Play");
        return PlatAudio::GetSndIDError();
    };
    g_matchSounds.StopSFX = [](u32 voice) {
        zkCallTrace::Record("Audio::StopSFX", static_cast<f32>(voice));
        return false;
    };
    g_matchSounds.IsSFXPlaying = [](u32) { return false; };
    g_matchSounds.FadeFilter = [](f32 start, f32, f32, f32) { zkCallTrace::Record("Audio::FadeFilter", start); };
    g_matchSounds.FadeFilterToFullStrength = [] { zkCallTrace::Record("Audio::FadeFilterToFullStrength"); };
    g_matchSounds.FadeFilterFromCurrentToZero = [] { zkCallTrace::Record("Audio::FadeFilterFromCurrentToZero"); };
    g_matchSounds.PlayWorldSFXbyStr = [](const char*, f32 volume, f32, bool, bool, const zkVector3*,
                                         const zkVector3*) {
        zkCallTrace::Record("Audio::PlayWorldSFXbyStr", volume);
        return PlatAudio::GetSndIDError();
    };
    g_matchSounds.StopWorldSFXbyStr = [](const char*) { zkCallTrace::Record("Audio::StopWorldSFXbyStr"); };
    g_matchSounds.PlayCharSFXbyStr = [](const char*, s32, f32 volume, f32, bool, const zkVector3*,
                                        const zkVector3*) {
        zkCallTrace::Record("Audio::PlayCharSFXbyStr", volume);
        return PlatAudio::GetSndIDError();
    };
    g_matchSounds.StopCharSFXbyStr = [](const char*, s32 charClass) {
        zkCallTrace::Record("Audio::StopCharSFXbyStr", static_cast<f32>(charClass));
    };
    g_matchSounds.ResetForNewGame = [] { zkCallTrace::Record("AudioLoader::ResetForNewGame"); };
    g_matchSounds.ResetForRematch = [] { zkCallTrace::Record("AudioLoader::ResetForRematch"); };
    g_matchSounds.IsAudioDisabled = [] { return sbAudioOff; };
    g_matchSounds.NewCharacterSounds = []() -> CharacterSounds* {
        return new SilentCharacterSounds(kCharacterRecords);
    };
}

// Installs the fake for one fixture's life and puts back what was installed before: a test program above the match
// takes it as its fixture's first base, so the fake is in place before the fixture makes its characters.
class Scoped {
public:
    Scoped() : mSaved(g_matchSounds) { Install(); }
    ~Scoped() { g_matchSounds = mSaved; }
    Scoped(const Scoped&) = delete;
    Scoped& operator=(const Scoped&) = delete;

private:
    MatchSounds mSaved;
};

// Installs the fake before the first test of the program.
class Environment : public ::testing::Environment {
public:
    void SetUp() override { Install(); }
    void TearDown() override { ResetMatchSounds(); }
};

} // namespace MatchSoundsFake
