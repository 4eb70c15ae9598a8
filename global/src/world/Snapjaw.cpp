// The chained biter: it drops onto a fielder, recovers, chases that fielder's team biting whoever it touches, and
// runs off the field when its time is up or nobody is left standing.
#include "global/src/world/StadiumCharacters.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/effects/EffectsGroup.h"
#include "engine/global/src/effects/EmissionManager.h"
#include "engine/global/src/gl/glQuad3.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/global/src/gl/glStateScope.h"
#include "engine/global/src/gl/glView.h"
#include "engine/global/src/sanim/PoseAccumulator.h"
#include "global/src/ai/AIUtil.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/GameTweaks.h"
#include "global/src/ai/PowerupBase.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/cGame.h"
#include "global/src/ai/cTeam.h"
#include "global/src/audio/Audio.h"
#include "global/src/audio/SoundAttributes.h"
#include "global/src/audio/WorldSFX.h"
#include "global/src/camera/cCameraManager.h"
#include "global/src/gevent/GameEventData.h"
#include "global/src/physics/PhysicsPowerup.h"
#include "global/src/world/BasicStadium.h"
#include "global/src/world/HazardContacts.h"
#include "global/src/world/NPCManager.h"

#include <algorithm>
#include <cmath>

// Runs the biter as a state machine: hidden, fall, recover, chase, leave and back to hidden. Fall
// starts an appearance, and Update then calls the current state's step, which steers by changing
// the velocity. Update adds that velocity to the position once and advances the animation last.
// One state timer serves first the fall and then the chase. Contacts are only reported as events,
// and they can happen only after UpdateRecover has switched the sphere's collisions back on.
const zkVector3 Snapjaw::gv3HomePosition = {{{0.0f, 0.0f, -10.0f}}};
// Static and not reset by a new appearance, so time left over from one chase counts toward the
// first bark of the next.
float Snapjaw::sfChaseBark = 0.0f;
float Snapjaw::sfLeaveBark = 0.0f;

namespace {

constexpr float kFallHeight = 100.0f;
constexpr float kFallDrop = 75.0f;       // it comes down from 100 to 25 while falling
constexpr float kSitUntil = 0.625f;      // of the landing clip: it sits on its target
constexpr float kBiteFrom = 0.75f;       // of the landing clip: its jaws open
constexpr float kLeaveX = 22.5f;         // past this it is off the field
constexpr float kMinFallTime = 0.02f;    // a fall time of none or less still takes one step

bool Runs(const Timer& t)
{
    return t.m_uPackedTime != 0;
}

void PostRunEvent(u32 id, cFielder* thrower)
{
    if (auto* d = PostGameEvent<ShotAtGoalData>(id))
        d->pShooter = thrower;
}

void PlayAt(eWorldSFX sound, const zkVector3& position)
{
    Audio::SoundAttributes a;
    a.Init();
    a.SetSoundType(static_cast<u32>(sound), true);
    a.UseStationaryPosVector(position);
    gPowerupSFX.Play(a);
}

} // namespace

Snapjaw::Snapjaw(cSHierarchy& skeleton, int modelID, PhysicsNPC& sphere, cInventory<cSAnim>* clips)
    : SkinAnimatedMovableNPC(skeleton, modelID, sphere)
{
    // CollisionCallback is static and gets back from the body to this object through this pointer.
    sphere.mpAINPC = this;
    sphere.mpBiter = this;
    mpIdleAnim = FindNPCClip(clips, kIdleClip);
    mpRecoverAnim = FindNPCClip(clips, kRecoverClip);
    mpDropAnim = FindNPCClip(clips, kDropClip);
    // A second lookup, only to name each missing clip. The null pointers kept above are what make
    // Fall refuse later.
    for (const char* name : {kIdleClip, kRecoverClip, kDropClip})
        if (FindNPCClip(clips, name) == nullptr)
            zkPrintf("Error: Snapjaw: no clip \"%s\"; it stays at home\n", name);
    HideAtHome();
}

Snapjaw::~Snapjaw()
{
    // The chase sound was given the addresses of this object's position and velocity, so it must
    // stop before they go.
    PowerupBase::StopPowerupInEffectSound(mpInEffectSFX);
    EmissionManager::Destroy(kEffectTag, nullptr);
}

