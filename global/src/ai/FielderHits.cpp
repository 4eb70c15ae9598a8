// The fielder's body check: aimed where the target will be when the check's lunge reaches it. The contact
// itself is found by the character collision (FielderContacts.cpp), which starts the victim's reaction.
#include "global/src/ai/Fielder.h"

#include "engine/global/src/sanim/SAnim.h"
#include "engine/global/src/sanim/SAnimController.h"
#include "global/src/ai/AIUtil.h"
#include "global/src/ai/AnimTables.h"
#include "global/src/ai/CharacterTweaks.h"
#include "global/src/ai/cAnimInventory.h"
#include "global/src/gevent/GameEventData.h"
#include "global/src/gevent/GameEvents.h"

#include <algorithm>
#include <cmath>

namespace {
// The check's lunge: keys 4 to 14 of its clip, a third of a second (kept in single precision).
constexpr float kLungeFirstKey = 4.0f;
constexpr float kLungeLastKey = 14.0f;
constexpr float kLungeSeconds = 0.33333331f;
// Without an interception the check aims this far ahead of the target.
constexpr float kNoInterceptLead = 0.3f;
constexpr float kHitPlaybackSpeed = 1.5f;

// The speed of the check's lunge from its clip's root motion; 0 without the clip.
float HitSpeed(const cAnimInventory* inventory)
{
    const cSAnim* clip = inventory != nullptr ? inventory->GetAnim(ANIM_HIT_1200) : nullptr;
    if (clip == nullptr || clip->GetNumKeys() < 2)
        return 0.0f;
    const float last = static_cast<float>(clip->GetNumKeys() - 1);
    zkVector3 a = {};
    zkVector3 b = {};
    clip->GetRootTrans(std::min(kLungeFirstKey / last, 1.0f), &a);
    clip->GetRootTrans(std::min(kLungeLastKey / last, 1.0f), &b);
    return std::sqrt(DistanceSquared3D(a, b)) / kLungeSeconds;
}

} // namespace

float cFielder::CapsuleRadius() const
{
    return m_pTweaks != nullptr ? m_pTweaks->fPhysCapsuleRadius : 0.0f;
}

void cFielder::InitActionHit(cFielder* target)
{
    if (IsFrozen())
        return;
    if (target != nullptr) {
        const float speed = HitSpeed(m_pAnimInventory);
        // A deking target is taken where it stands.
        const zkVector3 targetVelocity = target->m_eActionState == ACTION_DEKE ? zkVector3{} : target->m_v3Velocity;
        int found = 0;
        float times[2] = {0.0f, 0.0f};
        CalcInterceptXY(m_v3Position, speed, 0.5f * (CapsuleRadius() + target->CapsuleRadius()),
                        target->m_v3Position, targetVelocity, found, times);
        const float t = found <= 0 ? kNoInterceptLead : found == 1 ? times[0] : std::min(times[0], times[1]);
        const float x = target->m_v3Position.x + targetVelocity.x * t;
        const float y = target->m_v3Position.y + targetVelocity.y * t;
        if (x != m_v3Position.x || y != m_v3Position.y) {
            const u16 aim = AIAngleOf(x - m_v3Position.x, y - m_v3Position.y);
            SetFacingDirection(aim);
            m_aDesiredFacingDirection = aim;
        }
    }
    StartFinishActionDesire();
    SetAction(ACTION_HIT);
    PlayAnim(ANIM_HIT_1200, true, 0.0f, false, false);
    Settle();
    PlayRandomCharDialogue(CHAR_DIALOGUE_ATTACK, VECTORS, 100.0f, 0.0f);
    if (auto* d = PostGameEvent<PlayerAttackData>(GE_ATTACK_STARTED)) {
        d->pAttacker = this;
        d->nAttackerPadID = PadID();
        d->pTarget = target;
    }
    if (m_pCurrentAnimController != nullptr)
        m_pCurrentAnimController->m_fPlaybackSpeedScale = kHitPlaybackSpeed;
}

void cFielder::ActionHit(float)
{
    if (!BallActionEnds())
        return;
    EndAction();
    InitMovementNone(0.0f, 0.0f);
}
