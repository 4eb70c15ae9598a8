// The goalkeeper with the ball in its hands: holding and walking it inside the box, the run-out, the choice of the
// teammate, the throw or kick, and the release at the clip's release moment (passes, clearances, the loose-ball
// kick and the shoot-to-score returns).
#include "global/src/ai/Goalie.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/pad/GlobalPad.h"
#include "engine/global/src/sanim/PoseNodes.h"
#include "engine/global/src/sanim/SAnimController.h"
#include "global/src/ai/AIPadManager.h"
#include "global/src/ai/AIUtil.h"
#include "global/src/ai/AnimTables.h"
#include "global/src/ai/CharacterTweaks.h"
#include "global/src/ai/Goalie_local.h"
#include "global/src/ai/MatchClock.h"
#include "global/src/ai/MatchSounds.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/cField.h"
#include "global/src/ai/cTeam.h"
#include "global/src/ai/scripts/CommonScript.h"
#include "global/src/ai/scripts/ScriptQuestions.h"
#include "global/src/gevent/GameEventData.h"
#include "global/src/gevent/GameEvents.h"
#include "global/src/triggers/CharacterEffects.h"

#include <algorithm>
#include <cmath>

using BallMath::Add;
using BallMath::Scale;
using BallMath::Sub;
using BallMath::Vec;

using GoalieLocal::AsFielder;
using GoalieLocal::PlaneDistSq;

namespace {
// The order matters: RunWeightCB yields 0 for the largest turn one way, 0.5 for straight ahead and
// 1 for the largest turn the other way.
const int gJogAnims[3] = {GANIM_JOG_FORWARD_WB_R, GANIM_JOG_FORWARD_WB, GANIM_JOG_FORWARD_WB_L};
// Within 59.2 degrees of straight upfield.
constexpr s32 kUpfieldLimit = 10768;

// A fielder that can take part: not fallen down, not frozen, within 100 m of the point.
bool Available(const cFielder* f, const zkVector3& from)
{
    return f != nullptr && !f->IsFallenDown(0.0f) && !f->IsFrozen() && PlaneDistSq(f->m_v3Position, from) < 100.0f * 100.0f;
}

// The angle held within `limit` of `centre`.
u16 LimitAngle(u16 a, u16 centre, s32 limit)
{
    // Clamping the signed difference, not the angles, keeps this right across the wrap at 65536.
    // With centre 0 and limit 5500, 60000 is a difference of -5536, so the result is 60036.
    return static_cast<u16>(centre + std::clamp(AIAngleDelta(a, centre), -limit, limit));
}

void PostReleaseEvent(Goalie* g)
{
    if (GoalieSaveData* d = PostGameEvent<GoalieSaveData>(GE_GOALIE_RELEASE))
        d->pGoalie = g;
}

bool IsKickClip(int anim)
{
    return anim == GANIM_KICK_LONG || anim == GANIM_KICK_GOAL || anim == GANIM_RUN_KICK_GOAL;
}
} // namespace

// A full turn is 65536 units, so 0x8000 faces towards negative x. A keeper at positive x facing
// 16384 is 16384 units off upfield and gets 32768 - 10768 = 22000.
u16 Goalie::UpfieldFacing() const
{
    const u16 up = m_v3Position.x >= 0.0f ? 0x8000 : 0;
    return LimitAngle(m_aActualFacingDirection, up, kUpfieldLimit);
}

// Distances here are squared. Under 4 m a target is refused, from 7 m on it is accepted without
// looking at opponents, and in between it is refused when an available opponent stands within 3 m
// of it.
bool Goalie::IsRefusedPassTarget(const cPlayer* t) const
{
    if (t == nullptr)
        return true;
    const zkVector3& k = m_v3Position;
    const zkVector3& p = t->m_v3Position;
    // A target farther from midfield than the keeper and within the width of the box would draw
    // the ball across the goal area.
    if (std::fabs(p.x) > std::fabs(k.x) && std::fabs(p.y) < cField::GetPenaltyBoxY())
        return true;
    const float d = PlaneDistSq(p, k);
    if (d < 16.0f)
        return true;
    if (d >= 49.0f || m_pTeam == nullptr || m_pTeam->GetOtherTeam() == nullptr)
        return false;
    const cTeam* other = m_pTeam->GetOtherTeam();
    // A negative value means that no available opponent has been found yet; if it stays so, the
    // target counts as unmarked.
    float nearest = -1.0f;
    for (int i = 0; i < 4; ++i) {
        const cFielder* f = other->GetFielder(i);
        if (!Available(f, p))
            continue;
        const float e = PlaneDistSq(f->m_v3Position, p);
        if (nearest < 0.0f || e < nearest)
            nearest = e;
    }
    return nearest >= 0.0f && nearest < 9.0f;
}

