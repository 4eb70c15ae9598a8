// Thrown power-ups: the base of the six kinds (four pucks, the slick and the bomb), from construction in the
// kind's slot pool to the object destroying itself; the contact outcomes its body reports; the sound handles.
//
// Life cycle: constructed in place in its kind's slot pool -> Init (model, registry entry, placed at the hand) ->
// launched and entered into its table slot (g_pPowerups[m_nIndex]) -> Update once per fixed step -> a rule, a
// contact or a nearby explosion sets m_bShouldDestroy -> its next Update ends with Destroy(false), which deletes
// the object (Update returns at once; the caller re-reads the table slot). Contacts never destroy: they flag.
// Clearing the field calls Destroy(true) (silent) on every live object.
#pragma once

#include "engine/global/src/clock/zkTimer.h"
#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/math/math.h"
#include "global/src/ai/PowerupTypes.h"

#include <cstdint>

class BlurHandler;
class DrawableObject;
class GameTweaks;
class PhysicsObject;
class PhysicsSphere;
class RunningChecksum;
class MatchVillain;
class cCharacter;
class cFielder;
class cTeam;
struct PowerupEventInfo;

// A power-up sound: an opaque, pointer-sized handle of the audio layer. 0 means none; kPowerupSoundError is the
// audio's error handle (what a request for an unknown kind gives).
using PowerupSoundHandle = uintptr_t;
constexpr PowerupSoundHandle kPowerupSoundNone = 0;
constexpr PowerupSoundHandle kPowerupSoundError = UINTPTR_MAX;

// The sound events of a kind (columns of the power-up sound table).
enum ePowerupSound : s32 {
    PWRUP_SOUND_ACQUIRE = 0,
    PWRUP_SOUND_ACTIVATE = 1,
    PWRUP_SOUND_IN_EFFECT = 2,
    PWRUP_SOUND_HIT = 3,
    PWRUP_SOUND_BOUNCE_WALL = 4,
    PWRUP_SOUND_BOUNCE_GROUND = 5,
    PWRUP_SOUND_EXPLODE = 6,
    PWRUP_SOUND_END = 7,
    PWRUP_SOUND_NUM = 8,
};

// Slots of the table of live thrown power-ups.
constexpr int kNumPowerupSlots = 25;

class PowerupBase {
public:
    using PowerupSound = ePowerupSound;

    // Stores the arguments and makes the kind's body (a puck or a slick body of `radius` at (0, 0, radius),
    // colliding, its trigger callback CollisionCallback with this object), starts the active timer at the kind's
    // active time and the no-hit timer at 1.0 s (red puck, slick) or 0.4 s, and draws the spin angle. `type` is
    // a thrown kind (0 to 5).
    PowerupBase(cFielder* target, ePowerUpType type, float radius, ePowerupSize size, bool exploder, int index);
    // Stops the in-effect sound, returns the model to the pool, deletes the body.
    virtual ~PowerupBase();
    PowerupBase(const PowerupBase&) = delete;
    PowerupBase& operator=(const PowerupBase&) = delete;

    // Ends the object and deletes it (the object no longer exists afterwards). `silent`: no sound, effect or
    // event (clearing the field).
    virtual void Destroy(bool silent);
    // Puts the object and its body at the thrower's throwing hand (or in front of the villain), at rest.
    virtual void PreThrow(cFielder* thrower, MatchVillain* villain);
    // Launches the object at its target.
    virtual void ThrowAt(cFielder* thrower, MatchVillain* villain);
    // Takes a model of the kind's pool row and a registry entry, then PreThrow; stores the thrower and its
    // controller number.
    virtual void Init(cFielder* thrower, MatchVillain* villain);
    // One fixed step: the common steps (UpdateBody). A kind's Update adds its rules and then calls
    // EndStepIfFlagged, after which `this` may be gone.
    virtual void Update(float dt);

    // The trigger callback of the power-up bodies; `powerup` is the PowerupBase the body belongs to. Runs inside
    // the physics step: only sets destroy flags, changes velocities and posts events.
    static void CollisionCallback(PhysicsObject* ownBody, PhysicsObject* other, const zkVector3& contactPosition,
                                  void* powerup);
    // Spin, size, grow-in and trail width; creates the trail on the first step that has a texture.
    void UpdateTransform();

    // The match's game tuning (built-in zeros outside a match).
    static const GameTweaks& Tweaks();
    // The body's radius for a kind and size (the kind's small, medium or big radius key of the game tuning).
    static float GetRadiusFor(ePowerUpType kind, ePowerupSize size);
    // Whether `kind` is a puck (green, red, Barbo or freeze).
    static bool IsPuck(ePowerUpType kind) { return kind >= POWERUP_GREEN_PUCK && kind <= POWERUP_FREEZE_PUCK; }
    // The body as a sphere.
    PhysicsSphere* GetSphere() const;
    // Copies this object's kind, size, thrower and checked reference into an event record's power-up fields.
    void FillEventInfo(PowerupEventInfo& info) const;

