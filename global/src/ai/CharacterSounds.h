// A character's sound player as the match sees it: the match owns one per character, made by the audio layer
// (MatchSounds::NewCharacterSounds), and asks it for movement, effort, dialogue and footstep sounds.
#pragma once

#include "engine/qorra/src/plataudio/PlatAudio.h"
#include "global/src/audio/SoundAttributes.h"
#include "global/src/audio/SoundIDs.h"

class PhysicsObject;
class SoundPropAccessor;

class CharacterSounds {
public:
    virtual ~CharacterSounds() = default;

    // Set up again (every sound stopped, nothing bound), then bound to a class's property table; the sounds follow
    // the body set before, and go to the emitter group set (a fielder's running number 0-7, -1 none).
    virtual void Init() = 0;
    virtual void SetSFX(const SoundPropAccessor* pAccessor) = 0;
    virtual void SetBody(PhysicsObject* pBody) = 0;
    virtual void SetEmitterGroup(s32 group) = 0;

    // A voice, an emitter handle or -1.
    virtual u32 Play(const Audio::SoundAttributes& request) = 0;
    virtual void Stop(u32 type, eSFXStopFlag flag) = 0;
    virtual void StopPlayingAllTrackedSFX() = 0;
    // Whether a sound of the type is tracked (still playing).
    virtual bool IsTrackingSound(u32 type) const = 0;

    // The breathing loop while the character has the ball.
    virtual void StartMovementLoop() = 0;
    virtual void StopMovementLoop() = 0;
    virtual bool IsMovementLoopStarted() const = 0;
    virtual bool IsMovementLoopPlaying() const = 0;

    // Random variants of dialogue and footsteps: a voice, an emitter handle or -1.
    virtual u32 PlayRandomWalkFootstep(f32 volume, bool avoidRepeat) = 0;
    virtual u32 PlayRandomCharDialogue(CharDialogueType type, PosUpdateMethod method, f32 volume, f32 delay) = 0;
    virtual void StopPlayingRandomCharDialogue(CharDialogueType type) = 0;
    virtual void StopPlayingAllRandomCharDialogue() = 0;
};

// A player that plays nothing (-1), tracks nothing and records each call on zkCallTrace under the names it is given
// (a null name: not recorded), with the sound type, dialogue kind or volume: the match's default before the audio
// layer is installed, and the fake of the match's tests.
class SilentCharacterSounds : public CharacterSounds {
public:
    struct Records {
        const char* pSetSFX;
        const char* pPlay;
        const char* pStop;
        const char* pStopPlayingAllTrackedSFX;
        const char* pStopMovementLoop;
        const char* pPlayRandomWalkFootstep;
        const char* pPlayRandomCharDialogue;
        const char* pStopPlayingRandomCharDialogue;
    };
    // The names must outlive the player (the trace keeps the pointers).
    explicit SilentCharacterSounds(const Records& records) : mRecords(records) {}

    void Init() override {}
    void SetSFX(const SoundPropAccessor*) override { Record(mRecords.pSetSFX, 0.0f); }
    void SetBody(PhysicsObject*) override {}
    void SetEmitterGroup(s32 group) override { mGroup = group; }
    u32 Play(const Audio::SoundAttributes& request) override;
    void Stop(u32 type, eSFXStopFlag) override { Record(mRecords.pStop, static_cast<f32>(type)); }
    void StopPlayingAllTrackedSFX() override { Record(mRecords.pStopPlayingAllTrackedSFX, 0.0f); }
    bool IsTrackingSound(u32) const override { return false; }
    void StartMovementLoop() override {}
    void StopMovementLoop() override { Record(mRecords.pStopMovementLoop, 0.0f); }
    bool IsMovementLoopStarted() const override { return false; }
    bool IsMovementLoopPlaying() const override { return false; }
    u32 PlayRandomWalkFootstep(f32 volume, bool) override;
    u32 PlayRandomCharDialogue(CharDialogueType type, PosUpdateMethod, f32, f32) override;
    void StopPlayingRandomCharDialogue(CharDialogueType type) override
    {
        Record(mRecords.pStopPlayingRandomCharDialogue, static_cast<f32>(type));
    }
    void StopPlayingAllRandomCharDialogue() override {}

    // The emitter group the match gave, -1 before.
    s32 GetEmitterGroup() const { return mGroup; }

private:
    static void Record(const char* pName, f32 value);

    const Records& mRecords;
    s32 mGroup = -1;
};
