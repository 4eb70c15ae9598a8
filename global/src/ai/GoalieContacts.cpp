// The goalkeeper's touches: the ball meeting it in each state (catch, parry, stun, snatching a high ball) and a
// player meeting it (shielding the held ball, the pounce, knocking over a shooter).
#include "global/src/ai/Goalie.h"

#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/sanim/SAnimController.h"
#include "global/src/ai/AIRandomState.h"
#include "global/src/ai/AIUtil.h"
#include "global/src/ai/AnimTables.h"
#include "global/src/ai/CharacterTweaks.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/ShotMeter.h"
#include "global/src/ai/Goalie_local.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/cGame.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/gevent/GameEventData.h"
#include "global/src/gevent/GameEvents.h"
#include "global/src/physics/PhysicsAIBall.h"
#include "global/src/physics/PhysicsBall_local.h"
#include "global/src/triggers/CharacterEffects.h"

#include <algorithm>
#include <cmath>

using BallMath::Sub;
using BallMath::Vec;

using GoalieLocal::AsFielder;

namespace {
bool StunnedGoaliesCheat()
{
    return GameInfoManager::Exists() && GameInfoManager::Instance()->GetCheatOptions()->mStunnedGoalies;
}
} // namespace

// The base callback runs first, then the ball's damage is disarmed, then the current state decides
// the touch. Cases that break fall through to the two clears at the end. SaveContact has to run
// before them, because its stun test reads the ball's pass target.
void Goalie::CollideWithBallCallback(cBall* pBall)
{
    cPlayer::CollideWithBallCallback(pBall);
    if (pBall == nullptr)
        return;
    // Damage survives the touch while the keeper is in GOALIEACTION_STS with a shooter set. This
    // stands before the owner check, so a ball already held is disarmed too.
    if (!(mGoalieActionState == GOALIEACTION_STS && mpShooter != nullptr)) {
        pBall->mbCanDamage = false;
        pBall->mpDamageTarget = nullptr;
    }
    if (pBall->m_pOwner == this)
        return;
    // Without a controller the clip counts as finished, so a missed chip then starts no stun clip.
    const float t = m_pCurrentAnimController != nullptr ? m_pCurrentAnimController->GetTime() : 1.0f;
    switch (mGoalieActionState) {
    case GOALIEACTION_MOVE:
    case GOALIEACTION_LOOSEBALL_SETUP:
    case GOALIEACTION_LOOSEBALL_PURSUE_BOUNCING:
        if (pBall->m_pOwner == nullptr && pBall->m_pPassTarget == nullptr && pBall->m_v3Position.z > 0.8f) {
            SetGoalieAction(GOALIEACTION_SNAP_BALL, 0);
            PlayAnim(GANIM_PICKUP_ABOVE, 0.2f);
            InitMovementFromAnim(0, {}, 1.0f, false);
            mfWaitTime = 0.1f;
            // ActionSnapBall reads this timer as what is left of a 0.1 s glide and divides by 0.1,
            // so the two numbers must change together.
            SetNoPickUpTime(0.1f);
            mbDoHeadTrack = false;
        }
        break;
    case GOALIEACTION_LOOSEBALL_PURSUE_ROLLING:
        // The keeper has already touched the ball, so the pickup clip is entered as if the ball
        // were 0.3 m away and the glide to the hands starts at once.
        InitActionLooseBallPickup(0.3f, true);
        break;
    case GOALIEACTION_LOOSEBALL_PICKUP:
        InitiatePickup();
        break;
    case GOALIEACTION_LOOSEBALL_CATCH:
        if (pBall->m_pOwner == nullptr) {
            GoalieLocal::PlayReceiveSound(this, 0.4f);
            PickupBall(pBall);
            EmitGoalieCatch(this, "goalie_catch");
        }
        break;
    case GOALIEACTION_MISS_CHIP_SHOT:
        // The clip test stops a second touch from restarting the stun. Contact in the later part
        // of the clip, past 0.5555556, changes nothing but the clears below.
        if (m_eAnimID != GANIM_S2S_SAVE_STUN_RECOVER && t <= 0.5555556f) {
            PlayAnim(GANIM_S2S_SAVE_STUN_RECOVER, 0.2f);
            InitMovementFromAnim(0, {}, 1.0f, false);
            EmitGoalieCatch(this, "goalie_deflect");
            GoalieLocal::PlayReceiveSound(this, 0.0f);
        }
        break;
    case GOALIEACTION_STS:
        HandleSTSContact(pBall);
        break;
    case GOALIEACTION_PURSUE_BALL_CARRIER:
    case GOALIEACTION_PURSUE_BALL_POUNCE:
        if (cFielder* owner = AsFielder(pBall->m_pOwner); owner != nullptr && !owner->IsOnSameTeam(this))
            ExecutePounce(owner, true);
        break;
    case GOALIEACTION_SAVE:
        // Returning here also skips the clears below, so a repeated touch leaves the pass target
        // and the shot as they are.
        if (mbBallImpacted)
            return; // a second touch of the same save
        mbBallImpacted = true;
        SaveContact(pBall);
        break;
    default:
        break;
    }
    pBall->ClearPassTarget();
    pBall->ClearShotInProgress();
}