// Takes the usual best target first and replaces it when it is refused. The replacement is not
// tested for refusal, which is why InitActionPass and DoPassRelease test the result again.
cPlayer* Goalie::FindOpenPassTarget()
{
    cPlayer* candidate = nullptr;
    if (GetGlobalPad() != nullptr) {
        candidate = DoFindBestPassTarget(false, false);
    } else {
        const FuzzyVariant best = Fuzzy::GetBestPassTarget(this);
        // A fuzzy answer with confidence below 0.5 is dropped, and the ordinary search is used in
        // its place.
        candidate = best.Confidence >= 0.5f ? best.GetPlayer() : nullptr;
        if (candidate == nullptr)
            candidate = DoFindBestPassTarget(false, false);
    }
    if (!IsRefusedPassTarget(candidate) || m_pTeam == nullptr)
        return candidate;
    const zkVector3 centre = {};
    cPlayer* fallback = nullptr;
    for (int i = 0; i < 4; ++i) {
        cFielder* f = m_pTeam->GetFielder(i);
        if (!Available(f, centre))
            continue;
        // The distance is measured from the centre of the field, so the fallback is the teammate
        // nearest midfield, not the one nearest the keeper.
        if (fallback == nullptr || PlaneDistSq(f->m_v3Position, centre) < PlaneDistSq(fallback->m_v3Position, centre))
            fallback = f;
    }
    // With no teammate available the refused candidate is returned after all, and it may be null.
    return fallback != nullptr ? fallback : candidate;
}

// Holding the ball

void Goalie::StartJogBlend()
{
    if (m_pAnimInventory == nullptr || m_pAILayer == nullptr)
        return;
    cPN_SingleAxisBlender* jog = CreateSingleAxisBlender(gJogAnims, 3, 1, &Goalie::RunWeightCB, 0.15f, nullptr);
    // The blend needs all three clips. If one is missing, the partial blend is deleted and the
    // straight jog clip plays alone; the error is printed once per keeper.
    if (jog == nullptr || jog->GetChild(0) == nullptr || jog->GetChild(1) == nullptr || jog->GetChild(2) == nullptr) {
        if (!mbJogBlendReported) {
            zkPrintf("Error: the goalkeeper's jog blend cannot be built; it jogs on the plain clip\n");
            mbJogBlendReported = true;
        }
        delete jog;
        PlayNewAnim(GANIM_JOG_FORWARD_WB);
    } else {
        auto* first = static_cast<cPN_SAnimController*>(jog->GetChild(0));
        auto* second = static_cast<cPN_SAnimController*>(jog->GetChild(1));
        first->m_fSynchronizedWeight = 0.0f;
        // The clips are chained as followers, first to second to third, so that the strides stay
        // in step while the weight shifts between them.
        first->SetFollower(second);
        second->SetFollower(static_cast<cPN_SAnimController*>(jog->GetChild(2)));
        // The weight is computed and applied at once, so the blend starts at the present turn and
        // does not ease in from another value.
        RunWeightCB(reinterpret_cast<uintptr_t>(this), jog);
        jog->SetSmoothedWeight(jog->m_fDesiredWeight);
        // The old pose tree becomes the source of a 0.1 blend into the jog, so it has to be read
        // before the slot is overwritten.
        cPoseNode* old = *m_pAILayer;
        *m_pAILayer = old != nullptr ? static_cast<cPoseNode*>(new cPN_Blender(old, jog, 0.1f)) : jog;
        // ActionMoveWB compares this id before calling here; without it a new blend would be built
        // on each step.
        SetAnimID(GANIM_JOG_FORWARD_WB);
    }
    InitMovementFromAnimSeek(60000.0f, 4000.0f);
}

// nParam carries the Goalie pointer given by StartJogBlend. Turns are held to about 70 degrees
// either way: -12740 gives 0, 0 gives 0.5, 6370 gives 0.75 and 12740 gives 1.
void Goalie::RunWeightCB(uintptr_t nParam, cPN_SingleAxisBlender* pSAB)
{
    const auto* g = reinterpret_cast<const Goalie*>(nParam);
    const s32 d = std::clamp(AIAngleDelta(g->m_aDesiredFacingDirection, g->m_aActualFacingDirection), -12740, 12740);
    pSAB->m_fDesiredWeight = static_cast<float>(d + 12740) / 25480.0f;
}

