// Passive fielder stand-in.
#include "global/src/ai/cFielder.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "global/src/ai/CharacterTweaks.h"
#include "global/src/ai/ShotMeter.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/cTeam.h"
#include "global/src/gevent/GameEventData.h"
#include "global/src/gevent/GameEvents.h"

namespace {
// Implements a fielder whose operations mostly note that they were called, keep their arguments in
// mArgs and set the action or desire state, without playing any of it out. Test results come from
// mAnswers, which the collision callbacks return. Real behaviour sits in Update, which runs the
// kick-off wait and picks up the ball, and in InitActionPass, which releases a held ball.
// SetKickOffWaitTime arms the wait that Update counts down, and Update then goes through
// InitActionPass itself. Fielders are made through NewFielder, which calls whatever function
// g_pfnNewFielder holds.
constexpr float kKickOffWaitSeconds = 2.0f;

cFielder* NewPassiveFielder(s32 playerID, s32 side, s32 characterClass, const u32* modelIDs, cSHierarchy* hierarchy,
                            cAnimInventory* animInventory, const CharacterPhysicsData* physicsData,
                            FielderTweaks* tweaks, AnimRetargetList* retargetList)
{
    return new cFielder(playerID, side, characterClass, modelIDs, hierarchy, animInventory, physicsData, tweaks,
                        retargetList);
}
} // namespace

// Install a replacement before the fielders are made: NewFielder reads this pointer on each call,
// and fielders that already exist stay as they are. It must not be null, since NewFielder calls it
// unchecked.
NewFielderFn g_pfnNewFielder = NewPassiveFielder;

cFielder* NewFielder(s32 playerID, s32 side, s32 characterClass, const u32* modelIDs, cSHierarchy* hierarchy,
                     cAnimInventory* animInventory, const CharacterPhysicsData* physicsData, FielderTweaks* tweaks,
                     AnimRetargetList* retargetList)
{
    return g_pfnNewFielder(playerID, side, characterClass, modelIDs, hierarchy, animInventory, physicsData, tweaks,
                           retargetList);
}

// Delegates to the default constructor, so the shot meter and the class type are already in place
// when this body runs.
cFielder::cFielder(s32 playerID, s32 side, s32 characterClass, const u32* modelIDs, cSHierarchy* hierarchy,
                   cAnimInventory* animInventory, const CharacterPhysicsData* physicsData, FielderTweaks* tweaks,
                   AnimRetargetList* retargetList)
    : cFielder()
{
    m_ID = playerID;
    // The team is looked up once, here, so g_pTeams[side] has to be filled before the fielder is
    // built. A side other than 0 or 1 gives a fielder without a team.
    m_pTeam = side == 0 || side == 1 ? g_pTeams[side] : nullptr;
    m_pTweaks = tweaks;
    mArgs.characterClass = characterClass;
    // A null modelIDs leaves both ids at 0xFFFFFFFF; otherwise the array must hold at least two
    // entries.
    if (modelIDs != nullptr) {
        mArgs.modelIDs[0] = modelIDs[0];
        mArgs.modelIDs[1] = modelIDs[1];
    }
    mArgs.pHierarchy = hierarchy;
    mArgs.pAnimInventory = animInventory;
    mArgs.pPhysicsData = physicsData;
    mArgs.pRetargetList = retargetList;
}

// The shot meter receives `this` while the fielder is still being built: members declared after
// m_pShotMeter have no values yet, so the meter's constructor must not read them.
cFielder::cFielder() : m_pShotMeter(new ShotMeter(this))
{
    // cGame casts a character to cFielder on the strength of this tag alone, so it must be set for
    // each fielder and for no other class.
    m_eClassType = FIELDER;
}

cFielder::~cFielder()
{
    delete m_pShotMeter;
}

namespace {
void Record(const char* call, const cFielder* f)
{
    // The value is the character's index, which tells apart the same call made on different
    // fielders.
    zkCallTrace::Record(call, static_cast<f32>(f->mIndex));
}
} // namespace

