// The villain: his making, his sounds and clip cues, the tilt of the field, and the actions that start each of his
// states. His step-by-step behaviour is in VorgathUpdate.cpp.
#include "global/src/world/StadiumCharacters.h"

#include "artbuild/source/SoundPropTables.h"
#include "engine/global/src/core/zkConvert.h"
#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/effects/EffectsGroup.h"
#include "engine/global/src/effects/EmissionManager.h"
#include "engine/global/src/physics/NetMesh.h"
#include "engine/global/src/sanim/PoseNodes.h"
#include "engine/global/src/sanim/SAnim.h"
#include "engine/global/src/sanim/SHierarchy.h"
#include "global/src/ai/AIUtil.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/GameTweaks.h"
#include "global/src/ai/PowerupThrow.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/cField.h"
#include "global/src/ai/cGame.h"
#include "global/src/ai/cHeadTrack.h"
#include "global/src/audio/Audio.h"
#include "global/src/audio/AudioLoader.h"
#include "global/src/audio/AudioServices.h"
#include "global/src/audio/CharacterSFX.h"
#include "global/src/audio/SoundAttributes.h"
#include "global/src/camera/cCameraManager.h"
#include "global/src/gevent/GameEventData.h"
#include "global/src/physics/PhysicsAIBall.h"
#include "global/src/physics/PhysicsPowerup.h"
#include "global/src/world/BasicStadium.h"
#include "global/src/world/HazardContacts.h"
#include "global/src/world/NPCManager.h"
#include "global/src/world/VorgathMatch.h"

#include <algorithm>
#include <cmath>

// Builds the villain and holds the Action methods that put him into a state by setting his clip,
// speed, velocity and timers together. ActionInit picks an attack and goes through ActionFall or
// ActionStomp to drop him onto the field; ActionLeave and ActionHide take him off again. A stomp
// attack takes several visits, and mAttackType and mStompStage carry it from one to the next.
// mfYAxisTilt is the lean of the field: his steps and kicks change it, and SetTiltParameters
// passes it to the camera and the ball.
const zkVector3 Vorgath::gv3VorgathHomePosition = {{{0.0f, 100.0f, -10.0f}}};
// Indexed by eVorgathAnim, so the order here must follow that enum.
const char* const Vorgath::kClipNames[NUM_VORGATH_ANIMS] = {
    "vorgath_idle", "vorgath_drop_and_land", "vorgath_exit", "vorgath_walk_fwd",
    "vorgath_throw", "vorgath_fire_up", "vorgath_roll"};

namespace {

// A clip cue: at this key frame of the clip, post this event.
struct Cue {
    eVorgathAnim mAnim;
    float mFrame;
    u32 mEvent;
};

// Frames are key frames of the clip, turned into a share of its length by InstallCues. Equal rows
// are not merged: each makes its own CreateCallback call.
constexpr Cue kCues[] = {
    {VORGATH_ANIM_LAND, 8.2f, 75},   {VORGATH_ANIM_LAND, 18.3f, 80},  {VORGATH_ANIM_LAND, 18.3f, 80},
    {VORGATH_ANIM_LAND, 25.0f, 81},  {VORGATH_ANIM_WALK, 3.0f, 80},   {VORGATH_ANIM_WALK, 25.5f, 80},
    {VORGATH_ANIM_JUMP, 8.0f, 76},   {VORGATH_ANIM_JUMP, 16.0f, 77},  {VORGATH_ANIM_ROAR, 13.0f, 81},
    {VORGATH_ANIM_ROLL, 3.0f, 76},   {VORGATH_ANIM_ROLL, 13.0f, 78},  {VORGATH_ANIM_ROLL, 22.7f, 80},
    {VORGATH_ANIM_ROLL, 22.7f, 80},  {VORGATH_ANIM_ROLL, 32.0f, 80},  {VORGATH_ANIM_ROLL, 32.8f, 80},
    {VORGATH_ANIM_THROW, 15.7f, 80}, {VORGATH_ANIM_THROW, 20.0f, 83}, {VORGATH_ANIM_THROW, 39.0f, 80},
};

void PostCue(uintptr_t event)
{
    PostGameEvent(static_cast<u32>(event));
}

// The address of PostCue marks a clip whose cues are in place; callbacks to other functions do not
// count.
bool HasCues(const cSAnim& clip)
{
    for (const cSAnimCallback* c = clip.GetCallbackList(); c != nullptr; c = c->next)
        if (c->m_funcCallback == PostCue)
            return true;
    return false;
}

// Looks him up on every call, so the audio services below hold no pointer that could outlive him.
Vorgath* StadiumVillain()
{
    BasicStadium* stadium = BasicStadium::GetCurrentStadium();
    return stadium != nullptr && stadium->mpNPCManager != nullptr ? stadium->mpNPCManager->GetVorgath() : nullptr;
}

Audio::cCharacterSFX* VillainSFX()
{
    Vorgath* villain = StadiumVillain();
    return villain != nullptr ? villain->m_pCharacterSFX : nullptr;
}

u32 PlayVillainSFX(u32 sound, PosUpdateMethod method, f32 delay)
{
    Vorgath* villain = StadiumVillain();
    // The range is checked before the cast, because the number comes from callers that do not use
    // eCharSFX.
    if (villain == nullptr || sound >= NUM_CHARSFX)
        return Audio::GetSndIDError();
    return villain->PlaySFX(static_cast<eCharSFX>(sound), method, delay);
}

} // namespace

