// The character base: construction, movement modes, the step's updates, posing and effects.
#include "global/src/ai/cCharacter.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkConvert.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/effects/EmissionManager.h"
#include "engine/global/src/gl/GLInventory.h"
#include "engine/global/src/physics/CollisionSpace.h"
#include "engine/global/src/gl/GLSkinMesh.h"
#include "engine/global/src/gl/glAnim.h"
#include "engine/global/src/gl/glTexture.h"
#include "engine/global/src/sanim/PoseAccumulator.h"
#include "engine/global/src/sanim/PoseNodes.h"
#include "engine/global/src/sanim/SAnimController.h"
#include "engine/global/src/sanim/SHierarchy.h"
#include "global/src/ai/AIUtil.h"
#include "global/src/ai/Blinker.h"
#include "global/src/ai/MatchScene.h"
#include "global/src/ai/CharacterSounds.h"
#include "global/src/ai/Goalie.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/MatchSounds.h"
#include "global/src/ai/cTeam.h"
#include "global/src/ai/cAnimInventory.h"
#include "global/src/ai/cHeadTrack.h"
#include "global/src/ai/cTeam.h"
#include "global/src/physics/PhysicsCharacter.h"
#include "global/src/physics/PhysicsLoader.h"
#include "global/src/triggers/OrvaneAnimTagScriptInterpreter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

cCharacter* g_pCurrentlyUpdatingCharacter = nullptr;
cCharacter* g_pCharacters[kNumCharacters] = {};
s32 cCharacter::m_ModelType = CharModel_Rigid;
// Holds the group name of the latest EndEffect or KillEffect call of any character, cut to 63
// characters plus the terminator.
char cCharacter::sLastEffectName[64] = {};