void Snapjaw::Fall(cFielder* thrower, cPlayer* target)
{
    // All refusals come before the first change, so a rejected call leaves the current state, clip
    // and thrower untouched.
    cFielder* victim = target != nullptr && target->m_eClassType == FIELDER ? static_cast<cFielder*>(target) : nullptr;
    if (victim == nullptr) {
        zkPrintf("Warning: Snapjaw::Fall without a target fielder; it stays where it is\n");
        return;
    }
    if (mpIdleAnim == nullptr || mpRecoverAnim == nullptr || mpDropAnim == nullptr)
        return;
    const GameTweaks& t = GameTweaksOrDefaults();
    mbIsVisible = true;
    SetAnimState(*mpDropAnim, 0.2f, PM_CYCLIC);
    mpTarget = victim;
    mfDesiredSpeed = t.fSnapjawSpeed;
    PowerupBase::PlayPowerupSound(POWERUP_SNAPJAW, PWRUP_SOUND_ACTIVATE, mpPhysObj, 100.0f);
    meSnapjawState = CHAIN_STATE_FALL;
    zkVector3 p = victim->m_v3Position;
    p.z = kFallHeight;
    SetPosition(p);
    // The floor also keeps the division below away from zero.
    const float fallTime = std::max(t.fSnapjawFallTime, kMinFallTime);
    // A fall time of 0.5 s gives -150 units a second. Move rewrites only x and y, so this rate
    // holds for the whole fall.
    mv3Velocity = {{{0.0f, 0.0f, -kFallDrop / fallTime}}};
    mtStateTimer.SetSeconds(fallTime);
    mpThrower = thrower;
    mnThrowerPadID = thrower != nullptr ? thrower->PadID() : -1;
    // It cannot bite on the way down; UpdateRecover turns collisions on again when the jaws open.
    mpPhysObj->DisableCollisions();
}

void Snapjaw::Hide()
{
    // Unlike the end of UpdateLeave, this posts no run-ends event.
    HideAtHome();
}

void Snapjaw::HideAtHome()
{
    PowerupBase::StopPowerupInEffectSound(mpInEffectSFX);
    // UpdateChase starts the moving sound only when it finds this value, so clearing it lets the
    // next chase be heard.
    mpInEffectSFX = kPowerupSoundNone;
    EmissionManager::Kill(kEffectTag, fxGetGroup("snapjaw_trail"));
    meSnapjawState = CHAIN_STATE_HIDDEN;
    mfDesiredSpeed = 0.0f;
    // The constructor comes through here even when clips are missing, hence the test.
    if (mpIdleAnim != nullptr)
        SetAnimState(*mpIdleAnim, 0.0f, PM_CYCLIC);
    SetPosition(gv3HomePosition);
    mv3Velocity = {};
    maFacingDirection = 0;
    mpPhysObj->DisableCollisions();
    mpThrower = nullptr;
    mnThrowerPadID = -1;
    mbIsVisible = false;
}

void Snapjaw::Move(float dt)
{
    // Steers on the ground plane: speed and heading are read back from the velocity, moved toward
    // their wishes, and written again along the new facing. The vertical velocity is left alone.
    const GameTweaks& t = GameTweaksOrDefaults();
    // In 16-bit angle units a second, where 65536 is a full circle: 60000 is about 0.9 turns a
    // second, 180000 about 2.7.
    float turn = 60000.0f;
    switch (meSnapjawState) {
    case CHAIN_STATE_FALL:
        turn = 180000.0f;
        mfDesiredSpeed = t.fSnapjawSpeed;
        break;
    case CHAIN_STATE_RECOVER:
        turn = 300000.0f;
        break;
    case CHAIN_STATE_LEAVE:
        // No boundary test here, because leaving means running across the sideline at full speed.
        mfDesiredSpeed = t.fSnapjawSpeed;
        break;
    default: {
        // Near the boundary it slows down and turns sharply so as not to run off.
        const zkVector3 edge = GetClosestPointOnSidelines(mv3Position);
        const float dx = edge.x - mv3Position.x;
        const float dy = edge.y - mv3Position.y;
        // Squared distances save the root: 9 means within 3 units of the sideline.
        if (dx * dx + dy * dy < 9.0f) {
            turn = 180000.0f;
            mfDesiredSpeed = 0.5f * t.fSnapjawSpeed;
        } else {
            mfDesiredSpeed = t.fSnapjawSpeed;
        }
        break;
    }
    }
    float speed = std::sqrt(mv3Velocity.x * mv3Velocity.x + mv3Velocity.y * mv3Velocity.y);
    // When it is almost standing still the velocity gives no useful direction, so the present
    // facing is the starting point, as on the first chase step after landing.
    const u16 heading = speed < 0.05f ? maFacingDirection : HazardAngleOf(mv3Velocity.x, mv3Velocity.y);
    speed = SeekSpeed(speed, mfDesiredSpeed, 25.0f, 45.0f, dt);
    maFacingDirection = SeekDirection(heading, maDesiredFacingDirection, turn, 3000.0f, dt);
    const float a = zkAngleToRadians(maFacingDirection);
    mv3Velocity.x = speed * std::cos(a);
    mv3Velocity.y = speed * std::sin(a);
}