void InstallVillainAudioServices()
{
    g_audioServices.GetVillainSFX = VillainSFX;
    g_audioServices.PlayVillainSFX = PlayVillainSFX;
}

// ---- Making ----

Vorgath::Vorgath(cSHierarchy& skeleton, int modelID, PhysicsNPC& sphere, cInventory<cSAnim>* clips)
    : SkinAnimatedMovableNPC(skeleton, modelID, sphere)
{
    // CollisionCallback finds its way from the physics body back to him through mpAINPC.
    sphere.mpAINPC = this;
    sphere.mpVillain = this;
    mfRadius = sphere.GetRadius();
    mpHeadTrack = new cHeadTrack;
    mnHeadJointIndex = skeleton.GetNodeIndexByID(zkStringLowerHash("bip01 head"));
    mLastHeadMatrix.SetIdentity();
    for (int i = 0; i < NUM_VORGATH_ANIMS; ++i) {
        mpAnim[i] = FindNPCClip(clips, kClipNames[i]);
        if (mpAnim[i] == nullptr)
            zkPrintf("Error: Vorgath: no clip \"%s\"; he stays at home\n", kClipNames[i]);
    }
    // InstallCues uses the clips without a null check, so it runs only when all of them were
    // found.
    if (HasClips())
        InstallCues();
    if (mpAnim[VORGATH_ANIM_IDLE] != nullptr)
        SetAnimState(*mpAnim[VORGATH_ANIM_IDLE], 0.0f, PM_CYCLIC);
    // The blender becomes the root of the pose tree: child 0 is the body clip, child 1 the overlay
    // used for throwing.
    mpFeatherBlender = new cPN_Feather(&skeleton, nullptr, 0);
    mpFeatherBlender->SetChild(0, mpPoseTree);
    mpPoseTree = mpFeatherBlender;
    // Must come after the blender is made, since ActionHide clears the overlay through it.
    ActionHide();

    m_pCharacterSFX = new Audio::cCharacterSFX;
    m_pCharacterSFX->Init();
    m_pCharacterSFX->mGroup = 8;
    m_pCharacterSFX->mpPhysObj = mpPhysObj;
    m_pCharacterSFX->SetSFX(gpVORGATHSoundPropAccessor);
    AudioLoader::SetupVorgathStadiumSoundTable(m_pCharacterSFX);
}

Vorgath::~Vorgath()
{
    // The camera's lean and the ball's force are kept outside him and would otherwise stay after
    // he is gone.
    SetTiltParameters(0.0f);
    EmissionManager::Destroy(kEffectTag, nullptr);
    delete mpHeadTrack;
    delete m_pCharacterSFX;
}

bool Vorgath::HasClips() const
{
    return std::all_of(std::begin(mpAnim), std::end(mpAnim), [](const cSAnim* a) { return a != nullptr; });
}

