// The game's audio entry points. (Stand-in: records its calls on the call trace until the audio lands.)
#pragma once

#include "engine/global/src/math/math.h"
#include "engine/qorra/src/plataudio/PlatAudio.h"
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

    // The kind of effect player a request is played by; the player sets it.
    enum eClassType : u32 { GAME = 0, CHAR = 1, WORLD = 2 };

    // One sound request, usually filled on the caller's stack and handed to an effect player's Play; also the
    // element of the delay table. Volumes and reverb are 0-1, or 100 for the property table's own value.
    struct SoundAttributes {
        // Every field to its default below (a fresh record already has them).
        void Init() { *this = SoundAttributes(); }
        void SetSoundType(u32 type, bool is3D)
        {
            mu_Type = type;
            mb_Is3D = is3D;
        }
        // The position operations never make a request 3D (SetSoundType does); each asks for an emitter that
        // follows its source.
        void UseStationaryPosVector(const zkVector3& position)
        {
            pos.vec = position;
            posUpdateMethod = VECTORS;
            mb_Update3DContinuously = true;
        }
        void UseVectors(const zkVector3& position, const zkVector3& direction)
        {
            pos.vec = position;
            dir.vec = direction;
            posUpdateMethod = VECTORS;
            mb_Update3DContinuously = true;
        }
        // No copy is kept: the vectors must outlive the sound, whose emitter reads them every frame.
        void UseVectorPtrs(const zkVector3* pPosition, const zkVector3* pDirection)
        {
            pos.pVec = pPosition;
            dir.pVec = pDirection;
            posUpdateMethod = PTRS_TO_VECTORS;
            mb_Update3DContinuously = true;
        }
        void UsePhysObj(PhysicsObject* pPhysObj)
        {
            mp_PhysObj = pPhysObj;
            posUpdateMethod = PHYSOBJ;
            mb_Update3DContinuously = true;
        }

        eClassType me_ClassType = GAME;
        u32 mu_Type = 0xFFFFFFFFu;              // the player's sound type
        u32 mu_SfxID = 0xFFFFFFFFu;             // the kit's effect id, filled by the player
        u32 mu_VoiceID = PlatAudio::GetSndIDError(); // a delayed sound's voice once it fired
        f32 mf_Volume = 100.0f;
        f32 mf_VolReverb = 100.0f;
        f32 mf_Attenuate = 1.0f;                // not read by playback
        f32 mf_VolAdjustment = 0.0f;            // added to the volume
        f32 mf_Panning = 100.0f;                // -1 left to 1 right, 100 the sound's own (2D sounds)
        f32 mf_DelayTime = -1.0f;               // seconds before it starts; -1 at once
        f32 mf_DebugTimer = 0.0f;               // when it was queued in the delay table
        bool mb_Is3D = false;
        bool mb_IsPlaying = false;              // not read by playback
        bool mb_KeepTrack = true;               // the player follows the sound
        bool mb_HasCutoff = false;
        bool mb_Update3DContinuously = false;   // a tracked emitter that follows its source
        bool mb_Pausable = false;               // not read by playback
        bool mb_Restartable = false;            // not read by playback
        bool mb_UseDoppler = false;             // not read by playback
        bool mf_ReturnEmitterOnPlay = false;    // Play gives the emitter's handle instead of the voice
        f32 mf_CutoffTime = -1.0f;              // seconds, -1 for none
        ::cGameSFX* mp_OwnerSFX = nullptr;
        PhysicsObject* mp_PhysObj = nullptr;
        SFXVector pos, dir;
        PosUpdateMethod posUpdateMethod = NONE;
        const char* ms_EventName = nullptr;     // the script event that asked for it
        int mi_SFXPriority = 0;
        int mi_GroupPriority = -1;
        int mi_VolGroup = -1;                   // not read by playback
        int mi_EmitterGroup = 0;
        bool mb_FilterOn = false;
        u16 mu_FilterFreq = 0;                  // 0-0x3FFF
        u16 mu_Pitch = 0x2000;                  // 0x2000 unchanged
        bool mb_NoPhasingFilter = true;         // the repeat filter applies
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
        u32 PlayRandomCharDialogue(CharDialogueType type, PosUpdateMethod method, float volume, float delay);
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
