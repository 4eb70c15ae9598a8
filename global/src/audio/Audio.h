// The game's audio entry points. (Stand-in: records its calls on the call trace until the audio lands.)
#pragma once

#include "engine/global/src/math/math.h"

#include <cstdint>

class Event;

class Audio {
public:
    static void InitStreaming();
    // Game-event handler (mask 0x16, null parameter).
    static void AudioEventHandler(Event* event, void* param);
    // Once a frame.
    static void Update(float dt);
    // The announcer's and crowd's priority streams of a match.
    static void CreatePriorityStreams();
    static void DestroyPriorityStreams();

    // Sounds by name (the animation-tag scripts). `charClass` is a NisCharacterClass; a null position or
    // direction means none. (Stand-in: recorded on the call trace with the volume, the name kept in
    // sLastSoundName.)
    static void PlayCharSFXbyStr(const char* name, unsigned charClass, float volume, float delay, bool is3D,
                                 const zkVector3* pPos, const zkVector3* pDir);
    static void PlayWorldSFXbyStr(const char* name, float volume, float delay, bool is3D, bool track,
                                  const zkVector3* pPos, const zkVector3* pDir);
    static void StopCharSFXbyStr(const char* name, unsigned charClass);
    static void StopWorldSFXbyStr(const char* name);
    static char sLastSoundName[64];

    // One sound request: the sound, whether it is a character sound, where it plays.
    struct SoundAttributes {
        void Init() { *this = SoundAttributes(); }
        void SetSoundType(unsigned sound, bool known)
        {
            muSound = sound;
            mbKnown = known;
        }
        void UseStationaryPosVector(const zkVector3& pos)
        {
            mv3Position = pos;
            mbStationary = true;
        }
        unsigned muSound = 0;
        bool mbKnown = false;
        bool mbStationary = false;
        zkVector3 mv3Position = {};
        unsigned me_ClassType = 0;
        const void* mpAttachTo = nullptr; // a physics object the sound follows, or null
    };

    // A set of world sounds. (Stand-in: records "cWorldSFX::Play" / "cWorldSFX::Stop" with the sound id.)
    class cWorldSFX {
    public:
        void Play(const SoundAttributes& request);
        void Stop(unsigned sound);
        bool mbInited = true;
    };
    static cWorldSFX gStadGenSFX; // the stadium's general sounds
    static cWorldSFX gCrowdSFX;   // the crowd

    // Fades the slow-motion muffle filter from where it is back to none. (Stand-in: recorded.)
    static void FadeFilterFromCurrentToZero();
    // Stops the sound of a handle. (Stand-in: recorded.)
    static void StopSFX(uintptr_t handle);
};

// Reports the free auxiliary audio memory on the memory debug channel.
void PrintAvailableARAMMemory();
