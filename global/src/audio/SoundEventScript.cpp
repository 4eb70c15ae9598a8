// The sound-event script's instance and its natives.
#include "global/src/audio/SoundEventScript.h"

#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/core/zkString.h"
#include "global/src/audio/Audio.h"
#include "global/src/audio/AudioLoader.h"
#include "global/src/audio/CrowdMood.h"
#include "global/src/audio/PriorityStream.h"
#include "global/src/audio/TrackManager.h"

#include <cstdio>
#include <new>

SoundEventScript* SoundEventScript::pInstance = nullptr;

namespace {

constexpr u32 kStackWords = 10;

} // namespace

SoundEventScript::SoundEventScript() : InterpreterCore(kStackWords) {}

SoundEventScript::~SoundEventScript()
{
    zkFree(pByteCode);
}

// An existing instance keeps its script even when another path is given; DestroyInstance must run
// first to load a different one.
void SoundEventScript::CreateInstance(const char* path)
{
    if (pInstance != nullptr)
        return;
    pInstance = new SoundEventScript();
    pInstance->pByteCode = pInstance->LoadByteCodeFile(path, "the sound-event script");
}

void SoundEventScript::DestroyInstance()
{
    delete pInstance;
    // Cleared so that Call does nothing from here on and CreateInstance can build a new instance.
    pInstance = nullptr;
}

void SoundEventScript::Call(const char* name)
{
    if (AudioLoader::gbDisableAudio || pInstance == nullptr || name == nullptr)
        return;
    // The copy holds at most 63 characters, and the hash is taken from the copy, so a longer name
    // is looked up by its first 63. Natives 10 and 11 pass this buffer on as the name of the event
    // that asked for the sound.
    std::snprintf(pInstance->mCurrentFunction, sizeof(pInstance->mCurrentFunction), "%s", name);
    const u32 hash = zkStringHash(pInstance->mCurrentFunction);
    if (pInstance->FunctionExists(hash))
        pInstance->CallFunction(hash);
}

// An unknown kind gives the id that PriorityStream::PlayStream queues behind the current piece
// instead of interrupting with it.
u32 SoundEventScript::PriorityStreamId(u32 kind)
{
    switch (kind) {
    case 0:
        return PriorityStream::kVoicePiece;
    case 1:
        return PriorityStream::kMusicPieceA;
    case 2:
        return PriorityStream::kMusicPieceB;
    default:
        return 0xFFFFFFFFu;
    }
}

void SoundEventScript::CrowdReaction(u32 reaction)
{
    // The script pushes delay, volume, priority, so they come off in reverse. All three are popped
    // before the IsInited test, otherwise an early return would leave words on the stack for the
    // next native.
    const s32 priority = static_cast<s32>(PopWord());
    f32 volume = PopFloat();
    const f32 delay = PopFloat();
    if (!Audio::gCrowdSFX.IsInited())
        return;
    // A negative volume from the script asks for the sound's own level, which requests express as
    // 100.
    if (volume < 0.0f)
        volume = 100.0f;
    Audio::gCrowdSFX.PlayRandomReaction(static_cast<CrowdReactionType>(reaction), volume, delay, priority, 0.0f);
}

// Arguments are pushed as track hash, id, volume, loop, fade-in, fade-out and, for native 13 only,
// a string. The pops must run in exactly the opposite order, and all of them come before the track
// test so that an unknown track still leaves the stack balanced.
void SoundEventScript::PlayTrackStream(bool withParameter)
{
    const char* param = withParameter ? PopString() : nullptr;
    const u32 fadeOut = PopWord();
    const u32 fadeIn = PopWord();
    const u32 loop = PopWord();
    const f32 volume = PopFloat();
    const u32 id = PopWord();
    const u32 trackHash = PopWord();
    AudioStreamTrack::StreamTrack* track = g_pTrackManager->GetTrack(trackHash);
    if (track == nullptr)
        return;
    // The player's volume setting scales the script's volume by track: 0.5 on the music track with
    // gMusicVolume at 0.8 plays at 0.4. Other tracks play at the script's volume.
    const f32 master = trackHash == kMusicTrack       ? Audio::gMusicVolume
                       : trackHash == kAnnouncerTrack ? Audio::gVoiceVolume
                                                      : 1.0f;
    const f32 v = volume * master;
    // With the product at zero nothing is started, and whatever the track is playing is left
    // alone.
    if (v > 0.0f)
        track->PlayStream(id, v, loop == 1, fadeIn, fadeOut, param, VG_Special);
}

