// One sound request: every caller fills one (usually on its stack) and hands it to an effect player's Play; the
// same record is the element of the audio core's delay table.
#pragma once

#include "engine/global/src/math/math.h"
#include "engine/qorra/src/plataudio/PlatAudio.h"

class cGameSFX;

namespace Audio {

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
    cGameSFX* mp_OwnerSFX = nullptr;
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

} // namespace Audio