void Snapjaw::FaceTarget()
{
    // Sets only the wish; Move does the turning. Without a target the last wish stands.
    if (mpTarget != nullptr)
        maDesiredFacingDirection = HazardAngleOf(mpTarget->m_v3Position.x - mv3Position.x,
                                                 mpTarget->m_v3Position.y - mv3Position.y);
}

void Snapjaw::StartLeaving()
{
    meSnapjawState = CHAIN_STATE_LEAVE;
    // Away from where the ball is heading.
    const bool ballHeadsDown = g_pBall != nullptr && g_pBall->m_v3Position.x + 0.5f * g_pBall->m_v3Velocity.x < 0.0f;
    // The ball is judged half a second ahead: at x = 5 with x velocity -12 it counts as -1, so the
    // biter heads for +40. Without a ball it takes -40.
    const float x = ballHeadsDown ? 40.0f : -40.0f;
    // Aimed once, since UpdateLeave does not aim again. The point lies beyond kLeaveX, so the run
    // ends before reaching it.
    maDesiredFacingDirection = HazardAngleOf(x - mv3Position.x, -10.0f - mv3Position.y);
    mfDesiredSpeed = GameTweaksOrDefaults().fSnapjawSpeed;
}

void Snapjaw::FindTarget(cTeam* team)
{
    // The ball's owner comes first, then the pass target, then the fielder with the lowest mix of
    // distance and turn.
    if (team == nullptr)
        return;
    const auto available = [this, team](cPlayer* p) -> cFielder* {
        if (p == nullptr || p->m_eClassType != FIELDER || p->m_pTeam != team)
            return nullptr;
        auto* f = static_cast<cFielder*>(p);
        // The present target is excluded so that it moves on to someone else. If he is the only
        // one standing, the search finds nobody and it leaves.
        return !f->IsFallenDown(0.0f) && f != mpTarget ? f : nullptr;
    };
    cFielder* choice = nullptr;
    if (g_pBall != nullptr) {
        choice = available(g_pBall->m_pOwner);
        if (choice == nullptr)
            choice = available(g_pBall->m_pPassTarget);
    }
    if (choice == nullptr) {
        const float w = GameTweaksOrDefaults().fAngleWeighting;
        float best = 99999.9f;
        for (int i = 0; i < 4; ++i) {
            cFielder* f = available(team->GetFielder(i));
            if (f == nullptr)
                continue;
            const float dx = f->m_v3Position.x - mv3Position.x;
            const float dy = f->m_v3Position.y - mv3Position.y;
            const float turn = static_cast<float>(std::abs(AIAngleDelta(HazardAngleOf(dx, dy), maFacingDirection)));
            // With w = 0.001, a fielder 10 away at a quarter turn (16384) scores about 26.4, while
            // one 20 away straight ahead scores 19.98 and wins.
            const float score = std::sqrt(dx * dx + dy * dy) * (1.0f - w) + turn * w;
            if (score < best) {
                best = score;
                choice = f;
            }
        }
    }
    if (choice == nullptr) {
        // The whole team is down: it runs off after the team's striker.
        mtStateTimer.SetSeconds(0.0f);
        StartLeaving();
        choice = team->GetStriker();
    }
    mpTarget = choice;
}

void Snapjaw::Bark(float& accumulator, float dt)
{
    // The excess is dropped at each bark: with steps of 0.25 s it barks every 0.75 s, not every
    // 0.7.
    accumulator += dt;
    if (accumulator <= kBarkInterval)
        return;
    PlayAt(PWRUPSFX_SNAPJAW_BARK, mv3Position);
    accumulator = 0.0f;
}

void Snapjaw::Update(float dt)
{
    switch (meSnapjawState) {
    case CHAIN_STATE_HIDDEN: break;
    case CHAIN_STATE_FALL: UpdateFall(dt); break;
    case CHAIN_STATE_RECOVER: UpdateRecover(); break;
    case CHAIN_STATE_CHASE: UpdateChase(dt); break;
    case CHAIN_STATE_LEAVE: UpdateLeave(dt); break;
    }
    // Tested again after the switch, because UpdateLeave may just have put it back home, where it
    // must stay.
    if (meSnapjawState != CHAIN_STATE_HIDDEN) {
        SetPosition(zkVector3{{{mv3Position.x + mv3Velocity.x * dt, mv3Position.y + mv3Velocity.y * dt,
                                mv3Position.z + mv3Velocity.z * dt}}});
    }
    // Runs while hidden too. Coming last, it means UpdateRecover reads the clip time reached in
    // the previous step.
    SkinAnimatedNPC::Update(dt);
}

