// cCharacter: the base of the ten on-field characters. It owns the character's physics body, skin meshes, pose
// accumulator and pose tree, and head tracker; it keeps position, velocity and facing, turns the desired speed
// and direction of its AI into a velocity by its movement mode every step, and chooses and cross-blends the
// clips its AI asks for.
#pragma once

#include "engine/global/src/math/math.h"
#include "global/src/ai/AIEnums.h"
#include "global/src/audio/SoundAttributes.h"
#include "global/src/audio/SoundIDs.h"

#include <cstdint>

class AnimRetargetList;
class Blinker;
class BlurHandler;
class CharacterPhysicsData;
class CharacterSounds;
class EmissionController;
struct EffectsTexturing;
class GLSkinMesh;
class PhysicsCharacter;
class SoundPropAccessor;
class cAnimInventory;
class glModel;
class cHeadTrack;
class cPN_SAnimController;
class cPoseAccumulator;
class cPoseNode;
class cSHierarchy;

class cCharacter {
public:
    // modelIDs: the rigid then the blended model id (0 for none), or null for none. Without physics data the
    // character has no body; without a skeleton no pose.
    cCharacter(eCharacterClass charClass, const u32* modelIDs, const cSHierarchy* skeleton,
               cAnimInventory* animInventory, const CharacterPhysicsData* physicsData, float capsuleHeight,
               float capsuleWidth, const AnimRetargetList* retargetList, eClassTypes classType);
    virtual ~cCharacter();
    cCharacter(const cCharacter&) = delete;
    cCharacter& operator=(const cCharacter&) = delete;

    virtual void PostPhysicsUpdate();
    // Before the physics step: this step's pose, then what the pose moves in the world.
    void PrePhysicsUpdate(float dt)
    {
        PrePhysicsPose(dt);
        PrePhysicsPlace(dt);
    }
    // Builds this step's pose in model space. It writes only this character's own pose and reads nothing another
    // character's pose writes, so the step builds the characters' poses on worker threads at once.
    virtual void PrePhysicsPose(float dt);
    // What follows from the pose (the ball held, the bone volumes moved): physics objects, so the step runs it on
    // the main thread in slot order, which keeps the order of the bodies' and contacts' changes.
    virtual void PrePhysicsPlace(float) {}
    virtual void PreUpdate(float dt);
    virtual void SetAnimID(int id);
    // Position and previous position become p; the body moves there in x and y.
    virtual void SetPosition(const zkVector3& p);
    virtual void Update(float dt);

    // ---- Movement ----
    void InitMovementCoast();
    void InitMovementDecelerateExponential(float decel);
    void InitMovementFromAnim(s16 turnAdjust, const zkVector3& moveAdjust, float adjustEndTime, bool blended);
    void InitMovementFromAnimSeek(float seekSpeed, float seekFalloff);
    void InitMovementNone(float seekSpeed, float seekFalloff);
    void InitMovementRunning(float seekSpeed, float seekFalloff, float accel, float decel);
    void InitMovementRunningNoTurn(float accel, float decel);
    void InitMovementStrafing(float seekSpeed, float seekFalloff, float accel, float decel);
    void UpdateMovementState(float dt);
    // c approaches d: by D - 1 / (1 / D + k dt) while D = |d - c| is above 0.1, else it becomes d.
    static float SeekSpeedExponential(float c, float d, float k, float dt);

    void SetVelocity(const zkVector3& v);
    // The previous facing becomes the current one, the current one `a`; the body turns.
    void SetFacingDirection(u16 a);
    zkVector3 GetJointPosition(int node) const;
    zkVector3 GetPrevJointPosition(int node) const;
    s16 GetFacingDeltaToPosition(const zkVector3& p) const;

    // ---- Posing ----
    void PoseLocalSpace();
    void AdjustPoseMatrices();
    // The skin of the frame's model type, else the rigid one (null without either).
    GLSkinMesh* GetSkinMesh() const;
    void PoseSkinMesh(cPoseAccumulator* acc);

