// Platform audio: single effect voices, their controllers, the volume groups and the listener.
#include "engine/qorra/src/plataudio/PlatAudio_local.h"

#include <algorithm>
#include <cmath>

namespace PlatAudio {

u8 To7Bit(f32 v)
{
    // NaN fails both comparisons and takes the low end.
    const f32 level = v > 1.0f ? 1.0f : (v >= 0.0f ? v : 0.0f);
    return static_cast<u8>(std::lround(127.0f * level));
}

u32 BuildControllerList(f32 reverb, u16 pitch, bool filterOn, u16 filterFreq, SND_PARAMETER (&out)[kMaxControllers])
{
    u32 n = 0;
    if (reverb != 100.0f)
        out[n++] = {SND_CTRL_SEND_A, To7Bit(reverb)};
    if (pitch != 0x2000)
        out[n++] = {SND_CTRL_PITCH_BEND, std::min<u16>(pitch, 0x3FFF)};
    // The filter takes two entries, so a voice with reverb, pitch and filter fills all four places
    // of the array.
    if (filterOn) {
        out[n++] = {SND_CTRL_FILTER_SWITCH, 0x2000};
        out[n++] = {SND_CTRL_FILTER_FREQ, std::min<u16>(filterFreq, 0x3FFF)};
    }
    return n;
}

// ---- Voices -----------------------------------------------------------------------------------------------------

SND_VOICEID PlaySFX(const SFXStartInfo& info)
{
    const u8 volume = info.fVolume == 100.0f ? SND_OWN_VALUE : To7Bit(info.fVolume);
    // Maps a pan of -1..1 onto 0..1 first: -1 gives 0, 0 gives 64 and 1 gives 127.
    const u8 pan = info.fPan == 100.0f ? SND_OWN_VALUE : To7Bit(0.5f * (1.0f + info.fPan));
    SND_PARAMETER params[kMaxControllers];
    const SND_PARAMETER_INFO list{BuildControllerList(info.fVolReverb, info.uPitchBend, info.bActivateFilter,
                                                      info.filterFreq, params),
                                  params};
    // Effect ids are 16 bits in the kit; a wider one names no effect.
    const SND_FXID fx = info.uSFXID <= 0xFFFFu ? static_cast<SND_FXID>(info.uSFXID) : SND_FX_NONE;
    return sndFXStartParaInfo(fx, volume, pan, 0, &list);
}

bool StopSFX(SND_VOICEID voice)
{
    return voice != SND_ID_ERROR && sndFXKeyOff(voice);
}

bool IsSFXPlaying(SND_VOICEID voice)
{
    return sndFXCheck(voice) != SND_ID_ERROR;
}

void SetSFXVolume(SND_VOICEID voice, f32 volume)
{
    sndFXCtrl(voice, SND_CTRL_VOLUME, To7Bit(volume));
}

void SetSFXReverbVol(SND_VOICEID voice, f32 reverb)
{
    // Here 100 has to become an explicit 0: a running voice may already have a send level, and
    // leaving the value to the clamp would set the full 127.
    sndFXCtrl(voice, SND_CTRL_SEND_A, To7Bit(reverb == 100.0f ? 0.0f : reverb));
}

void SetPitchBendOnSFX(SND_VOICEID voice, u16 value)
{
    sndFXCtrl14(voice, SND_CTRL_PITCH_BEND, value);
}

void SetFilterFreqOnSFX(SND_VOICEID voice, u16 value)
{
    sndFXCtrl14(voice, SND_CTRL_FILTER_FREQ, std::min<u16>(value, 0x3FFF));
}

void SetMIDIControllerVal14Bit(SND_VOICEID voice, u8 controller, u16 value)
{
    sndFXCtrl14(voice, controller, value);
}

// ---- Volume groups ------------------------------------------------------------------------------------------

void SetVolGroupVolume(u8 groupMask, f32 volume, u16 milliseconds)
{
    sndVolume(To7Bit(volume), milliseconds, groupMask);
}

void SetSFXVolumeGroup(u32 effectId, u8 group)
{
    // The cast keeps the low 16 bits only, so without this test id 0x10005 would move effect 5
    // into the group.
    if (effectId <= 0xFFFFu)
        sndFXAssignVolGroup2FXId(static_cast<SND_FXID>(effectId), group);
}

// ---- Listener -------------------------------------------------------------------------------------------------

bool Add3DSFXListener(SND_LISTENER* pListener, const zkVector3& position, const zkVector3& direction,
                      const zkVector3& heading, const zkVector3& up, f32 frontDistance, f32 backDistance,
                      f32 volume, f32 volumePositionOffset, bool listenerFlag, f32 soundSpeed)
{
    const SND_FVECTOR pos = KitVector(position), dir = KitVector(direction), head = KitVector(heading),
                      upward = KitVector(up);
    // The kit's argument order differs from this function's: the sound speed comes before the
    // position offset, and the volume follows the flags.
    return sndAddListenerEx(pListener, &pos, &dir, &head, &upward, frontDistance, backDistance, soundSpeed,
                            volumePositionOffset, listenerFlag ? 1u : 0u, To7Bit(volume), nullptr);
}

bool Update3DSFXListener(SND_LISTENER* pListener, const zkVector3& position, const zkVector3& direction,
                         const zkVector3& heading, const zkVector3& up, f32 volume)
{
    const SND_FVECTOR pos = KitVector(position), dir = KitVector(direction), head = KitVector(heading),
                      upward = KitVector(up);
    return sndUpdateListener(pListener, &pos, &dir, &head, &upward, To7Bit(volume), nullptr);
}

bool Remove3DSFXListener(SND_LISTENER* pListener)
{
    return sndRemoveListener(pListener);
}

} // namespace PlatAudio
