// The character base of the ten on-field characters. (Stand-in: records its calls on the call trace, with the
// character's index as value, until the characters land.)
#pragma once

#include "engine/global/src/math/math.h"
#include "global/src/audio/Audio.h"
#include "global/src/audio/SoundIDs.h"

class Event;
class EmissionController;
class cPoseAccumulator;
class cPN_SAnimController;

enum eCharacterClass { CHARACTER = 0, PLAYER = 1, FIELDER = 2, GOALIE = 3 };
// The character kinds of the cut-scenes and voices. (Stand-in: the one kind tested by name.)
enum NisCharacterClass : u32 { NIS_CLASS_DEFAULT = 0, MYSTERY = 8 };

class cCharacter {
public:
    virtual ~cCharacter() {}
    virtual void PostPhysicsUpdate();
    virtual void PrePhysicsUpdate(float dt);
    // The match's fixed step: before the teams' updates, and the character's own update (AI and animation).
    // (Stand-in: nothing to do.)
    virtual void PreUpdate(float) {}
    virtual void Update(float) {}
    // Places the character (the kick-off reset).
    virtual void SetPosition(const zkVector3& position) { m_v3Position = position; }
    void ResetEffects();
    void UpdateBlinking(float dt);

    eCharacterClass m_eClassType = CHARACTER;
    s32 mIndex = 0; // slot in g_pCharacters
    zkVector3 m_v3Position = {}; // on the field, metres
    zkVector3 m_v3Velocity = {};          // m/s (x and y used)
    u16 m_aActualFacingDirection = 0;     // 16-bit angle
    float m_fActualSpeed = 0.0f;          // current horizontal speed, m/s
    // Signed 16-bit angle from the facing to the direction of the point.
    s16 GetFacingDeltaToPosition(const zkVector3& point) const;

    // Skinning of the character drawables this frame: 0 rigid, 1 blended skinning.
    static s32 m_ModelType;

    // What animation triggers and effects use. (Stand-in: the state is plain members; the calls are recorded on
    // the call trace with the sound, voice or character index as value, the effect calls also keep their group
    // name in sLastEffectName.)
    s32 GetCharacterIndex() const { return mIndex; }
    bool IsCaptain() const { return mbCaptain; }
    void Play3DSFX(eCharSFX sound, ePosUpdateMethod method, float volume);
    void PlaySFX(const Audio::SoundAttributes& request);
    void StopSFX(eCharSFX sound);
    bool IsTrackingSFX(eCharSFX sound) const;
    void PlayRandomCharDialogue(CharDialogueType type, ePosUpdateMethod method, float volume, float delay);
    void StopPlayingRandomCharDialogue(CharDialogueType type);
    void PlayRandomWalkFootstep(float volume, bool avoidRepeat);
    // Takes the emitter over: its user data becomes this character's index, and it reads this character's pose,
    // controller and facing.
    void AttachEffect(EmissionController* controller);
    void EndEffect(const char* group);
    void KillEffect(const char* group);
    bool IsPlayingEffect(const char* group) const;
    void EndBlur();
    void SetElectrocutionTextureEnabled(bool on);
    static char sLastEffectName[64];

    s32 m_eAnimID = 0;                 // the animation playing
    s32 m_nHeadJointIndex = 0;
    u32 m_eCharClass = NIS_CLASS_DEFAULT; // NisCharacterClass
    bool mbCaptain = false;
    cPoseAccumulator* m_pPoseAccumulator = nullptr;
    const cPN_SAnimController* m_pCurrentAnimController = nullptr;
    const void* m_pEffectsTexturing = nullptr;
    const void* m_pPhysicsObject = nullptr;
};

// The character whose update is running (its pose tree fires the animation triggers), or null.
extern cCharacter* g_pCurrentlyUpdatingCharacter;

constexpr int kNumCharacters = 10;
// The ten characters (fielders 0-3 and 5-8, goalkeepers 4 and 9) while a match exists; null otherwise.
extern cCharacter* g_pCharacters[kNumCharacters];

// Creating the characters creates the match's animation-tag interpreter; destroying them destroys it.
void CreateCharacters();
void DestroyCharacters();