void Vorgath::InstallCues()
{
    for (const Cue& cue : kCues) {
        cSAnim* clip = mpAnim[cue.mAnim];
        // Clips outlive a villain: a later one on the same clips finds the cues there already.
        if (HasCues(*clip) || clip->GetNumKeys() <= 0)
            continue;
        // All rows of the clip go in at once, because after the first one HasCues turns the clip
        // away. Frame 8 of a clip with 40 keys is registered at 0.2.
        for (const Cue& c : kCues)
            if (c.mAnim == cue.mAnim)
                clip->CreateCallback(c.mFrame / static_cast<float>(clip->GetNumKeys()), c.mEvent, PostCue);
    }
}

// ---- The pose tree ----

void Vorgath::SetBodyClip(eVorgathAnim anim, float blend, ePlayMode mode)
{
    cSAnim* clip = mpAnim[anim];
    // Without the clip the old one plays on, and mAnimID still names it.
    if (clip == nullptr)
        return;
    auto* controller = new cPN_SAnimController(clip, nullptr, mode, nullptr, 0, false);
    // This points at the blender's slot, so the body is swapped in place. With a blend time the
    // old tree becomes an input of a new cPN_Blender; with none it is retired and the new
    // controller takes the slot directly.
    cPoseNode** input = mpFeatherBlender->GetChildPtr(0);
    if (*input != nullptr && blend > 0.0f) {
        *input = new cPN_Blender(*input, controller, blend);
    } else {
        if (*input != nullptr)
            Retire(*input);
        *input = controller;
    }
    // Points at the newest clip even while it is still blending in, so the footstep triggers are
    // tested on that one.
    mpAnimController = controller;
    mAnimID = anim;
}

// Removes the overlay at once; BlendOutOverlay is the gradual way.
void Vorgath::ClearOverlay()
{
    if (cPoseNode* overlay = mpFeatherBlender->GetChild(1))
        Retire(overlay);
    mpFeatherBlender->SetChild(1, nullptr);
    mpFeatherController = nullptr;
}

void Vorgath::BlendOutOverlay()
{
    if (mpFeatherBlender->GetChild(1) != nullptr)
        mpFeatherBlender->BeginBlendOut(0.1f);
    // The overlay node stays in its slot while it fades; only the shortcut to its controller is
    // dropped.
    mpFeatherController = nullptr;
}

// Root motion is read from the body clip alone, so the throw overlay has no part in it. Before the
// blender exists the whole tree is the body.
const cPoseNode* Vorgath::RootMotionTree() const
{
    return mpFeatherBlender != nullptr ? mpFeatherBlender->GetChild(0) : mpPoseTree;
}

// ---- Sounds ----

u32 Vorgath::PlaySFX(eCharSFX sound, PosUpdateMethod method, float delay)
{
    if (m_pCharacterSFX == nullptr)
        return Audio::GetSndIDError();
    Audio::SoundAttributes a;
    a.Init();
    a.SetSoundType(static_cast<u32>(sound), true);
    a.mf_DelayTime = delay;
    // VECTORS uses the position he has at this moment; the other methods are passed on as they
    // are.
    if (method == VECTORS)
        a.UseStationaryPosVector(mv3Position);
    else
        a.posUpdateMethod = method;
    return m_pCharacterSFX->Play(a);
}

void Vorgath::PlayRandomCharDialogue(CharDialogueType type, float volume)
{
    if (m_pCharacterSFX != nullptr)
        m_pCharacterSFX->PlayRandomCharDialogue(type, PHYSOBJ, volume, -1.0f);
}

// ---- Tilt ----

void Vorgath::SetTiltParameters(float tilt)
{
    // The camera is tilted even when there is no ball to push.
    mfYAxisTilt = tilt;
    cCameraManager::SetUpVectorTilt(0.0f, tilt);
    if (g_pBall == nullptr || g_pBall->m_pPhysicsBall == nullptr)
        return;
    PhysicsAIBall& ball = *g_pBall->m_pPhysicsBall;
    // A lean of 0.01 or less either way counts as level for the ball. Beyond that the force runs
    // against the sign of the tilt: 0.1 with a multiplier of 10 gives -1 along x.
    if (std::fabs(tilt) > 0.01f) {
        ball.m_v3TiltForce = {{{-tilt * GameTweaksOrDefaults().fVorgathBallForceMult, 0.0f, 0.0f}}};
        ball.m_bUseTiltForce = true;
    } else {
        ball.m_bUseTiltForce = false;
    }
}

