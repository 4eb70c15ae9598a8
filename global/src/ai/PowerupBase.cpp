// The thrown power-ups' common life cycle: construction with the kind's body, the per-step update, spin and
// size, the end with its effects and explosion, contact outcomes, and the match's walks over the table.
#include "global/src/ai/PowerupBase.h"

#include "engine/global/src/core/zkMain.h"
#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/effects/EffectsGroup.h"
#include "engine/global/src/effects/EmissionController.h"
#include "engine/global/src/effects/EmissionManager.h"
#include "global/src/ai/AIPadManager.h"
#include "global/src/ai/GameTweaks.h"
#include "global/src/ai/MatchScene.h"
#include "global/src/ai/PowerupKinds.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/cGame.h"
#include "global/src/ai/MatchView.h"
#include "global/src/gevent/GameEventData.h"
#include "global/src/physics/PhysicsBall_local.h"
#include "global/src/physics/PhysicsCharacter.h"
#include "global/src/physics/PhysicsPowerup.h"
#include "global/src/triggers/CharacterEffects.h"

#include <cmath>
#include <cstring>

using namespace BallMath;

namespace {

// Runs a thrown power-up from construction to deletion. The constructor builds the body and ties
// CollisionCallback to it, Init fetches a model, registers the object and prepares the throw, and
// UpdatePowerups then steps whatever is in g_pPowerups. Contacts, low speed and nearby blasts do
// not delete an object; they set m_bShouldDestroy, which EndStepIfFlagged acts on at the end of a
// step. DestroyCommon deletes the object itself, so nothing may touch it after Destroy or after
// EndStepIfFlagged returns true.
constexpr float kPuckMinSpeed = 3.0f;      // a puck slower than this after its no-hit time ends
constexpr float kPuckMaxSpeed = 20.0f;     // a puck faster than this is cut back to kPuckCutSpeed
constexpr float kPuckCutSpeed = 19.0f;
constexpr float kTrailMinSpeed = 0.5f;     // the trail dies below this ground speed
constexpr float kTrailDieTime = 0.5f;
constexpr int kTrailPoints = 15;
constexpr float kSpinPerStep = 1875.0f;    // angle units per step at full speed
constexpr float kGrowTime = 0.4f;          // seconds of grow-in
constexpr float kGrowFrom = 0.33f;         // scale at the start of the grow-in
constexpr float kLateGrowOffset = 0.6f;    // red puck and slick grow during the first 0.4 s of their 1.0 s
constexpr float kLargeHop = 0.5f;          // a large puck hops at this times its ground speed
constexpr float kGroundBlastHeight = 1.25f; // below this the explosion also shows its ground effect

// What the constructor sets by kind.
struct KindRow {
    bool bPuckBody;
    const char* szTrail;
    float fWidthPerRadius;
    float fLengthPerRadius;
    float fNoHitTime;
};
// Rows stand in ePowerUpType order, because RowOf uses the type as index. A null trail name means
// the kind leaves no trail.
const KindRow kKinds[6] = {
    {true, "global/greenpuckstreak", 2.0f / 3.0f, 2.0f, 0.4f},
    {true, "global/redpuckstreak", 2.0f / 3.0f, 2.0f, 1.0f},
    {true, "global/redpuckstreak", 2.0f / 3.0f, 2.0f, 0.4f},
    {true, "global/bluepuckstreak", 2.0f / 3.0f, 2.0f, 0.4f},
    {false, nullptr, 0.0f, 0.0f, 1.0f},
    {false, "global/fusebugstreak", 0.5f, 2.0f, 0.4f},
};

const KindRow& RowOf(ePowerUpType type)
{
    // A type outside the six thrown kinds gets the green puck's row instead of reading past the
    // table.
    return kKinds[type >= 0 && type < 6 ? type : 0];
}

float ActiveTime(ePowerUpType type)
{
    const GameTweaks& t = PowerupBase::Tweaks();
    switch (type) {
    case POWERUP_GREEN_PUCK: return t.fGreenPuckActiveTime;
    case POWERUP_RED_PUCK: return t.fRedPuckActiveTime;
    case POWERUP_BARBO_PUCK: return t.fBarboPuckActiveTime;
    case POWERUP_FREEZE_PUCK: return t.fFreezePuckActiveTime;
    case POWERUP_SLICK: return t.fSlickActiveTime;
    case POWERUP_FUSEBUG: return t.fFusebugActiveTime;
    default: return 0.0f;
    }
}

float GroundSpeed(const zkVector3& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

bool Runs(const Timer& t)
{
    return t.m_uPackedTime != 0;
}

// The controller bound to a fielder, or -1.
int PadNumberOf(const cFielder* fielder)
{
    if (fielder == nullptr || fielder->m_pController == nullptr)
        return -1;
    const std::ptrdiff_t i = fielder->m_pController - AIPadManager::mAIPads;
    // The pointer difference is the pad's index in mAIPads; one outside the four pads counts as no
    // controller.
    return i >= 0 && i < 4 ? static_cast<int>(i) : -1;
}

EmissionController* EmitAt(const char* group, const zkVector3& position)
{
    EmissionController* e = EmissionManager::Create(fxGetGroup(group), 0);
    if (e != nullptr)
        e->SetPosition(position);
    return e;
}

PowerupBase* OwnerOf(PhysicsObject* body)
{
    // The cast holds for bodies made by PowerupBase, so callers must first have seen PHYSICS_PUCK
    // or PHYSICS_SLICK as the object type.
    return static_cast<PhysicsPowerupBody*>(body)->m_pPowerupObject;
}

} // namespace

const GameTweaks& PowerupBase::Tweaks()
{
    return GameTweaksOrDefaults();
}

PowerupBase::PowerupBase(cFielder* target, ePowerUpType type, float radius, ePowerupSize size, bool exploder,
                         int index)
    : m_pTarget(target), m_eType(type), m_nIndex(index), meSize(size), mbExploder(exploder)
{
    const KindRow& row = RowOf(type);
    PhysicsPowerupBody* body = row.bPuckBody ? static_cast<PhysicsPowerupBody*>(new PhysicsPuck(radius))
                                             : static_cast<PhysicsPowerupBody*>(new PhysicsSlick(radius));
    // Physics hands the parameter back to the static callback, which finds the object through it;
    // m_pPowerupObject lets the other party of a contact find it as well.
    body->m_pTriggerCallbackFunc = &PowerupBase::CollisionCallback;
    body->m_pCallbackParam = this;
    body->m_pPowerupObject = this;
    m_pPhysicsObject = body;
    m_szStreakTexture = row.szTrail;
    // Trail size scales with the body: a puck of radius 0.3 gets a width of 0.2 and a length of
    // 0.6.
    m_fBlurWidth = row.fWidthPerRadius * radius;
    m_fBlurLength = row.fLengthPerRadius * radius;
    mtActiveTimer.SetSeconds(ActiveTime(type));

    // This draws from the same seed as the award rolls, so adding or removing a draw here shifts
    // the random results that follow.
    m_aOrientation = static_cast<u16>(zkRandom(65000, &zkDefaultSeed));
    mtNoHitTimer.SetSeconds(row.fNoHitTime);
    m_v3Position = Vec(0.0f, 0.0f, radius);
    m_v3PrevPosition = m_v3Position;
    m_v3Velocity = {};
    body->SetPosition(m_v3Position, WORLD_COORDINATES);
    body->SetLinearVelocity(m_v3Velocity);
    // Collisions are enabled last, once the callback, owner and position are all set.
    body->EnableCollisions();
}

PowerupBase::~PowerupBase()
{
    // After DestroyCommon the handle is already cleared and this does nothing; it matters when an
    // object is deleted by another route.
    StopPowerupInEffectSound(m_uVoiceID);
    m_uVoiceID = kPowerupSoundNone;
    ReturnPowerupModel(m_eType, m_pDrawableObj);
    m_pDrawableObj = nullptr;
    delete m_pPhysicsObject;
    m_pPhysicsObject = nullptr;
}

void PowerupBase::Destroy(bool silent)
{
    DestroyCommon(silent);
}

void PowerupBase::Init(cFielder* thrower, MatchVillain* villain)
{
    m_pDrawableObj = TakePowerupModel(m_eType);
    // An object without a model registers under id 0. Registration comes before PreThrow, so mRef
    // is already set during the throw.
    mRef = PowerupRegistry::Register(this, m_pDrawableObj != nullptr ? g_matchScene.DrawableHash(m_pDrawableObj) : 0);
    // m_pThrower and the pad number are still unset here, so PreThrow has to work from its
    // arguments.
    PreThrow(thrower, villain);
    m_pThrower = thrower;
    m_nThrowerPadID = PadNumberOf(thrower);
}

void PowerupBase::Update(float dt)
{
    UpdateBody(dt);
    EndStepIfFlagged();
}

void PowerupBase::UpdateBody(float dt)
{
    m_v3PrevPosition = m_v3Position;
    m_pPhysicsObject->GetPosition(&m_v3Position);
    m_pPhysicsObject->GetLinearVelocity(&m_v3Velocity);
    const float r = m_pPhysicsObject->GetRadius();
    // Keeps the centre at least one radius above the ground: with radius 0.3, a height of 0.1 is
    // lifted to 0.3. The velocity is left alone.
    if (r > m_v3Position.z) {
        m_v3Position.z = r;
        m_pPhysicsObject->SetPosition(m_v3Position, WORLD_COORDINATES);
    }
    if (m_pBlurHandler != nullptr)
        g_matchScene.AddTrailPoint(m_pBlurHandler, m_v3Position, m_v3Velocity);
    mtActiveTimer.Countdown(dt, 0.0f);
    mtNoHitTimer.Countdown(dt, 0.0f);
    UpdateTransform();
    // Tested after UpdateTransform, which creates a missing trail, so an object that is nearly at
    // rest leaves the step without one.
    if (m_pBlurHandler != nullptr && GroundSpeed(m_v3Velocity) < kTrailMinSpeed) {
        g_matchScene.DestroyTrail(m_pBlurHandler, kTrailDieTime);
        m_pBlurHandler = nullptr;
    }
}

void PowerupBase::UpdatePuckSpeed()
{
    // During the no-hit time a puck may be slow or fast without consequence.
    if (Runs(mtNoHitTimer))
        return;
    const float s = GroundSpeed(m_v3Velocity);
    if (s < kPuckMinSpeed) {
        m_bShouldDestroy = true;
    } else if (s > kPuckMaxSpeed) {
        // Only the ground part is scaled, so a hop keeps its height. A velocity of (24, 7) has
        // speed 25 and k = 0.76, giving (18.24, 5.32) with speed 19. Cutting below the limit
        // leaves room before the next cut.
        const float k = kPuckCutSpeed / s;
        m_v3Velocity = Vec(m_v3Velocity.x * k, m_v3Velocity.y * k, m_v3Velocity.z);
        m_pPhysicsObject->SetLinearVelocity(m_v3Velocity);
    }
}

void PowerupBase::UpdateAsPuck(float dt)
{
    UpdateBody(dt);
    // Uses the velocity UpdateBody has just read, and must come before the flag test so that a
    // puck that is too slow ends in this same step.
    UpdatePuckSpeed();
    EndStepIfFlagged();
}

// Ends a flagged object. On true the object has been deleted, so the caller must return without
// using any member.
bool PowerupBase::EndStepIfFlagged()
{
    if (!m_bShouldDestroy)
        return false;
    if (m_pDrawableObj != nullptr)
        g_matchScene.ShowDrawable(m_pDrawableObj, false);
    Destroy(false);
    return true;
}

void PowerupBase::UpdateTransform()
{
    const float greenSpeed = PowerupBase::Tweaks().fGreenPuckSpeed;
    // Without a green puck speed to compare with, the spin runs at its full rate.
    float n = 1.0f;
    if (greenSpeed != 0.0f)
        n = std::fmin(std::fmax(GroundSpeed(m_v3Velocity) / greenSpeed, 0.0f), 1.0f);
    // At half the green puck's speed the angle advances by 937 units; the cast to u16 wraps it
    // round.
    m_aOrientation = static_cast<u16>(m_aOrientation + static_cast<int>(n * kSpinPerStep));

    const float full = GetRadiusFor(m_eType, meSize);
    const float base = GetRadiusFor(m_eType, POWERUP_SIZE_SMALL);
    // The scale is relative to the small size, so a small object ends at 1. A kind without a
    // radius keeps scale 1 and avoids a division by zero.
    m_scale = base > 0.0f ? full / base : 1.0f;
    m_pPhysicsObject->SetRadius(full);

    const float scale = m_scale;
    // Takes the seconds of growth left, clamped to 0 to 0.4. For a final scale of 1.5, 0.4 gives
    // 0.33, 0.2 gives 0.915 and 0 gives 1.5.
    auto grow = [scale](float t) {
        return kGrowFrom + (scale - kGrowFrom) * (kGrowTime - std::fmin(std::fmax(t, 0.0f), kGrowTime)) / kGrowTime;
    };
    const float noHitLeft = mtNoHitTimer.GetSeconds();
    if (m_eType == POWERUP_RED_PUCK || m_eType == POWERUP_SLICK) {
        // These kinds have 1.0 s of no-hit time, so taking off 0.6 leaves growth for the first 0.4
        // s. Only the visible scale grows; the body has its full radius from the start.
        const float t = noHitLeft - kLateGrowOffset;
        if (t > 0.0f)
            m_scale = grow(t);
    } else if (Runs(mtNoHitTimer)) {
        m_scale = grow(noHitLeft);
        // Here the body grows with the model. The base radius is used because m_scale already
        // holds the size ratio: with base 0.4 and final scale 1.5, the radius ends at 0.6, the
        // full value.
        m_pPhysicsObject->SetRadius(m_scale * base);
    }
    // Above scale 1 the trail keeps the width it was last given.
    if (m_pBlurHandler != nullptr && m_scale <= 1.0f)
        g_matchScene.SetTrailWidth(m_pBlurHandler, m_scale * m_fBlurWidth);

    if (m_szStreakTexture != nullptr && m_pBlurHandler == nullptr)
        m_pBlurHandler = g_matchScene.NewTrail(m_szStreakTexture, m_scale * m_fBlurWidth, kTrailPoints, true);
}

float PowerupBase::GetRadiusFor(ePowerUpType kind, ePowerupSize size)
{
    const GameTweaks& t = PowerupBase::Tweaks();
    const bool medium = size == POWERUP_SIZE_MEDIUM;
    const bool big = size == POWERUP_SIZE_BIG;
    if (IsPuck(kind))
        return big ? t.fPuckBigRadius : medium ? t.fPuckMediumRadius : t.fPuckSmallRadius;
    if (kind == POWERUP_SLICK)
        return big ? t.fSlickBigRadius : medium ? t.fSlickMediumRadius : t.fSlickSmallRadius;
    if (kind == POWERUP_FUSEBUG)
        return big ? t.fFusebugBigRadius : medium ? t.fFusebugMediumRadius : t.fFusebugSmallRadius;
    return 0.0f;
}

PhysicsSphere* PowerupBase::GetSphere() const
{
    return m_pPhysicsObject;
}

void PowerupBase::FillEventInfo(PowerupEventInfo& info) const
{
    // The event carries the registry reference, not a pointer to this object, which may be deleted
    // at the end of its step.
    info.powerup = mRef;
    info.eType = m_eType;
    info.eSize = meSize;
    info.pThrower = m_pThrower;
    info.nThrowerPadID = m_nThrowerPadID;
}

void PowerupBase::EmitBreakEffect(const char* const (&groups)[3], bool silent) const
{
    if (silent)
        return;
    // The three groups must be given in the order small, medium, big.
    const int s = meSize == POWERUP_SIZE_MEDIUM ? 1 : meSize == POWERUP_SIZE_BIG ? 2 : 0;
    EmitAt(groups[s], m_pPhysicsObject->GetPosition());
}

// Ends the object for good. A silent end skips the end sound and the explosion with its event, but
// still gives back the voice, slot, trail and registration. The sound and explosion come first
// because they read the body, which the delete at the end destroys.
void PowerupBase::DestroyCommon(bool silent)
{
    if (!silent) {
        if (m_eType == POWERUP_FUSEBUG || mbExploder)
            Explode();
        else
            PlayPowerupSound(m_eType, PWRUP_SOUND_END, m_pPhysicsObject->GetPosition(), 100.0f);
    }
    StopPowerupInEffectSound(m_uVoiceID);
    m_uVoiceID = kPowerupSoundNone;
    // The slot is cleared only while it still holds this object; DestroyAllPowerups has emptied it
    // beforehand, and another object's entry must not be lost.
    if (m_nIndex >= 0 && m_nIndex < kNumPowerupSlots && g_pPowerups[m_nIndex] == this)
        g_pPowerups[m_nIndex] = nullptr;
    m_pTarget = nullptr;
    if (m_pBlurHandler != nullptr) {
        g_matchScene.DestroyTrail(m_pBlurHandler, kTrailDieTime);
        m_pBlurHandler = nullptr;
    }
    // Released before the delete, so the registry no longer holds an object that is gone.
    PowerupRegistry::Release(mRef);
    mRef = PowerupRef{};
    delete this;
}

// Plays the bomb's sound and blast for any kind that explodes, then posts the event that carries
// the blast's centre and radius to its listeners.
void PowerupBase::Explode()
{
    static const char* const kAir[3] = {"fusebug_explode_small", "fusebug_explode_med", "fusebug_explode_big"};
    static const char* const kGround[3] = {"fusebug_explode_ground_small", "fusebug_explode_ground_med",
                                           "fusebug_explode_ground_big"};
    static const float kVolume[3] = {0.5f, 0.75f, 1.0f};
    const int s = meSize == POWERUP_SIZE_MEDIUM ? 1 : meSize == POWERUP_SIZE_BIG ? 2 : 0;
    const zkVector3 at = m_pPhysicsObject->GetPosition();
    // One draw from the shared seed picks between the two sounds.
    const PowerupSound sound = zkRandom(2, &zkDefaultSeed) == 0 ? PWRUP_SOUND_HIT : PWRUP_SOUND_EXPLODE;
    PlayPowerupSound(POWERUP_FUSEBUG, sound, at, kVolume[s]);
    EmitAt(kAir[s], at);
    if (m_v3Position.z < kGroundBlastHeight)
        EmitAt(kGround[s], at);
    if (auto* data = PostGameEvent<CollisionFusebugData>(GE_COLLISION_FUSEBUG)) {
        data->v3ExplosionLocation = m_v3Position;
        // The tuned radius is multiplied by 1, 2 or 3 for small, medium and big: a tuned 2.0 gives
        // a big blast 6.0.
        data->fExplosionRadius = PowerupBase::Tweaks().fPowerupExplosionRadius * static_cast<float>(s + 1);
        data->pThrower = m_pThrower;
        data->nThrowerPadID = m_nThrowerPadID;
        data->bIsFreezeBomb = m_eType == POWERUP_FREEZE_PUCK;
    }
    g_matchView.FireCameraRumble(0.0f, 0.2f);
}

// Decides a contact's outcome from this object's side and the other body's type. It marks objects
// for their end instead of deleting them, since both bodies are still part of the contact being
// handled.
void PowerupBase::CollisionCallback(PhysicsObject*, PhysicsObject* other, const zkVector3& contactPosition,
                                    void* powerup)
{
    PowerupBase* self = static_cast<PowerupBase*>(powerup);
    if (self == nullptr || other == nullptr)
        return;
    const bool barbo = self->m_eType == POWERUP_BARBO_PUCK;
    switch (other->GetObjectType()) {
    case PHYSICS_PUCK: {
        PowerupBase* them = OwnerOf(other);
        if (them == nullptr)
            return;
        // Between different sizes the one with the lower size value ends and the other goes on,
        // whatever their kinds; this holds against slick bodies too.
        if (self->meSize != them->meSize) {
            (self->meSize > them->meSize ? them : self)->m_bShouldDestroy = true;
        } else if (!IsPuck(self->m_eType)) {
            self->m_bShouldDestroy = true; // a slick or bomb against a puck of its size
        } else {
            const bool theyBarbo = them->m_eType == POWERUP_BARBO_PUCK;
            // With equal sizes, two barbo pucks end each other and so do two plain ones. When one
            // of them is a barbo puck, the plain puck ends and the barbo goes on.
            if (!barbo || theyBarbo)
                self->m_bShouldDestroy = true;
            if (!theyBarbo || barbo)
                them->m_bShouldDestroy = true;
        }
        return;
    }
    case PHYSICS_SLICK: {
        PowerupBase* them = OwnerOf(other);
        if (them == nullptr)
            return;
        if (self->meSize != them->meSize) {
            (self->meSize > them->meSize ? them : self)->m_bShouldDestroy = true;
        } else {
            // A slick or bomb loses to a puck of its own size; the puck ends with it unless it is
            // a barbo.
            them->m_bShouldDestroy = true;
            if (!barbo)
                self->m_bShouldDestroy = true;
        }
        return;
    }
    case PHYSICS_SPHERE_BONE:
    case PHYSICS_CAPSULE_BONE:
        if (cCharacter* owner = CharacterOfBody(other))
            self->HitCharacter(owner, contactPosition);
        return;
    case PHYSICS_AI_BALL:
        // While somebody holds the ball, touching it counts as hitting the holder.
        if (g_pBall != nullptr && g_pBall->m_pOwner != nullptr)
            self->HitCharacter(g_pBall->m_pOwner, contactPosition);
        else
            self->HitLooseBall();
        return;
    default:
        // Any other body, such as the ground, matters only to a bomb whose mbIsMine is false: it
        // ends, and so explodes, once its body rests on the ground. The cast is valid because the
        // type was tested first.
        if (self->m_eType == POWERUP_FUSEBUG && !static_cast<const Fusebug*>(self)->mbIsMine) {
            const auto* body = static_cast<const PhysicsPowerupBody*>(self->m_pPhysicsObject);
            if (body->m_bIsSupportedByGround)
                self->m_bShouldDestroy = true;
        }
        return;
    }
}

void PowerupBase::HitCharacter(cCharacter* character, const zkVector3& contactPosition)
{
    // A goalie stops any power-up and no hit event is posted.
    if (character->m_eClassType == GOALIE) {
        m_bShouldDestroy = true;
        return;
    }
    if (character->m_eClassType != FIELDER)
        return;
    cFielder* fielder = static_cast<cFielder*>(character);
    // A fielder takes one hit per frame. Further contacts return before any event or flag, so a
    // second object is not used up by them.
    if (fielder->mbWasHitByPowerupThisFrame)
        return;
    fielder->mbWasHitByPowerupThisFrame = true;
    zkVector3 velocity;
    // Read before the hop below changes it, so the event reports the speed at impact.
    m_pPhysicsObject->GetLinearVelocity(&velocity);
    switch (m_eType) {
    case POWERUP_SLICK:
        if (auto* data = PostGameEvent<CollisionPlayerSlickData>(GE_COLLISION_PLAYER_SLICK)) {
            data->pPlayer = fielder;
            data->pThrower = m_pThrower;
            data->nThrowerPadID = m_nThrowerPadID;
            data->v3CollisionLocation = contactPosition;
        }
        m_bShouldDestroy = true;
        break;
    case POWERUP_FUSEBUG:
        // No collision event of its own is posted here; ending the bomb leads to Explode, which
        // posts the blast.
        m_bShouldDestroy = true;
        break;
    case POWERUP_FREEZE_PUCK:
        if (auto* data = PostGameEvent<CollisionPlayerFreezeData>(GE_COLLISION_PLAYER_FREEZE)) {
            data->pPlayer = fielder;
            FillEventInfo(data->pPowerup);
        }
        break;
    default:
        if (auto* data = PostGameEvent<CollisionPlayerPuckData>(GE_COLLISION_PLAYER_PUCK)) {
            data->pPlayer = fielder;
            FillEventInfo(data->pPowerup);
            data->v3CollisionLocation = contactPosition;
            data->v3CollisionVelocity = velocity;
        }
        break;
    }
    if (IsPuck(m_eType)) {
        if (meSize != POWERUP_SIZE_BIG) {
            m_bShouldDestroy = true;
        } else {
            // A big puck carries on after a hit with an upward speed of half its ground speed: a
            // ground velocity of (3, 4) gives 2.5. It also gives up its target.
            m_pPhysicsObject->SetLinearVelocity(Vec(velocity.x, velocity.y, kLargeHop * GroundSpeed(velocity)));
            m_pTarget = nullptr;
        }
        // A barbo puck of any size goes through fielders. The order matters: this undoes the size
        // rule above, and the invincibility test below can still end the puck.
        if (m_eType == POWERUP_BARBO_PUCK)
            m_bShouldDestroy = false;
    }
    if (fielder->IsInvincible())
        m_bShouldDestroy = true;
    if (auto* data = PostGameEvent<PowerupHitPlayerEventData>(GE_POWERUP_HIT_PLAYER)) {
        data->Type = m_eType;
        data->Thrower = m_pThrower;
        data->Target = fielder;
    }
}

void PowerupBase::HitLooseBall()
{
    cBall* ball = g_pBall;
    if (ball == nullptr)
        return;
    EmitBallWallHit(ball->IsShotTimerRunning() && ball->mbIsPerfectShot ? "perfect_shot_catch" : "goalie_catch");
    // The shot and the pass end right after the physics step (the ball's post-physics update).
    ball->mbClearPassAndShotAfterStep = true;
    ball->mbCanDamage = false;
    ball->mpDamageTarget = nullptr;
    // Bigger objects and barbo pucks knock the ball and keep going.
    if (meSize == POWERUP_SIZE_SMALL && m_eType != POWERUP_BARBO_PUCK)
        m_bShouldDestroy = true;
}

void UpdatePowerups(float dt)
{
    for (int i = 0; i < kNumPowerupSlots; ++i)
        if (PowerupBase* p = g_pPowerups[i])
            p->Update(dt); // may end the object; the slot is read afresh for the next one
}

void DestroyAllPowerups()
{
    for (PowerupBase*& slot : g_pPowerups) {
        if (PowerupBase* p = slot) {
            // Emptied before Destroy, so the table holds no pointer to the object while it is
            // being deleted. The silent end keeps a reset free of explosions and their events.
            slot = nullptr;
            p->Destroy(true);
        }
    }
}

void FlagPowerupsNear(const zkVector3& centre, float radius)
{
    for (PowerupBase* p : g_pPowerups) {
        if (p == nullptr)
            continue;
        const zkVector3 d = Sub(p->m_v3Position, centre);
        // Compares squared distances, and the edge itself is outside: with radius 5, an object
        // offset by (3, 4, 0) is not flagged. Flagging instead of destroying keeps the table
        // unchanged during the walk; the objects end in their own step.
        if (Dot(d, d) < radius * radius)
            p->m_bShouldDestroy = true;
    }
}

int CountLivePowerups()
{
    int n = 0;
    for (const PowerupBase* p : g_pPowerups)
        n += p != nullptr ? 1 : 0;
    return n;
}

void AddPowerupsToDigest(RunningChecksum& digest)
{
    for (int i = 0; i < kNumPowerupSlots; ++i) {
        const PowerupBase* p = g_pPowerups[i];
        if (p == nullptr)
            continue;
        // The slot number goes in first, so the same objects held in different slots give a
        // different digest. Empty slots add nothing.
        digest.ChecksumInt(static_cast<u32>(i));
        digest.ChecksumInt(static_cast<u32>(p->m_eType));
        digest.ChecksumInt(static_cast<u32>(p->meSize));
        for (const zkVector3* v : {&p->m_v3Position, &p->m_v3Velocity}) {
            for (float f : {v->x, v->y, v->z}) {
                u32 bits;
                // The raw bits are added instead of a rounded value, so even the smallest
                // difference in position or velocity shows, as does the sign of a zero.
                std::memcpy(&bits, &f, sizeof(bits));
                digest.ChecksumInt(bits);
            }
        }
    }
}