// Bends the stick direction along the edges of the box, or stops the keeper when it points
// straight out. It can zero m_fDesiredSpeed, so the caller must set the speed before the call and
// read it afterwards.
u16 Goalie::LimitStickAtBoxEdges(u16 a)
{
    const zkVector3& k = m_v3Position;
    // Both limits lie half a metre inside the box, so steering begins before the edge is reached.
    const float x = std::fabs(cField::GetPenaltyBoxX(1u)) + 0.5f;
    const float y = cField::GetPenaltyBoxY() - 0.5f;
    u16 out = a;
    if (std::fabs(k.x) < x) {
        // After this turn 0 means straight out towards midfield on either half, so one set of
        // limits serves both goals.
        const u16 turn = k.x > 0.0f ? 0x8000 : 0;
        u16 r = static_cast<u16>(out + turn);
        // Within about 39.5 degrees of straight out the keeper stops. Other directions are pushed
        // to at least 17384, a little past a right angle, so it slides along the line and slightly
        // inwards: 10000 becomes 17384.
        if (r < 7192 || r > 58343) {
            m_fDesiredSpeed = 0.0f;
        } else {
            r = std::clamp<u16>(r, 17384, 48151);
        }
        out = static_cast<u16>(r - turn);
    }
    // Works on the direction already limited above, so both edges apply in a corner. The half turn
    // mirrors the negative side, which makes 16384 straight out on both.
    if (std::fabs(k.y) > y) {
        const u16 turn = k.y < 0.0f ? 0x8000 : 0;
        u16 r = static_cast<u16>(out + turn);
        // Shallow outward angles become 64535 or 33768, about 5.5 degrees inwards of the side
        // line's direction, while those within 7192 of straight out stop the keeper. At positive
        // y, 30000 becomes 33768.
        if (r < 9192 || r > 64535)
            r = 64535;
        else if (r < 23576)
            m_fDesiredSpeed = 0.0f;
        else if (r < 33768)
            r = 33768;
        out = static_cast<u16>(r - turn);
    }
    return out;
}

