// Effect voices, their controllers, the volume groups, and the 3D emitters and listener that steer voices.
#include "platform/snd/snd_local.h"

#include "platform/ar/AR.h"
#include "platform/os/OS.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>

namespace {

constexpr f32 kPi = 3.14159265f;

// Controllers whose parameter values are taken as 0 to 0x3FFF; ApplyParams treats the others as 0
// to 127.
bool Is14Bit(u8 ctrl)
{
    return ctrl == SND_CTRL_FILTER_FREQ || ctrl == SND_CTRL_FILTER_SWITCH || ctrl == SND_CTRL_PITCH_BEND;
}

// Only masks out the low byte; whether the slot exists and still holds that voice is for FindVoice
// to tell.
u32 SlotOf(SND_VOICEID vid)
{
    return vid & 0xFFu;
}

// Gives null once the voice has ended, and also when its slot has gone to a newer voice, since
// each start takes a new serial.
sndVoice* FindVoice(SND_VOICEID vid)
{
    if (vid == SND_ID_ERROR || SlotOf(vid) >= SND_MAX_VOICES)
        return nullptr;
    sndVoice& v = sndCore().mVoices[SlotOf(vid)];
    return v.mActive && v.mSerial == (vid >> 8) ? &v : nullptr;
}

// The reverse of FindVoice's split: serial 3 in slot 5 gives 0x305.
SND_VOICEID IdOf(u32 slot)
{
    return (sndCore().mVoices[slot].mSerial << 8) | slot;
}

// A value sent to a controller, at that controller's own width.
void ApplyCtrl(sndVoice& v, u8 ctrl, u16 value14)
{
    // Values arrive 14 bits wide; the 7-bit controllers keep the top half, so 0x2000 becomes 64.
    const u8 value7 = static_cast<u8>(std::min<u16>(value14 >> 7, 127));
    switch (ctrl) {
    case SND_CTRL_VOLUME: v.mVolume = value7; break;
    case SND_CTRL_SEND_A: v.mSendA = value7; break;
    case SND_CTRL_SEND_B: v.mSendB = value7; break;
    case SND_CTRL_PITCH_BEND: v.mBend = value14; break;
    case SND_CTRL_FILTER_FREQ: v.mFilter = value14; break;
    // On from the middle of the range upwards, which is 64 for a value sent in 7 bits.
    case SND_CTRL_FILTER_SWITCH: v.mFilterOn = value14 >= 0x2000; break;
    default: break;  // other controllers are kept by nobody
    }
}

void ApplyParams(sndVoice& v, const SND_PARAMETER* p, u32 count)
{
    // 7-bit values are widened so that ApplyCtrl shifts them back unchanged: 127 becomes 0x3F80
    // and then 127 again. Entries apply in order, so the last one for a controller wins. With a
    // count of 0 the pointer is not read.
    for (u32 i = 0; i < count; ++i)
        ApplyCtrl(v, p[i].mCtrl, Is14Bit(p[i].mCtrl) ? std::min<u16>(p[i].mValue, 0x3FFF)
                                                     : static_cast<u16>(std::min<u16>(p[i].mValue, 127) << 7));
}

// A voice slot for a newcomer of `priority`: a free one, else the oldest of the lowest priority when that is
// not above the newcomer's. -1 when the newcomer is refused.
s32 TakeSlot(u8 priority, bool maySteal)
{
    sndCoreState& core = sndCore();
    s32 victim = -1;
    // Only the first mVoiceCount slots are handed out. A free one ends the search at once, so a
    // voice is stolen only when all of these are busy.
    for (u32 i = 0; i < core.mVoiceCount; ++i) {
        const sndVoice& v = core.mVoices[i];
        if (!v.mActive)
            return static_cast<s32>(i);
        if (victim < 0) {
            victim = static_cast<s32>(i);
            continue;
        }
        const sndVoice& w = core.mVoices[victim];
        // Among voices of priority 5 started 9th, 5 started 3rd and 7 started 1st, the second is
        // the victim. A newcomer of priority 5 takes its slot; one of priority 4 is refused.
        if (v.mPriority < w.mPriority || (v.mPriority == w.mPriority && v.mStartOrder < w.mStartOrder))
            victim = static_cast<s32>(i);
    }
    if (!maySteal || victim < 0 || core.mVoices[victim].mPriority > priority)
        return -1;
    sndLog("steal v%d", victim);
    sndVoiceEnd(static_cast<u32>(victim));
    return victim;
}

SND_VOICEID StartVoice(SND_FXID fx, u8 volume, u8 pan, const SND_PARAMETER* pParams, u32 count, s32 emitter,
                       bool maySteal)
{
    sndCoreState& core = sndCore();
    const sndGroup* group = nullptr;
    // The effect is looked up before a slot is taken, so an unknown effect cannot cost a playing
    // voice its slot.
    const sndEffectEntry* entry = core.mInstalled ? sndFindEffect(fx, &group) : nullptr;
    if (entry == nullptr)
        return SND_ID_ERROR;
    const s32 slot = TakeSlot(entry->mFx.mPriority, maySteal);
    if (slot < 0)
        return SND_ID_ERROR;
    sndVoice& v = core.mVoices[slot];
    v = sndVoice{};
    v.mActive = true;
    core.mVoiceSerial = (core.mVoiceSerial + 1) & 0xFFFFFFu;
    if (core.mVoiceSerial == 0 || core.mVoiceSerial == 0xFFFFFFu)  // keep ids clear of SND_ID_ERROR
        core.mVoiceSerial = 1;
    // The mixer compares this serial with the one its source last played, so a new voice in a
    // reused slot restarts the source even if the old one ended within the same block.
    v.mSerial = core.mVoiceSerial;
    v.mStartOrder = ++core.mStartCounter;
    v.mFx = fx;
    v.mpGroup = group;
    v.mpSample = entry->mpSample;
    v.mPriority = entry->mFx.mPriority;
    // A group set through sndFXAssignVolGroup2FXId goes before the effect's own.
    const auto over = core.mGroupOverride.find(fx);
    v.mGroupBit = over != core.mGroupOverride.end() ? over->second : entry->mFx.mGroup;
    v.mBendRange = entry->mFx.mBendRange;
    // SND_OWN_VALUE must be tested before clamping, or it could no longer be told from a plain
    // volume.
    v.mVolume = volume == SND_OWN_VALUE ? entry->mFx.mVolume : std::min<u8>(volume, 127);
    v.mPan = pan == SND_OWN_VALUE ? entry->mFx.mPan : std::min<u8>(pan, 127);
    // The emitter's slot, or -1 for a voice steered by its pan.
    v.mEmitter = emitter;
    // Applied last, so a volume controller among the parameters replaces the volume set above.
    ApplyParams(v, pParams, count);
    return IdOf(static_cast<u32>(slot));
}

// The handle's low byte is the slot plus one, so a handle of 0 belongs to no emitter. The serial
// above it rules out an emitter whose slot has since been reused.
sndEmitterState* FindEmitter(const SND_EMITTER* pEm, u32* pSlot = nullptr)
{
    if (pEm == nullptr || (pEm->mHandle & 0xFFu) == 0 || (pEm->mHandle & 0xFFu) > SND_MAX_EMITTERS)
        return nullptr;
    const u32 slot = (pEm->mHandle & 0xFFu) - 1;
    sndEmitterState& e = sndCore().mEmitters[slot];
    if (!e.mActive || e.mSerial != (pEm->mHandle >> 8))
        return nullptr;
    if (pSlot != nullptr)
        *pSlot = slot;
    return &e;
}

f32 Dot(const SND_FVECTOR& a, const SND_FVECTOR& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

SND_FVECTOR Sub(const SND_FVECTOR& a, const SND_FVECTOR& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

SND_FVECTOR Normal(const SND_FVECTOR& a)
{
    // A vector too short to have a direction gives an empty one instead of a division by zero.
    const f32 len = std::sqrt(Dot(a, a));
    return len > 1e-6f ? SND_FVECTOR{a.x / len, a.y / len, a.z / len} : SND_FVECTOR{};
}

// Measured from the listener's stored position, whether or not a listener is active.
f32 Distance(const sndEmitterState& e)
{
    const SND_FVECTOR rel = Sub(e.mPos, sndCore().mListener.mPos);
    return std::sqrt(Dot(rel, rel));
}

void EndEmitter(sndEmitterState& e)
{
    // The voice has to end with its emitter: it refers to the emitter by slot, and PrepareVoice
    // would go on reading that slot. The lookup keeps a newer voice in the same voice slot from
    // being ended instead.
    if (FindVoice(e.mVoice) != nullptr)
        sndVoiceEnd(SlotOf(e.mVoice));
    e.mActive = false;
    e.mVoice = SND_ID_ERROR;
    e.mParams.clear();
}

// Per block: a restartable emitter silences its voice out of range and restarts it back in range (when a voice
// is free); any other emitter ends with its voice.
void UpdateEmitter(u32 slot)
{
    sndEmitterState& e = sndCore().mEmitters[slot];
    const bool playing = FindVoice(e.mVoice) != nullptr;
    const bool inRange = Distance(e) <= e.mMaxDist;
    // Such an emitter is not cut off by distance; beyond its maximum distance it plays on at its
    // minimum volume until the voice ends.
    if ((e.mFlags & SND_EMITTER_RESTARTABLE) == 0) {
        if (!playing)
            EndEmitter(e);
        return;
    }
    if (playing && !inRange) {
        sndVoiceEnd(SlotOf(e.mVoice));
        e.mVoice = SND_ID_ERROR;
    } else if (!playing && inRange) {
        // Started without stealing, and tried again each block while in range. A sample that has
        // played out in range is started again the same way.
        e.mVoice = StartVoice(e.mFx, SND_OWN_VALUE, SND_OWN_VALUE, e.mParams.data(),
                              static_cast<u32>(e.mParams.size()), static_cast<s32>(slot), false);
    }
}

// Gain, pitch and direction of a voice for this block.
void PrepareVoice(sndVoice& v)
{
    const sndCoreState& core = sndCore();
    f32 gain = v.mVolume / 127.0f;
    // The group is a single bit, and its position picks the gain: 0x04 picks gain 2. Zero has no
    // set bit and would give an index beyond the groups, so it means no group gain.
    if (v.mGroupBit != 0)
        gain *= core.mGroupGain[std::countr_zero(v.mGroupBit)];
    // The bend is centred on 0x2000 and scaled by a range in semitones: with a range of 12, 0x3000
    // is half of an octave up, a pitch of about 1.41.
    f32 pitch = std::exp2((static_cast<f32>(v.mBend) - 0x2000) / 0x2000 * v.mBendRange / 12.0f);
    if (v.mEmitter < 0) {
        // Pan 64 is straight ahead at (0, 0, -1) and 127 is fully right at (1, 0, 0). Pan 0 would
        // come out at about -91 degrees and is held at -90.
        const f32 az = std::clamp((v.mPan - 64.0f) / 63.0f * 90.0f, -90.0f, 90.0f) * kPi / 180.0f;
        v.mDir[0] = std::sin(az);
        v.mDir[1] = 0;
        v.mDir[2] = -std::cos(az);
    } else {
        const sndEmitterState& e = core.mEmitters[v.mEmitter];
        const sndListenerState& l = core.mListener;
        const f32 d = Distance(e);
        // A maximum distance of 0 counts as fully away, which avoids dividing by it.
        const f32 ratio = e.mMaxDist > 0 ? std::min(d / e.mMaxDist, 1.0f) : 1.0f;
        // Falls in a straight line with distance: with volumes 120 and 20, an emitter at half the
        // maximum distance plays at 70.
        const f32 vol = e.mMaxVol - (f32(e.mMaxVol) - e.mMinVol) * ratio;
        gain *= vol / 127.0f * (l.mVolume / 127.0f);
        const SND_FVECTOR rel = Sub(e.mPos, l.mPos);
        const SND_FVECTOR fwd = Normal(l.mHeading), up = Normal(l.mUp);
        // Forward cross up: facing (0, 0, -1) with up (0, 1, 0), right comes out as (1, 0, 0).
        // Swapping the operands would mirror left and right.
        const SND_FVECTOR right = Normal({fwd.y * up.z - fwd.z * up.y, fwd.z * up.x - fwd.x * up.z,
                                          fwd.x * up.y - fwd.y * up.x});
        // The offset in the listener's own axes. Ahead is negative z, as OpenAL has it, hence the
        // minus sign.
        const SND_FVECTOR dir = Normal({Dot(rel, right), Dot(rel, up), -Dot(rel, fwd)});
        // An emitter at the listener's own position has no direction and is placed straight ahead.
        const bool none = dir.x == 0 && dir.y == 0 && dir.z == 0;
        v.mDir[0] = none ? 0 : dir.x;
        v.mDir[1] = none ? 0 : dir.y;
        v.mDir[2] = none ? -1 : dir.z;
        // The distance check makes sure that there is a direction to measure the speeds along.
        if ((e.mFlags & SND_EMITTER_DOPPLER) != 0 && d > 1e-6f && l.mSoundSpeed > 0) {
            const SND_FVECTOR u = Normal(Sub(l.mPos, e.mPos));
            const f32 c = l.mSoundSpeed;
            // Both mDir vectors act as velocities in the units of the sound speed, measured along
            // the line from emitter to listener. With a sound speed of 340 and an emitter closing
            // in at 34 on a still listener, the shift is 340 / 306, about 1.11.
            const f32 den = c - Dot(e.mDir, u);
            // An emitter approaching at the speed of sound or faster leaves no positive divisor,
            // so it gets the upper limit directly.
            const f32 shift = den > 0 ? (c - Dot(l.mDir, u)) / den : 2.0f;
            pitch *= std::clamp(shift, 0.5f, 2.0f);
        }
    }
    v.mGain = gain;
    v.mPitch = pitch;
}

} // namespace

// Only marks the slot free. The id stops resolving at once, the mixer stops its source when it
// next syncs voices, and an emitter notices in UpdateEmitter.
void sndVoiceEnd(u32 slot)
{
    sndVoice& v = sndCore().mVoices[slot];
    v.mActive = false;
}

void sndVoicesEndGroup(const sndGroup* pGroup)
{
    // A playing voice holds pointers to its group and sample that later blocks follow, so this has
    // to run before the group's data goes away.
    for (u32 i = 0; i < SND_MAX_VOICES; ++i)
        if (sndCore().mVoices[i].mActive && sndCore().mVoices[i].mpGroup == pGroup)
            sndVoiceEnd(i);
}

void sndEmittersClear()
{
    // Handles still held by callers stop resolving, because their slots are no longer active.
    for (sndEmitterState& e : sndCore().mEmitters)
        if (e.mActive)
            EndEmitter(e);
}

// Order matters: the group gains move first, then the emitters start or end voices, and the gains
// and directions are worked out last. A voice that an emitter starts here is thus ready for this
// same block.
void sndVoicesPrepareBlock()
{
    sndCoreState& core = sndCore();
    for (u32 g = 0; g < 8; ++g) {
        if (core.mGroupGain[g] == core.mGroupTarget[g])
            continue;
        core.mGroupGain[g] += core.mGroupStep[g];
        // Snaps to the target once the step has reached or passed it, rising or falling, so that
        // rounding cannot carry a fade beyond its end.
        if ((core.mGroupStep[g] >= 0) == (core.mGroupGain[g] >= core.mGroupTarget[g]))
            core.mGroupGain[g] = core.mGroupTarget[g];
    }
    for (u32 i = 0; i < SND_MAX_EMITTERS; ++i)
        if (core.mEmitters[i].mActive)
            UpdateEmitter(i);
    for (sndVoice& v : core.mVoices)
        if (v.mActive)
            PrepareVoice(v);
}

void sndVoicesAdvanceBlock()
{
    sndCoreState& core = sndCore();
    for (u32 i = 0; i < SND_MAX_VOICES; ++i) {
        sndVoice& v = core.mVoices[i];
        if (!v.mActive)
            continue;
        const sndBankSample& s = v.mpSample->mInfo;
        // Counted in the sample's own samples: one at 16 kHz with pitch 1 moves 80 per block of
        // 160 frames at 32 kHz. The position is kept without asking the mixer, so voices also end
        // when nothing is rendered.
        v.mPos += f64(s.mRate) / SND_MIX_RATE * v.mPitch * SND_BLOCK_FRAMES;
        if (s.mLoopLength > 0) {
            const f64 loopEnd = f64(s.mLoopStart) + s.mLoopLength;
            // With a loop from 100 of length 50, position 163 goes back to 113. The remainder also
            // copes with a block that runs through a short loop several times.
            if (v.mPos >= loopEnd)
                v.mPos = s.mLoopStart + std::fmod(v.mPos - s.mLoopStart, f64(s.mLoopLength));
        } else if (v.mPos >= s.mCount) {
            // A voice without a loop is over once its position reaches the sample's length.
            sndLog("end v%u", i);
            sndVoiceEnd(i);
        }
    }
}

// ---- Voices -----------------------------------------------------------------------------------------------

SND_VOICEID sndFXStartParaInfo(SND_FXID fx, u8 volume, u8 pan, SND_STUDIO studio, const SND_PARAMETER_INFO* pInfo)
{
    const AIInterruptLock lock;
    // A missing block or list counts as no parameters, so neither the start nor the log below
    // follows a null pointer.
    const u32 count = pInfo != nullptr && pInfo->mpParams != nullptr ? pInfo->mCount : 0;
    // Belongs to no emitter and may steal a slot from a voice of equal or lower priority.
    const SND_VOICEID vid = StartVoice(fx, volume, pan, count != 0 ? pInfo->mpParams : nullptr, count, -1, true);
    char params[160] = "";
    size_t used = 0;
    // snprintf returns the length it wanted, so a full buffer pushes the count past its size; the
    // loop test then stops before the remaining size would wrap around.
    for (u32 i = 0; i < count && used < sizeof(params); ++i)
        used += static_cast<size_t>(std::snprintf(params + used, sizeof(params) - used, "%s%u=%u", i != 0 ? " " : "",
                                                  pInfo->mpParams[i].mCtrl, pInfo->mpParams[i].mValue));
    if (vid == SND_ID_ERROR)
        sndLog("sndFXStartParaInfo(%u, %u, %u, %u, [%s]) = none", fx, volume, pan, studio, params);
    else
        sndLog("sndFXStartParaInfo(%u, %u, %u, %u, [%s]) = v%u", fx, volume, pan, studio, params, SlotOf(vid));
    return vid;
}

SND_VOICEID sndFXCheck(SND_VOICEID vid)
{
    const AIInterruptLock lock;
    // Hands the id back while its voice plays, so a caller can overwrite its stored id with the
    // result.
    return FindVoice(vid) != nullptr ? vid : SND_ID_ERROR;
}

bool sndFXKeyOff(SND_VOICEID vid)
{
    const AIInterruptLock lock;
    const bool ok = FindVoice(vid) != nullptr;
    // The voice ends at once, with no release phase.
    if (ok)
        sndVoiceEnd(SlotOf(vid));
    sndLog("sndFXKeyOff(v%u) = %d", SlotOf(vid), ok);
    return ok;
}

bool sndHostEndVoice(SND_VOICEID vid)
{
    const AIInterruptLock lock;
    const bool ok = FindVoice(vid) != nullptr;
    if (ok) {
        // Logged with the same words as a voice that plays out by itself in sndVoicesAdvanceBlock.
        sndLog("end v%u", SlotOf(vid));
        sndVoiceEnd(SlotOf(vid));
    }
    return ok;
}

bool sndFXCtrl(SND_VOICEID vid, u8 ctrl, u8 value)
{
    const AIInterruptLock lock;
    sndVoice* v = FindVoice(vid);
    // Widened to 14 bits for ApplyCtrl, so 64 sent to the pitch bend lands exactly on the centre,
    // 0x2000.
    if (v != nullptr)
        ApplyCtrl(*v, ctrl, static_cast<u16>(std::min<u8>(value, 127) << 7));
    sndLog("sndFXCtrl(v%u, 0x%02X, %u) = %d", SlotOf(vid), ctrl, value, v != nullptr);
    return v != nullptr;
}

bool sndFXCtrl14(SND_VOICEID vid, u8 ctrl, u16 value)
{
    const AIInterruptLock lock;
    sndVoice* v = FindVoice(vid);
    // A 7-bit controller loses the low seven bits here: 0x2040 sets a volume of 64.
    if (v != nullptr)
        ApplyCtrl(*v, ctrl, std::min<u16>(value, 0x3FFF));
    sndLog("sndFXCtrl14(v%u, 0x%02X, 0x%X) = %d", SlotOf(vid), ctrl, value, v != nullptr);
    return v != nullptr;
}

bool sndFXAssignVolGroup2FXId(SND_FXID fx, u8 group)
{
    const AIInterruptLock lock;
    const sndGroup* owner = nullptr;
    // Exactly one bit must be set, since PrepareVoice turns the mask into a single index.
    const bool ok = std::popcount(group) == 1 && sndFindEffect(fx, &owner) != nullptr;
    if (ok) {
        // Kept for later starts of the effect; the loop below moves the voices already playing.
        sndCore().mGroupOverride[fx] = group;
        for (sndVoice& v : sndCore().mVoices)
            if (v.mActive && v.mFx == fx)
                v.mGroupBit = group;
    }
    sndLog("sndFXAssignVolGroup2FXId(%u, %u) = %d", fx, group, ok);
    return ok;
}

void sndVolume(u8 volume, u16 timeMs, u8 groupMask)
{
    const AIInterruptLock lock;
    sndLog("sndVolume(%u, %u, 0x%02X)", volume, timeMs, groupMask);
    sndCoreState& core = sndCore();
    const f32 target = std::min<u8>(volume, 127) / 127.0f;
    // Rounded up to whole blocks: at 32 kHz with 160 frames, 100 ms is 20 blocks and 1 ms is still
    // one. Only a time of 0 gives none and sets the gain at once.
    const u32 blocks = (u32(timeMs) * SND_MIX_RATE / 1000 + SND_BLOCK_FRAMES - 1) / SND_BLOCK_FRAMES;
    for (u32 g = 0; g < 8; ++g) {
        if ((groupMask & (1u << g)) == 0)
            continue;
        core.mGroupTarget[g] = target;
        // A fade sets off from the current gain, so a new one takes over smoothly from one still
        // running.
        if (blocks == 0)
            core.mGroupGain[g] = target;
        else
            core.mGroupStep[g] = (target - core.mGroupGain[g]) / static_cast<f32>(blocks);
    }
}

// ---- 3D ---------------------------------------------------------------------------------------------------

SND_VOICEID sndAddEmitter2StudioPara(SND_EMITTER* pEm, const SND_FVECTOR* pPos, const SND_FVECTOR* pDir, f32 maxDist,
                                     f32 comp, u32 flags, SND_FXID fx, u8 maxVol, u8 minVol, SND_STUDIO studio,
                                     const SND_PARAMETER_INFO* pInfo)
{
    const AIInterruptLock lock;
    sndCoreState& core = sndCore();
    // The first free slot is used; unlike voices, emitters are not stolen from each other.
    s32 slot = -1;
    for (u32 i = 0; i < SND_MAX_EMITTERS && slot < 0; ++i)
        if (!core.mEmitters[i].mActive)
            slot = static_cast<s32>(i);
    const sndGroup* owner = nullptr;
    SND_VOICEID vid = SND_ID_ERROR;
    if (pEm != nullptr && pPos != nullptr && slot >= 0 && core.mInstalled && sndFindEffect(fx, &owner) != nullptr) {
        sndEmitterState& e = core.mEmitters[slot];
        e = sndEmitterState{};
        e.mActive = true;
        core.mEmitterSerial = (core.mEmitterSerial + 1) & 0xFFFFFFu;
        e.mSerial = core.mEmitterSerial;
        e.mPos = *pPos;
        e.mDir = pDir != nullptr ? *pDir : SND_FVECTOR{};
        e.mMaxDist = maxDist;
        e.mComp = comp;
        e.mFlags = flags;
        e.mFx = fx;
        e.mMaxVol = std::min<u8>(maxVol, 127);
        // Keeps the minimum from exceeding the maximum, or the volume would grow with distance.
        e.mMinVol = std::min<u8>(minVol, e.mMaxVol);
        // Copied, because a restartable emitter needs its parameters again long after this call.
        if (pInfo != nullptr && pInfo->mpParams != nullptr)
            e.mParams.assign(pInfo->mpParams, pInfo->mpParams + pInfo->mCount);
        pEm->mHandle = (e.mSerial << 8) | static_cast<u32>(slot + 1);
        const bool inRange = Distance(e) <= e.mMaxDist;
        // A restartable emitter out of range is added without a voice. The result is then
        // SND_ID_ERROR although the emitter lives on, which sndCheckEmitter can tell.
        if (inRange || (flags & SND_EMITTER_RESTARTABLE) == 0)
            vid = StartVoice(fx, SND_OWN_VALUE, SND_OWN_VALUE, e.mParams.data(), static_cast<u32>(e.mParams.size()),
                             slot, true);
        e.mVoice = vid;
        // Without a voice, an emitter that cannot restart has nothing to wait for and gives its
        // slot back.
        if (vid == SND_ID_ERROR && (flags & SND_EMITTER_RESTARTABLE) == 0) {
            e.mActive = false;
            pEm->mHandle = 0;
        }
    }
    sndLog("sndAddEmitter2StudioPara(fx %u, dist %.1f, comp %.2f, flags 0x%X, vol %u-%u, studio %u) = %s", fx,
           maxDist, comp, flags, minVol, maxVol, studio, vid == SND_ID_ERROR ? "none" : "voice");
    return vid;
}

bool sndUpdateEmitter(SND_EMITTER* pEm, const SND_FVECTOR* pPos, const SND_FVECTOR* pDir, u8 maxVol,
                      SND_STUDIO /*studio*/)
{
    const AIInterruptLock lock;
    sndEmitterState* e = FindEmitter(pEm);
    if (e != nullptr) {
        // Null leaves a vector as it was; changes are heard from the next block on.
        if (pPos != nullptr)
            e->mPos = *pPos;
        if (pDir != nullptr)
            e->mDir = *pDir;
        e->mMaxVol = std::min<u8>(maxVol, 127);
        // Lowered along with the maximum, to keep the order that PrepareVoice's volume slope
        // relies on.
        e->mMinVol = std::min(e->mMinVol, e->mMaxVol);
    }
    return e != nullptr;
}

bool sndRemoveEmitter(SND_EMITTER* pEm)
{
    const AIInterruptLock lock;
    sndEmitterState* e = FindEmitter(pEm);
    if (e != nullptr)
        EndEmitter(*e);
    sndLog("sndRemoveEmitter() = %d", e != nullptr);
    return e != nullptr;
}

bool sndCheckEmitter(SND_EMITTER* pEm)
{
    const AIInterruptLock lock;
    // Also true for a restartable emitter that is silent because it is out of range.
    return FindEmitter(pEm) != nullptr;
}

SND_VOICEID sndEmitterVoiceID(SND_EMITTER* pEm)
{
    const AIInterruptLock lock;
    const sndEmitterState* e = FindEmitter(pEm);
    // The stored voice may have ended since the last block, so it is checked again. That takes the
    // lock a second time, so the lock must nest.
    return e != nullptr ? sndFXCheck(e->mVoice) : SND_ID_ERROR;
}

static void SetListener(sndListenerState& l, const SND_FVECTOR* pPos, const SND_FVECTOR* pDir,
                        const SND_FVECTOR* pHeading, const SND_FVECTOR* pUp, u8 volume)
{
    // Null keeps the present value, which for a newly added listener is the one a reset state has.
    if (pPos != nullptr)
        l.mPos = *pPos;
    if (pDir != nullptr)
        l.mDir = *pDir;
    if (pHeading != nullptr)
        l.mHeading = *pHeading;
    if (pUp != nullptr)
        l.mUp = *pUp;
    l.mVolume = std::min<u8>(volume, 127);
}

bool sndAddListenerEx(SND_LISTENER* pL, const SND_FVECTOR* pPos, const SND_FVECTOR* pDir, const SND_FVECTOR* pHeading,
                      const SND_FVECTOR* pUp, f32 frontSurDist, f32 backSurDist, f32 soundSpeed, f32 volPosOff,
                      u32 flags, u8 volume, void* /*pRoom*/)
{
    const AIInterruptLock lock;
    sndListenerState& l = sndCore().mListener;
    // There is one listener; a second is refused until the first is removed.
    const bool ok = pL != nullptr && !l.mActive && sndCore().mInstalled;
    if (ok) {
        l = sndListenerState{};
        l.mActive = true;
        // Shares the emitters' counter, so a handle from an earlier listener does not match this
        // one.
        l.mSerial = ++sndCore().mEmitterSerial & 0xFFFFFFu;
        l.mSoundSpeed = soundSpeed;
        SetListener(l, pPos, pDir, pHeading, pUp, volume);
        pL->mHandle = (l.mSerial << 8) | 1u;
    }
    sndLog("sndAddListenerEx(front %.1f, back %.1f, speed %.1f, offset %.1f, flags 0x%X, vol %u) = %d", frontSurDist,
           backSurDist, soundSpeed, volPosOff, flags, volume, ok);
    return ok;
}

bool sndUpdateListener(SND_LISTENER* pL, const SND_FVECTOR* pPos, const SND_FVECTOR* pDir,
                       const SND_FVECTOR* pHeading, const SND_FVECTOR* pUp, u8 volume, void* /*pRoom*/)
{
    const AIInterruptLock lock;
    sndListenerState& l = sndCore().mListener;
    // The low byte is fixed at 1, the single listener's slot plus one, as in emitter handles.
    const bool ok = pL != nullptr && l.mActive && pL->mHandle == ((l.mSerial << 8) | 1u);
    if (ok)
        SetListener(l, pPos, pDir, pHeading, pUp, volume);
    return ok;
}

bool sndRemoveListener(SND_LISTENER* pL)
{
    const AIInterruptLock lock;
    sndListenerState& l = sndCore().mListener;
    const bool ok = pL != nullptr && l.mActive && pL->mHandle == ((l.mSerial << 8) | 1u);
    // Emitters stay active and are measured from the reset position from now on.
    if (ok)
        l = sndListenerState{};
    sndLog("sndRemoveListener() = %d", ok);
    return ok;
}