// Draws a new strength on each call, from the minimum upwards over the gap to the maximum.
float Vorgath::TiltForce() const
{
    const GameTweaks& t = GameTweaksOrDefaults();
    return t.fVorgathMinTiltForce + zkRandomf(t.fVorgathMaxTiltForce - t.fVorgathMinTiltForce, &zkDefaultSeed);
}

// The side he stands on goes down, and more so the further he is from the middle. On a level
// field, a force of 0.01 at x = 10 gives a tilt of -0.1, which pushes the ball towards positive x,
// his side.
void Vorgath::TiltKick()
{
    const float max = GameTweaksOrDefaults().fVorgathMaxTilt;
    SetTiltParameters(std::clamp(mfYAxisTilt - TiltForce() * mv3Position.x, -max, max));
}

void Vorgath::CheckFootSteps()
{
    if (mAnimID != VORGATH_ANIM_WALK || mpAnimController == nullptr)
        return;
    // The walk cycle has two steps, half a cycle apart.
    if (!mpAnimController->TestTrigger(0.08f) && !mpAnimController->TestTrigger(0.58f))
        return;
    if (mbDoTilt) {
        const float max = GameTweaksOrDefaults().fVorgathMaxTilt;
        // Outside the stomp attack a step tilts the field half as much.
        const float share = mAttackType == VORGATH_ATTACK_STOMP ? 1.0f : 0.5f;
        // mfYAxisTilt still holds the old lean until SetTiltParameters, so a negative product
        // below means the sign has flipped: 0.05 before and -0.02 now.
        float tilt = std::clamp(mfYAxisTilt - share * TiltForce() * mv3Position.x, -max, max);
        // The last stomp's steps bring the field back: once it would lean the other way it is level and stays.
        if (mAttackType == VORGATH_ATTACK_STOMP && mStompStage == 2 && tilt * mfYAxisTilt < 0.0f) {
            tilt = 0.0f;
            mbDoTilt = false;
        }
        SetTiltParameters(tilt);
    }
    // Nets and rumble follow each step, also when mbDoTilt is off.
    JoltNets(0.02f);
    FireCameraRumbleFilter(0.0f, 0.05f);
}

void Vorgath::JoltNets(float height)
{
    for (NetMesh* net : {NetMesh::spPositiveXNetMesh, NetMesh::spNegativeXNetMesh})
        if (net != nullptr)
            net->JoltNet(height);
}

// ---- Fire ----

void Vorgath::FireOut()
{
    // Needs the tag that RestartFire puts on the emitter. The event is posted whether or not a
    // fire was burning.
    EmissionManager::Destroy(kEffectTag, fxGetGroup("vorgath_fire"));
    PostGameEvent(GE_VORGATH_ACTION_CHANGE);
}

void Vorgath::RestartFire()
{
    // The old fire goes first, so that repeated calls do not pile up emitters.
    FireOut();
    if (EmissionController* e = EmissionManager::Create(fxGetGroup("vorgath_fire"), 0)) {
        e->m_uUserData = kEffectTag;
        e->SetUpdateCallback(UpdateFireEmitter);
    }
}

// ---- Field and targets ----

bool Vorgath::ClampToField(zkVector3& p)
{
    const zkVector3 before = p;
    // The x limit depends on y: level with the penalty box it is the box's x, elsewhere the goal
    // line, each less 3. With the box at 40, x = 39 becomes 37 and x = -39 becomes -37. The y
    // tested is the one before its own clamp.
    const float xLimit = (std::fabs(p.y) < cField::GetPenaltyBoxY() ? cField::GetPenaltyBoxX(1) : cField::GetGoalLineX(1)) - 3.0f;
    if (std::fabs(p.x) > xLimit)
        p.x = std::copysign(xLimit, p.x);
    const float yLimit = cField::GetSidelineY(1) - 3.0f;
    if (std::fabs(p.y) > yLimit)
        p.y = std::copysign(yLimit, p.y);
    return p.x != before.x || p.y != before.y;
}

void Vorgath::FindTarget()
{
    cFielder* owner = g_pBall != nullptr ? g_pBall->GetOwnerFielder() : nullptr;
    // The ball's owner comes first; an invincible owner or a loose ball leaves the choice to
    // FindPowerupTarget.
    mpTarget = owner != nullptr && !owner->IsInvincible() ? owner : FindPowerupTarget(nullptr, this);
}

