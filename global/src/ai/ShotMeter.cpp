// The shot meter.
#include "global/src/ai/ShotMeter.h"

#include "engine/global/src/core/zkMath.h"
#include "global/src/ai/AIPadManager.h"
#include "global/src/ai/CharacterTweaks.h"
#include "global/src/ai/GameTweaks.h"
#include "global/src/ai/SkillTweaks.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/cGame.h"
#include "global/src/ai/cTeam.h"
#include "global/src/ai/scripts/ScriptQuestions.h"
#include "global/src/triggers/CharacterEffects.h"

#include <algorithm>
#include <cmath>

namespace {
// The match's game tuning; the built-in values when no match tuning is loaded.
const GameTweaks& Tuning()
{
    if (g_pGame != nullptr && g_pGame->m_pGameTweaks != nullptr)
        return *g_pGame->m_pGameTweaks;
    // Built once, on the first call that finds no match tuning, by writing each key's default
    // through the key table; later calls share it.
    static const GameTweaks defaults = [] {
        GameTweaks t;
        for (const TweakKey<GameTweaks>& k : GameTweaks::Keys())
            StoreTweak(k.field(t), k.info.type, k.info.def);
        return t;
    }();
    return defaults;
}

float ShootingRating(const cFielder* f)
{
    const auto* tweaks = static_cast<const FielderTweaks*>(f->m_pTweaks);
    return tweaks != nullptr ? tweaks->fShooting : 0.0f;
}

zkVector3 Direction(const zkVector3& from, const zkVector3& to)
{
    zkVector3 d = {{{to.x - from.x, to.y - from.y, to.z - from.z}}};
    const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (len < 0.0001f)
        return zkVector3{};
    d.x /= len;
    d.y /= len;
    d.z /= len;
    return d;
}
} // namespace

void ShotMeter::Reset()
{
    m_eShotMeterState = SHOT_METER_ACTIVE;
    m_fTime = 0.0f;
    m_fScoreValue = 0.0f;
    m_fSpeedValue = 0.0f;
    m_fSTSValue = 0.0f;
}

// Picks the side in order: the team being updated, then the owner's team, then side 0 when neither
// is known.
float ShotMeter::STSWindupTime() const
{
    int side = 0;
    if (g_pCurrentlyUpdatingTeam != nullptr)
        side = g_pCurrentlyUpdatingTeam->m_nSide;
    else if (mpOwner != nullptr && mpOwner->m_pTeam != nullptr)
        side = mpOwner->m_pTeam->m_nSide;
    return SkillTweaks::GetSkillTweaks(side).fSTSWindupTime;
}

float ShotMeter::GetTotalDuration() const
{
    return Tuning().fShotWindupTime + STSWindupTime();
}

// Moves on by at most one state per call, after adding the time. Running out changes the state
// alone; the speed and score values come from ShotReleased.
void ShotMeter::Update(float fDeltaT, bool bHoldTime)
{
    if (!bHoldTime)
        m_fTime += fDeltaT;
    const float windup = Tuning().fShotWindupTime;
    switch (m_eShotMeterState) {
    case SHOT_METER_ACTIVE: {
        if (m_fTime < windup)
            break;
        const cPlayer* holder = g_pBall != nullptr ? g_pBall->m_pOwner : nullptr;
        bool shootToScore = false;
        if (holder != nullptr && holder->m_pTeam != nullptr && holder->m_eClassType == FIELDER) {
            // The field is split at x = 0, so a positive product puts the holder in the same half
            // as the net under attack: x 10 with the net at 30 passes, x -10 does not.
            const float netX = holder->m_pTeam->GetOtherNet()->m_v3NetLocation.x;
            shootToScore = holder->m_v3Position.x * netX > 0.0f &&
                           static_cast<const cFielder*>(holder)->CanDoCaptainShootToScore();
        }
        // Holding the time does not stop the move to shoot-to-score; it blocks only the release.
        if (shootToScore)
            m_eShotMeterState = SHOT_METER_STS_TRANSISTION;
        else if (!bHoldTime)
            m_eShotMeterState = SHOT_METER_RELEASED;
        break;
    }
    case SHOT_METER_STS_TRANSISTION: m_eShotMeterState = SHOT_METER_STS_ACTIVE; break;
    case SHOT_METER_STS_ACTIVE:
        // m_fTime still counts from the start of the wind-up, so 0.6 s plus 0.5 s releases at 1.1
        // s, the sum GetTotalDuration gives.
        if (m_fTime >= windup + STSWindupTime() && !bHoldTime)
            m_eShotMeterState = SHOT_METER_STS_RELEASED;
        break;
    case SHOT_METER_RELEASED:
    case SHOT_METER_STS_RELEASED: m_eShotMeterState = SHOT_METER_INACTIVE; break;
    case SHOT_METER_INACTIVE: break;
    }
}