    // ---- Animation control ----
    // Starts animation `id` on the AI layer, cross-blending from what played unless the blend time is 0.
    void SetAnimState(int id, bool useDefaultBlendTime, float blendTime, bool restartCyclic, bool forceMirrorSwap);
    using SpeedCallback = void (*)(uintptr_t param, cPN_SAnimController* controller);
    // A controller for `id` (not placed in the tree), phase-matched to the current one.
    cPN_SAnimController* NewAnimController(int id, bool restartCyclic, bool forceSwapMirror, SpeedCallback callback,
                                           uintptr_t param);
    bool ShouldStartCrossBlend(int id) const;
    // The speed callback of speed-matched animations: `param` is the character.
    static void MatchAnimSpeedToCharacterSpeed(uintptr_t param, cPN_SAnimController* controller);
    s16 CalcAnimTurnAdjust(u16 facing, u16 desired, int id) const;
    // Where node `node` (the root for a negative index), the root and the facing will be at normalised time t
    // of the current clip; the controller is left as it was.
    void GetCurrentAnimFuture(int node, float t, zkVector3* joint, zkVector3* root, u16* facing);
    void GetJointPositionFuture(zkVector3* out, int id, int node, float t, bool addRootTranslation,
                                bool addRootRotation, bool useCurrentPosition) const;

    // ---- Effects and dirt ----
    // The emitter reads this character's index, pose, controller and facing.
    void AttachEffect(EmissionController* controller);
    void EndEffect(const char* group);
    void KillEffect(const char* group);
    bool IsPlayingEffect(const char* group) const;
    // Destroys every effect of the character and clears the effect texturing.
    void ResetEffects();
    void SetElectrocutionTextureEnabled(bool on);
    // A fielder's speed trail in its captain's colours (fading out the one before); other characters get none.
    void InitBlur();
    // The trail fades out over 0.5 s and is dropped.
    void EndBlur();
    void AddRandomDirt();
    // The eye blinker of the model family `name` (the template loader calls it once the character is built): made
    // from the material lists "name/name" and "name/name_blend" when the first holds "name/name/eyes"; a model
    // that cannot blink is reported and gets none.
    void InitBlinker(const char* name, u32 rigidModelID);
    // Advance the blinker and put its state on the model being drawn; nothing without a blinker.
    void UpdateBlinking(float dt);
    void PerformBlinking(GLSkinMesh* mesh, glModel* model);
    static char sLastEffectName[64];

    // ---- Sounds (through the character's sound player) ----
    // A 3-D character sound at the maximum volume; VECTORS holds it at the current position. The sound's handle.
    u32 Play3DSFX(eCharSFX sound, PosUpdateMethod method, float volume);
    u32 PlaySFX(const Audio::SoundAttributes& request);
    void StopSFX(eCharSFX sound);
    // Stops every sound this character's sound player tracks.
    void StopPlayingAllTrackedSFX();
    bool IsTrackingSFX(eCharSFX sound) const;
    void PlayRandomCharDialogue(CharDialogueType type, PosUpdateMethod method, float volume, float delay);
    void StopPlayingRandomCharDialogue(CharDialogueType type);
    void StopPlayingAllRandomCharDialogue();
    void PlayRandomWalkFootstep(float volume, bool avoidRepeat);
    // Binds the sound property table of the character's class; the sounds follow the body.
    void SetSFX(const SoundPropAccessor* accessor);

    // The character's slot in g_pCharacters (set when the characters are created).
    s32 GetCharacterIndex() const { return mIndex; }
    // Every fielder class but the four sidekick classes leads a team.
    bool IsCaptain() const;

    // The frame's skin type (CharModel_Rigid or CharModel_Blend), chosen by the frame set-up.
    static s32 m_ModelType;