void Vorgath::CollisionCallback(PhysicsObject* ownBody, PhysicsObject* other, const zkVector3&)
{
    SkinAnimatedNPC* npc = ownBody != nullptr ? static_cast<PhysicsNPC*>(ownBody)->mpAINPC : nullptr;
    if (npc == nullptr || npc->GetSkinAnimatedNPC_Type() != SkinAnimatedNPC_VORGATH)
        return;
    bool impact = false;
    cFielder* victim = HazardVictim(other, &impact);
    // Posted before the victim is examined, so an impact counts even when no player is hurt by it.
    if (impact)
        PostGameEvent(GE_VORGATH_IMPACT);
    // Players already down or invincible are passed over, so one contact does not knock the same
    // player over again.
    if (victim == nullptr || victim->IsFallenDown(0.0f) || victim->IsInvincible())
        return;
    if (auto* d = PostGameEvent<CollisionVorgathPlayerData>(GE_COLLISION_VORGATH_PLAYER)) {
        d->pFielder = victim;
        d->pVorgath = static_cast<Vorgath*>(npc);
    }
}

// ---- Actions ----

void Vorgath::ActionInit()
{
    if (!HasClips() || VorgathMatch::TiltCheatOn() || VorgathMatch::InLessons())
        return;
    // ActionHide keeps the stomp type between visits, so finding it here means a follow-up, and
    // the stage moves on from 0 to 1 to 2. Any other type starts a new attack.
    if (mAttackType == VORGATH_ATTACK_STOMP) {
        ++mStompStage;
        // The last visit only serves to level the field. If the camera's current up vector shows
        // no lean, it is dropped, and changing the type first ends the series.
        const zkVector3& up = cCameraManager::m_UpVectorStack[cCameraManager::m_UpVectorStackSize];
        if (std::fabs(up.x) < 0.001f && std::fabs(up.y) < 0.001f && mStompStage == 2) {
            mAttackType = VORGATH_ATTACK_ROLL;
            ActionHide();
            return;
        }
    } else {
        if (VorgathMatch::AttackOptionOn())
            PostGameEvent(GE_VORGATH_ATTACK_BEGINS);
        // Pairs with ActionHide, which clears it and reports him off the field.
        mbAlive = true;
        mAttackType = static_cast<eVorgathAttackType>(zkRandom(NUM_VORGATH_ATTACKS, &zkDefaultSeed));
        mbDoTilt = true;
        switch (mAttackType) {
        case VORGATH_ATTACK_ROLL:
            ActionFall();
            // A roll does not tilt the field with its steps.
            mbDoTilt = false;
            mbFirstTime = true;
            break;
        case VORGATH_ATTACK_JUMP:
        case VORGATH_ATTACK_CRAZY:
            ActionFall();
            break;
        default:
            mStompStage = 0;
            break;
        }
    }
    // The other attacks have already been started by ActionFall; only a stomp still needs a
    // landing spot.
    if (mAttackType != VORGATH_ATTACK_STOMP)
        return;
    // The first visit goes where the camera looks. Later ones land on the raised side, where his
    // steps work against the lean: a tilt of 0.1 sends him to x = 8, and steps at positive x lower
    // it.
    if (mStompStage == 0)
        mv3TargetPos = VorgathMatch::CameraTarget();
    else
        mv3TargetPos = {{{mfYAxisTilt > 0.0f ? 8.0f : -8.0f, 0.0f, 0.0f}}};
    // The tilt of a step grows with the distance from x = 0, so a spot near the middle is moved
    // out to 8: x = -3 becomes -8, and 0 becomes 8. The last stage is at 8 or -8 already.
    if (mStompStage != 2) {
        ClampToField(mv3TargetPos);
        if (std::fabs(mv3TargetPos.x) < 8.0f)
            mv3TargetPos.x = mv3TargetPos.x < 0.0f ? -8.0f : 8.0f;
    }
    ActionStomp();
}