    // Defined with the power-up tables, award and sounds.
    // Awards a power-up kind and count to `team`; POWERUP_NONE when none is awarded.
    static ePowerUpType AwardPowerup(cTeam* team);
    // Plays one entry of the sound table: attached to `body` (following it; the handle can be stopped) for the
    // in-effect sound of any kind and the bomb's activate sound, standing at the body's position otherwise; the
    // acquire sound is 2-D. Volume 100 asks for the sound's own volume.
    static PowerupSoundHandle PlayPowerupSound(ePowerUpType kind, PowerupSound event, PhysicsObject* body,
                                               float volume);
    // The same, standing at `position`.
    static PowerupSoundHandle PlayPowerupSound(ePowerUpType kind, PowerupSound event, const zkVector3& position,
                                               float volume);
    // Stops a sound the first form returned (nothing for none or the error handle).
    static void StopPowerupInEffectSound(PowerupSoundHandle emitter);

    bool m_bShouldDestroy = false;
    DrawableObject* m_pDrawableObj = nullptr; // the model clone; its name hash is the registry id
    PhysicsSphere* m_pPhysicsObject = nullptr; // PhysicsPuck or PhysicsSlick; owned
    cFielder* m_pTarget = nullptr;            // null once a puck stops homing
    cFielder* m_pThrower = nullptr;           // null when the villain threw it
    ePowerUpType m_eType = POWERUP_NONE;
    Timer mtActiveTimer;
    Timer mtNoHitTimer;
    u16 m_aOrientation = 0; // spin about the vertical
    float m_scale = 1.0f;   // drawn scale relative to the kind's small size
    zkVector3 m_v3Position = {};
    zkVector3 m_v3PrevPosition = {};
    zkVector3 m_v3Velocity = {};
    const char* m_szStreakTexture = nullptr; // trail texture, null for none
    float m_fBlurWidth = 0.0f;
    float m_fBlurLength = 0.0f;
    PowerupSoundHandle m_uVoiceID = kPowerupSoundNone; // the looping in-effect sound
    BlurHandler* m_pBlurHandler = nullptr;
    int m_nIndex = -1;        // table slot, 0 to 24
    int m_nThrowerPadID = -1; // thrower's controller, -1 when none
    ePowerupSize meSize = POWERUP_SIZE_SMALL;
    bool mbExploder = false;  // explodes like a bomb when it ends
    PowerupRef mRef;          // names this object in event records; null once it is gone

protected:
    // Common steps 1 to 6 of every kind's update.
    void UpdateBody(float dt);
    // The pucks' speed rules after the no-hit time: below 3.0 flags the end, above 20.0 is cut to 19.0.
    void UpdatePuckSpeed();
    // The whole update of the green, Barbo and freeze pucks: the common steps, the speed rules, the end.
    void UpdateAsPuck(float dt);
    // When flagged: hides the model and runs Destroy(false). True when the object is gone.
    bool EndStepIfFlagged();
    // The break effect of a kind's own Destroy (pucks and slick), by size; nothing when silent.
    void EmitBreakEffect(const char* const (&groups)[3], bool silent) const;

private:
    // Destroy's common part: explosion or end sound, then the table slot, target, trail, registry; deletes.
    void DestroyCommon(bool silent);
    void Explode();
    // A character was touched (through one of its bones, or the ball it holds).
    void HitCharacter(cCharacter* character, const zkVector3& contactPosition);
    void HitLooseBall();
};

// The live thrown power-ups, by table slot; null entries are free. Defined with the power-up tables.
extern PowerupBase* g_pPowerups[kNumPowerupSlots];

// The match's use of the table (each scans the 25 slots).
// One fixed step of every live object; re-reads each slot after its update.
void UpdatePowerups(float dt);
// Ends every live object silently and empties the table.
void DestroyAllPowerups();
// Flags every live object strictly within `radius` of `centre`.
void FlagPowerupsNear(const zkVector3& centre, float radius);
// Live objects (tests).
int CountLivePowerups();
// Feeds every live object's slot, kind, size, position and velocity into a run's digest.
void AddPowerupsToDigest(RunningChecksum& digest);

// Defined with the power-up tables: the kind's model pool row. A free model of the row, marked taken (null when
// all are taken or the row is empty), and giving one back (hides it and marks it free; nothing for null).
DrawableObject* TakePowerupModel(ePowerUpType kind);
void ReturnPowerupModel(ePowerUpType kind, DrawableObject* model);