// Same argument order as PlayTrackStream, but without a track hash and with a stream kind in place
// of the id. No master volume is applied here.
void SoundEventScript::PlayPriorityStream(bool withParameter)
{
    const char* param = withParameter ? PopString() : nullptr;
    const u32 fadeOut = PopWord();
    const u32 fadeIn = PopWord();
    const u32 loop = PopWord();
    const f32 volume = PopFloat();
    const u32 kind = PopWord();
    if (PriorityStream* priority = Audio::GetPriorityStream())
        priority->PlayStream(PriorityStreamId(kind), volume, loop != 0, fadeIn, fadeOut, param);
}

void SoundEventScript::DoFunctionCall(u32 func)
{
    switch (func) {
    case 0: {
        const u32 amount = PopWord();
        const u32 mood = PopWord();
        // The mood is unsigned, so a negative number from the script becomes a huge one and fails
        // this test before the cast to the enum.
        if (mood <= CM_Neutral)
            CrowdMood::AdjustMood(static_cast<CROWD_MOOD>(mood), amount);
        break;
    }
    case 1:
        CrowdMood::InitiateFastCrowdTransition();
        break;
    // Has no effect beyond taking its two arguments, which must still leave the stack.
    case 2:
        PopWord();
        PopWord();
        break;
    case 3:
    case 4:
        PlayPriorityStream(func == 4);
        break;
    case 5:
        CrowdReaction(CROWD_REACTION_BOO_BIG);
        break;
    case 6:
        CrowdReaction(CROWD_REACTION_BOO_SMALL);
        break;
    case 7:
        CrowdReaction(CROWD_REACTION_OH_BIG);
        break;
    case 8:
        CrowdReaction(CROWD_REACTION_OH_SMALL);
        break;
    case 9:
        CrowdReaction(CROWD_REACTION_YEAH_SMALL);
        break;
    case 10:
    case 11: {
        const s32 priority = static_cast<s32>(PopWord());
        // Only native 11 has a volume on the stack. Popping one for native 10 would consume the
        // sound's name and shift every later argument.
        const f32 volume = func == 11 ? PopFloat() : 100.0f;
        const char* sound = PopString();
        const f32 delay = PopFloat();
        Audio::PlaySFXEventFromScript({mCurrentFunction, priority}, sound, volume, delay);
        break;
    }
    case 12:
    case 13:
        PlayTrackStream(func == 13);
        break;
    case 14: {
        const u32 level = PopWord();
        const u32 mood = PopWord();
        if (mood <= CM_Neutral)
            CrowdMood::SetMood(static_cast<CROWD_MOOD>(mood), level);
        break;
    }
    case 15: {
        const u32 fade = PopWord();
        // Stops the head only while it is the piece of that kind, so a script cannot cut off a
        // different piece that has since taken its place.
        const u32 id = PriorityStreamId(PopWord());
        AudioStreamTrack::StreamTrack* track = g_pTrackManager->GetTrack("Priority");
        const AudioStreamTrack::StreamTrack::QUEUED_STREAM* head = track != nullptr ? track->GetEntry(0) : nullptr;
        if (head != nullptr && head->StreamId == id)
            track->StopHead(fade);
        break;
    }
    case 16: {
        // The fade was pushed last, so it has to be popped before the track hash in the condition
        // below.
        const u32 fade = PopWord();
        if (AudioStreamTrack::StreamTrack* track = g_pTrackManager->GetTrack(PopWord()))
            track->Stop(fade);
        break;
    }
    case 17:
        Audio::StopWorldSFXbyStr(PopString());
        break;
    default:
        UnknownNative(func);
        break;
    }
}