// A keeper with a controller steers freely while mfWaitTime lasts. Otherwise, or once that time is
// used up, substates 0, 4 and 7 turn and run it towards the centre and pass by themselves.
void Goalie::ActionMoveWB(float fDeltaT)
{
    if (mnSubstate == 6) {
        if (!IsAnimFinished())
            return;
        mnSubstate = 0;
    }
    const GoalieTweaks* tw = Tweaks();
    const float jog = tw != nullptr ? tw->fJoggingSpeed : 1.6f;
    const float run = tw != nullptr ? tw->fRunningSpeed : 6.25f;
    if (m_pController != nullptr && mfWaitTime > 0.0f) {
        if (m_pBall == nullptr)
            InitActionMove();
        mfWaitTime -= fDeltaT;
        const float m = m_pController->GetMovementStickMagnitude();
        if (m > 0.0f) {
            // In this branch mfTargetTime counts how long the stick has been at rest; the wave
            // further down uses it.
            mfTargetTime = 0.0f;
            // With the default speeds a half-pushed stick gives 1.6 + 0.5 * 4.65 = 3.925.
            m_fDesiredSpeed = jog + m * (run - jog);
            const u16 a = LimitStickAtBoxEdges(m_pController->GetMovementStickDirection());
            // When the box edge has stopped the keeper it holds its present facing instead of
            // turning to the limited direction.
            m_aDesiredFacingDirection = m_fDesiredSpeed > 0.0f ? a : m_aActualFacingDirection;
        } else {
            mfTargetTime += fDeltaT;
            m_fDesiredSpeed = 0.0f;
            m_aDesiredFacingDirection = m_aActualFacingDirection;
        }
        const zkVector3& k = m_v3Position;
        // A smaller distance from midfield than the box's front edge means the keeper is out in
        // front of the box. From here on the way back in overrides the stick.
        const bool beyondFront = std::fabs(k.x) < std::fabs(cField::GetPenaltyBoxX(1u));
        const bool beyondSide = std::fabs(k.y) > cField::GetPenaltyBoxY();
        if (beyondFront)
            m_aDesiredFacingDirection = k.x > 0.0f ? 0 : 0x8000;
        if (beyondSide) {
            const u16 inward = k.y > 0.0f ? 49152 : 16384;
            // Outside both edges the keeper takes the middle of the two ways back. At positive x
            // and y, halfway from 0 to 49152 is 57344, a diagonal.
            m_aDesiredFacingDirection =
                beyondFront ? static_cast<u16>(m_aDesiredFacingDirection +
                                               AIAngleDelta(inward, m_aDesiredFacingDirection) / 2)
                            : inward;
        }
        // Even with the stick at rest the keeper jogs back into the box.
        if ((beyondFront || beyondSide) && m_fDesiredSpeed < 0.001f)
            m_fDesiredSpeed = jog;
        if (cGlobalPad* pad = GetGlobalPad()) {
            if (pad->JustPressed(PAD_SHOOT, true)) {
                m_eLastPadAction = PAD_NONE;
                // The shoot button passes no target, so the release becomes a clearance. Returning
                // keeps the code below from replacing the new clip.
                InitActionPass(false);
                return;
            }
            if (pad->JustPressed(PAD_PASS, true)) {
                m_eLastPadAction = PAD_NONE;
                InitActionPass(true);
                return;
            }
        }
        if (mfTargetTime > 1.0f) {
            const float n = std::sqrt(k.x * k.x + k.y * k.y);
            float s = 0.0f;
            float c = 0.0f;
            zkSinCos(&s, &c, m_aActualFacingDirection);
            // The cosine of the angle to the field centre must exceed 0.5, so the keeper waves
            // when it faces within 60 degrees of it. The test on n avoids dividing by zero at the
            // centre.
            if (n > 0.0f && (-k.x * c - k.y * s) / n > 0.5f) {
                mfTargetTime = 0.0f;
                PlayNewAnim(GANIM_WAVE_HIGH_WB);
                InitMovementFromAnim(0, {}, 1.0f, false);
            }
        }
        if (m_fDesiredSpeed > 0.01f) {
            if (m_eAnimID != GANIM_JOG_FORWARD_WB)
                StartJogBlend();
        } else if (m_eAnimID != GANIM_WAVE_HIGH_WB) {
            // A running wave is not cut off by the idle clip; moving the stick replaces it with
            // the jog.
            PlayNewAnim(GANIM_IDLE_WB);
            InitMovementFromAnim(0, {}, 1.0f, false);
        }
        return;
    }
    mfWaitTime = 0.0f;
    switch (mnSubstate) {
    case 0:
        mnSubstate = 4;
        break;
    case 4: {
        const zkVector3& k = m_v3Position;
        const u16 toCentre = AIAngleOf(-k.x, -k.y);
        m_aDesiredFacingDirection = toCentre;
        // The run goes on while the keeper is within 3 m of the goal line or more than 3500 units,
        // about 19 degrees, off the centre. After that the next step passes.
        if (std::fabs(k.x) > std::fabs(cField::GetGoalLineX(1u)) - 3.0f ||
            std::abs(AIAngleDelta(m_aActualFacingDirection, toCentre)) > 3500) {
            m_fDesiredSpeed = run;
            if (m_eAnimID != GANIM_JOG_FORWARD_WB)
                StartJogBlend();
        } else {
            mnSubstate = 7;
        }
        break;
    }
    case 7:
        InitActionPass(true);
        break;
    default:
        break;
    }
}

// The throw or kick