void cFielder::Update(float dt)
{
    // A packed time of 0 means no wait is armed. Without that test a fielder that was never told
    // to wait would reach Countdown as well.
    if (mtKickOffWaitTimer.m_uPackedTime != 0 && mtKickOffWaitTimer.Countdown(dt, 0.0f)) {
        // This goes through the ordinary pass action with volley false and kickOffPass true. The
        // ball leaves only if the fielder holds it, but the event and the cleared flag follow
        // either way.
        InitActionPass(DoFindBestPassTarget(false, false), false, true);
        PostGameEvent(GE_PLAY_STARTS);
        mbCanKickoff = false;
    }
    cPlayer::Update(dt);
    // Checked after the base update, so the pickup test sees the state that update leaves behind.
    // A fielder already holding a ball never asks.
    if (m_pBall == nullptr && g_pBall != nullptr && CanPickupBall(g_pBall))
        PickupBall(g_pBall);
}

bool cFielder::InitDesire(eFielderDesireState desire, float confidence, float duration, FuzzyVariant opt1,
                          FuzzyVariant opt2)
{
    Record("cFielder::InitDesire", this);
    mArgs.desireOpt1 = opt1;
    mArgs.desireOpt2 = opt2;
    // The comparison must come before the assignment. Starting the same desire again returns
    // false, yet its options, confidence and duration are still replaced.
    const bool changed = desire != m_eFielderDesireState;
    m_eFielderDesireState = desire;
    m_fDesireConfidence = confidence;
    m_fDesireDuration = duration;
    return changed;
}

void cFielder::EndDesire(bool respectMinimumDuration)
{
    Record("cFielder::EndDesire", this);
    mArgs.bEndDesireRespectMinimum = respectMinimumDuration;
    // The desire ends at once whichever flag is passed; the flag is only kept in mArgs. Confidence
    // and duration keep their old values, whereas CleanUpDesire also zeroes the duration.
    m_eFielderDesireState = FIELDERDESIRE_NEED_DESIRE;
}

void cFielder::QueueDesire(eFielderDesireState desire, float duration, FuzzyVariant opt1, FuzzyVariant opt2)
{
    Record("cFielder::QueueDesire", this);
    // There is one slot, so a second call replaces a desire still queued. The initialiser follows
    // the struct's member order, with duration before desire, unlike the parameters.
    m_sQueuedDesireParams = {duration, desire, opt1, opt2};
}

void cFielder::ClearQueuedDesire()
{
    Record("cFielder::ClearQueuedDesire", this);
    m_sQueuedDesireParams = sDesireParams();
}

void cFielder::CleanUpDesire()
{
    Record("cFielder::CleanUpDesire", this);
    m_fDesireDuration = 0.0f;
    m_eFielderDesireState = FIELDERDESIRE_NEED_DESIRE;
}

void cFielder::CleanUpAction()
{
    Record("cFielder::CleanUpAction", this);
    m_eActionState = ACTION_NEED_ACTION;
}

void cFielder::ClearTimers()
{
    Record("cFielder::ClearTimers", this);
}

void cFielder::CleanUpPowerupEffect()
{
    Record("cFielder::CleanUpPowerupEffect", this);
}

void cFielder::AbortPlay()
{
    Record("cFielder::AbortPlay", this);
}

void cFielder::UpdatePlay(float dt)
{
    Record("cFielder::UpdatePlay", this);
    mArgs.fUpdatePlayDt = dt;
}

void cFielder::SetMark(cFielder* mark)
{
    Record("cFielder::SetMark", this);
    // The old mark's back-link is cleared only if it still names this fielder. If A marks B and
    // then C marks B, B's link names C; when A later drops B, C's link must survive.
    if (m_pMark != nullptr && m_pMark->m_pMarkedBy == this)
        m_pMark->m_pMarkedBy = nullptr;
    m_pMark = mark;
    if (mark != nullptr)
        mark->m_pMarkedBy = this;
}