// Needs m_fSpeedValue set first. The speed gets the weight the tuned ones leave, so that all add
// up to 1: with 0.2 for the rating, 0.3 for the net and 0.1 for openness, speed counts 0.4, and a
// speed of 1 with 0.5 for the rest scores 0.7.
void ShotMeter::CalcScoreAndAim(cFielder* pFielder)
{
    const GameTweaks& t = Tuning();
    const float s = m_fSpeedValue;
    const float r = ShootingRating(pFielder);
    const float likely = LikelyToScore(pFielder);
    if (pFielder->mActionShotVars.bIsChipShot || pFielder->mActionLooseBallShotVars.bIsChipShot) {
        const float goalieOut = GoalieOutOfPosition(pFielder);
        const float wR = t.fShotMeterRatingsWeight;
        const float wG = t.fShotChipMeterGPositionWeight;
        const float wC = t.fShotChipMeterNetOpenWeight;
        m_fScoreValue = s * (1.0f - wR - wG - wC) + goalieOut * wG + likely * wC + r * wR;
    } else {
        const float open = 0.5f * (Open(pFielder) + OpenToTheirNet(pFielder));
        const float wR = t.fShotMeterRatingsWeight;
        const float wN = t.fShotMeterNetOpenWeight;
        const float wP = t.fShotMeterPlayerOpenWeight;
        m_fScoreValue = s * (1.0f - wR - wN - wP) + likely * wN + open * wP + r * wR;
    }
    const cAIPad* pad = pFielder->m_pController;
    // 0x8000 is half a turn, so directions in the first half give +1 and the others -1; a stick at
    // rest, or no controller, gives 0.
    if (pad != nullptr && pad->GetMovementStickMagnitude() > 0.0001f)
        mfSShotAimValue = pad->GetMovementStickDirection() < 0x8000 ? 1.0f : -1.0f;
    else
        mfSShotAimValue = 0.0f;
}

void ShotMeter::ShotReleased(cFielder* pFielder)
{
    KillWindups(pFielder);
    m_eShotMeterState = SHOT_METER_RELEASED;
    // The speed is the share of the wind-up served: 0.3 s of 0.6 s gives 0.5, and anything longer
    // stays at 1.
    const float windup = Tuning().fShotWindupTime;
    // A zero wind-up time is a full-power shot at once.
    if (m_fTime > windup || windup <= 0.0f)
        m_fSpeedValue = 1.0f;
    else
        m_fSpeedValue = m_fTime / windup;
    CalcScoreAndAim(pFielder);
    m_fTime = 0.0f;
}

void ShotMeter::CalcOneTimerValue(cFielder* pFielder, bool bWasPerfectPass)
{
    m_eShotMeterState = SHOT_METER_INACTIVE;
    if (bWasPerfectPass) {
        m_fSpeedValue = 1.0f;
    } else {
        const float m = Tuning().fShotMeterOneTimerMaxSpeed;
        const zkVector3 b = g_pBall != nullptr ? Direction(g_pBall->m_v3PrevPosition, g_pBall->m_v3Position)
                                               : zkVector3{};
        const zkVector3 net = pFielder->GetAIOffNetLocation(nullptr);
        const zkVector3 u = Direction(pFielder->m_v3Position, net);
        float a = 0.0f;
        if (g_pBall != nullptr) {
            const zkVector3& p = g_pBall->m_v3Position;
            const float dx = net.x - p.x;
            const float dy = net.y - p.y;
            const float dz = net.z - p.z;
            // Falls from 1 at 9 units or nearer to 0 at 18 or farther; 13.5 gives 0.5.
            a = 1.0f - std::clamp((std::sqrt(dx * dx + dy * dy + dz * dz) - 9.0f) / 9.0f, 0.0f, 1.0f);
        }
        // 0 when the ball already travels along the line of the shot, 1 when it crosses that line
        // at a right angle or comes straight against it, where the clamp cuts 2 down to 1.
        const float c = std::clamp(1.0f - (u.x * b.x + u.y * b.y + u.z * b.z), 0.0f, 1.0f);
        // Chance supplies up to a fifth of the maximum and the situation the rest, so the sum
        // cannot pass m: with m 0.9, a 0.5 and c 1 the fixed part is 0.54 and the roll adds up to
        // 0.18.
        m_fSpeedValue = zkRandomf(0.0f, 0.2f * m, &zkDefaultSeed) + 0.8f * m * std::clamp(0.5f * (a + c), 0.0f, 1.0f);
    }
    CalcScoreAndAim(pFielder);
}

// Clears the state and the time only; the speed, score and aim values stay as they were.
void ShotMeter::Abort(cFielder* pFielder)
{
    KillWindups(pFielder);
    m_eShotMeterState = SHOT_METER_INACTIVE;
    m_fTime = 0.0f;
}