void Goalie::InitActionPass(bool bFindPassTarget)
{
    // The old action is cleaned up while its state is still set, and that state is saved before it
    // is overwritten.
    CleanGoalieAction();
    mPrevGoalieActionState = mGoalieActionState;
    mGoalieActionState = GOALIEACTION_PASS;
    mnSubstate = 0;
    mpPassTarget = nullptr;
    if (bFindPassTarget) {
        mpPassTarget = FindOpenPassTarget();
        // Dropping a refused target leaves the long kick chosen below, and DoPassRelease then
        // makes a clearance.
        if (IsRefusedPassTarget(mpPassTarget))
            mpPassTarget = nullptr;
    }
    int anim = GANIM_KICK_LONG;
    const GoalieTweaks* tw = Tweaks();
    if (mpPassTarget != nullptr && tw != nullptr) {
        const float d = PlaneDistSq(mpPassTarget->m_v3Position, m_v3Position);
        const float overhand = tw->fOverhandThrowDistanceMin * tw->fOverhandThrowDistanceMin;
        cGlobalPad* pad = GetGlobalPad();
        // With a pad, strong pressure on PAD_AIM asks for the kick; otherwise distance decides
        // between the throws. Without one, distance decides all three: with limits of 10 and 20, a
        // target 15 m away gets the long throw.
        if (pad != nullptr) {
            anim = pad->GetPressure(PAD_AIM, true) > 0.8f ? GANIM_KICK_LONG
                   : d > overhand                         ? GANIM_THROW_LONG
                                                          : GANIM_THROW_SHORT;
        } else {
            anim = d > tw->fKickDistanceMin * tw->fKickDistanceMin ? GANIM_KICK_LONG
                   : d > overhand                                  ? GANIM_THROW_LONG
                                                                   : GANIM_THROW_SHORT;
        }
    }
    PlayAnim(anim, 0.2f);
    SetAnimID(anim);
    if (tw != nullptr)
        InitMovementFromAnimSeek(tw->fRunningDirectionSeekSpeed, tw->fRunningDirectionSeekFalloff);
}

// Turns the keeper towards the target, or upfield without one, while it still holds the ball.
// After the release the turning stops and the clip runs on until it can blend to idle.
void Goalie::ActionPass(float fDeltaT)
{
    const GoalieTweaks* tw = Tweaks();
    if (m_pBall != nullptr && tw != nullptr) {
        u16 want = NetDirection() > 0.0f ? 0x8000 : 0;
        if (mpPassTarget != nullptr) {
            const zkVector3 d = Sub(mpPassTarget->m_v3Position, m_v3Position);
            want = AIAngleOf(d.x, d.y);
        }
        m_aDesiredFacingDirection = want;
        SetFacingDirection(SeekDirection(m_aActualFacingDirection, want, tw->fThrowingDirectionSeekSpeed,
                                         tw->fThrowingDirectionSeekFalloff, fDeltaT));
    }
    if (ShouldStartCrossBlend(GANIM_IDLE))
        InitActionMove();
}

// The release

