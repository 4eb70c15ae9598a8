// The electric shock of a fielder thrown against a side wall: held at the wall for a second, flung back and up,
// then landing on the ground.
#include "global/src/ai/Fielder.h"

#include "global/src/ai/AIUtil.h"
#include "global/src/ai/AnimTables.h"
#include "global/src/triggers/CharacterEffects.h"

#include <algorithm>

namespace {
constexpr float kShockSeconds = 1.0f;
constexpr float kFlingBack = 5.0f; // m/s away from the wall
constexpr float kFlingUp = 5.0f;   // m/s
constexpr float kFallGravity = 30.0f;
// Applied once per call and not scaled by dt, so the slowdown follows the step count: after 60
// steps about 55% of the horizontal speed is left.
constexpr float kFallDrag = 0.99f; // horizontal speed kept per step
constexpr float kLiftAboveIdle = 0.1f;
} // namespace

void cFielder::InitActionElectrocution(const zkVector3& wallPosition, const zkVector3& wallNormal)
{
    StartFinishActionDesire();
    SetAction(ACTION_ELECTROCUTION);
    // Adding 0x8000 is half a turn in 16-bit angles, so the fielder faces against the wall normal;
    // the cast wraps the sum, as 0xC000 + 0x8000 becomes 0x4000. The later fling relies on this
    // facing, since it pushes along the body's negative x axis.
    const u16 facing = static_cast<u16>(AIAngleOf(wallNormal.x, wallNormal.y) + 0x8000);
    SetFacingDirection(facing);
    m_aDesiredFacingDirection = facing;
    PlayAnim(ANIM_ELECTROCUTION_1200, true, 0.0f, false, false);
    InitMovementNone(0.0f, 0.0f);

    // The body hangs from its pelvis, a little above where the pelvis stands at rest.
    const bool posed = m_nBip01JointIndex >= 0 && m_pPoseAccumulator != nullptr;
    zkVector3 at = posed ? GetJointPosition(m_nBip01JointIndex) : m_v3Position;
    zkVector3 idle = {};
    if (posed)
        GetJointPositionFuture(&idle, ANIM_IDLE, m_nBip01JointIndex, 0.0f, false, false, false);
    // Without a pose, idle.z stays 0 and the floor is just kLiftAboveIdle. With an idle pelvis
    // height of 0.9 the body is held at 1.0 or higher.
    at.z = std::max(at.z, idle.z + kLiftAboveIdle);
    SetPosition(at);

    mActionElectrocutionVars.electrocutionTime = kShockSeconds;
    // The effect takes the wall's x and y but the body's height, so it has to come after at.z is
    // settled.
    CharacterElectrocutionEffect(this, {{{wallPosition.x, wallPosition.y, at.z}}}, wallNormal);
    BeginRumbleAction(eRP_SOLID_CONTACT, GetGlobalPad());
}

// The current animation serves as the state: shock, fall, then land. Each PlayAnim call therefore
// also selects the branch the next call takes.
void cFielder::ActionElectrocution(float dt)
{
    switch (m_eAnimID) {
    case ANIM_ELECTROCUTION_1200:
        mActionElectrocutionVars.electrocutionTime -= dt;
        if (mActionElectrocutionVars.electrocutionTime < 0.0f) {
            PlayAnim(ANIM_ELECTROCUTION_FALL_1200, true, 0.0f, false, false);
            InitMovementCoast();
            zkVector3 v = {};
            // The local vector (-5, 0, 5) is turned by the actual facing, which sends the body
            // backwards and up.
            RotateVectorZAxis(v, {{{-kFlingBack, 0.0f, kFlingUp}}}, m_aActualFacingDirection);
            SetVelocity(v);
            EmitElectrocutionExplosion(this);
            BeginRumbleAction(eRP_MEDIUM_CONTACT, GetGlobalPad());
        }
        break;
    case ANIM_ELECTROCUTION_FALL_1200: {
        zkVector3 v = m_v3Velocity;
        v.x *= kFallDrag;
        v.y *= kFallDrag;
        v.z -= kFallGravity * dt;
        // The new vertical speed is used for the height in the same step. Starting at 5 m/s up
        // against 30, the rise lasts about a sixth of a second and gains roughly 0.4 m.
        m_v3Position.z += dt * v.z;
        if (m_v3Position.z < 0.0f) {
            m_v3Position.z = 0.0f;
            // Cleared before the SetVelocity below, so the landing does not carry the fall speed
            // on; the horizontal part is kept.
            v.z = 0.0f;
            PlayAnim(ANIM_ELECTROCUTION_LAND_1200, true, 0.0f, false, false);
            InitMovementFromAnim(0, {}, 0.0f, false);
            BeginRumbleAction(eRP_MEDIUM_CONTACT, GetGlobalPad());
            Play3DSFX(CHARSFX_LAND, VECTORS, 100.0f);
        }
        SetVelocity(v);
        break;
    }
    case ANIM_ELECTROCUTION_LAND_1200:
        if (BallActionEnds()) {
            EndAction();
            StopPlayingRandomCharDialogue(CHAR_DIALOGUE_ELECTROCUTE);
        }
        break;
    default:
        break;
    }
}