void Snapjaw::UpdateFall(float dt)
{
    // The step that brings the timer to zero still falls; landing happens on the following one.
    if (Runs(mtStateTimer)) {
        FaceTarget();
        Move(dt);
        mtStateTimer.Countdown(dt, 0.0f);
        return;
    }
    meSnapjawState = CHAIN_STATE_RECOVER;
    // Held at its end, because UpdateRecover waits for the clip time to reach 1.
    SetAnimState(*mpRecoverAnim, 0.0f, PM_HOLD);
    // The fall ends near height 25, so the landing point is put on the ground explicitly.
    mv3LandingPoint = {{{mv3Position.x, mv3Position.y, 0.0f}}};
    SetPosition(mv3LandingPoint);
    mv3Velocity = {};
    PostRunEvent(GE_CHAIN_RUN_STARTS, mpThrower);
}

void Snapjaw::UpdateRecover()
{
    const cPN_SAnimController* c = mpAnimController;
    // Clip times run from 0 to 1. From 0.625 on it no longer follows the target and stays at the
    // last landing point.
    if (c->GetTime() < kSitUntil) {
        // It sits on its target; a target gone meanwhile leaves it where it came down.
        if (mpTarget != nullptr)
            mv3LandingPoint = {{{mpTarget->m_v3Position.x, mpTarget->m_v3Position.y, 0.0f}}};
        SetPosition(mv3LandingPoint);
    }
    if (c->TestTrigger(kBiteFrom)) {
        gPowerupSFX.Stop(PWRUPSFX_SNAPJAW_ACTIVATE, SFX_STOP_FIRST);
        mpPhysObj->EnableCollisions();
        if (EmissionController* e = EmissionManager::Create(fxGetGroup("snapjaw_land"), 0))
            e->SetPosition(mv3Position);
        PowerupBase::PlayPowerupSound(POWERUP_SNAPJAW, PWRUP_SOUND_BOUNCE_GROUND, mpPhysObj, 100.0f);
        if (EmissionController* e = EmissionManager::Create(fxGetGroup("snapjaw_trail"), 0)) {
            // The tag is how HideAtHome and the destructor find this trail again.
            e->m_uUserData = kEffectTag;
            e->SetUpdateCallback(UpdateChainEmitter);
        }
        FireCameraRumbleFilter(0.0f, 0.2f);
    } else if (c->GetTime() >= 1.0f) {
        PowerupBase::PlayPowerupSound(POWERUP_SNAPJAW, PWRUP_SOUND_END, mpPhysObj, 100.0f);
        meSnapjawState = CHAIN_STATE_CHASE;
        SetAnimState(*mpIdleAnim, 0.0f, PM_CYCLIC);
        // The fall left this timer at zero; from here it measures the chase.
        mtStateTimer.SetSeconds(GameTweaksOrDefaults().fSnapjawActiveTime);
    }
}

void Snapjaw::UpdateChase(float dt)
{
    FaceTarget();
    Move(dt);
    // A failed start is stored as the error value, which also differs from none, so it is not
    // retried every step.
    if (mpInEffectSFX == kPowerupSoundNone) {
        Audio::SoundAttributes a;
        a.Init();
        a.SetSoundType(static_cast<u32>(PWRUPSFX_SNAPJAW_MOVE), true);
        // Pointers rather than copies let the sound follow the biter as it moves.
        a.UseVectorPtrs(&mv3Position, &mv3Velocity);
        const u32 handle = gPowerupSFX.Play(a);
        mpInEffectSFX = handle == Audio::GetSndIDError() ? kPowerupSoundError : static_cast<uintptr_t>(handle);
    }
    Bark(sfChaseBark, dt);
    if (mtStateTimer.Countdown(dt, 0.0f))
        StartLeaving();
}

void Snapjaw::UpdateLeave(float dt)
{
    Move(dt);
    Bark(sfLeaveBark, dt);
    if (std::fabs(mv3Position.x) > kLeaveX) {
        // Must come before HideAtHome, which clears the thrower.
        PostRunEvent(GE_CHAIN_RUN_ENDS, mpThrower);
        HideAtHome();
    }
}