namespace {

// Category and collide bits of a character's bone volumes.
constexpr u32 kBoneCategoryBits = 0x80;
constexpr u32 kBoneCollideBits = 0x20;

// Leaves z out, so vertical motion never counts toward a character's speed.
float HorizontalLength(const zkVector3& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// The rotation about z by a 16-bit angle with translation t.
void MakeFacingMatrix(zkMatrix4& out, u16 facing, const zkVector3& t)
{
    zkMakeRotationMatrixZ(out, zkAngleToRadians(facing));
    out.SetTranslation(t);
}

} // namespace

// Builds a character with no body, skins or pose accumulator. The movement and posing methods test
// those pointers, so they still run on such a character.
cCharacter::cCharacter(eClassTypes classType)
    : cCharacter(CHARACTER_CLASS_INVALID, nullptr, nullptr, nullptr, nullptr, 0.0f, 0.0f, nullptr, classType)
{
}

cCharacter::cCharacter(eCharacterClass charClass, const u32* modelIDs, const cSHierarchy* skeleton,
                       cAnimInventory* animInventory, const CharacterPhysicsData* physicsData, float capsuleHeight,
                       float capsuleWidth, const AnimRetargetList* retargetList, eClassTypes classType)
    : m_eCharacterClass(charClass), m_pPhysicsData(physicsData), m_pAnimInventory(animInventory),
      m_pAnimRetargetList(retargetList), m_eClassType(classType)
{
    // The physics data alone decides whether there is a body; without it both capsule sizes go
    // unused.
    if (physicsData != nullptr) {
        m_pPhysicsCharacter = classType == GOALIE ? new PhysicsGoalie(capsuleWidth, capsuleHeight)
                                                  : new PhysicsCharacter(capsuleWidth, capsuleHeight);
        m_pPhysicsCharacter->m_pAICharacter = this;
    }
    m_m4WorldMatrix.SetIdentity();
    // Runs after the body is made so that the body is placed at the origin too. The qualified name
    // picks this class's version, as the derived part of the object is not built yet.
    cCharacter::SetPosition(zkVector3{});
    SetVelocity(zkVector3{});

    if (modelIDs != nullptr && glInventory != nullptr) {
        // An ID of 0 leaves its slot null. GetSkinMesh covers a missing blend skin with the rigid
        // one, but nothing stands in for a missing rigid skin.
        if (modelIDs[CharModel_Rigid] != 0)
            m_pSkinMesh[CharModel_Rigid] = glInventory->MakeSkinMesh(modelIDs[CharModel_Rigid]);
        if (modelIDs[CharModel_Blend] != 0)
            m_pSkinMesh[CharModel_Blend] = glInventory->MakeSkinMesh(modelIDs[CharModel_Blend]);
    }

    if (skeleton != nullptr) {
        // Must exist before the bone volumes are added, because they are built from it.
        m_pPoseAccumulator = new cPoseAccumulator(skeleton, true, true);
        if (m_pPhysicsCharacter != nullptr)
            m_pPhysicsCharacter->AddBoneVolumes(g_PhysicsWorld, g_CollisionSpace, m_pPoseAccumulator, physicsData,
                                                kBoneCategoryBits, kBoneCollideBits);
        // The joint indices are looked up once here; without a skeleton they keep the defaults
        // they were declared with.
        m_nHeadJointIndex = skeleton->GetNodeIndexByID(zkStringLowerHash("bip01 head"));
        m_nBip01JointIndex = skeleton->GetNodeIndexByID(zkStringLowerHash("bip01"));
        m_nPropJointIndex = skeleton->GetNodeIndexByID(zkStringLowerHash("prop01"));
    }
    m_pHeadTrack = new cHeadTrack;
    // Needed even by a character without body or skeleton: the sound methods at the end use this
    // pointer without testing it.
    m_pCharacterSFX = g_matchSounds.NewCharacterSounds();
    // Until a player builds its layers, the AI's animation is the whole pose tree.
    m_pAILayer = &m_pPoseTree;
}

cCharacter::~cCharacter()
{
    // Comes first because emitters set up by AttachEffect point at the pose accumulator and the
    // animation controller; they have to be gone before those are deleted.
    ResetEffects();
    delete m_pPoseTree;
    delete m_pPoseAccumulator;
    delete m_pScratchPose;
    // The inventory made the skins (glNewObject).
    for (GLSkinMesh*& mesh : m_pSkinMesh) {
        glDeleteObject(mesh);
        mesh = nullptr;
    }
    delete m_pPhysicsCharacter;
    delete m_pHeadTrack;
    delete m_pCharacterSFX;
    delete m_pBlinker;
}

// Works by exclusion: a fielder class counts as a captain unless it is one of the four listed. A
// new ordinary class must therefore be added to the list. Values outside the fielder range are
// refused, which covers goalkeepers and the invalid class if they lie outside it.
bool cCharacter::IsCaptain() const
{
    switch (m_eCharacterClass) {
    case FESSEL:
    case BOLTERS:
    case HOBBLE:
    case PUFFET:
        return false;
    default:
        return m_eCharacterClass >= 0 && m_eCharacterClass < NUM_FIELDER_CLASSES;
    }
}

// ---- Movement ----

void cCharacter::InitMovementCoast()
{
    m_eMovementState = MOVEMENT_COAST;
}

// Here `decel` is the constant k of SeekSpeedExponential, not the linear rate that the running and
// strafing modes store in the same field.
void cCharacter::InitMovementDecelerateExponential(float decel)
{
    m_eMovementState = MOVEMENT_DECELERATE_EXPONENTIAL;
    m_fDecel = decel;
}

// `turnAdjust` and `moveAdjust` are totals, spread over the animation from its present time to
// `adjustEndTime` on top of its root motion. Set the new animation controller before calling,
// since the start time is read from it. If the end time is not later than the start, no correction
// is applied.
void cCharacter::InitMovementFromAnim(s16 turnAdjust, const zkVector3& moveAdjust, float adjustEndTime, bool blended)
{
    m_eMovementState = MOVEMENT_FROM_ANIM;
    m_nAnimTurnAdjust = turnAdjust;
    m_v3AnimMoveAdjust = moveAdjust;
    m_fAnimAdjustEndTime = adjustEndTime;
    m_bFromAnimBlended = blended;
    m_fAnimAdjustBeginTime = m_pCurrentAnimController != nullptr ? m_pCurrentAnimController->GetTime() : 0.0f;
}

// The facing is steered toward the desired direction while the travel comes from the animation's
// root.
void cCharacter::InitMovementFromAnimSeek(float seekSpeed, float seekFalloff)
{
    m_eMovementState = MOVEMENT_FROM_ANIM_SEEK;
    m_fDirectionSeekSpeed = seekSpeed;
    m_fDirectionSeekFalloff = seekFalloff;
}

// Stops the travel only; the character still turns toward its desired facing.
void cCharacter::InitMovementNone(float seekSpeed, float seekFalloff)
{
    m_eMovementState = MOVEMENT_NONE;
    m_fDirectionSeekSpeed = seekSpeed;
    m_fDirectionSeekFalloff = seekFalloff;
}

void cCharacter::InitMovementRunning(float seekSpeed, float seekFalloff, float accel, float decel)
{
    m_eMovementState = MOVEMENT_RUNNING;
    m_fDirectionSeekSpeed = seekSpeed;
    m_fDirectionSeekFalloff = seekFalloff;
    m_fAccel = accel;
    m_fDecel = decel;
}

// Travel keeps to the current movement direction and the facing is left alone, so a character can
// slide sideways or backward.
void cCharacter::InitMovementRunningNoTurn(float accel, float decel)
{
    m_eMovementState = MOVEMENT_RUNNING_NO_TURN;
    m_fAccel = accel;
    m_fDecel = decel;
}

// One seek speed and falloff serve both the facing and the movement direction, which are steered
// separately toward their own targets.
void cCharacter::InitMovementStrafing(float seekSpeed, float seekFalloff, float accel, float decel)
{
    m_eMovementState = MOVEMENT_STRAFING;
    m_fDirectionSeekSpeed = seekSpeed;
    m_fDirectionSeekFalloff = seekFalloff;
    m_fAccel = accel;
    m_fDecel = decel;
}

// Shrinks the gap D between current and desired speed to 1 / (1/D + k·dt), so large gaps close
// quickly and small ones slowly, without overshoot for k and dt of zero or more. From 10 toward 0
// with k = 0.5 and dt = 0.1 the gap becomes 1 / (0.1 + 0.05) = 6.67, and 6.67 is returned.
float cCharacter::SeekSpeedExponential(float c, float d, float k, float dt)
{
    const float D = std::fabs(d - c);
    // Snaps to the target at the end, which the curve itself would only approach, and keeps a zero
    // gap out of the division below.
    if (D <= 0.1f)
        return d;
    const float step = D - 1.0f / (1.0f / D + k * dt);
    return c < d ? c + step : c - step;
}

// Saves the old facing before replacing it, because root motion is read relative to the facing
// before the turn. A second call within one step makes the intermediate facing the previous one.
void cCharacter::TurnTo(u16 facing)
{
    m_aPrevFacingDirection = m_aActualFacingDirection;
    m_aActualFacingDirection = facing;
    if (m_pPhysicsCharacter != nullptr)
        m_pPhysicsCharacter->SetFacingDirection(facing);
}

void cCharacter::SeekFacing(float dt)
{
    TurnTo(SeekDirection(m_aActualFacingDirection, m_aDesiredFacingDirection, m_fDirectionSeekSpeed,
                         m_fDirectionSeekFalloff, dt));
}

// Each mode works out a velocity; the tail then derives the movement direction from it and passes
// it to the body. The position does not change here: it is read back from the body in
// PostPhysicsUpdate.
void cCharacter::UpdateMovementState(float dt)
{
    // A fielder's speed power-up scales the speed it seeks.
    const float desiredSpeed = m_eClassType == FIELDER
                                   ? static_cast<const cFielder*>(this)->GetSpeedPowerupAdjusted(m_fDesiredSpeed)
                                   : m_fDesiredSpeed;
    // Speed is laid along x and then rotated, so angle 0 means +x.
    zkVector3 along = {};
    switch (m_eMovementState) {
    // Leaves the switch rather than returning, so the unchanged velocity is still sent to the body
    // every step.
    case MOVEMENT_COAST:
        break;
    case MOVEMENT_DECELERATE_EXPONENTIAL:
        m_fActualSpeed = SeekSpeedExponential(m_fActualSpeed, desiredSpeed, m_fDecel, dt);
        along = {m_fActualSpeed, 0.0f, 0.0f};
        RotateVectorZAxis(m_v3Velocity, along, m_aActualMovementDirection);
        break;
    case MOVEMENT_FROM_ANIM: {
        // The root motion comes from the whole AI layer when blended, else from the current
        // controller alone. The timing of the correction below follows the current controller in
        // both cases.
        const cPoseNode* source = m_bFromAnimBlended ? AILayerNode() : m_pCurrentAnimController;
        s32 turn = 0;
        zkVector3 move = {};
        // Also keeps `span` above zero for the division in `smooth`.
        if (m_pCurrentAnimController != nullptr && m_fAnimAdjustEndTime > m_fAnimAdjustBeginTime) {
            const float span = m_fAnimAdjustEndTime - m_fAnimAdjustBeginTime;
            // A smooth ramp with flat ends: 0 at the start of the window, 0.5 halfway, 1 at its
            // end. Past the end the polynomial keeps growing, so it is capped at 1.
            const auto smooth = [&](float t) {
                const float u = (t - m_fAnimAdjustBeginTime) / span;
                return std::min(u * u * u * (6.0f * u * u - 15.0f * u + 10.0f), 1.0f);
            };
            const float now = smooth(m_pCurrentAnimController->GetTime());
            const float before = smooth(m_pCurrentAnimController->GetPrevTime());
            // Once the ramp was already complete at the previous time, nothing is left to hand out
            // and the divisor below would be zero.
            if (before < 1.0f) {
                // The share of what remains, not of the total, because the stored adjustments
                // shrink each step. With the ramp going from 0.5 to 0.75, p is 0.25 / 0.5 = 0.5:
                // of a turn of 1000 with 500 left, 250 is applied. When the ramp reaches 1, p is 1
                // and the whole rest goes out, including what integer conversion held back
                // earlier.
                const float p = (now - before) / (1.0f - before);
                turn = zkFloatToInt<s32>(static_cast<float>(m_nAnimTurnAdjust) * p);
                m_nAnimTurnAdjust = static_cast<s16>(m_nAnimTurnAdjust - turn);
                move = {m_v3AnimMoveAdjust.x * p, m_v3AnimMoveAdjust.y * p, m_v3AnimMoveAdjust.z * p};
                m_v3AnimMoveAdjust = {m_v3AnimMoveAdjust.x - move.x, m_v3AnimMoveAdjust.y - move.y,
                                      m_v3AnimMoveAdjust.z - move.z};
            }
        }
        u16 rootTurn = 0;
        zkVector3 rootMove = {};
        // Taken before TurnTo, so that this step's root translation is laid out in the facing the
        // step began with.
        const u16 previousFacing = m_aActualFacingDirection;
        if (source != nullptr) {
            source->GetRootRot(&rootTurn);
            source->GetRootTrans(&rootMove, previousFacing);
        }
        TurnTo(static_cast<u16>(previousFacing + rootTurn + turn));
        // The step's displacement becomes a velocity so that the physics step does the moving; dt
        // must not be zero. The z component stays as it was.
        m_v3Velocity.x = (rootMove.x + move.x) / dt;
        m_v3Velocity.y = (rootMove.y + move.y) / dt;
        m_fActualSpeed = HorizontalLength(m_v3Velocity);
        break;
    }
    case MOVEMENT_FROM_ANIM_SEEK: {
        // Has to precede the root translation, which uses the previous facing that TurnTo stores
        // during this call.
        SeekFacing(dt);
        zkVector3 rootMove = {};
        if (m_pCurrentAnimController != nullptr)
            m_pCurrentAnimController->GetRootTrans(&rootMove, m_aPrevFacingDirection);
        m_v3Velocity.x = rootMove.x / dt;
        m_v3Velocity.y = rootMove.y / dt;
        break;
    }
    case MOVEMENT_NONE:
        SeekFacing(dt);
        m_fActualSpeed = 0.0f;
        m_v3Velocity = {};
        break;
    case MOVEMENT_RUNNING: {
        const u16 before = m_aActualFacingDirection;
        SeekFacing(dt);
        // The 16-bit wrap gives the signed short way round: from 65000 to 200 is +736, not -64800.
        const s16 change = static_cast<s16>(static_cast<u16>(m_aActualFacingDirection - before));
        // The turn made as a fraction of the seek speed, its sign giving the side. A change of 300
        // in 0.05 s at a seek speed of 12000 gives 300 / 600 = 0.5. Both dt and the seek speed
        // must be non-zero.
        m_fLeanAmount = static_cast<float>(change) / (dt * m_fDirectionSeekSpeed);
        m_fActualSpeed = SeekSpeed(m_fActualSpeed, desiredSpeed, m_fAccel, m_fDecel, dt);
        along = {m_fActualSpeed, 0.0f, 0.0f};
        RotateVectorZAxis(m_v3Velocity, along, m_aActualFacingDirection);
        break;
    }
    case MOVEMENT_RUNNING_NO_TURN:
        m_fActualSpeed = SeekSpeed(m_fActualSpeed, desiredSpeed, m_fAccel, m_fDecel, dt);
        along = {m_fActualSpeed, 0.0f, 0.0f};
        RotateVectorZAxis(m_v3Velocity, along, m_aActualMovementDirection);
        break;
    case MOVEMENT_STRAFING:
        SeekFacing(dt);
        m_aActualMovementDirection = SeekDirection(m_aActualMovementDirection, m_aDesiredMovementDirection,
                                                   m_fDirectionSeekSpeed, m_fDirectionSeekFalloff, dt);
        m_fActualSpeed = SeekSpeed(m_fActualSpeed, desiredSpeed, m_fAccel, m_fDecel, dt);
        along = {m_fActualSpeed, 0.0f, 0.0f};
        RotateVectorZAxis(m_v3Velocity, along, m_aActualMovementDirection);
        break;
    // An unknown mode skips the tail too, so neither the movement direction nor the body is
    // touched.
    default:
        return;
    }
    m_aActualMovementDirection = AngleOfXY(m_v3Velocity.x, m_v3Velocity.y);
    if (m_pPhysicsCharacter != nullptr)
        m_pPhysicsCharacter->SetCharacterVelocityXY(m_v3Velocity);
}

// For placing, not for moving: the previous position is overwritten as well, so the jump does not
// read as motion. The world matrix follows only at the next AdjustPoseMatrices.
void cCharacter::SetPosition(const zkVector3& p)
{
    m_v3Position = p;
    m_v3PrevPosition = p;
    if (m_pPhysicsCharacter != nullptr)
        m_pPhysicsCharacter->SetCharacterPositionXY(p);
}

void cCharacter::SetVelocity(const zkVector3& v)
{
    m_v3Velocity = v;
    if (m_pPhysicsCharacter != nullptr)
        m_pPhysicsCharacter->SetCharacterVelocityXY(v);
}

// Turns at once but leaves the desired facing alone, so a mode that seeks it will start turning
// back on the next update.
void cCharacter::SetFacingDirection(u16 a)
{
    TurnTo(a);
}

// The result is in world space once AdjustPoseMatrices has run; between PoseLocalSpace and that
// call the joints are relative to the character. A bad index or a missing skeleton logs an error
// and yields the character's own position.
zkVector3 cCharacter::GetJointPosition(int node) const
{
    if (m_pPoseAccumulator == nullptr || node < 0 || node >= m_pPoseAccumulator->GetNumNodes()) {
        zkPrintf("Error: character has no joint %d\n", node);
        return m_v3Position;
    }
    return m_pPoseAccumulator->GetNodeMatrix(node)->GetTranslation();
}

// Falls back to the previous position, with a logged error, also when the accumulator has no
// previous matrix for the joint.
zkVector3 cCharacter::GetPrevJointPosition(int node) const
{
    const zkMatrix4* m = m_pPoseAccumulator != nullptr && node >= 0 && node < m_pPoseAccumulator->GetNumNodes()
                             ? m_pPoseAccumulator->GetPrevNodeMatrix(node)
                             : nullptr;
    if (m == nullptr) {
        zkPrintf("Error: character has no previous joint %d\n", node);
        return m_v3PrevPosition;
    }
    return m->GetTranslation();
}

// The signed short turn that would face the point. With the point at angle 1000 and a facing of
// 65000 the result is +1536.
s16 cCharacter::GetFacingDeltaToPosition(const zkVector3& p) const
{
    const u16 direction = AngleOfXY(p.x - m_v3Position.x, p.y - m_v3Position.y);
    return static_cast<s16>(static_cast<u16>(direction - m_aActualFacingDirection));
}

void cCharacter::SetAnimID(int id)
{
    m_eAnimID = id;
}

// ---- The step ----

void cCharacter::PreUpdate(float) {}

void cCharacter::Update(float dt)
{
    // Update returns the node to keep as the root, so the result must be stored. It runs before
    // the movement, which reads the controllers' new times and root motion.
    if (m_pPoseTree != nullptr)
        m_pPoseTree = m_pPoseTree->Update(dt);
    UpdateMovementState(dt);
    // Nothing else here ends the texture when the fence effect runs out, so it is polled each
    // step.
    if (m_bIsUsingElectrocutionTexture && !IsPlayingEffect("electric_fence_character"))
        SetElectrocutionTextureEnabled(false);
    // Dirt fades by 1 per minute down to its floor: from 0.7 with a floor of 0.1 it takes 36
    // seconds.
    m_Dirt = std::max(m_Dirt - dt / 60.0f, m_MinDirt);
    SampleBlur();
}

void cCharacter::PoseLocalSpace()
{
    if (m_pPoseAccumulator == nullptr || m_pPoseTree == nullptr)
        return;
    // Posed around the origin because the physics step has yet to settle where the character
    // stands; AdjustPoseMatrices applies the place and facing afterwards.
    zkMatrix4 identity;
    identity.SetIdentity();
    m_pPoseAccumulator->Pose(*m_pPoseTree, identity);
}

void cCharacter::PrePhysicsPose(float)
{
    PoseLocalSpace();
}

void cCharacter::PostPhysicsUpdate()
{
    // Saved before the body's new position overwrites it.
    m_v3PrevPosition = m_v3Position;
    if (m_pPhysicsCharacter != nullptr) {
        m_pPhysicsCharacter->GetCharacterPositionXY(&m_v3Position);
        m_pPhysicsCharacter->GetCharacterVelocityXY(&m_v3Velocity);
    }
    // Measured from the velocity the body really has, so a character slowed by a collision
    // accelerates again from the lower speed.
    m_fActualSpeed = HorizontalLength(m_v3Velocity);
    AdjustPoseMatrices();
}

void cCharacter::AdjustPoseMatrices()
{
    MakeFacingMatrix(m_m4WorldMatrix, m_aActualFacingDirection, m_v3Position);
    if (m_pPoseAccumulator != nullptr)
        m_pPoseAccumulator->MultNodeMatrices(&m_m4WorldMatrix);
}

GLSkinMesh* cCharacter::GetSkinMesh() const
{
    // The model type is static, so it switches all characters together; any value other than blend
    // counts as rigid.
    const s32 type = m_ModelType == CharModel_Blend ? CharModel_Blend : CharModel_Rigid;
    return m_pSkinMesh[type] != nullptr ? m_pSkinMesh[type] : m_pSkinMesh[CharModel_Rigid];
}

void cCharacter::PoseSkinMesh(cPoseAccumulator* acc)
{
    GLSkinMesh* mesh = GetSkinMesh();
    if (mesh != nullptr && acc != nullptr)
        mesh->Pose(*acc);
}

// ---- Effects and dirt ----

namespace {
void RecordEffect(const char* call, const char* group, s32 index)
{
    std::snprintf(cCharacter::sLastEffectName, sizeof(cCharacter::sLastEffectName), "%s", group);
    zkCallTrace::Record(call, static_cast<f32>(index));
}
} // namespace

// The character's index is the key by which KillEffect, IsPlayingEffect and ResetEffects later
// find the emitter. The facing is passed as it is at this moment, while the pose and controller
// are shared pointers that the character keeps owning.
void cCharacter::AttachEffect(EmissionController* controller)
{
    controller->m_uUserData = static_cast<u32>(mIndex);
    controller->m_pPose = m_pPoseAccumulator;
    controller->m_pAnimController = m_pCurrentAnimController;
    controller->m_aFacing = m_aActualFacingDirection;
}

void cCharacter::EndEffect(const char* group)
{
    RecordEffect("cCharacter::EndEffect", group, mIndex);
}

void cCharacter::KillEffect(const char* group)
{
    RecordEffect("cCharacter::KillEffect", group, mIndex);
    // An unknown name must stop here: a null group tells Destroy to remove every effect of the
    // character, as ResetEffects does.
    if (const EffectsGroup* g = fxGetGroup(group))
        EmissionManager::Destroy(static_cast<u32>(mIndex), g);
}

bool cCharacter::IsPlayingEffect(const char* group) const
{
    return EmissionManager::IsPlaying(static_cast<u32>(mIndex), fxGetGroup(group));
}

void cCharacter::ResetEffects()
{
    EmissionManager::Destroy(static_cast<u32>(mIndex), nullptr);
    m_pEffectsTexturing = nullptr;
}

// Acts on changes only, so switching off twice cannot clear texturing set by something else. The
// texturing belongs to the match scene and is never deleted here.
void cCharacter::SetElectrocutionTextureEnabled(bool on)
{
    zkCallTrace::Record(on ? "cCharacter::ElectrocutionTextureOn" : "cCharacter::ElectrocutionTextureOff",
                        static_cast<f32>(mIndex));
    if (on && !m_bIsUsingElectrocutionTexture)
        m_pEffectsTexturing = g_matchScene.GetEffectsTexturing(eFXTex_Electrocution);
    else if (!on && m_bIsUsingElectrocutionTexture)
        m_pEffectsTexturing = nullptr;
    m_bIsUsingElectrocutionTexture = on;
}

void cCharacter::InitBlur()
{
    if (m_pBlurHandler != nullptr) {
        g_matchScene.DestroyTrail(m_pBlurHandler, 0.15f);
        m_pBlurHandler = nullptr;
    }
    // A character that is not a fielder ends up without a trail, even if it had one before.
    if (m_eClassType != FIELDER)
        return;
    // The streak in the colours of the side's captain, else the plain one.
    const cTeam* team = static_cast<const cFielder*>(this)->m_pTeam;
    const cPlayer* captain = team != nullptr ? team->GetCaptain() : nullptr;
    char texture[65] = "global/tonicstreak";
    if (captain != nullptr && captain->m_szEffectsName != nullptr) {
        std::snprintf(texture, sizeof(texture), "global/tonicstreak_%s", captain->m_szEffectsName);
        // Tries the captain's texture first and returns to the plain streak if it does not load,
        // so a captain without one still gets a trail.
        if (!glTextureLoad(glGetTexture(texture)))
            std::snprintf(texture, sizeof(texture), "%s", "global/tonicstreak");
    }
    m_pBlurHandler = g_matchScene.NewTrail(texture, 0.5f, 30, true);
}

void cCharacter::EndBlur()
{
    if (m_pBlurHandler == nullptr)
        return;
    g_matchScene.DestroyTrail(m_pBlurHandler, 0.5f);
    m_pBlurHandler = nullptr;
}

// With the tonic power-up the trail starts at the spine and its direction follows the movement of
// the whole character. Otherwise it starts at the left foot and follows the foot's own movement
// since the last sample.
void cCharacter::SampleBlur()
{
    if (m_pBlurHandler == nullptr || m_eClassType != FIELDER || m_pPoseAccumulator == nullptr)
        return;
    const cFielder* fielder = static_cast<const cFielder*>(this);
    const bool tonic = fielder->m_ePowerup == POWERUP_TONIC;
    const s32 node = tonic ? m_pPoseAccumulator->GetSkeleton()->GetNodeIndexByID(zkStringLowerHash("bip01 spine1"))
                           : fielder->m_nLeftFootJointIndex;
    // Checked here because GetJointPosition would log an error each step and return the
    // character's position as if it were the joint.
    if (node < 0 || node >= m_pPoseAccumulator->GetNumNodes())
        return;
    // All zeros stands for no earlier sample. Without this the first direction would be measured
    // from the world's origin.
    if (m_v3PrevTrailPoint.x == 0.0f && m_v3PrevTrailPoint.y == 0.0f && m_v3PrevTrailPoint.z == 0.0f)
        m_v3PrevTrailPoint = m_v3Position;
    const zkVector3 point = GetJointPosition(node);
    const zkVector3& from = tonic ? m_v3PrevPosition : m_v3PrevTrailPoint;
    const zkVector3& to = tonic ? m_v3Position : point;
    g_matchScene.AddTrailPoint(m_pBlurHandler, point, zkVector3{{{to.x - from.x, to.y - from.y, to.z - from.z}}});
    m_v3PrevTrailPoint = point;
}

void cCharacter::AddRandomDirt()
{
    // Raises the floor at which the fading in Update stops, up to 0.2, so some dirt can stay for
    // good. Both draws use the shared default seed, so adding or reordering them changes the
    // random numbers that later callers get.
    m_MinDirt = std::min(m_MinDirt + zkRandomf(0.05f, &zkDefaultSeed), 0.2f);
    m_Dirt = std::min(m_Dirt + 0.5f + zkRandomf(0.4f, &zkDefaultSeed), 1.0f);
}

void cCharacter::InitBlinker(const char* name, u32 rigidModelID)
{
    // The old blinker goes first, so each early return below leaves the character without one, a
    // state the blinking methods accept.
    delete m_pBlinker;
    m_pBlinker = nullptr;
    if (name == nullptr || glInventory == nullptr)
        return;
    char path[160];
    // The name is used twice: "abc" gives "abc/abc" for the list, "abc/abc/eyes" for the material
    // and "abc/abc_blend" for the blended list.
    std::snprintf(path, sizeof(path), "%s/%s", name, name);
    const GLMaterialList* materials = glInventory->GetMaterialList(zkStringHash(path));
    if (materials == nullptr) {
        tDebugPrintManager::Print(DC_RENDER, "Error: %s cannot even begin to blink\n", name);
        return;
    }
    std::snprintf(path, sizeof(path), "%s/%s/eyes", name, name);
    const u32 eyes = zkStringHash(path);
    if (materials->FindMaterial(eyes) == nullptr) {
        tDebugPrintManager::Print(DC_RENDER, "Error: %s cannot even begin to blink (no 'eyes')\n", name);
        return;
    }
    std::snprintf(path, sizeof(path), "%s/%s_blend", name, name);
    // Optional, unlike the two lookups above: the result is passed on untested, even if null.
    const GLMaterialList* blended = glInventory->GetMaterialList(zkStringHash(path));
    m_pBlinker = new Blinker(name, rigidModelID, materials, blended, eyes);
    if (!m_pBlinker->IsValid()) {
        delete m_pBlinker;
        m_pBlinker = nullptr;
    }
}

void cCharacter::UpdateBlinking(float dt)
{
    if (m_pBlinker != nullptr)
        m_pBlinker->Update(dt);
}

void cCharacter::PerformBlinking(GLSkinMesh*, glModel* model)
{
    if (m_pBlinker != nullptr)
        m_pBlinker->Blink(model);
}

// ---- Sounds ----

u32 cCharacter::Play3DSFX(eCharSFX sound, PosUpdateMethod method, float volume)
{
    Audio::SoundAttributes request;
    request.Init();
    request.me_ClassType = Audio::CHAR;
    request.SetSoundType(sound, true);
    request.mf_Volume = volume;
    request.mf_Attenuate = 1.0f;
    request.posUpdateMethod = method;
    // Only this method has its position supplied here, fixed where the character stands at the
    // call; for the others no position is set.
    if (method == VECTORS)
        request.UseStationaryPosVector(m_v3Position);
    return m_pCharacterSFX->Play(request);
}

u32 cCharacter::PlaySFX(const Audio::SoundAttributes& request)
{
    return m_pCharacterSFX->Play(request);
}

void cCharacter::StopSFX(eCharSFX sound)
{
    m_pCharacterSFX->Stop(sound, SFX_STOP_FIRST);
}

void cCharacter::StopPlayingAllTrackedSFX()
{
    m_pCharacterSFX->StopPlayingAllTrackedSFX();
}

bool cCharacter::IsTrackingSFX(eCharSFX sound) const
{
    return m_pCharacterSFX->IsTrackingSound(sound);
}

void cCharacter::PlayRandomCharDialogue(CharDialogueType type, PosUpdateMethod method, float volume, float delay)
{
    m_pCharacterSFX->PlayRandomCharDialogue(type, method, volume, delay);
}

void cCharacter::StopPlayingRandomCharDialogue(CharDialogueType type)
{
    m_pCharacterSFX->StopPlayingRandomCharDialogue(type);
}

void cCharacter::StopPlayingAllRandomCharDialogue()
{
    m_pCharacterSFX->StopPlayingAllRandomCharDialogue();
}

void cCharacter::PlayRandomWalkFootstep(float volume, bool avoidRepeat)
{
    m_pCharacterSFX->PlayRandomWalkFootstep(volume, avoidRepeat);
}

void cCharacter::SetSFX(const SoundPropAccessor* accessor)
{
    // The body comes from the constructor, so a character built without physics data has none to
    // give.
    m_pCharacterSFX->SetBody(m_pPhysicsCharacter);
    m_pCharacterSFX->Init();
    m_pCharacterSFX->SetSFX(accessor);
}