void Vorgath::PlaceForLanding()
{
    // Works on a copy, so mv3TargetPos keeps the unclamped spot. The 3 added to y after the clamp
    // can bring him up to the sideline but not over it.
    zkVector3 p = mv3TargetPos;
    ClampToField(p);
    p.y += 3.0f;
    p.z = 0.0f;
    SetPosition(p);
    // Both angles are set so that he does not turn while landing. 0xC000 is three quarters of a
    // full turn, along negative y like the velocity.
    maFacingDirection = maDesiredFacingDirection = 0xC000;
    mv3Velocity = {{{0.0f, -3.0f, 0.0f}}};
}

void Vorgath::ActionFall()
{
    const GameTweaks& t = GameTweaksOrDefaults();
    // If the maximum is not above the minimum, the attack lasts exactly the minimum and no random
    // number is drawn.
    const float spread = t.fVorgathMaxAttackTime - t.fVorgathMinAttackTime;
    mtActiveTimer.SetSeconds(t.fVorgathMinAttackTime + (spread > 0.0f ? zkRandomf(spread, &zkDefaultSeed) : 0.0f));
    SetBodyClip(VORGATH_ANIM_LAND, 0.0f, PM_HOLD);
    mState = VORGATH_STATE_FALL;
    mfDesiredSpeed = 0.0f;
    // Must be set before PlaceForLanding, which reads it.
    mv3TargetPos = VorgathMatch::CameraTarget();
    PlaceForLanding();
    PostGameEvent(GE_VORGATH_FALLS_IN);
}

// Lands at the mv3TargetPos chosen by ActionInit, where ActionFall picks its own, and leaves no
// active time on the timer.
void Vorgath::ActionStomp()
{
    SetBodyClip(VORGATH_ANIM_LAND, 0.0f, PM_HOLD);
    mState = VORGATH_STATE_FALL;
    mfDesiredSpeed = 0.0f;
    PlaceForLanding();
    mtActiveTimer.SetSeconds(0.0f);
}

// Changes only clip and state; position, velocity and timers carry on from the move before.
void Vorgath::ActionDescend(float blend)
{
    SetBodyClip(VORGATH_ANIM_LAND, blend, PM_HOLD);
    mState = VORGATH_STATE_FALL;
}

void Vorgath::ActionIdle()
{
    mState = VORGATH_STATE_IDLE;
    // A walk that is already playing is left alone, so its cycle does not start over.
    if (mAnimID != VORGATH_ANIM_WALK)
        SetBodyClip(VORGATH_ANIM_WALK, 0.15f, PM_CYCLIC);
    zkVector3 p = mv3Position;
    p.z = 0.0f;
    SetPosition(p);
    mv3Velocity = {};
    mtStateTimer.SetSeconds(GameTweaksOrDefaults().fVorgathIntervalDelay);
    RestartFire();
}

void Vorgath::ActionThrow()
{
    // With power-ups off he idles instead, which also restarts the interval timer and the fire.
    if (!VorgathMatch::PowerUpsOn()) {
        ActionIdle();
        return;
    }
    if (mAnimID != VORGATH_ANIM_WALK)
        SetBodyClip(VORGATH_ANIM_WALK, 0.15f, PM_CYCLIC);
    mState = VORGATH_STATE_THROW;
    // Child 1 is emptied first so that an earlier throw is retired before its slot is reused.
    ClearOverlay();
    mpFeatherController = new cPN_SAnimController(mpAnim[VORGATH_ANIM_THROW], nullptr, PM_HOLD, nullptr, 0, false);
    // All weights are cleared before node 13 gets its own, so the throw acts from there while the
    // walk goes on in child 0.
    mpFeatherBlender->ClearNodeWeights();
    mpFeatherBlender->SetNodeWeight(13, 1.0f, 0.2f);
    mpFeatherBlender->SetChild(1, mpFeatherController);
    mpFeatherBlender->BeginBlendIn(0.2f);
    FindTarget();
}

void Vorgath::ActionRoll()
{
    FireOut();
    mState = VORGATH_STATE_ROLL;
    SetBodyClip(VORGATH_ANIM_ROLL, 0.2f, PM_HOLD);
    // Cleared on each entry, so a roll does not inherit the flag of the one before.
    mbRollStarted = false;
    FindTarget();
}

void Vorgath::ActionRoar()
{
    mState = VORGATH_STATE_ROAR;
    SetBodyClip(VORGATH_ANIM_ROAR, 0.2f, PM_HOLD);
    RestartFire();
}

