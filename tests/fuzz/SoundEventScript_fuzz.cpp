// Fuzz target for the sound-event script: any bytes as its byte-code file, then every function of its table and
// the match's names run through the eighteen natives (and unknown ones) over the audio layer on the kit's recorder,
// with the music, announcer and priority tracks, the crowd and the world players. The streams the natives name
// have no files, so they are refused. Nothing may crash, read outside its data, leak or hang.
#include "engine/global/src/core/zkEndian.h"
#include "global/src/audio/Audio.h"
#include "global/src/audio/CrowdMood.h"
#include "global/src/audio/SoundEventScript.h"
#include "global/src/audio/TrackManager.h"
#include "platform/snd/sndHost.h"
#include "tests/fuzz/zkFuzzDisc.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void StartAudio()
{
    zkFuzzDisc();
    if (!sndHostStartup(sndHostDesc{}) || !Audio::Initialize(false))
        std::abort();
    Audio::LoadWorldSFX();
    g_pTrackManager->CreateTrack("Music", VG_Music);
    g_pTrackManager->CreateTrack("Announcer", VG_Voice);
    Audio::CreatePriorityStreams();
    CrowdMood::ReadConfigFromText("");
    CrowdMood::Init();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0xFFFF)
        return 0;
    static const bool started = (StartAudio(), true);
    (void)started;
    zkFuzzWriteFile("soundevents.byte_code", data, size);
    SoundEventScript::CreateInstance("soundevents.byte_code");
    SoundEventScript* script = SoundEventScript::Instance();
    if (script == nullptr)
        std::abort();
    // Attached: the header and the function table lie inside the input.
    if (script->CodeSize() != 0) {
        const u32 functions = ReadBE32(data + 4);
        for (u32 i = 0; i < functions && i < 16; ++i)
            script->CallFunction(ReadBE32(data + 36 + 8 * i));
    }
    for (const char* name : {"CrowdKickOff", "CrowdGoalHome", "CrowdBoredStart"})
        SoundEventScript::Call(name);
    SoundEventScript::DestroyInstance();
    // The delayed sounds and the tracks' queues move on and are cleared, so no input leaves work for the next.
    Audio::Update(0.02f);
    g_pTrackManager->StopAllTracks(0);
    Audio::Update(0.02f);
    CrowdMood::Update(0.02f);
    sndHostClearLog();
    return 0;
}