void Goalie::DoPassRelease()
{
    // The state picks the release: a loose-ball kick chooses its target here, GOALIEACTION_STS has
    // its own two releases and returns, and the rest pass to mpPassTarget or clear the ball.
    // Nothing happens unless the keeper holds it.
    zkCallTrace::Record("Goalie::DoPassRelease", static_cast<f32>(mIndex));
    if (g_pBall == nullptr || m_pBall == nullptr)
        return;
    cBall& ball = *g_pBall;
    if (mGoalieActionState == GOALIEACTION_LOOSEBALL_PICKUP) {
        mpPassTarget = FindOpenPassTarget();
        if (mpPassTarget != nullptr) {
            const zkVector3 d = Sub(mpPassTarget->m_v3Position, m_v3Position);
            // A target more than 10000 units, about 55 degrees, off the limited upfield facing is
            // too far round to kick to, so the ball is cleared instead.
            if (std::abs(AIAngleDelta(AIAngleOf(d.x, d.y), UpfieldFacing())) > 10000 ||
                IsRefusedPassTarget(mpPassTarget))
                mpPassTarget = nullptr;
        }
    } else if (mGoalieActionState == GOALIEACTION_STS && mpSaveData != nullptr) {
        // The ball leaves with the speed of the hand joint, its last movement divided by the step:
        // 0.1 m in 0.02 s gives 5 m/s. The fallback step avoids a division by zero.
        const float tick = g_fSimulationTick > 0.0f ? g_fSimulationTick : 0.02f;
        const zkVector3 v =
            Scale(Sub(GetJointPosition(m_nBallJointIndex), GetPrevJointPosition(m_nBallJointIndex)), 1.0f / tick);
        ReleaseBall();
        ball.SetVelocity(v, SPINTYPE_NONE, nullptr);
        SetNoPickUpTime(2.0f);
        return;
    } else if (mGoalieActionState == GOALIEACTION_STS && mpShooter != nullptr) {
        ReturnBallToShooter(ball);
        return;
    }
    if (cPlayer* target = mpPassTarget) {
        const bool lead = FarToMyGoalie(target) < 0.7f;
        // The goal kick clips count as a volley when the target is more than 8 m away. Only a
        // volley posts the release event on this path.
        const bool volley = m_eAnimID == GANIM_KICK_LONG ||
                            ((m_eAnimID == GANIM_KICK_GOAL || m_eAnimID == GANIM_RUN_KICK_GOAL) &&
                             PlaneDistSq(target->m_v3Position, m_v3Position) > 64.0f);
        if (volley)
            PostReleaseEvent(this);
        DoRegularPassing(target, volley, lead);
        return;
    }
    // A clearance upfield.
    const GoalieTweaks* tw = Tweaks();
    const eSpinType spin = zkRandom(2, &zkDefaultSeed) == 0 ? SPINTYPE_BACK : SPINTYPE_FORWARD;
    // One draw sets both speed and elevation, so the fastest clearance also leaves at
    // fKickAngleMax.
    const float r = zkRandomf(1.0f, &zkDefaultSeed);
    const float speed = tw != nullptr ? Interpolate(tw->fKickVelocityMin, tw->fKickVelocityMax, r) : 14.0f;
    const float elevation = tw != nullptr ? Interpolate(tw->fKickAngleMin, tw->fKickAngleMax, r) : 55.0f;
    // The aim point lies on the halfway line, just outside the width of the box on the keeper's
    // own side, which keeps the ball away from the middle.
    const float aimY = cField::GetPenaltyBoxY() + zkRandomf(1.0f, &zkDefaultSeed);
    const zkVector3 aim = Vec(0.0f, m_v3Position.y > 0.0f ? aimY : -aimY, 0.0f);
    const zkVector3 d = Sub(aim, m_v3Position);
    // The ball first stays within about 30 degrees of where the keeper faces. The upfield limit
    // comes second and so wins when the two disagree.
    u16 h = LimitAngle(AIAngleOf(d.x, d.y), m_aActualFacingDirection, 5500);
    h = LimitAngle(h, m_v3Position.x >= 0.0f ? 0x8000 : 0, kUpfieldLimit);
    float sh = 0.0f;
    float ch = 0.0f;
    zkSinCos(&sh, &ch, h);
    const float er = elevation * 0.017453292f;
    // The fallback values, 14 at 55 degrees, split into about 8 along the ground and 11.5 upwards.
    const zkVector3 v = Vec(speed * ch * std::cos(er), speed * sh * std::cos(er), speed * std::sin(er));
    ReleaseBall();
    ball.ShootRelease(v, spin);
    SetNoPickUpTime(0.25f);
    ball.m_tNoPickupTimer.SetSeconds(0.15f);
    PostReleaseEvent(this);
    // Throws are released here too, but have no foot impact to show.
    if (IsKickClip(m_eAnimID))
        EmitBallImpact(this, false);
}

// Sends the ball at a point 0.5 m above the shooter's position, armed to hurt that shooter, and
// ends any slow motion. The caller makes sure that mpShooter is set.
void Goalie::ReturnBallToShooter(cBall& ball)
{
    cFielder* shooter = mpShooter;
    const zkVector3 target = Add(shooter->m_v3Position, Vec(0.0f, 0.0f, 0.5f));
    const float d = std::sqrt(PlaneDistSq(shooter->m_v3Position, m_v3Position));
    // The speed rises from 22 at 5 m to 28 at 15 m. At 10 m it is 25, a flight of 0.4 s.
    const float speed = InterpolateRangeClamped(22.0f, 28.0f, 5.0f, 15.0f, d);
    // A shooter standing on the keeper still gets the ball within one step.
    const float tick = g_fSimulationTick > 0.0f ? g_fSimulationTick : 0.02f;
    ReleaseBall();
    zkVector3 v = {};
    ball.ShootAtFast(v, target, std::max(d / speed, tick));
    ball.ShootRelease(v, SPINTYPE_FORWARD);
    // Armed once the ball has been released. CollideWithBallCallback leaves this alone while the
    // keeper stays in GOALIEACTION_STS with its shooter, so touching the keeper on the way out
    // does not disarm it.
    ball.mbCanDamage = true;
    ball.m_tNoPickupTimer.SetSeconds(0.2f);
    ball.mpDamageTarget = shooter;
    EmitBallShot(shooter, BALL_EFFECT_S2S_SHOT, nullptr, false);
    ball.InitiateBallBlur(BALL_EFFECT_S2S_SHOT, shooter);
    SetNoPickUpTime(0.08f);
    // Checked before the scale is reset, since the sound filter is faded out only if time was
    // slowed.
    if (MatchClock::mTimeScale < 1.0f)
        g_matchSounds.FadeFilterFromCurrentToZero();
    MatchClock::mTimeScale = 1.0f;
}
