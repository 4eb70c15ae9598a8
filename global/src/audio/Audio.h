// The game's audio entry points. (Stand-in: records its calls on the call trace until the audio lands.)
#pragma once

#include "engine/global/src/math/math.h"
#include "global/src/audio/SoundIDs.h"

#include <cstdint>

struct Event;
class SoundPropAccessor;
struct SFXEmitter;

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
    // direction means none. Each play gives a voice handle. (Stand-in: recorded on the call trace with the
    // volume, the name kept in sLastSoundName.)
    static u32 PlayCharSFXbyStr(const char* name, unsigned charClass, float volume, float delay, bool is3D,
                                const zkVector3* pPos, const zkVector3* pDir);
    static u32 PlayWorldSFXbyStr(const char* name, float volume, float delay, bool is3D, bool track,
                                 const zkVector3* pPos, const zkVector3* pDir);
    static void StopCharSFXbyStr(const char* name, unsigned charClass);
    static void StopWorldSFXbyStr(const char* name);
    static char sLastSoundName[64];

    // Voice handles. (Stand-in: every play gives a new non-zero handle, playing until it is stopped.)
    // The invalid handle, 0xFFFFFFFF.
    static u32 GetSndIDError() { return 0xFFFFFFFFu; }
    // Stops a playing voice; false for a handle that is not playing.
    static bool StopSFX(u32 handle);
    static bool IsSFXPlaying(u32 handle);
    // A new playing handle (the stand-in's plays).
    static u32 NewHandle();

    // The low-pass muffle filter of slow motion. (Stand-in: recorded.)
    static void FadeFilterToFullStrength();
    static void FadeFilter(float fromFrequency, float toFrequency, float duration, float delay);
    static void FadeFilterFromCurrentToZero();

    // One sound request: the sound, whether it is a 3-D sound, how loud and where it plays.
    struct SoundAttributes {
        // Volume and reverb 100 (the sound's own), attenuation 1, no delay, tracked, centre pitch, no position.
        void Init() { *this = SoundAttributes(); }
        void SetSoundType(unsigned sound, bool is3D)
        {
            muSound = sound;
            mbKnown = is3D;
        }
        void UseStationaryPosVector(const zkVector3& pos)
        {
            mv3Position = pos;
            mbStationary = true;
            mePosUpdateMethod = VECTORS;
        }
        // The sound follows a physics object.
        void UsePhysObj(const void* physicsObject)
        {
            mpAttachTo = physicsObject;
            mePosUpdateMethod = PHYSOBJ;
        }
        unsigned muSound = 0;
        bool mbKnown = false;
        bool mbStationary = false;
        zkVector3 mv3Position = {};
        unsigned me_ClassType = 0;
        const void* mpAttachTo = nullptr; // a physics object the sound follows, or null
        float mfVolume = 100.0f;          // 100: the sound's own volume from the sound property tables
        float mfReverb = 100.0f;
        float mfAttenuation = 1.0f;
        float mfDelay = 0.0f;
        bool mbKeepTrack = true;
        float mfPitch = 0.0f;
        ePosUpdateMethod mePosUpdateMethod = POS_UPDATE_NONE;
    };

    // A tracked set of sounds. (Stand-in: stops are recorded; every sound counts as tracked.)
    class cGameSFX {
    public:
        void StopEmitter(SFXEmitter* emitter, unsigned sound);
        void StopPlayingAllTrackedSFX();
        // Whether a tracked sound of that type plays; the play set is not kept (null).
        bool IsKeepingTrackOf(unsigned sound, void** playSet) const;
    };

    // A set of world sounds. (Stand-in: records "<set>.Play" / "<set>.Stop" with the sound id.)
    class cWorldSFX : public cGameSFX {
    public:
        cWorldSFX(const char* playTrace, const char* stopTrace) : mpPlayTrace(playTrace), mpStopTrace(stopTrace) {}
        // A voice handle; the error handle for a request without a sound type.
        u32 Play(const SoundAttributes& request);
        u32 Play(eWorldSFX sound, float volume, float delay, bool keepTrack, float pan);
        void Stop(unsigned sound, eSFXStopFlag flag = SFX_STOP_FIRST);
        // A random crowd reaction of a kind.
        u32 PlayRandomReaction(CrowdReactionType type, float volume, float delay, int priority, float adjustment);
        bool mbInited = true;
        SoundAttributes mLastRequest; // the last request played (the stand-in keeps it for tests)

    private:
        const char* mpPlayTrace;
        const char* mpStopTrace;
    };
    static cWorldSFX gWorldSFX;   // world, ball and power-up sounds
    static cWorldSFX gStadGenSFX; // the stadium's general sounds
    static cWorldSFX gCrowdSFX;   // the crowd

    // A character's sound player. (Stand-in: plays give handles and keep their request, the rest is recorded.)
    class cCharacterSFX : public cGameSFX {
    public:
        // Binds the sound property table of the character's class (null when audio is off); SetupSFX is the
        // second set-up with the same table, once the body the sounds follow is known.
        void SetSFX(const SoundPropAccessor* accessor);
        void SetupSFX(const SoundPropAccessor* accessor);
        u32 Play(const SoundAttributes& request);
        void Stop(eCharSFX sound, eSFXStopFlag flag);
        u32 PlayRandomCharDialogue(CharDialogueType type, ePosUpdateMethod method, float volume, float delay);
        void StopPlayingRandomCharDialogue(CharDialogueType type);
        void StopPlayingAllRandomCharDialogue();
        u32 PlayRandomWalkFootstep(float volume, bool avoidRepeat);
        void StopMovementLoop();

        s32 mFielderNumber = -1;                // 0 to 7 for a fielder
        const void* mpPhysicsObject = nullptr;  // the body its sounds follow
        const SoundPropAccessor* mpSoundPropAccessor = nullptr; // the bound table, not owned
        SoundAttributes mLastRequest; // the last request played
    };
};

// The power-ups' sounds.
extern Audio::cWorldSFX gPowerupSFX;

// Reports the free auxiliary audio memory on the memory debug channel.
void PrintAvailableARAMMemory();