// Settles the one counted touch of a save. A catch takes the ball, anything else deflects it, and
// a deflection may then turn into a stun that replaces the save action.
void Goalie::SaveContact(cBall* pBall)
{
    // The perfect flag counts while the shot timer runs, so a flag left on the ball after that has
    // no effect here.
    const bool perfect = pBall->IsShotTimerRunning() && pBall->mbIsPerfectShot;
    if (perfect)
        EmitGoalieCatch(this, "perfect_shot_catch");
    const bool catchSave = mpSaveData != nullptr && mpSaveData->IsCatch();
    if (!perfect && !catchSave)
        if (GoalieSaveData* d = PostGameEvent<GoalieSaveData>(GE_GOALIE_BALL_IMPACT))
            d->pGoalie = this;
    if (catchSave) {
        TacklePlayer(pBall->m_pOwner);
        MakeSaveEvent(false);
        PickupBall(pBall);
        if (!perfect)
            EmitGoalieCatch(this, "goalie_catch");
    } else {
        // When the keeper is playing a miss, a touch still deflects the ball but is not reported
        // as a save and tackles nobody.
        if (!mbPlayMiss) {
            MakeSaveEvent(false);
            TacklePlayer(pBall->m_pOwner);
        }
        if (!perfect)
            EmitGoalieCatch(this, "goalie_deflect");
        pBall->m_tNoPickupTimer.SetSeconds(0.08f);
        f32 s = 0.0f;
        f32 c = 0.0f;
        zkSinCos(&s, &c, m_aActualFacingDirection);
        const zkVector3 d = Sub(pBall->m_v3Position, m_v3Position);
        // The dot product with the facing vector is positive when the ball is in the keeper's
        // front half. A ball behind it, or one whose shot timer still runs, keeps the velocity it
        // has.
        if (!pBall->IsShotTimerRunning() && d.x * c + d.y * s > 0.0f) {
            // A ball dropping on the keeper is parried out in front of it.
            GoalieRandomState& r = GetAIRandomState().mGoalie;
            // With draws of 0.5 the ball gets 1.5 along the facing, 1.125 times the keeper's own
            // velocity, and 4 upwards.
            const float a = 1.0f + r.mDeflect[0].genrand();
            const float b = 0.75f + 0.75f * r.mDeflect[1].genrand();
            const zkVector3 v = Vec(a * c + b * m_v3Velocity.x, a * s + b * m_v3Velocity.y,
                                    3.0f + 2.0f * r.mDeflect[2].genrand());
            // Spin stays zero if there is no physics ball to read it from; otherwise 60% of it
            // survives the parry.
            zkVector3 spin = {};
            if (pBall->m_pPhysicsBall != nullptr)
                pBall->m_pPhysicsBall->GetAngularVelocity(&spin);
            spin = Vec(0.6f * spin.x, 0.6f * spin.y, 0.6f * spin.z);
            pBall->SetVelocity(v, SPINTYPE_PARAMETER, &spin);
        }
    }

    // A hard regular shot parried by a standing deflection stuns the keeper.
    if (mpSaveData == nullptr || mpSaveData->muSaveType != SAVE_TYPE_DEFLECT || pBall->m_pPassTarget != nullptr ||
        pBall->m_uGoalType > 1)
        return;
    // The cheat waives the shooter tests below, but not the checks above on save type, pass target
    // and goal type.
    bool stun = StunnedGoaliesCheat();
    if (!stun && g_pGame != nullptr) {
        const cFielder* scorer = AsFielder(g_pGame->m_pScorer);
        // The scorer must be an opponent and also the shooter of this ball, with the shot timer
        // running, no chip, and a meter speed above 0.8.
        stun = scorer != nullptr && !scorer->IsOnSameTeam(this) && !pBall->mbIsChipShot &&
               pBall->IsShotTimerRunning() && pBall->m_pShooter == scorer && scorer->m_pShotMeter != nullptr &&
               scorer->m_pShotMeter->m_fSpeedValue > 0.8f;
    }
    if (!stun)
        return;
    const GoalieTweaks* tw = Tweaks();
    mbDoHeadTrack = false;
    SetGoalieAction(GOALIEACTION_STS_RECOVER, 0);
    PlayAnim(GANIM_S2S_SAVE_STUN_LOOP, 0.2f);
    // The stun lasts the minimum plus a random part of the range: limits of 1 and 3 with a draw of
    // 0.5 give 2 s. Without tweaks it is 1.5 s.
    mfWaitTime = tw != nullptr ? tw->fGoalieStunTimeMin : 1.5f;
    if (tw != nullptr && tw->fGoalieStunTimeMax - tw->fGoalieStunTimeMin > 0.0f)
        mfWaitTime += RandomUnitBelowOne() * (tw->fGoalieStunTimeMax - tw->fGoalieStunTimeMin);
    InitMovementFromAnim(0, {}, 1.0f, false);
    EmitDaze(this);
    mbStunEffectActive = true;
}

