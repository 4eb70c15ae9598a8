// Receiving a pass: the contact-animation tables for traps and one-timers, keyed by the angle between the
// receiver's facing and the ball (or the shot target), where the chosen clip touches the ball, the searches along
// the ball's predicted path for where and when the clip must start, and the desires that run to the ball and trap
// it or strike it first time.
#include "global/src/ai/Fielder.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/pad/GlobalPad.h"
#include "engine/global/src/sanim/SAnim.h"
#include "engine/global/src/sanim/SAnimController.h"
#include "global/src/ai/AIPadManager.h"
#include "global/src/ai/AIUtil.h"
#include "global/src/ai/AnimTables.h"
#include "global/src/ai/AvoidController.h"
#include "global/src/ai/CharacterTweaks.h"
#include "global/src/ai/MatchClock.h"
#include "global/src/ai/ShotMeter.h"
#include "global/src/ai/cAnimInventory.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/cField.h"
#include "global/src/ai/cGame.h"
#include "global/src/ai/cTeam.h"
#include "global/src/pad/PadActions.h"
#include "global/src/physics/PhysicsAIBall.h"
#include "global/src/physics/PhysicsFakeBall.h"

#include <algorithm>
#include <cmath>

namespace {
// Both ends belong to a range; a maximum not above the minimum wraps through 0.
bool InRange(const LooseBallContactAnimInfo& row, u16 angle)
{
    // With a minimum of 0xE000 and a maximum of 0x2000 the range wraps: 0xF000 and 0x1000 are
    // inside, 0x8000 is outside. Equal ends also take the wrapping test, which then accepts every
    // angle.
    if (row.aIncomingAngleMax > row.aIncomingAngleMin)
        return angle >= row.aIncomingAngleMin && angle <= row.aIncomingAngleMax;
    return angle >= row.aIncomingAngleMin || angle <= row.aIncomingAngleMax;
}

// The last row whose range holds the angle, or null.
const LooseBallContactAnimInfo* LastRowFor(const ContactTable& table, u16 angle)
{
    const LooseBallContactAnimInfo* found = nullptr;
    // The loop does not stop at a match. Both ends are inclusive, so two neighbouring rows can
    // hold the same boundary angle, and the later row wins; reordering a table can change the clip
    // chosen there.
    for (int i = 0; i < table.count; ++i)
        if (InRange(table.rows[i], angle))
            found = &table.rows[i];
    return found;
}

u16 RelativeAngle(const zkVector3& from, const zkVector3& to, u16 facing)
{
    // The subtraction wraps in 16 bits, so 0 is straight ahead whatever the facing: a direction of
    // 0x1000 seen from a facing of 0xF000 gives 0x2000, an eighth of a turn.
    return static_cast<u16>(AIAngleOf(to.x - from.x, to.y - from.y) - facing);
}

float ClipKeys(const cFielder* f, s32 anim)
{
    const cSAnim* clip = f->m_pAnimInventory != nullptr ? f->m_pAnimInventory->GetAnim(anim) : nullptr;
    return clip != nullptr ? static_cast<float>(clip->GetNumKeys()) : 0.0f;
}

// The contact frame as a fraction of the clip; 0 without the clip.
float ContactFraction(const cFielder* f, const LooseBallContactAnimInfo* info)
{
    const float keys = ClipKeys(f, info->nAnimID);
    return keys > 0.0f ? info->fAnimContactFrame / keys : 0.0f;
}

// Where the clip's ball joint is at its contact, relative to the fielder (the clip's root travel included or not),
// turned by `facing`.
zkVector3 JointAtContact(const cFielder* f, const LooseBallContactAnimInfo* info, u16 facing, bool rootTravel)
{
    zkVector3 joint = {};
    f->GetJointPositionFuture(&joint, info->nAnimID, f->m_nBallJointIndex, ContactFraction(f, info), rootTravel,
                              true, false);
    zkVector3 offset = {};
    RotateVectorZAxis(offset, joint, facing);
    return offset;
}
} // namespace

const LooseBallContactAnimInfo* cFielder::GetOneTimerLeadGroundContactAnims()
{
    return g_OneTimerLeadGroundContactAnims.rows;
}

const LooseBallContactAnimInfo* cFielder::GetReceivePassBallContactAnimInfo(cBall* ball, const zkVector3& futurePosition,
                                                                            u16 futureFacing, bool lead, bool volley)
{
    // The lead flag selects the tables for a receiver on the run, the other pair those for one
    // standing. Without a ball, the fielder's own future position stands in for the ball's. The
    // result is null when no row covers the angle.
    const ContactTable& table = lead ? (volley ? g_LeadVolleyContactAnims : g_LeadGroundContactAnims)
                                     : (volley ? g_IdleVolleyContactAnims : g_IdleGroundContactAnims);
    const zkVector3 ballPosition = ball != nullptr ? ball->m_v3Position : futurePosition;
    return LastRowFor(table, RelativeAngle(futurePosition, ballPosition, futureFacing));
}