void Vorgath::ActionJump()
{
    mState = VORGATH_STATE_JUMP;
    SetBodyClip(VORGATH_ANIM_JUMP, 0.2f, PM_HOLD);
    // Without a ball he aims around the middle of the field.
    const zkVector3 b = g_pBall != nullptr ? g_pBall->m_v3Position : zkVector3{};
    const float max = GameTweaksOrDefaults().fVorgathMaxTilt;
    zkVector3 d = {};
    // Up to 1.5 to either side of the ball.
    d.x = b.x + zkRandomf(3.0f, &zkDefaultSeed) - 1.5f;
    // Not further down a slope that is already as steep as it gets.
    if ((d.x > 0.0f && mfYAxisTilt <= -max) || (d.x < 0.0f && mfYAxisTilt >= max))
        d.x = -d.x;
    // Lands 1 to 4 units from the ball in y, on the side towards the middle: with 2 drawn, y = -10
    // gives -8 and y = 5 gives 3.
    const float dy = 1.0f + zkRandomf(3.0f, &zkDefaultSeed);
    d.y = b.y < 0.0f ? b.y + dy : b.y - dy;
    // Comes after the mirroring above, so the flipped spot is kept on the field too.
    ClampToField(d);
    const zkVector3 delta = {{{d.x - mv3Position.x, d.y - mv3Position.y, 0.0f}}};
    // Both scale with the distance: a spot 10 away gives a desired speed of 22 and a starting
    // velocity of 5. A zero distance has no direction, so his facing is then left as it was.
    mfDesiredSpeed = 2.2f * std::sqrt(delta.x * delta.x + delta.y * delta.y);
    mv3Velocity = {{{0.5f * delta.x, 0.5f * delta.y, 0.0f}}};
    if (delta.x != 0.0f || delta.y != 0.0f)
        maDesiredFacingDirection = HazardAngleOf(delta.x, delta.y);
}

void Vorgath::ActionLeave()
{
    mState = VORGATH_STATE_LEAVE;
    SetBodyClip(VORGATH_ANIM_JUMP, 0.2f, PM_HOLD);
    // He leaps away from where the camera looks.
    if (VorgathMatch::CameraTarget().x > mv3Position.x) {
        // Angle 0x8000, half a turn, goes with negative x, and 0 with positive x.
        mv3Velocity = {{{-25.0f, 0.0f, 25.0f}}};
        maDesiredFacingDirection = 0x8000;
    } else {
        mv3Velocity = {{{25.0f, 0.0f, 25.0f}}};
        maDesiredFacingDirection = 0;
    }
    mtStateTimer.SetSeconds(2.0f);
    // He is still in view, so the overlay fades here, while ActionHide cuts it off.
    BlendOutOverlay();
}

void Vorgath::ActionHide()
{
    FireOut();
    mbIsVisible = false;
    mState = VORGATH_STATE_HIDDEN;
    mfDesiredSpeed = 0.0f;
    ClearOverlay();
    SetPosition(gv3VorgathHomePosition);
    mv3Velocity = {};
    maFacingDirection = 0;
    mpPhysObj->DisableCollisions();
    // Returning here keeps the lean, the attack type and mbAlive, so the stomp series goes on and
    // he is not yet reported off the field.
    if (InStompBeforeLast()) {
        // The field stays tilted until the next stomp.
        VorgathMatch::CallAgainAfter(GameTweaksOrDefaults().fVorgathTiltTime);
        return;
    }
    SetTiltParameters(0.0f);
    // Any type but the stomp makes the next ActionInit draw a new attack.
    mAttackType = VORGATH_ATTACK_ROLL;
    if (GameTweaksOrDefaults().fVorgathEndTime < 0.0f)
        VorgathMatch::RearmVillain();
    if (mbAlive) {
        // Cleared before the event, so hiding him again posts nothing.
        mbAlive = false;
        if (VorgathMatch::AttackOptionOn())
            PostGameEvent(GE_VORGATH_OFF_FIELD);
    }
}

bool Vorgath::CheckForAbort()
{
    // Exactly 20 seconds left still lets him carry on. A true result means ActionLeave has already
    // changed his state, clip and velocity.
    if (VorgathMatch::InPlay() && VorgathMatch::SecondsLeft() >= 20.0f)
        return false;
    ActionLeave();
    return true;
}