// Runs in two phases. Until the keeper owns the ball it is drawn to the hand joint and then picked
// up; after that the clip plays out and movement with the ball begins.
void Goalie::ActionSnapBall(float)
{
    if (g_pBall == nullptr)
        return;
    if (m_pBall == nullptr) {
        // Repeated on each step of the glide, so a player who gains the ball meanwhile is tackled
        // as well.
        TacklePlayer(g_pBall->m_pOwner);
        const float r = m_tNoPickupTimer.GetSeconds();
        if (r > 0.0f) {
            zkVector3 joint = {};
            zkVector3 root = {};
            u16 facing = 0;
            const float t = m_pCurrentAnimController != nullptr ? m_pCurrentAnimController->GetTime() : 0.0f;
            GetCurrentAnimFuture(m_nBallJointIndex, t, &joint, &root, &facing);
            // The share k applies to the gap that is left, not to the starting gap. With 0.05 s
            // left the ball covers half of it, and with 0.025 s left three quarters of the
            // remainder.
            const float k = (0.1f - r) / 0.1f;
            const zkVector3& b = g_pBall->m_v3Position;
            g_pBall->SetPosition(Vec(b.x + k * (joint.x - b.x), b.y + k * (joint.y - b.y), b.z + k * (joint.z - b.z)));
        } else {
            PickupBall(g_pBall);
        }
        return;
    }
    if (IsAnimFinished())
        InitActionMoveWB();
}

void Goalie::CollideWithCharacterCallback(CollisionPlayerPlayerData* pData)
{
    cPlayer::CollideWithCharacterCallback(pData);
    if (pData == nullptr)
        return;
    cCharacter* other = pData->pPlayer2;
    cFielder* f = AsFielder(other);
    switch (mGoalieActionState) {
    case GOALIEACTION_MOVE_WB:
        // Contact can repeat while the bodies touch. Skipping fallen opponents and a protect clip
        // already playing keeps the hit and the clip from starting again.
        if (f != nullptr && !f->IsOnSameTeam(this) && !f->IsFallenDown(0.0f) && m_eAnimID != GANIM_PROTECT_F &&
            m_eAnimID != GANIM_PROTECT_R && m_eAnimID != GANIM_PROTECT_L) {
            const zkVector3 d = Sub(f->m_v3Position, m_v3Position);
            f->InitActionHitReact(this, AIAngleOf(d.x, d.y), false);
            // Substate 6 makes ActionMoveWB wait for the protect clip to end before the keeper
            // moves again.
            mnSubstate = 6;
            zkVector3 local = {};
            GetLocalPoint(local, f->m_v3Position, m_v3Position, m_aActualFacingDirection);
            int anim = GANIM_PROTECT_R;
            // A local point of (1, 0.5) has ratio 2 and uses the front clip, (0.5, 1) the left one
            // and (0.5, -1) the right one. Testing y against zero first avoids the division.
            if (local.y != 0.0f && std::fabs(local.x / local.y) > 1.0f)
                anim = GANIM_PROTECT_F;
            else if (local.y == 0.0f)
                anim = GANIM_PROTECT_F;
            else if (local.y > 0.0f)
                anim = GANIM_PROTECT_L;
            PlayNewAnim(anim);
            InitMovementFromAnim(0, {}, 1.0f, false);
            // The hit reaction may not have taken hold, so the sounds wait for the opponent's
            // state to confirm it.
            if (f->m_eActionState == ACTION_HIT_REACT)
                PlayAttackReactionSounds(100.0f);
        }
        break;
    case GOALIEACTION_MOVE:
    case GOALIEACTION_PURSUE_BALL_CARRIER:
    case GOALIEACTION_PURSUE_BALL_POUNCE:
        // The class type is checked before the cast, since a plain CHARACTER is not a cPlayer.
        if (other != nullptr && other->m_eClassType != CHARACTER &&
            !static_cast<cPlayer*>(other)->IsOnSameTeam(this))
            ExecutePounce(static_cast<cPlayer*>(other), false);
        break;
    case GOALIEACTION_SAVE:
    case GOALIEACTION_LOOSEBALL_SETUP:
    case GOALIEACTION_LOOSEBALL_CATCH:
    case GOALIEACTION_LOOSEBALL_PICKUP:
    case GOALIEACTION_LOOSEBALL_PURSUE_BOUNCING:
    case GOALIEACTION_LOOSEBALL_PURSUE_ROLLING:
        if (f != nullptr && !f->IsOnSameTeam(this))
            TacklePlayer(f);
        break;
    default:
        // (Knocking over a shoot-to-score shooter comes with the shoot-to-score defence.)
        break;
    }
}
