// The audio layer's entries of the match's sounds: the match's requests go to the effect players, the voices, the
// slow motion's filter fades, the by-name players and the loader's match state; the characters' sound players.
#include "global/src/ai/MatchSounds.h"
#include "global/src/audio/Audio.h"
#include "global/src/audio/AudioLoader.h"

namespace {

// Gives the match code its sounds through the g_matchSounds table of function pointers, which
// Audio::InstallMatchSounds fills. Requests that carry a MatchSoundPlayer go through Player, which
// turns the value into one of four global effect players, and PlayOn, PlayTypeOn, StopOn and
// IsPlayerInited then call that player. The other entries point straight at Audio and AudioLoader
// functions or at small wrappers around them. Nothing is stored here besides the table's pointers.
Audio::cWorldSFX& Player(MatchSoundPlayer player)
{
    switch (player) {
    case MatchSoundPlayer::Crowd:
        return Audio::gCrowdSFX;
    case MatchSoundPlayer::World:
        return Audio::gWorldSFX;
    case MatchSoundPlayer::Powerup:
        return gPowerupSFX;
    case MatchSoundPlayer::Stadium:
        // Leaves the switch for the return below it, so a value outside the enum also gets
        // gStadGenSFX and no path ends without a reference.
        break;
    }
    return Audio::gStadGenSFX;
}

u32 PlayOn(MatchSoundPlayer player, const Audio::SoundAttributes& request)
{
    return Player(player).Play(request);
}

u32 PlayTypeOn(MatchSoundPlayer player, eWorldSFX type, f32 volume, f32 delay, bool keepTrack, f32 panning)
{
    return Player(player).Play(type, volume, delay, keepTrack, panning);
}

void StopOn(MatchSoundPlayer player, u32 type)
{
    Player(player).Stop(type);
}

bool IsPlayerInited(MatchSoundPlayer player)
{
    return Player(player).IsInited();
}

u32 PlayCrowdReaction(CrowdReactionType reaction, f32 volume, f32 delay, s32 groupPriority, f32 volAdjustment)
{
    return Audio::gCrowdSFX.PlayRandomReaction(reaction, volume, delay, groupPriority, volAdjustment);
}

u32 PlayWorldByName(const char* name, f32 volume, f32 delay, bool is3D, bool keepTrack, const zkVector3* pPos,
                    const zkVector3* pDir)
{
    return Audio::PlayWorldSFXbyStr(name, volume, delay, is3D, keepTrack, pPos, pDir);
}

// The table holds functions, not variables, so this wrapper reads the flag at the time of each
// call and a later change of it is seen.
bool IsAudioDisabled()
{
    return AudioLoader::gbDisableAudio;
}

// Each call allocates a new player and keeps no pointer to it here, so its release is up to the
// receiver.
CharacterSounds* NewCharacterSounds()
{
    return new Audio::cCharacterSFX;
}

} // namespace

void Audio::InstallMatchSounds()
{
    g_matchSounds.Play = PlayOn;
    g_matchSounds.PlayType = PlayTypeOn;
    g_matchSounds.Stop = StopOn;
    g_matchSounds.IsInited = IsPlayerInited;
    g_matchSounds.PlayRandomReaction = PlayCrowdReaction;
    g_matchSounds.StopSFX = Audio::StopSFX;
    g_matchSounds.IsSFXPlaying = Audio::IsSFXPlaying;
    g_matchSounds.FadeFilter = Audio::FadeFilter;
    g_matchSounds.FadeFilterToFullStrength = Audio::FadeFilterToFullStrength;
    g_matchSounds.FadeFilterFromCurrentToZero = Audio::FadeFilterFromCurrentToZero;
    g_matchSounds.PlayWorldSFXbyStr = PlayWorldByName;
    g_matchSounds.StopWorldSFXbyStr = Audio::StopWorldSFXbyStr;
    g_matchSounds.PlayCharSFXbyStr = Audio::PlayCharSFXbyStr;
    g_matchSounds.StopCharSFXbyStr = Audio::StopCharSFXbyStr;
    g_matchSounds.ResetForNewGame = AudioLoader::ResetForNewGame;
    g_matchSounds.ResetForRematch = AudioLoader::ResetForRematch;
    g_matchSounds.IsAudioDisabled = IsAudioDisabled;
    g_matchSounds.NewCharacterSounds = NewCharacterSounds;
}
