// One cut-scene read into the cut-scene player's block: it binds the scene's character animations to the match's
// character slots, owns the camera moves the scene brings, holds the timed triggers the trigger script attached,
// fires them as the camera move passes their frames, poses the characters and the ball into the drawn snapshot and
// stops the sounds it started when it is destroyed.
#pragma once

#include "global/src/render/NisPlayer.h"

class DrawableCharacter;
class cPN_SAnimController;
class cSAnim;
class RenderSnapshot;

enum NisTriggerType : s32 {
    NIS_TRIGGER_TYPE_EFFECT = 0,
    NIS_TRIGGER_TYPE_TIME_DILATION = 1,
    NIS_TRIGGER_TYPE_PLAY_SOUND = 2,
    NIS_TRIGGER_TYPE_PLAY_RANDOM_DIALOGUE = 3,
    NIS_TRIGGER_TYPE_STOP_SOUND = 4,
    NIS_TRIGGER_TYPE_PLAY_STREAM = 5,
    NIS_TRIGGER_TYPE_STOP_STREAM = 6,
    NIS_TRIGGER_TYPE_STOP_ALL_STREAMS = 7,
    NIS_TRIGGER_TYPE_SET_ACTIVE_STREAM_LOOPING = 8,
    NIS_TRIGGER_TYPE_REGISTER_GOAL_AUDIO = 9,
    NIS_TRIGGER_TYPE_RAISE_EVENT = 10,
};

// How long an effect trigger's effect lives.
enum NisEffectLifetime : s32 {
    NIS_EFFECT_STOP_AT_END = 0, // ends when the next scene starts
    NIS_EFFECT_TIME_OUT = 1,    // runs its own course
};

// Parameters of a trigger; -1 where the script gave none.
struct TriggerParams {
    float float1 = -1.0f;
    s32 param1 = -1;
    s32 param2 = -1;
    s32 param3 = -1;
    s32 param4 = -1;
};

struct Trigger {
    NisTriggerType type = NIS_TRIGGER_TYPE_EFFECT;
    float frameNumber = 0.0f;  // frames at 30 a second from the start of the camera move
    const char* name = "";     // text in the trigger script's image (or "")
    const char* target = "";
    TriggerParams params;
};

enum NisAudioType : s32 {
    NIS_AUDIO_TYPE_NONE = 0,
    NIS_AUDIO_TYPE_STREAM = 1,
    NIS_AUDIO_TYPE_SFX = 2,
};

// A sound a trigger started, kept so that destruction can stop it.
struct NisAudioData {
    NisAudioType audioType = NIS_AUDIO_TYPE_NONE;
    u32 index = 0;          // a voice id, or an emitter handle when isEmitter
    bool isEmitter = false;
    NisAudioData* next = nullptr;
};

class Nis {
public:
    static constexpr s32 kMaxTriggers = 48;
    static constexpr u32 kAnimationChunk = 0x80017000u;
    static constexpr u32 kCameraChunk = 0x80015501u;

    // Binds the scene of `size` bytes at `data` (the player's block; not owned, never trusted) for `header`'s target:
    // each animation goes to its target slot, or the home or away captain's mapping, or the lowest free slot; each
    // camera move is loaded under "<header name>_<k>". A damaged chunk ends the walk with an "Error: " line.
    Nis(NisPlayer& player, NisHeader* header, u8* data, s32 size);
    // Frees the camera moves, gives the controllers back, stops the recorded sounds, ends the player's effects and
    // puts the time dilation back to 1.
    ~Nis();
    Nis(const Nis&) = delete;
    Nis& operator=(const Nis&) = delete;

    // Appends a trigger (the trigger script's natives); a 49th is refused with an "Error: " line.
    void AddTrigger(NisTriggerType type, float frameNumber, const char* name, const char* target,
                    const TriggerParams& params = {});
    // Advances every character controller by dt.
    void Update(float dt);
    // Fires the triggers whose moment lies in [t0, t1) of a camera move lasting `length` seconds (none when 0).
    void UpdateTriggers(float t0, float t1, float length);
    // Poses the characters and the ball of the scene into `snapshot` (shown, from the scene's animations).
    void Render(RenderSnapshot& snapshot) const;
    // Selects a random camera move of the scene on `camera`; false when the scene has none.
    bool SelectRandomCamera(cAnimCamera& camera);
    void SelectCamera(cAnimCamera& camera, int i);

    zkVector3 Offset() const { return mHeader->stadiumOffset; }
    const char* Name() const { return mHeader->name; }
    const u8* Data() const { return mData; }
    NisTarget Target() const { return mTarget; }
    bool IsMirrored() const { return mMirrored; }
    s32 NumCameras() const { return mNumCameras; }
    s32 NumTriggers() const { return mNumTriggers; }
    const Trigger& GetTrigger(s32 i) const { return mTriggers[i]; }
    s32 MainCharacterIndex() const { return mMainCharacterIndex; }
    // The animation the slot plays (-1 for none) and its controller (null for none).
    s32 BallId(s32 slot) const { return mBallId[slot]; }
    const cPN_SAnimController* Controller(s32 slot) const { return mCharacterControllers[slot]; }
    const NisAudioData* AudioList() const { return mNisAudioDataList; }

private:
    void Fire(const Trigger& trigger);
    void StartEffect(const Trigger& trigger);
    void PlaySound(const Trigger& trigger);
    void Record(u32 handle, bool isEmitter);
    // The main character's drawable in the drawn snapshot; null without one.
    const DrawableCharacter* MainCharacter() const;

    NisPlayer& mPlayer;
    NisHeader* mHeader = nullptr;
    NisTarget mTarget = NIS_TARGET_NONE;
    u8* mData = nullptr;
    s32 mBallId[NisPlayer::kNumCharacters];
    cPN_SAnimController* mCharacterControllers[NisPlayer::kNumCharacters] = {};
    cSAnim* mAnims[NisPlayer::kNumCharacters] = {};
    bool mMirrored = false;
    cAnimCamera* mCamera = nullptr;
    s32 mNumCameras = 0;
    s32 mNumTriggers = 0;
    Trigger mTriggers[kMaxTriggers];
    zkVector3 mSoundPositions[kMaxTriggers] = {}; // where each trigger's positional world sound plays
    s32 mMainCharacterIndex = -1;
    NisAudioData* mNisAudioDataList = nullptr;
};
