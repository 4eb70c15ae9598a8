// The effect player every character owns: movement, effort, dialogue, footstep and cut-scene sounds from its
// class's property tables, positioned on the character's body; one breathing loop while it holds the ball; random
// variants of dialogue and footsteps.
#pragma once

#include "global/src/ai/CharacterSounds.h"
#include "global/src/audio/GameSFX.h"

class cCharacter;
class cPlayer;

namespace Audio {

class cCharacterSFX : public cGameSFX, public CharacterSounds {
public:
    // A character's player when it is this layer's (the match made it after the layer was installed), else null.
    static cCharacterSFX* Of(const cCharacter* pCharacter);

    void Init() override;
    void SetSFX(const SoundPropAccessor* pAccessor) override;
    void SetBody(PhysicsObject* pBody) override { mpPhysObj = pBody; }
    void SetEmitterGroup(s32 group) override { mGroup = group; }
    // Plays and stops of the character's callers are recorded on zkCallTrace with the sound type.
    u32 Play(const SoundAttributes& request) override;
    void Stop(u32 type, eSFXStopFlag flag = SFX_STOP_FIRST) override;
    void StopPlayingAllTrackedSFX() override { cGameSFX::StopPlayingAllTrackedSFX(); }
    bool IsTrackingSound(u32 type) const override { return IsKeepingTrackOf(type, nullptr); }

    // The breathing loop while the character has the ball: it cuts the character's dialogue first.
    void StartMovementLoop() override;
    void StopMovementLoop() override;
    bool IsMovementLoopStarted() const override { return mMovementLoopHandle != 0; }
    bool IsMovementLoopPlaying() const override;

    // Each gives a voice, an emitter handle or -1. The walking footstep plays at the table volume.
    u32 PlayRandomWalkFootstep(f32 volume, bool avoidRepeat) override;
    u32 PlayRandomCharDialogue(CharDialogueType type, PosUpdateMethod method, f32 volume, f32 delay) override;
    void StopPlayingRandomCharDialogue(CharDialogueType type) override;
    void StopPlayingAllRandomCharDialogue() override;

    // The character a cut-scene names by its class (a NisCharacterClass), or null.
    static cPlayer* GetCharacterFromNisCharClass(s32 nisClass);
    static u32 PlayNISRandomCharDialogue(CharDialogueType type, s32 nisClass, f32 volume, f32 delay, bool is3D,
                                         const zkVector3* pPos, const zkVector3* pDir);

    s32 mGroup = -1;                     // the emitter group of every request (a fielder's running number 0-7)
    PhysicsObject* mpPhysObj = nullptr;  // the body the sounds follow

private:
    u32 PlayOwn(const SoundAttributes& request);
    void EndMovementLoop();
    u32 PlayFootstep(bool running, bool avoidRepeat, s32* pLast);
    // One variant of a dialogue kind, after cutting the dialogue and the loop.
    u32 PlayVariant(CharDialogueType type, f32 volume, f32 delay, bool keepTrack, SoundAttributes& a);

    s32 mSoundTypeEnumMap[NUM_CHARSFX];
    f32 mDebugTimer[NUM_CHARSFX];
    SoundStrToIDNode mCharSFX[NUM_CHARSFX];
    // The breathing loop's emitter handle, 0 for none: a slot another sound has taken is never stopped for it.
    u32 mMovementLoopHandle = 0;
};

} // namespace Audio
