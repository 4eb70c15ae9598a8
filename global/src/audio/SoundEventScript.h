// The stadium's authored sound reactions: the byte-code script "audio/soundevents.byte_code", whose functions are
// named after the audio events (CrowdGoal, CrowdGoalHome, ...), run on the engine's script machine. Its natives
// move the crowd's mood, play crowd reactions and named sounds, and start and stop music, announcer and priority
// streams. The one instance lives while the match's audio is loaded.
#pragma once

#include "engine/global/src/script/InterpreterCore.h"

class SoundEventScript : public InterpreterCore {
public:
    // Track name hashes the script pushes (the lower-case hashes of "Music" and "Announcer").
    static constexpr u32 kMusicTrack = 0x05A165C0u;
    static constexpr u32 kAnnouncerTrack = 0xC25BA8E8u;
    static constexpr u32 kNumNatives = 18;

    ~SoundEventScript() override;

    // Creates the instance over the script file (a missing or broken file leaves it without functions); nothing
    // when it exists already.
    static void CreateInstance(const char* path = "audio/soundevents.byte_code");
    static void DestroyInstance();
    static SoundEventScript* Instance() { return pInstance; }
    // Runs the script function of that name (case-sensitive) until it ends or waits. Nothing with audio
    // disabled, without an instance, or for a name the script does not define.
    static void Call(const char* name);

    const char* GetCurrentFunction() const { return mCurrentFunction; }
    // The priority stream's id of a stream kind of the natives: 0 the voice piece, 1 and 2 the music pieces,
    // anything else the queued id 0xFFFFFFFF.
    static u32 PriorityStreamId(u32 kind);

protected:
    void DoFunctionCall(u32 func) override;

private:
    SoundEventScript();
    void CrowdReaction(u32 reaction);
    void PlayTrackStream(bool withParameter);
    void PlayPriorityStream(bool withParameter);

    char mCurrentFunction[64] = {};
    void* pByteCode = nullptr;
    static SoundEventScript* pInstance;
};