void cFielder::InitDesireReceivePassFromRun(const LooseBallContactAnimInfo* info, const zkVector3& leadVelocity,
                                            bool flag, const zkVector3& intercept)
{
    Record("cFielder::InitDesireReceivePassFromRun", this);
    // Sets the state directly instead of going through InitDesire, so the confidence and duration
    // of the previous desire stay in place.
    m_eFielderDesireState = FIELDERDESIRE_RECEIVE_PASS_FROM_RUN;
    // Only the pointer is kept, so the row must outlive its use through mArgs.
    mArgs.pReceiveInfo = info;
    mArgs.v3ReceiveLeadVelocity = leadVelocity;
    mArgs.bReceiveFlag = flag;
    mArgs.v3ReceiveIntercept = intercept;
}

void cFielder::InitDesireReceivePassFromIdle(const LooseBallContactAnimInfo* info, u16 contactFacing, bool flag)
{
    Record("cFielder::InitDesireReceivePassFromIdle", this);
    m_eFielderDesireState = FIELDERDESIRE_RECEIVE_PASS_FROM_IDLE;
    mArgs.pReceiveInfo = info;
    // The run variant's lead velocity and intercept aren't touched here, so mArgs may still hold
    // those of an earlier pass.
    mArgs.aReceiveFacing = contactFacing;
    mArgs.bReceiveFlag = flag;
}

void cFielder::InitActionRunningWB(bool waitForAnimation)
{
    Record("cFielder::InitActionRunningWB", this);
    m_eActionState = ACTION_RUNNING_WB;
    mArgs.bRunningWBWait = waitForAnimation;
}

void cFielder::InitActionPass(cPlayer* receiver, bool volley, bool kickOffPass)
{
    Record("cFielder::InitActionPass", this);
    m_eActionState = ACTION_PASS;
    mArgs.pPassReceiver = receiver;
    mArgs.bPassVolley = volley;
    mArgs.bPassKickOff = kickOffPass;
    // Without the ball only the state and the arguments change. The arguments are stored before
    // the pass is made, so they are already up to date while DoRegularPassing runs.
    if (m_pBall != nullptr)
        DoRegularPassing(receiver, volley, !kickOffPass);
}

void cFielder::InitActionShot(bool chipShot)
{
    Record("cFielder::InitActionShot", this);
    m_eActionState = ACTION_SHOT;
    mActionShotVars.bIsChipShot = chipShot;
}

void cFielder::InitActionHitReact(cPlayer* hitter, u16 hitDirection, bool frameLock)
{
    Record("cFielder::InitActionHitReact", this);
    m_eActionState = ACTION_HIT_REACT;
    mArgs.pHitter = hitter;
    mArgs.aHitDirection = hitDirection;
    mArgs.bHitFrameLock = frameLock;
}

void cFielder::InitActionSlideAttackReact(cPlayer* opponent, bool flag)
{
    Record("cFielder::InitActionSlideAttackReact", this);
    m_eActionState = ACTION_SLIDE_ATTACK_REACT;
    mArgs.pSlideAttacker = opponent;
    mArgs.bSlideFlag = flag;
}

void cFielder::SetKickOffWaitTime()
{
    Record("cFielder::SetKickOffWaitTime", this);
    // Update clears this flag when the wait runs out. Calling again before then starts the full 2
    // s afresh.
    mbCanKickoff = true;
    mtKickOffWaitTimer.SetSeconds(kKickOffWaitSeconds);
}

void cFielder::SetBombImpactTime(const zkVector3& location, float radius)
{
    Record("cFielder::SetBombImpactTime", this);
    mArgs.v3BombLocation = location;
    mArgs.fBombRadius = radius;
}

void cFielder::ThrowPowerup()
{
    Record("cFielder::ThrowPowerup", this);
}

void cFielder::DoSpeedBoost()
{
    Record("cFielder::DoSpeedBoost", this);
}