const LooseBallContactAnimInfo* cFielder::GetOneTimerBallContactAnimInfo(u16 futureFacing,
                                                                         const zkVector3& futurePosition,
                                                                         const zkVector3& target, bool lead,
                                                                         bool volley)
{
    // Unlike a trap, a one-timer is keyed by the direction to the shot target and not to the ball,
    // since the clip has to send the ball that way.
    const ContactTable& table =
        lead ? (volley ? g_OneTimerLeadVolleyContactAnims : g_OneTimerLeadGroundContactAnims)
             : (volley ? g_OneTimerIdleVolleyContactAnims : g_OneTimerIdleGroundContactAnims);
    // The one-timer tables cover every angle.
    return LastRowFor(table, RelativeAngle(futurePosition, target, futureFacing));
}

void cFielder::GetReceivePassBallContactOffset(zkVector3& out, u16 facing, const LooseBallContactAnimInfo* info) const
{
    // The clip's root travel is left out here, whereas the contact searches below include it. The
    // two offsets are therefore not interchangeable for a clip that moves the fielder.
    out = info != nullptr ? JointAtContact(this, info, facing, false) : zkVector3{};
}

// The contact searches

namespace {
constexpr float kSearchSeconds = 5.0f;
constexpr float kFramesPerSecond = 30.0f;
constexpr float kContactHeightTolerance = 0.18f;
// A cosine: the start point may lie up to about 18 degrees off the fielder's present heading.
constexpr float kRunContactMinDot = 0.95f;
// In units of speed: how far the pace needed may differ from the running speed for the search to
// stop early.
constexpr float kRunContactGoodError = 1.0f;
constexpr float kReceiveDuration = 3.0f;
constexpr float kReceiveNoPickupTime = 3.0f;
// A cosine: the ball may stray about 11 degrees from the line to the contact point before the pass
// counts as lost.
constexpr float kOnCourseMinDot = 0.98f;
constexpr float kGiveUpDistanceSquared = 4.0f;
constexpr float kMaxOneTimerRate = 1.5f;
// A fraction of the clip, not seconds: it is compared with the animation phase.
constexpr float kLateClipWindow = 0.1f;
// Seconds, far longer than a receive lasts, so that the timer set with it does not run out during
// one.
constexpr float kNeverAgain = 99999.8984375f;

// The physics ball's tilt is switched off for the length of a search, as it plays no part in a pass.
class TiltOff {
public:
    // The flag is restored in the destructor, so each early return from a search puts it back. The
    // ball's pointer is kept from the start so that the same ball gets its own flag back, and
    // copying is deleted because a second owner would restore it twice.
    TiltOff() : mBall(g_pBall != nullptr ? g_pBall->m_pPhysicsBall : nullptr)
    {
        if (mBall != nullptr) {
            mbSaved = mBall->m_bUseTiltForce;
            mBall->m_bUseTiltForce = false;
        }
    }
    ~TiltOff()
    {
        if (mBall != nullptr)
            mBall->m_bUseTiltForce = mbSaved;
    }
    TiltOff(const TiltOff&) = delete;
    TiltOff& operator=(const TiltOff&) = delete;

private:
    PhysicsBall* mBall;
    bool mbSaved = false;
};

// The predicted ball, one physics tick at a time from the first step after now.
class BallPath {
public:
    BallPath() : mTick(MatchClock::GetPhysicsUpdateTick())
    {
        // The iterator belongs to FakeBallWorld and not to this object, so two paths must not be
        // walked in turn: each would consume the other's steps. A tick of 0 gives no steps, and
        // Next then fails at once. A tick of 0.02 s gives about 250.
        FakeBallWorld::ResetBallIterator();
        mSteps = mTick > 0.0f ? static_cast<int>(kSearchSeconds / mTick + 0.5f) : 0;
    }
    // The next predicted position and its time; false once the search's 5 s have passed.
    bool Next(zkVector3& position, float& time)
    {
        if (mStep >= mSteps)
            return false;
        FakeBallWorld::GetNextBallPosition(position);
        ++mStep;
        // The time is worked out from the step count and not summed, so rounding does not build
        // up. The first position is one tick ahead, which means a found ball time is above 0.
        time = static_cast<float>(mStep) * mTick;
        return true;
    }

private:
    float mTick;
    int mSteps = 0;
    int mStep = 0;
};

float ContactSeconds(const LooseBallContactAnimInfo* info)
{
    // Contact frames are counted at normal playback: frame 12 is reached after 12 / 30 = 0.4 s.
    return info->fAnimContactFrame / kFramesPerSecond;
}

float HorizontalDistanceSquared(const zkVector3& a, const zkVector3& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

zkVector3 HorizontalUnit(float x, float y)
{
    const float length = std::sqrt(x * x + y * y);
    // A zero length gives a zero vector instead of a division by 0. Its dot product with anything
    // is 0, so a standing fielder or ball fails the cosine tests below.
    return length > 0.0f ? zkVector3{{{x / length, y / length, 0.0f}}} : zkVector3{};
}

zkVector3 Minus(const zkVector3& a, const zkVector3& b)
{
    return {{{a.x - b.x, a.y - b.y, a.z - b.z}}};
}

// The seconds from a clip's start to the moment `fraction` of it.
float SecondsInto(const cFielder* f, s32 anim, float fraction)
{
    return fraction * ClipKeys(f, anim) / kFramesPerSecond;
}
} // namespace

bool cFielder::DoLooseBallContactFromIdle(zkVector3& startPosition, float& startTime, zkVector3& ballPosition,
                                          float& ballTime, u16 facing, const LooseBallContactAnimInfo* info)
{
    if (info == nullptr)
        return false;
    // A standing fielder has one fixed contact point, so the search asks when the ball passes
    // nearest to it. The given facing is used, as he may still have to turn to it.
    const zkVector3 offset = JointAtContact(this, info, facing, true);
    const zkVector3 contact = {{{m_v3Position.x + offset.x, m_v3Position.y + offset.y, m_v3Position.z + offset.z}}};
    const TiltOff tiltOff;
    BallPath path;
    zkVector3 p = {};
    float t = 0.0f;
    float closest = 0.0f;
    bool found = false;
    bool first = true;
    while (path.Next(p, t)) {
        const float d = DistanceSquared3D(p, contact);
        // The search ends at the first step on which the ball moves away. Squared distances of 9,
        // 4, 1 and 2 stop at the 2 and keep the position and time of the 1. A ball still closing
        // in after 5 s gives no contact.
        if (!first && d > closest) {
            found = true;
            break;
        }
        first = false;
        closest = d;
        ballPosition = p;
        ballTime = t;
    }
    if (!found)
        return false;
    // Working back from the ball puts the clip's joint exactly on it, so the start point can
    // differ slightly from where the fielder stands.
    startPosition = Minus(ballPosition, offset);
    // This can be negative: a ball due in 0.3 s with a contact 0.5 s into the clip gives -0.2, a
    // clip that should have started already. Callers treat a start of 0 or less as late.
    startTime = ballTime - ContactSeconds(info);
    // The desires take their dt off this time whenever they run, so the extra tick makes up for
    // one such countdown.
    if (!m_bHasBeenUpdated)
        startTime += g_fSimulationTick;
    return true;
}

bool cFielder::DoLooseBallContactFromRun2(zkVector3& startPosition, float& startTime, zkVector3& ballPosition,
                                          float& ballTime, const LooseBallContactAnimInfo* info,
                                          const zkVector3& passIntercept)
{
    if (info == nullptr)
        return false;
    {
        const TiltOff tiltOff;
        BallPath path;
        zkVector3 p = {};
        float t = 0.0f;
        float best = 0.0f;
        bool first = true;
        while (path.Next(p, t)) {
            // The pass has already been aimed at passIntercept, so the path point nearest to it is
            // taken, ignoring height. Whether the fielder can get there in time is not tested;
            // RunToArriveIn sets whatever speed is needed.
            const float d = HorizontalDistanceSquared(p, passIntercept);
            if (!first && !(d < best))
                break;
            first = false;
            best = d;
            ballPosition = p;
            ballTime = t;
        }
        // Unlike the search from idle, running out of path is accepted here with the last point
        // found. The search fails just when there was no step at all.
        if (first)
            return false;
    }
    // The offset is turned by the actual facing, so the caller must set the facing before this
    // search; InitDesireReceivePassFromRun does.
    const zkVector3 offset = JointAtContact(this, info, m_aActualFacingDirection, true);
    startPosition = Minus(ballPosition, offset);
    startTime = ballTime - ContactSeconds(info);
    if (!m_bHasBeenUpdated)
        startTime += g_fSimulationTick;
    return true;
}

bool cFielder::DoLooseBallContactFromRun(zkVector3& startPosition, float& startTime, zkVector3& ballPosition,
                                         float& ballTime, const LooseBallContactAnimInfo* info)
{
    if (info == nullptr)
        return false;
    const zkVector3 offset = JointAtContact(this, info, m_aActualFacingDirection, true);
    const float speed = FTweaks() != nullptr ? FTweaks()->fRunningSpeed : 0.0f;
    const zkVector3 heading = HorizontalUnit(m_v3Velocity.x, m_v3Velocity.y);
    const TiltOff tiltOff;
    BallPath path;
    zkVector3 p = {};
    float t = 0.0f;
    bool accepted = false;
    float bestError = 0.0f;
    while (path.Next(p, t)) {
        ballTime = t;
        const zkVector3 candidate = Minus(p, offset);
        const float start = t - ContactSeconds(info);
        // A clip that should have started already cannot be run to, and skipping it also keeps the
        // division by start below valid.
        if (!(start > 0.0f))
            continue;
        const float d = std::sqrt(HorizontalDistanceSquared(candidate, m_v3Position));
        // The error is how far the pace needed is from the running speed: with a running speed of
        // 6, a start point 3.3 away and 0.6 s to reach it, 5.5 is needed and the error is 0.5.
        const float error = std::fabs(speed - d / start);
        if (accepted && !(error < bestError))
            continue;
        const zkVector3 toward = HorizontalUnit(candidate.x - m_v3Position.x, candidate.y - m_v3Position.y);
        // The joint's height in the clip must match the ball's within the tolerance, and the start
        // point must lie nearly straight ahead, so that the run needs no real turn. A fielder
        // without horizontal velocity fails this test.
        const bool reachable = std::fabs(offset.z - p.z) <= kContactHeightTolerance &&
                               toward.x * heading.x + toward.y * heading.y >= kRunContactMinDot;
        if (!reachable)
            continue;
        accepted = true;
        bestError = error;
        startPosition = candidate;
        startTime = start;
        ballPosition = p;
        // A good enough early contact beats a better later one. If none is this good, the whole
        // path is walked and the smallest error wins.
        if (error <= kRunContactGoodError)
            break;
    }
    if (!accepted) {
        // A debug print: a run that meets no contact is ordinary play, not a fault to show the player.
        zkPrintf("cFielder::DoLooseBallContactFromRun could not find ball contact\n");
        return false;
    }
    if (!m_bHasBeenUpdated)
        startTime += g_fSimulationTick;
    return true;
}

// Receiving a pass

namespace {
// The ball has left the line toward `contactBall`: deflected or intercepted.
bool BallOffCourse(const zkVector3& contactBall)
{
    if (g_pBall == nullptr)
        return true;
    const zkVector3& b = g_pBall->m_v3Position;
    const zkVector3 travel = HorizontalUnit(g_pBall->m_v3Velocity.x, g_pBall->m_v3Velocity.y);
    const zkVector3 toward = HorizontalUnit(contactBall.x - b.x, contactBall.y - b.y);
    // A ball at rest gives 0 and one that has passed the contact point gives about -1, and both
    // count as off course. The callers therefore skip this test once the contact clip is playing.
    return travel.x * toward.x + travel.y * toward.y < kOnCourseMinDot;
}

// A late start of `late` seconds (not above 0) on a clip touching the ball after `contact` seconds: the clip must
// play this much faster; 0 when the contact is already gone.
float CatchUpRate(float contact, float late)
{
    // With the contact 0.5 s into the clip and a start 0.1 s late, 0.4 s are left and the rate is
    // 0.5 / 0.4 = 1.25. A start 0.5 s late leaves nothing and gives 0.
    return contact + late > 0.0f ? contact / (contact + late) : 0.0f;
}

bool OneTimerReachable(float contact, float late)
{
    // At the limit of 1.5 a clip can make up a third of its contact time: with a contact at 0.6 s,
    // a start up to about 0.2 s late.
    const float rate = CatchUpRate(contact, late);
    return rate > 0.0f && rate <= kMaxOneTimerRate;
}

zkVector3 OpponentGoalCentre(const cFielder* f)
{
    const cNet* net = f->m_pTeam != nullptr ? f->m_pTeam->GetOtherNet() : nullptr;
    // Without a team or a net the shot is aimed at the origin of the pitch's coordinates.
    return net != nullptr ? net->m_v3NetLocation : zkVector3{};
}
} // namespace

void cFielder::SetPlaybackSpeedScale(float scale)
{
    if (m_pCurrentAnimController != nullptr)
        m_pCurrentAnimController->m_fPlaybackSpeedScale = scale;
}

void cFielder::RunToArriveIn(const zkVector3& target, float time)
{
    // The speed is the distance over the time, with no upper limit: 4 units in 0.5 s sets 8. Both
    // the actual and the desired speed get it, so the fielder does not first have to build it up.
    const float dx = target.x - m_v3Position.x;
    const float dy = target.y - m_v3Position.y;
    // A start point due within the step is run to as if one step were left.
    m_fDesiredSpeed = m_fActualSpeed = std::sqrt(dx * dx + dy * dy) / std::max(time, g_fSimulationTick);
    if (dx == 0.0f && dy == 0.0f)
        return; // already there: the facing is kept
    const u16 direction = AIAngleOf(dx, dy);
    SetFacingDirection(direction);
    m_aDesiredFacingDirection = direction;
    m_aDesiredMovementDirection = direction;
}

void cFielder::ClaimPass(float ballTime)
{
    // The no-pickup time is as long as the receive desire itself. Avoidance is switched off
    // because a detour would bring the fielder late to a start point worked out for a straight
    // run.
    SetNoPickUpTime(kReceiveNoPickupTime);
    if (g_pBall != nullptr)
        g_pBall->SetPassTargetTimer(ballTime);
    m_pAvoidance->m_ThingsToAvoid = AVOID_NOTHING;
}

void cFielder::BeginReceive(eFielderDesireState desire, const LooseBallContactAnimInfo* info, u16 facing,
                            bool volley, const ContactFound& contact)
{
    // These variables are kept between passes, so the one-touch attempts are cleared here; a press
    // left from an earlier pass would otherwise act on this one. The caller must have checked that
    // info is not null.
    auto& r = m_DesireReceivePassSharedVars;
    r.aDesiredFacingDirection = facing;
    r.nReceivePassAnim = info->nAnimID;
    r.fReceivePassAnimTime = ContactFraction(this, info);
    r.iAttemptOneTouchShot = 0;
    r.bFailedToInitOneTouchShot = false;
    r.iAttemptOneTouchPass = 0;
    r.bVolleyPassReceive = volley;
    r.pOneTouchPassTarget = nullptr;
    r.v3DesiredPosition = contact.start;
    r.fDesiredTime = contact.startTime;
    r.v3BallPosition = contact.ball;
    SetDesire(desire, 0.5f);
    SetDesireDuration(kReceiveDuration, false);
}

void cFielder::ClaimReceivedPass(float ballTime)
{
    auto& r = m_DesireReceivePassSharedVars;
    // Must follow BeginReceive, which fills in the ball position and the volley flag read here.
    if (g_pBall != nullptr)
        g_pBall->SetPassTarget(this, r.v3BallPosition, r.bVolleyPassReceive);
    ClaimPass(ballTime);
    // The flight time is kept in fMisc because ThinkWhileTheBallComes works out its next delay
    // from it. The first choice by an AI fielder waits a third of the flight: 0.5 s for a ball due
    // in 1.5 s.
    m_DesireCommonVars.fMisc = ballTime;
    m_DesireCommonVars.tMiscTimer.SetSeconds(ballTime / 3.0f);
}

bool cFielder::InitDesireReceivePassFromRun(const LooseBallContactAnimInfo* info, const zkVector3& leadVelocity,
                                            bool volley, const zkVector3& passIntercept)
{
    if (info == nullptr)
        return false;
    // The lead velocity and its facing are applied before the search, which needs them, so they
    // stay changed when it fails.
    m_v3Velocity = leadVelocity;
    const u16 facing = AIAngleOf(leadVelocity.x, leadVelocity.y);
    SetFacingDirection(facing);
    ContactFound c;
    if (!DoLooseBallContactFromRun2(c.start, c.startTime, c.ball, c.ballTime, info, passIntercept))
        return false;
    BeginReceive(FIELDERDESIRE_RECEIVE_PASS_FROM_RUN, info, facing, volley, c);
    auto& r = m_DesireReceivePassSharedVars;
    if (r.fDesiredTime > 0.0f) {
        // This step's tick is taken off before the speed is worked out, so that the run is paced
        // for the time that is really left.
        r.fDesiredTime -= g_fSimulationTick;
        m_eDesireSubState = 0;
        InitActionRunning();
        SetRunningAnimState(0.1f);
        RunToArriveIn(r.v3DesiredPosition, r.fDesiredTime);
    } else {
        // Too late to run: the trap starts now, played fast enough to meet the ball.
        InitActionReceivePass(r.nReceivePassAnim, r.v3DesiredPosition, r.fReceivePassAnimTime);
        m_eDesireSubState = 1;
        // A contact 0.6 s into the clip and a ball due in 0.5 s give a rate of 1.2. The ball time
        // is at least one tick, so the division is valid. No upper limit applies here, unlike for
        // a one-timer.
        SetPlaybackSpeedScale(ContactSeconds(info) / c.ballTime);
    }
    ClaimReceivedPass(c.ballTime);
    return true;
}

bool cFielder::InitDesireReceivePassFromIdle(const LooseBallContactAnimInfo* info, u16 contactFacing, bool volley)
{
    if (info == nullptr)
        return false;
    ContactFound c;
    // Up to here the fielder's state is untouched, so after a false return the caller can still
    // choose something else.
    if (!DoLooseBallContactFromIdle(c.start, c.startTime, c.ball, c.ballTime, contactFacing, info))
        return false;
    BeginReceive(FIELDERDESIRE_RECEIVE_PASS_FROM_IDLE, info, contactFacing, volley, c);
    // The turn to the contact facing is sub-state 0; DesireReceivePassFromIdle then waits in 1 and
    // plays the trap in 2.
    InitActionIdleTurn(contactFacing);
    m_eDesireSubState = 0;
    ClaimReceivedPass(c.ballTime);
    return true;
}

bool cFielder::BeginOneTimer(const LooseBallContactAnimInfo* info, const ContactFound& contact, u16 facing,
                             bool chipShot)
{
    // A start already gone is caught up by playing the clip faster, but not beyond 1.5 times.
    if (contact.startTime <= 0.0f && !OneTimerReachable(ContactSeconds(info), contact.startTime))
        return false;
    // The refusal above comes before any write, so a failed attempt leaves the running receive
    // desire as it was. From here the one-timer replaces it, and the caller has to set the
    // sub-state and start an action.
    auto& o = m_DesireOneTimerVars;
    o.nOneTimerAnim = info->nAnimID;
    o.fOneTimerAnimTime = ContactFraction(this, info);
    o.v3DesiredPosition = contact.start;
    o.fDesiredTime = contact.startTime;
    o.v3BallPosition = contact.ball;
    o.aDesiredFacingDirection = facing;
    o.bIsChipShot = chipShot;
    SetDesire(FIELDERDESIRE_ONETIMER, 0.5f);
    SetDesireDuration(kReceiveDuration, false);
    ClaimPass(contact.ballTime);
    return true;
}

bool cFielder::InitDesireOneTimerFromRun(u16 futureFacing, const zkVector3& futurePosition, bool volley,
                                         bool chipShot)
{
    const LooseBallContactAnimInfo* info =
        GetOneTimerBallContactAnimInfo(futureFacing, futurePosition, OpponentGoalCentre(this), true, volley);
    ContactFound c;
    // A null row already fails the search, so BeginOneTimer gets a valid info. The order of the
    // two calls matters for that.
    if (!DoLooseBallContactFromRun(c.start, c.startTime, c.ball, c.ballTime, info) ||
        !BeginOneTimer(info, c, m_aActualFacingDirection, chipShot))
        return false;
    auto& o = m_DesireOneTimerVars;
    if (o.fDesiredTime > 0.0f) {
        o.fDesiredTime -= g_fSimulationTick;
        m_eDesireSubState = 0;
        InitActionRunning();
        RunToArriveIn(o.v3DesiredPosition, o.fDesiredTime);
    } else {
        m_eDesireSubState = 1;
        SetFacingDirection(o.aDesiredFacingDirection);
        InitActionOneTimer(o.nOneTimerAnim, o.v3DesiredPosition, o.fOneTimerAnimTime, chipShot);
        SetPlaybackSpeedScale(CatchUpRate(ContactSeconds(info), o.fDesiredTime));
    }
    return true;
}

bool cFielder::InitOneTimerFromIdle()
{
    auto& r = m_DesireReceivePassSharedVars;
    const u16 facing = m_aActualFacingDirection;
    const LooseBallContactAnimInfo* info =
        GetOneTimerBallContactAnimInfo(facing, m_v3Position, OpponentGoalCentre(this), false, r.bVolleyPassReceive);
    ContactFound c;
    if (!DoLooseBallContactFromIdle(c.start, c.startTime, c.ball, c.ballTime, facing, info) ||
        !BeginOneTimer(info, c, facing, r.iAttemptOneTouchShot == 2))
        return false;
    // The fielder waits even when the start is already late; DesireOneTimer then starts the clip
    // on its next run and speeds it up.
    InitActionWait();
    m_eDesireSubState = 0;
    return true;
}

bool cFielder::TestButtonsReceiving(bool hitAllowed)
{
    cGlobalPad* pad = GetGlobalPad();
    if (pad == nullptr)
        return false;
    // The result is true just when a hit was started, which tells the desire to leave this step
    // alone. Presses to shoot or pass are recorded in the shared variables and acted on later. A
    // fielder without a pad gets false.
    TestPowerupButtons(*pad, true);
    if (m_pBall != nullptr) {
        if (const FielderTweaks* ft = FTweaks()) {
            const bool turbo = m_pController != nullptr && m_pController->IsTurboPressed();
            turbo ? SetDesiredSpeed(ft->fRunningWBSpeed, ft->fRunningWBTurboSpeedLevel1)
                  : SetDesiredSpeed(ft->fJoggingSpeed, ft->fRunningWBSpeed);
        }
        if (pad->JustPressed(PAD_SHOOT, true)) {
            SetAttemptOneTouchShot();
            // With the ball already held a one-timer is no longer possible, so the attempt is
            // marked as failed at once. ReceiveInAction then shoots from the trap.
            m_DesireReceivePassSharedVars.bFailedToInitOneTouchShot = true;
        } else if (pad->JustPressed(PAD_PASS, true)) {
            SetAttemptOneTouchPass();
        }
        return false;
    }
    // The order sets the priority when several buttons are pressed in the same step: shoot, then
    // hit, then pass.
    if (pad->JustPressed(PAD_SHOOT, true)) {
        SetAttemptOneTouchShot();
    } else if (hitAllowed && pad->JustPressed(PAD_HIT, true)) {
        InitActionHit(DoFindBestHitTarget());
        return true;
    } else if (pad->JustPressed(PAD_PASS, true)) {
        SetAttemptOneTouchPass();
    }
    return false;
}

bool cFielder::ReceiveGivenUp(s32 trapSubState)
{
    const bool taken = g_pBall == nullptr || g_pBall->m_pOwner != nullptr;
    // A fielder who has the ball, or whose trap clip is already playing, carries on. Before that,
    // the pass is lost when the ball has an owner, is gone or has left its line. The trap is
    // sub-state 1 from a run and 2 from idle.
    if (m_pBall != nullptr || m_eDesireSubState == trapSubState ||
        !(taken || BallOffCourse(m_DesireReceivePassSharedVars.v3BallPosition)))
        return false;
    ClearPassTargetIfAmThePassTarget();
    SetDesireDuration(0.0f, true);
    return true;
}

bool cFielder::ThinkWhileTheBallComes(bool idle)
{
    auto& common = m_DesireCommonVars;
    const eFielderDesireState desire = m_eFielderDesireState;
    // Only a fielder without a pad chooses here, and just when the timer has run out.
    if (GetGlobalPad() == nullptr && common.tMiscTimer.m_uPackedTime == 0) {
        const bool acted = DoAIReceivePassActionSelection();
        if (m_eFielderDesireState != desire)
            return true; // the choice started another desire
        // With a flight time of 1.5 s the next choice comes after 0.5 - 0.1 = 0.4 s; with 0.6 s
        // the result of 0.1 is raised to 0.2. Once a choice has been made, no other follows for
        // this pass.
        common.tMiscTimer.SetSeconds(acted ? kNeverAgain : std::max(0.2f, common.fMisc / 3.0f - 0.1f));
    }
    auto& r = m_DesireReceivePassSharedVars;
    // A one-timer is tried once per press: after a failure the flag keeps the costly path search
    // from running again on every step.
    if (r.iAttemptOneTouchShot == 0 || r.bFailedToInitOneTouchShot)
        return false;
    const bool oneTimer = idle ? InitOneTimerFromIdle()
                               : InitDesireOneTimerFromRun(m_aActualFacingDirection, r.v3DesiredPosition,
                                                           r.bVolleyPassReceive, r.iAttemptOneTouchShot == 2);
    // The desire is now the one-timer, so the caller must return without advancing the receive.
    if (oneTimer)
        return true;
    if (r.bVolleyPassReceive && g_pGame != nullptr)
        g_pGame->DoPerfectPassSlowDown();
    r.bFailedToInitOneTouchShot = true; // the shot is taken once the ball is trapped
    return false;
}

void cFielder::StartReceiveClip()
{
    auto& r = m_DesireReceivePassSharedVars;
    SetFacingDirection(r.aDesiredFacingDirection);
    InitActionReceivePass(r.nReceivePassAnim, r.v3DesiredPosition, r.fReceivePassAnimTime);
    if (r.bVolleyPassReceive)
        r.bFailedToInitOneTouchShot = false; // a volley can still be struck late
    const float contact = SecondsInto(this, r.nReceivePassAnim, r.fReceivePassAnimTime);
    // The desired time is 0 or below here and says how late the clip starts: a contact at 0.5 s
    // and a time of -0.02 give 0.5 / 0.48, about 1.04. A missing clip gives a contact of 0 and
    // keeps the normal speed.
    if (contact > 0.0f && contact + r.fDesiredTime > 0.0f)
        SetPlaybackSpeedScale(CatchUpRate(contact, r.fDesiredTime));
}

void cFielder::ReceiveInAction(bool idle)
{
    auto& r = m_DesireReceivePassSharedVars;
    const bool blend = ShouldStartCrossBlend(ANIM_RUN_WB);
    cGlobalPad* pad = GetGlobalPad();
    const bool held = pad != nullptr && pad->IsPressed(PAD_SHOOT, true);
    const bool volley = r.bVolleyPassReceive;
    const bool atContact = std::fabs(r.fReceivePassAnimTime - AnimPhase()) <= kLateClipWindow;
    const auto endNow = [this] { SetDesireDuration(0.0f, true); };
    // The meter is reset before the one-timer value is worked out, so that the reset does not
    // touch the value for this shot.
    const auto shootNow = [this, &r] {
        DoResetShotMeter(0.0f);
        m_pShotMeter->CalcOneTimerValue(this, UsePerfectPass());
        InitActionShot(r.iAttemptOneTouchShot == 2);
    };
    if (m_pBall != nullptr) {
        if (r.iAttemptOneTouchShot != 0) {
            // A volley can be struck straight out of the trap only near the contact frame. Outside
            // that window it falls through to the blend test below.
            if (volley && r.bFailedToInitOneTouchShot && atContact) {
                InitActionLateOneTimerFromVolley();
                return;
            }
            // After a ground trap the shot need not wait for the clip to blend out. The one
            // exception is the 0600 ground clip from a run, which is left to the blend test below.
            if (!volley && (idle || r.nReceivePassAnim != ANIM_PASS_RECEIVE_GROUND_RUN_0600)) {
                if (r.bFailedToInitOneTouchShot) {
                    shootNow();
                } else if (held && blend) {
                    DoResetShotMeter(0.0f); // the press held on becomes a wind-up
                    endNow();
                }
                return;
            }
            // Volleys outside the contact window and the 0600 run clip arrive here. A button still
            // held at the blend starts a wind-up, a released one shoots at once. Before the blend
            // nothing happens, and the next step tests again.
            if (blend) {
                if (held) {
                    DoResetShotMeter(0.0f);
                    endNow();
                } else {
                    shootNow();
                }
                return;
            }
        } else if (r.iAttemptOneTouchPass != 0) {
            // The pass follows the same pattern: a volley is passed on near the contact frame or
            // else waits for the blend, while a ground ball is passed as soon as it is held.
            if (volley && atContact) {
                InitActionOneTouchPassFromVolley(r.pOneTouchPassTarget);
                return;
            }
            if (!volley || blend) {
                InitActionPass(r.pOneTouchPassTarget, r.iAttemptOneTouchPass == 2, false);
                return;
            }
        } else if (idle && (!volley || blend)) {
            // With no press waiting, a standing receiver dribbles off as soon as he has a ground
            // ball. One who received on the run plays the clip on to its blend.
            endNow();
            InitActionRunningWB(true); // carry on dribbling
            return;
        }
    } else if (r.iAttemptOneTouchShot != 0) {
        // The flag is read on a later step, by the branches above that need the ball. For a volley
        // this sets again what StartReceiveClip cleared.
        r.bFailedToInitOneTouchShot = true; // taken once the ball is trapped
    }
    // This also ends a trap that the ball never reached, so the fielder is not left in the desire
    // once the clip is over.
    if (blend)
        endNow();
}

void cFielder::DesireReceivePassFromRun(float dt)
{
    auto& r = m_DesireReceivePassSharedVars;
    // Giving up is tested first, so a press is not spent on a pass already lost. From sub-state 1
    // on, a hit is refused because the trap clip is playing.
    if (ReceiveGivenUp(1) || TestButtonsReceiving(m_eDesireSubState != 1))
        return;
    r.fDesiredTime -= dt;
    if (m_eDesireSubState == 0) {
        if (ThinkWhileTheBallComes(false))
            return;
        if (r.fDesiredTime <= 0.0f) {
            // The time is up but the fielder is more than 2 units from the start point, so the
            // clip's joint would miss the ball by about as much. At 2.1 units the square is 4.41
            // and he gives up.
            if (HorizontalDistanceSquared(m_v3Position, r.v3DesiredPosition) > kGiveUpDistanceSquared) {
                ClearPassTargetIfAmThePassTarget();
                SetDesireDuration(0.0f, true);
                return;
            }
            StartReceiveClip();
            m_eDesireSubState = 1;
        }
    } else if (m_eDesireSubState == 1) {
        ReceiveInAction(false);
    }
}

void cFielder::DesireReceivePassFromIdle(float dt)
{
    auto& r = m_DesireReceivePassSharedVars;
    if (ReceiveGivenUp(2) || TestButtonsReceiving(m_eDesireSubState != 1))
        return;
    r.fDesiredTime -= dt;
    if ((m_eDesireSubState == 0 || m_eDesireSubState == 1) && ThinkWhileTheBallComes(true))
        return;
    switch (m_eDesireSubState) {
    case 0: // turning on the spot
        // A turn still unfinished when the time is up is cut short. The switch then leaves the
        // trap to the next step, and StartReceiveClip makes up the delay by playing the clip
        // faster.
        if (IsActionDone() || r.fDesiredTime <= 0.0f) {
            m_eDesireSubState = 1;
            InitActionWait();
        }
        break;
    case 1: // waiting for the ball
        if (r.fDesiredTime <= 0.0f) {
            StartReceiveClip();
            m_eDesireSubState = 2;
        }
        break;
    case 2:
        ReceiveInAction(true);
        break;
    default:
        break;
    }
}

void cFielder::DesireOneTimer(float dt)
{
    auto& o = m_DesireOneTimerVars;
    // The ball's course is watched just while the fielder runs or waits. Once the strike clip has
    // begun it is played to its end, as the ball leaves that line when it is struck.
    if (m_pBall == nullptr && m_eDesireSubState != 1 && BallOffCourse(o.v3BallPosition)) {
        SetDesireDuration(0.0f, true);
        return;
    }
    o.fDesiredTime -= dt;
    if (m_eDesireSubState == 0) {
        if (o.fDesiredTime <= 0.0f) {
            SetFacingDirection(o.aDesiredFacingDirection);
            InitActionOneTimer(o.nOneTimerAnim, o.v3DesiredPosition, o.fOneTimerAnimTime, o.bIsChipShot);
            m_eDesireSubState = 1;
            const float contact = SecondsInto(this, o.nOneTimerAnim, o.fOneTimerAnimTime);
            // The time has usually run slightly below 0 when the clip starts, so the rate is a
            // little above 1. The test keeps out a missing clip and a contact already gone, for
            // which the rate would be 0 and freeze the clip.
            if (contact > 0.0f && contact + o.fDesiredTime > 0.0f)
                SetPlaybackSpeedScale(CatchUpRate(contact, o.fDesiredTime));
        }
    } else if (m_eDesireSubState == 1 && IsActionDone()) {
        SetDesireDuration(0.0f, true);
    }
}