void Snapjaw::UpdateChainEmitter(EmissionController* effect)
{
    // The callback receives only the emitter, so the biter is looked up through the current
    // stadium; without one the trail stays where it was.
    BasicStadium* stadium = BasicStadium::GetCurrentStadium();
    NPCManager* npcs = stadium != nullptr ? stadium->mpNPCManager : nullptr;
    const Snapjaw* biter = npcs != nullptr ? npcs->GetSnapjaw() : nullptr;
    if (biter == nullptr || effect == nullptr)
        return;
    effect->SetPosition(biter->mv3Position);
    effect->SetVelocity(biter->mv3Velocity);
    effect->SetDirection(zkVector3{{{0.0f, 0.0f, 1.0f}}});
}

void Snapjaw::CollisionCallback(PhysicsObject* ownBody, PhysicsObject* other, const zkVector3&)
{
    // The body is cast unchecked, so this callback belongs only on PhysicsNPC spheres. The type
    // test then guards the cast to Snapjaw below.
    SkinAnimatedNPC* npc = ownBody != nullptr ? static_cast<PhysicsNPC*>(ownBody)->mpAINPC : nullptr;
    if (npc == nullptr || npc->GetSkinAnimatedNPC_Type() != SkinAnimatedNPC_SNAPJAW)
        return;
    cFielder* victim = HazardVictim(other, nullptr);
    // A fielder already down is skipped, so lasting contact does not keep posting events about
    // him.
    if (victim == nullptr || victim->IsFallenDown(0.0f))
        return;
    if (auto* d = PostGameEvent<CollisionChainPlayerData>(GE_COLLISION_CHAIN_PLAYER)) {
        d->pFielder = victim;
        d->pChain = static_cast<Snapjaw*>(npc);
    }
}

// ---- Shadow ----

int Snapjaw::ShadowAlpha(float z)
{
    // Alpha is 128 at height 25 and below, 89 at 62.5, and 50 from 100 up.
    const float h = std::clamp((z - 25.0f) / 75.0f, 0.0f, 1.0f);
    return std::clamp(static_cast<int>(128.0f * (1.0f - h) + 50.0f * h), 0, 255);
}

float Snapjaw::ShadowHalfSize(float z, float radius)
{
    const float h = std::clamp((z - 25.0f) / 75.0f, 0.0f, 1.0f);
    // With radius 1 the half size is 2 near the ground, 4.5 at height 62.5 and 7 from 100 up.
    return 7.0f * h + (1.0f - h) * 2.0f * radius;
}

void Snapjaw::DrawShadow(const cPoseAccumulator& pose)
{
    if (pose.GetNumNodes() <= 0)
        return;
    // Size and alpha follow the live height, while the centre comes from the pose being drawn.
    const float r = ShadowHalfSize(mv3Position.z, GameTweaksOrDefaults().fSnapjawRadius);
    // Under its body (node 2; the root on a smaller skeleton).
    const zkVector3 centre = pose.GetNodeMatrix(pose.GetNumNodes() > 2 ? 2 : 0)->GetTranslation();
    glQuad3 quad;
    const float corners[4][2] = {{-r, -r}, {-r, r}, {r, r}, {r, -r}};
    const float uv[4][2] = {{1.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}};
    const zkColour colour = {{255, 255, 255, static_cast<u8>(ShadowAlpha(mv3Position.z))}};
    for (int k = 0; k < 4; ++k) {
        // Slightly above the ground plane, so the two surfaces do not fight in the depth test.
        quad.pos[k].Set(centre.x + corners[k][0], centre.y + corners[k][1], 0.015625f);
        quad.uv[k] = zkVector2{{{uv[k][0], uv[k][1]}}};
        quad.c[k] = colour;
    }
    // Puts the caller's render state back when the function ends.
    const glStateScope keep;
    glSetDefaultState(true);
    glSetRasterState(GLS_AlphaBlend, GLB_Standard);
    glSetRasterState(GLS_Culling, GLC_None);
    // The blob is blended over the ground and must not hide things drawn after it.
    glSetRasterState(GLS_DepthWrite, 0);
    glSetCurrentRasterState(glHandleizeRasterState());
    glSetTextureState(GLTS_DiffuseWrap, GLTM_ClampClamp);
    glSetCurrentTextureState(glHandleizeTextureState());
    static const u32 texture = glGetTexture("global/ball_shadow");
    glSetCurrentTexture(texture, GLTT_Diffuse);
    quad.Attach(GLV_Unshadowed, 0, true);
}