    eCharacterClass m_eCharacterClass;
    const CharacterPhysicsData* m_pPhysicsData; // not owned
    GLSkinMesh* m_pSkinMesh[CharModel_Num] = {};
    PhysicsCharacter* m_pPhysicsCharacter = nullptr;
    zkVector3 m_v3Position = {};
    zkVector3 m_v3PrevPosition = {};
    zkVector3 m_v3Velocity = {}; // x and y used
    eMovementState m_eMovementState = MOVEMENT_COAST;
    u16 m_aDesiredFacingDirection = 0;
    u16 m_aActualFacingDirection = 0;
    u16 m_aPrevFacingDirection = 0;
    u16 m_aDesiredMovementDirection = 0;
    u16 m_aActualMovementDirection = 0;
    bool m_bFromAnimBlended = false;
    float m_fAnimAdjustBeginTime = 0.0f;
    float m_fAnimAdjustEndTime = 0.0f;
    float m_fDirectionSeekSpeed = 0.0f;   // angle units per second
    float m_fDirectionSeekFalloff = 0.0f; // angle below which turning slows
    float m_fAccel = 0.0f;
    float m_fDecel = 0.0f;
    float m_fDesiredSpeed = 0.0f;
    float m_fActualSpeed = 0.0f;
    float m_fLeanAmount = 0.0f;
    s16 m_nAnimTurnAdjust = 0;
    zkVector3 m_v3AnimMoveAdjust = {};
    cAnimInventory* m_pAnimInventory; // not owned
    cPoseAccumulator* m_pPoseAccumulator = nullptr;
    // Where one joint is posed apart from the tree (the carried ball's orientation); made on first use.
    cPoseAccumulator* m_pScratchPose = nullptr;
    cPoseNode* m_pPoseTree = nullptr;
    // The slot holding the animation the AI chose; the root slot until a player builds its layers.
    cPoseNode** m_pAILayer = nullptr;
    cPN_SAnimController* m_pCurrentAnimController = nullptr;
    s32 m_eAnimID = 0;
    const AnimRetargetList* m_pAnimRetargetList; // not owned
    cHeadTrack* m_pHeadTrack = nullptr;
    int m_nHeadJointIndex = -1;
    int m_nBip01JointIndex = -1;
    int m_nPropJointIndex = -1;
    const char* m_szEffectsName = nullptr; // not owned
    eClassTypes m_eClassType;
    bool m_bIsUsingElectrocutionTexture = false;
    CharacterSounds* m_pCharacterSFX = nullptr; // owned; made by the audio layer (MatchSounds)
    const void* m_pPropModel = nullptr; // not owned
    u32 m_uNormalTextureID = 0;
    u32 m_uSwapTextureID = 0;
    zkMatrix4 m_m4WorldMatrix = {};
    float m_Dirt = 0.0f;
    float m_MinDirt = 0.0f;
    BlurHandler* m_pBlurHandler = nullptr; // the speed trail, null when off
    Blinker* m_pBlinker = nullptr;
    const EffectsTexturing* m_pEffectsTexturing = nullptr; // the effect laid over the model, or null
    zkVector3 m_v3ScreenPosition = {};
    s32 mIndex = 0; // slot in g_pCharacters
    // The trail's previous point, this character's own (zero until the first sample).
    zkVector3 m_v3PrevTrailPoint = {};

protected:
    // A character with nothing attached: no models, skeleton, inventory or body (the bare characters of tests).
    explicit cCharacter(eClassTypes classType = CHARACTER);

private:
    void SeekFacing(float dt);
    void TurnTo(u16 facing);
    // Adds this step's point to the speed trail.
    void SampleBlur();
    // The AI layer's node, or null.
    cPoseNode* AILayerNode() const { return m_pAILayer != nullptr ? *m_pAILayer : nullptr; }
};

// The character whose update is running (its pose tree fires the animation triggers), or null.
extern cCharacter* g_pCurrentlyUpdatingCharacter;

constexpr int kNumCharacters = 10;
// The ten characters (fielders 0-3 home and 4-7 away, goalkeepers 8 home and 9 away) while a match exists; null
// otherwise.
extern cCharacter* g_pCharacters[kNumCharacters];