bool cFielder::CollideWithPuckCallback(ePowerupSize size, const zkVector3& location, const zkVector3& velocity)
{
    Record("cFielder::CollideWithPuckCallback", this);
    mArgs.ePuckSize = size;
    // The location and velocity fields are shared with the sideline fragment callback, and the
    // location with the slick callback, so they describe the latest of these hits. They are stored
    // even when the answer is false.
    mArgs.v3HitLocation = location;
    mArgs.v3HitVelocity = velocity;
    return mAnswers.bHitByPuck;
}

bool cFielder::CollideWithFreezeCallback()
{
    Record("cFielder::CollideWithFreezeCallback", this);
    return mAnswers.bHitByFreeze;
}

bool cFielder::CollideWithSlickCallback(const zkVector3& location)
{
    Record("cFielder::CollideWithSlickCallback", this);
    // No velocity is passed here, so v3HitVelocity still belongs to an earlier hit.
    mArgs.v3HitLocation = location;
    return mAnswers.bHitBySlick;
}

void cFielder::CollideWithChainCallback(Snapjaw* biter)
{
    Record("cFielder::CollideWithChainCallback", this);
    mArgs.pBiter = biter;
}

void cFielder::CollideWithVorgathCallback(Vorgath* villain)
{
    Record("cFielder::CollideWithVorgathCallback", this);
    mArgs.pVillain = villain;
}

void cFielder::CollideWithSidelineFragmentCallback(const zkVector3& location, const zkVector3& velocity)
{
    Record("cFielder::CollideWithSidelineFragmentCallback", this);
    mArgs.v3HitLocation = location;
    mArgs.v3HitVelocity = velocity;
}

void cFielder::TestCollisionForInvicibility(cFielder* other)
{
    Record("cFielder::TestCollisionForInvicibility", this);
    mArgs.pInvincibilityOther = other;
}

void cFielder::SetSlideAttackSuccessFlag()
{
    Record("cFielder::SetSlideAttackSuccessFlag", this);
}

void cFielder::DoPenaltyCardBooking(cFielder* victim, ePenaltyType type)
{
    Record("cFielder::DoPenaltyCardBooking", this);
    mArgs.pPenaltyVictim = victim;
    mArgs.ePenalty = type;
}

void cFielder::ShootBallDueToContact(const zkVector3& contactVelocity)
{
    Record("cFielder::ShootBallDueToContact", this);
    mArgs.v3ContactVelocity = contactVelocity;
}

void cFielder::DoAwardPowerupStuff(eAwardPowerupType type, float amount)
{
    Record("cFielder::DoAwardPowerupStuff", this);
    mArgs.eAward = type;
    mArgs.fAwardAmount = amount;
}

const LooseBallContactAnimInfo* cFielder::GetReceivePassBallContactAnimInfo(cBall*, const zkVector3& intercept,
                                                                            u16 contactFacing, bool lead, bool volley)
{
    Record("cFielder::GetReceivePassBallContactAnimInfo", this);
    mArgs.v3ReceiveIntercept = intercept;
    mArgs.aReceiveFacing = contactFacing;
    mArgs.bReceiveLead = lead;
    mArgs.bReceiveVolley = volley;
    // The pointer refers to a member, so it is valid only while this fielder exists, and later
    // changes to mReceiveAnimInfo show through it.
    return &mReceiveAnimInfo;
}

void cFielder::GetReceivePassBallContactOffset(zkVector3& out, u16, const LooseBallContactAnimInfo*) const
{
    out = mv3ReceiveContactOffset;
}

void cFielder::GetFormationPosition(zkVector3& out, float weight)
{
    // Unlike the other operations, this records the weight and not the character's index; a weight
    // of -1 is recorded as 1.0. The weight has no effect on the position returned.
    zkCallTrace::Record("cFielder::GetFormationPosition", weight < 0.0f ? 1.0f : weight);
    out = mv3FormationPosition;
}
