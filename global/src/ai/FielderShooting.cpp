// A fielder's shot maths (where in the net, how fast, how wrong, what spin, whether the keeper is to miss), the
// clearance from the own half, the shot button while a person winds up, the target searches for hits and slide
// tackles, the ball knocked away by a contact, the power-up meter awards, the cards and three setters.
#include "global/src/ai/Fielder.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkMath.h"
#include "global/src/ai/AIPadManager.h"
#include "global/src/ai/AIRandomState.h"
#include "global/src/ai/AIUtil.h"
#include "global/src/ai/CharacterTweaks.h"
#include "global/src/ai/GameTweaks.h"
#include "global/src/ai/Goalie.h"
#include "global/src/ai/LooseBallAnims.h"
#include "global/src/ai/MatchSounds.h"
#include "global/src/ai/ShotMeter.h"
#include "global/src/ai/SkillTweaks.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/cField.h"
#include "global/src/ai/cGame.h"
#include "global/src/ai/cTeam.h"
#include "global/src/ai/scripts/CommonScript.h"
#include "global/src/db/GameIDs.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/gevent/GameEventData.h"
#include "global/src/gevent/GameEvents.h"
#include "global/src/pad/PadActions.h"
#include "global/src/physics/PhysicsAIBall.h"
#include "global/src/triggers/CharacterEffects.h"

#include "engine/global/src/pad/GlobalPad.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kTapInSpeed = 10.0f;
// Starting value of the lowest-score search in DoFindBestHitTarget: a candidate must score below
// it to be picked at all.
constexpr float kNoHitTarget = 99999.9f;

float Random(float max)
{
    // Draws from the shared zkDefaultSeed, so adding, removing or reordering calls shifts the
    // later draws from that seed. The accuracy, miss, post and swat rolls use the separate
    // generators of AIRandomState.
    return zkRandomf(max, &zkDefaultSeed);
}

float PlaneDistance(const zkVector3& a, const zkVector3& b)
{
    return std::sqrt(PlaneDistanceSquared(a, b));
}

// |a - b| as signed 16-bit angles: 0 to 0x8000.
s32 AngleGap(u16 a, u16 b)
{
    // The s16 cast wraps the difference to the short way round: 0x1000 against 0xF000 gives
    // 0x2000, not 0xE000.
    return std::abs(static_cast<s32>(static_cast<s16>(a - b)));
}

Goalie* OpposingKeeper(const cFielder* f)
{
    const cTeam* other = f->m_pTeam != nullptr ? f->m_pTeam->GetOtherTeam() : nullptr;
    return other != nullptr ? other->GetGoalie() : nullptr;
}

// The side's keeper-miss curve through (0, c0), (v1, c1), (v2, c2), (v3, c3), (1, c4).
float KeeperMissPercent(const SkillTweaks& t, float s)
{
    const float xs[5] = {0.0f, t.fShotValue1, t.fShotValue2, t.fShotValue3, 1.0f};
    const float cs[5] = {t.fShotChance0, t.fShotChance1, t.fShotChance2, t.fShotChance3, t.fShotChance4};
    int seg = 0;
    while (seg < 3 && s >= xs[seg + 1])
        ++seg;
    const float span = xs[seg + 1] - xs[seg];
    // A segment of no width yields its right-hand value instead of dividing by zero.
    const float u = span != 0.0f ? (s - xs[seg]) / span : 1.0f;
    return cs[seg] + u * (cs[seg + 1] - cs[seg]);
}

void PostAward(cFielder* f, float worth)
{
    // The payload is filled in after the post returns it, and a post that returns null is skipped.
    if (PowerupData* d = PostGameEvent<PowerupData>(GE_POWERUP_AWARD)) {
        d->pAwarder = f;
        d->fAwardWorth = worth;
    }
}

void PlayKick(const cFielder* f)
{
    Audio::SoundAttributes a;
    a.Init();
    a.SetSoundType(BALLSFX_KICK, true);
    a.UseStationaryPosVector(f->m_v3Position);
    g_matchSounds.Play(MatchSoundPlayer::Stadium, a);
}
} // namespace

// Regular shots

bool cFielder::IsChipShot() const
{
    return mActionShotVars.bIsChipShot || mActionLooseBallShotVars.bIsChipShot;
}

// A speed of zero reaches this when the fielder has no tweaks or the target search returned early.
// Both callers divide by the result, so it must stay above zero.
float cFielder::ShotSpeedOrTapIn(float speed) const
{
    if (speed > 0.0f)
        return speed;
    zkPrintf("Warning: fielder %d has no shot speed; a tap-in speed is used\n", static_cast<int>(mIndex));
    return kTapInSpeed;
}

// Picks the spot in the other net and the shot speed from the ball, the keeper and the shot meter.
// Without a net or ball it leaves both outputs untouched, so callers must initialise them.
void cFielder::DoFindBestShotTarget(zkVector3& target, float& speed, bool isSTS)
{
    const cNet* net = m_pTeam != nullptr ? m_pTeam->GetOtherNet() : nullptr;
    if (net == nullptr || g_pBall == nullptr)
        return;
    const GameTweaks& g = GameTweaksOrDefaults();
    const FielderTweaks* ft = FTweaks();
    const Goalie* keeper = OpposingKeeper(this);
    // With no keeper the net's own location stands in, so the angle comparisons below still have a
    // point to work with.
    const zkVector3 keeperPos = keeper != nullptr ? keeper->m_v3Position : net->m_v3NetLocation;
    const zkVector3 b = g_pBall->m_v3Position;
    const zkVector3 n = net->m_v3NetLocation;
    const float w = cNet::m_fNetWidth;
    const float h = cNet::m_fNetHeight;
    // Margin that keeps aim points off the frame: the post radius plus a tweakable offset. The
    // variable half is then the usable half-width of the mouth.
    const float m = cNet::m_fNetPostRadius + g.fShotPostOffset;
    const float half = 0.5f * w - m;
    // The point of the usable mouth nearest the ball sideways; d is measured to it, so a ball wide
    // of the goal counts as farther away.
    const float aimY = std::clamp(b.y, -half, half);
    const float z0 = std::clamp(b.z, 0.18f, isSTS ? m : h - m);
    const float d = PlaneDistance(b, {{{n.x, aimY, 0.0f}}});
    const float meterSpeed = m_pShotMeter->m_fSpeedValue;
    // Distances from 3 to 18 spread over the minimum to maximum speed. For a shot that isn't a
    // chip the meter stretches the distance rather than the speed: at d = 10 a full meter counts
    // as 13, two thirds of the way up, while an empty one counts as 3, the minimum.
    if (IsChipShot())
        speed = ft != nullptr ? InterpolateRangeClamped(ft->fShotChipMinSpeed, ft->fShotChipMaxSpeed, 3.0f, 18.0f, d)
                              : 0.0f;
    else
        speed = ft != nullptr
                    ? InterpolateRangeClamped(ft->fShotMinSpeed, ft->fShotMaxSpeed, 3.0f, 18.0f, d * (0.3f + meterSpeed))
                    : 0.0f;
    // A tap-in: close in front of the goal mouth and past the keeper (or right at the goal line).
    if (std::fabs(b.y) < 1.5f + half &&
        (std::fabs(b.x) > std::fabs(keeperPos.x) || std::fabs(b.x) > cField::GetGoalLineX(1u) - 1.5f)) {
        // The aim is just behind the goal line, a tenth closer to the middle than the ball's own
        // line, and at or a little above the ball's clamped height. The choice between posts is
        // skipped.
        target = {{{1.005f * n.x, 0.9f * aimY, z0 + Random(0.2f)}}};
        if (d < 2.0f)
            speed = kTapInSpeed;
        return;
    }
    const zkVector3 p1 = {{{n.x, n.y - half, n.z}}};
    const zkVector3 p2 = {{{n.x, n.y + half, n.z}}};
    // Directions from the ball to the low-y post, the high-y post and the keeper. The gaps between
    // them tell how much of the mouth is open on either side of the keeper.
    const u16 a1 = AIAngleOf(p1.x - b.x, p1.y - b.y);
    const u16 a2 = AIAngleOf(p2.x - b.x, p2.y - b.y);
    const u16 aG = AIAngleOf(keeperPos.x - b.x, keeperPos.y - b.y);
    const float g1 = static_cast<float>(AngleGap(a1, aG));
    const float g2 = static_cast<float>(AngleGap(a2, aG));
    const float gw = static_cast<float>(AngleGap(a1, a2));
    const float aim = m_pShotMeter->mfSShotAimValue;
    // How far the line to the keeper turns away from straight at the goal. The half turn makes the
    // net on the negative x side comparable with the other one.
    const s32 offAxis = n.x > 0.0f ? AngleGap(aG, 0) : AngleGap(static_cast<u16>(aG + 0x8000), 0);
    // Chance of taking p1, the low-y post. The stick overrides the keeper's position: aim 1 gives
    // 0, aim -1 gives 1, and aim 0.5 gives 0.25.
    float p = 0.0f;
    if (std::fabs(aim) > 0.01f) {
        // A keeper seen at least a full mouth's width away from one post leaves that post open, so
        // it is taken outright. This first test also catches a ball that sees both posts and the
        // keeper in one direction, which keeps g1 + g2 above zero in the divisions below.
        p = 0.5f - 0.5f * aim;
    } else if (g1 >= gw) {
        p = 1.0f;
    } else if (g2 >= gw) {
        // Beyond 45 degrees (0x2000) the seen angles are replaced by the keeper's squared
        // distances to the posts. A keeper 1 from p1 and 3 from p2 gives 1 / 10, so p1 is chosen
        // one time in ten.
        p = 0.0f;
    } else if (offAxis > 0x2000) {
        const float k1 = PlaneDistanceSquared(keeperPos, p1);
        const float k2 = PlaneDistanceSquared(keeperPos, p2);
        p = std::max(0.03f, k1 / (k1 + k2));
    } else if (g1 < g2) {
        // Even gaps give 0.5, and the chance falls as the keeper nears p1: gaps of 1000 and 2000
        // give 0.17. From a ratio of three the formula reaches zero or less, and the floor of 0.03
        // keeps the choice from being certain. The other branch mirrors this.
        p = std::max(0.03f, 0.5f * (3.0f * g1 - g2) / (g1 + g2));
    } else {
        p = std::min(0.97f, 1.0f - 0.5f * (3.0f * g2 - g1) / (g1 + g2));
    }
    const bool first = GetAIRandomState().mShotPost.genrand(p);
    const zkVector3& chosen = first ? p1 : p2;
    const zkVector3& other = first ? p2 : p1;
    // The post nearer the ball is aimed at just in front of the goal line, the farther one just
    // behind it.
    target.x = DistanceSquared3D(chosen, b) < DistanceSquared3D(other, b) ? 0.985f * n.x : 1.005f * n.x;
    target.y = chosen.y;
    // The order matters: a shoot-to-score stays low at any distance, and a long shot goes to the
    // top even when it is a chip. Other chips take the top tenth of the usable height, and the
    // rest land anywhere between the margins.
    if (isSTS)
        target.z = m + Random(0.5f);
    else if (d > g.fShotHighDistance)
        target.z = h - m;
    else if (IsChipShot())
        target.z = 0.9f * (h - m) + Random(0.1f * (h - m));
    else
        target.z = m + Random(h - 2.0f * m);
}

// Fills in the launch velocity and the target with its error, and settles beforehand which saves
// the keeper may use and whether it will miss. g_pBall must be set; DoRegularShooting checks that.
void cFielder::CalcRegularShot(zkVector3& velocity, zkVector3& target)
{
    const GameTweaks& g = GameTweaksOrDefaults();
    const bool chip = IsChipShot();
    Goalie* keeper = OpposingKeeper(this);
    if (keeper != nullptr) {
        const auto* kt = static_cast<const GoalieTweaks*>(keeper->m_pTweaks);
        // Without tweaks the keeper needs an energy level of 60 and a meter speed below 0.5 for
        // mayCatch.
        const float threshold = kt != nullptr ? kt->fFatigueCatchThreshold : 60.0f;
        const float maxSpeed = kt != nullptr ? kt->fCatchSaveMaxSpeed : 0.5f;
        const bool mayCatch = keeper->mFatigue.mfEnergyLevel >= threshold && m_pShotMeter->m_fSpeedValue < maxSpeed;
        // A chip, or a weak enough shot at a keeper with enough energy, gets the full mask.
        // Otherwise the two lowest bits are withheld.
        keeper->muSaveType = chip || mayCatch ? 0xFFFFu : 0xFFFCu;
    }
    float speed = 0.0f;
    DoFindBestShotTarget(target, speed, false);
    speed = ShotSpeedOrTapIn(speed);
    // Taken before the error is added, so the flight time belongs to the intended spot and not to
    // the one actually hit.
    const float d = PlaneDistance(g_pBall->m_v3Position, target);
    const float s = m_pShotMeter->m_fScoreValue;
    // The 1.1 leaves some error even at a perfect score: at speed 20 a score of 1 gives e = 2, and
    // 0.6 gives 10. A chip scales with twice the distance instead of the speed.
    const float e = chip ? (1.1f - s) * 2.0f * d : (1.1f - s) * speed;
    AIRandomState& r = GetAIRandomState();
    // The sideways error is centred on the aim and can go either way, while the height error is
    // added in one direction.
    target.y += e * g.fShotWidthVariance * (0.5f - r.mShotYAccuracy.genrand());
    target.z += e * g.fShotHeightVariance * r.mShotZAccuracy.genrand();
    g_pBall->ShootAtFast(velocity, target, d / speed);
    if (keeper != nullptr) {
        // The curve is that of the team being updated at the moment, with the fielder's own side
        // as the fallback.
        const int side = g_pCurrentlyUpdatingTeam != nullptr ? g_pCurrentlyUpdatingTeam->m_nSide : Side();
        const float c = KeeperMissPercent(SkillTweaks::GetSkillTweaks(side), s);
        // Written for each regular shot that faces a keeper, so the decision made for an earlier
        // shot does not carry over.
        keeper->mbShouldMiss = 100.0f * r.mShotMiss.genrand() < c;
    }
}

// Launches both regular and shoot-to-score shots. The velocity is worked out first, then the ball
// is released, and Shoot sets the final flight, after which the shooter and the event are
// recorded.
void cFielder::DoRegularShooting()
{
    if (g_pBall == nullptr || m_pTeam == nullptr)
        return;
    cBall& ball = *g_pBall;
    const GameTweaks& g = GameTweaksOrDefaults();
    // Must be cleared before the shot is worked out, because CalcShootToScoreShot turns
    // mbCanDamage back on for a swat.
    ball.mbCanDamage = false;
    ball.mpDamageTarget = nullptr;
    zkVector3 velocity = {};
    zkVector3 target = {};
    const bool sts = m_eActionState == ACTION_SHOOT_TO_SCORE;
    if (sts) {
        CalcShootToScoreShot(velocity, target);
        const bool mystery = GameInfoManager::Exists() &&
                             GameInfoManager::Instance()->GetTeam(static_cast<short>(Side())) == TEAM_MYSTERY;
        ball.m_uGoalType = IsCaptain() || mystery ? 6u : 2u;
    } else {
        CalcRegularShot(velocity, target);
        // An ordinary shot also counts as a one-timer when the fielder has had the ball for less
        // than 0.1 seconds.
        const bool oneTimer = m_eActionState == ACTION_ONETIMER || m_eActionState == ACTION_LATE_ONETIMER_FROM_VOLLEY ||
                              (m_eActionState == ACTION_SHOT && m_tBallPossessionTimer.GetSeconds() < 0.1f);
        if (oneTimer) {
            ball.m_uGoalType = 1;
            if (g_pGame != nullptr)
                g_pGame->SetPotentialScorer(this);
            DoAwardPowerupStuff(AWARD_POWERUP_POWER_SHOT, g.fPowerupPowerShotMinAmount);
        } else {
            ball.m_uGoalType = 0;
            // A loose ball shot has no meter reading of its own here, so it passes a fixed amount;
            // other shots are rewarded by meter speed. Shoot-to-score shots get no award in this
            // method.
            DoAwardPowerupStuff(AWARD_POWERUP_POWER_SHOT, m_eActionState == ACTION_LOOSE_BALL_SHOT
                                                              ? g.fPowerupPowerShotMinAmount
                                                              : m_pShotMeter->m_fSpeedValue);
        }
    }
    // CalcShootToScoreShot may have let go of the ball already, hence the check.
    if (m_pBall != nullptr)
        ReleaseBall();
    ball.m_v3ShotTarget = target;
    const bool chip = IsChipShot();
    const bool power = m_pShotMeter->m_fSpeedValue >= 0.99f;
    // A chip keeps this zero vector and the named back spin; other shots pass their own random
    // vector.
    zkVector3 spin = {};
    eSpinType kind = SPINTYPE_BACK;
    if (!chip) {
        kind = SPINTYPE_PARAMETER;
        const float dx = target.x - ball.m_v3Position.x;
        const float dy = target.y - ball.m_v3Position.y;
        // The sign of the z spin follows from the shot's direction when it runs more across the
        // pitch than along it, and otherwise from the target's position.
        const bool negative = std::fabs(dx) < std::fabs(dy) ? dx * dy > 0.0f : target.x * target.y > 0.0f;
        const float sx = 10.0f - Random(20.0f);
        const float sy = 20.0f - Random(40.0f);
        // The size lies between 10 and 30, so the spin about z never vanishes, unlike the other
        // two axes, which are spread around zero. The vector is then turned to the fielder's
        // facing.
        const float sz = (negative ? -1.0f : 1.0f) * (10.0f + Random(20.0f));
        RotateVectorZAxis(spin, {{{sx, sy, sz}}}, m_aActualFacingDirection);
        if (m_eActionState == ACTION_ONETIMER)
            spin = {{{0.4f * spin.x, 0.4f * spin.y, 0.4f * spin.z}}};
        // The Magnus effect and the damage flag need a practically full meter, and a chip or
        // shoot-to-score does not get them here.
        if (power && !sts) {
            if (ball.m_pPhysicsBall != nullptr)
                ball.m_pPhysicsBall->m_bUseMagnusEffect = true;
            ball.mbCanDamage = true;
        }
    }
    ball.Shoot(velocity, spin, kind, sts, power, chip);
    ball.m_pShooter = this;
    // Gives the ball 0.2 seconds to get away before the shooter may collect it again.
    SetNoPickUpTime(0.2f);
    if (ShotAtGoalData* d = PostGameEvent<ShotAtGoalData>(GE_SHOT))
        d->pShooter = this;
}

void cFielder::CalcShootToScoreShot(zkVector3& velocity, zkVector3& target)
{
    // The flight plans the keeper's reaction to the decided result; a keeper without a save for it gets the ball
    // wide of its net.
    float speed = 0.0f;
    DoFindBestShotTarget(target, speed, true);
    speed = ShotSpeedOrTapIn(speed);
    Goalie* keeper = OpposingKeeper(this);
    // A local copy: a yellow result may be turned into a save below while meS2SResult keeps what
    // was decided.
    eShootToScoreResult v = meS2SResult;
    // How much of a save a yellow result still is: a full one for the other results.
    const float saveShare = v == S2S_SAVED_YELLOW ? m_pShotMeter->m_fSTSValue : 1.0f;
    // A share of 0.5 becomes a full save when the roll is below about 0.53, and a share of 0.95 or
    // more practically always does.
    if (v == S2S_SAVED_YELLOW && 0.95f * GetAIRandomState().mShotSTS.genrand() < saveShare)
        v = S2S_SAVED;
    const zkVector3 b = g_pBall->m_v3Position;
    // Shoot-to-score flies at 1.25 times the speed, and a shot to be saved takes 20 percent
    // longer. At distance 20 and speed 20 that is 0.8 or 0.96 seconds.
    const float t0 = PlaneDistance(b, target) * (v == S2S_SAVED ? 1.2f : 1.0f) / (1.25f * speed);
    g_pBall->ShootAtFast(velocity, target, t0);
    // Without a keeper the velocity just computed stands, and the release is left to
    // DoRegularShooting.
    if (keeper == nullptr)
        return;
    const float gd = PlaneDistance(b, keeper->m_v3Position);
    if (m_pBall != nullptr)
        ReleaseBall();
    // The ball is really put in flight here because CalcTimeToPlane takes no shot data and has to
    // work from shared state. mv3TargetPosition is read after that call, so keep this order.
    // DoRegularShooting launches the ball again with the final velocity.
    g_pBall->ShootRelease(velocity, SPINTYPE_NONE);
    const float tp = keeper->CalcTimeToPlane();
    const zkVector3 q = keeper->mv3TargetPosition;
    float time = t0;
    // Moves the target 0.1 outside the post on its current side and sends the keeper towards the
    // point where that line reaches its distance. With the keeper 5 away and the target 20 away, k
    // is 0.25. The flight time is left alone, so the ball still takes t0.
    const auto wide = [&](float tw) {
        const cNet* own = keeper->m_pTeam != nullptr ? keeper->m_pTeam->m_pNet : nullptr;
        target.x = own != nullptr ? own->m_v3NetLocation.x : target.x;
        target.y = (0.5f * cNet::m_fNetWidth + 0.1f) * (target.y <= 0.0f ? -1.0f : 1.0f);
        const float len = PlaneDistance(b, target);
        const float k = len > 0.0f ? gd / len : 0.0f;
        const zkVector3 p = {{{b.x + k * (target.x - b.x), b.y + k * (target.y - b.y), b.z + k * (target.z - b.z)}}};
        keeper->CalcBestSave(tw, b, p, 0xFFFC, true);
    };
    // Converts the save's contact point from the keeper's local space to the world. mpSaveData
    // must not be null, so each caller tests it first.
    const auto savePoint = [&](zkVector3& out) {
        GetWorldPoint(out, keeper->mpSaveData->mv3SavePos, keeper->m_v3Position, keeper->m_aActualFacingDirection);
    };
    switch (v) {
    case S2S_SAVED: {
        // From farther out the keeper may swat the ball back at the shooter instead.
        if (gd > 7.0f && 100.0f * GetAIRandomState().mShotSwat.genrand() < 66.0f * saveShare) {
            const int side = std::fabs(b.x) > 4.0f ? (b.x * b.y < 0.0f ? 0 : 1) : -1;
            keeper->ChooseSwatAnim(side);
            // If no swat was found, control drops through to the ordinary save below.
            if (const LooseBallInfo* swat = keeper->mpLooseBallInfo) {
                GetWorldPoint(target, swat->mv3PickupPos, keeper->m_v3Position, keeper->m_aActualFacingDirection);
                // Raises the contact point with distance, for example by 0.4 at 13, halfway
                // between 6 and 20.
                target.z += InterpolateRangeClamped(0.0f, 0.8f, 6.0f, 20.0f, gd);
                // The ball must not arrive before the swat animation reaches its contact moment,
                // so the longer of the two times wins.
                time = std::max(tp, swat->ContactSeconds());
                g_pBall->mbCanDamage = true;
                break;
            }
        }
        // The extra 0.1 seconds goes to both the save search and the flight, so that ball and
        // hands meet at the same moment.
        const float ts = tp + 0.1f;
        const u32 types = Random(1.0f) < 0.75f ? 0xFFFFu : 0xFFFCu;
        keeper->CalcBestSave(ts, b, q, types, true);
        if (keeper->mpSaveData != nullptr) {
            zkVector3 c = {};
            savePoint(c);
            // A save whose contact point lies more than 1 unit from where the ball crosses is
            // dropped. Clearing the pointer is what sends the shot wide just below.
            if (DistanceSquared3D(c, q) > 1.0f)
                keeper->mpSaveData = nullptr;
            else
                target = c, time = ts;
        }
        if (keeper->mpSaveData == nullptr)
            wide(0.6f);
        break;
    }
    case S2S_SAVED_YELLOW: {
        keeper->FindSTSStunData();
        zkVector3 c = {};
        if (keeper->mpSaveData != nullptr)
            savePoint(c);
        // The stun needs at least 0.03 seconds and a contact point within 2 units (the 4 is
        // squared); otherwise the shot goes wide.
        if (keeper->mpSaveData == nullptr || tp < 0.03f || DistanceSquared3D(c, q) > 4.0f)
            wide(0.5f);
        else
            target = c, time = tp;
        break;
    }
    case S2S_SCORE:
        // The keeper is told to miss and still gets a save to play, with at least 0.2 seconds for
        // it. Returning here keeps the first velocity and target.
        keeper->mbShouldMiss = true;
        keeper->CalcSaveParameters(std::max(0.2f, tp + 0.05f), 0xFFFC, false, true);
        return;
    case S2S_SUPER_SHOT: {
        // A keeper out wide is beaten as if the shot came from its own goal line.
        zkVector3 from = m_v3Position;
        const cNet* own = keeper->m_pTeam != nullptr ? keeper->m_pTeam->m_pNet : nullptr;
        if (own != nullptr && std::fabs(keeper->m_v3Position.y) > 0.5f * cNet::m_fNetWidth - 0.5f)
            from.x = own->m_v3NetLocation.x;
        const bool catchOnly = keeper->FindSTSMissData(from);
        zkVector3 m = {};
        if (keeper->mpSaveData != nullptr)
            savePoint(m);
        // When FindSTSMissData returns true its save is accepted at any distance. Otherwise it
        // must lie within 3 units and leave 0.1 seconds, or the spin reaction is used with the
        // original target and time.
        if (keeper->mpSaveData != nullptr && (catchOnly || (tp >= 0.1f && DistanceSquared3D(q, m) <= 9.0f))) {
            target = m;
            time = std::max(tp, 0.1f);
        } else {
            keeper->FindSTSSpinData(keeper->mv3LocalContactPosition.y > 0.0f);
        }
        break;
    }
    }
    // The target or time may have changed since the first computation, so the velocity has to be
    // solved again.
    g_pBall->ShootAtFast(velocity, target, time);
}

// Turns the timing errors of the two presses into meS2SResult, which CalcShootToScoreShot later
// acts on.
void cFielder::DoCalcShootToScoreResult(float perfectJumpTime, float perfectReleaseTime, float actualJumpTime,
                                        float actualReleaseTime)
{
    // What a press in the yellow region adds to the scoring chance, by character; a green press
    // adds 0.3 for everyone.
    float w = 0.225f;
    switch (m_eCharacterClass) {
    case VESSA:
    case QUELLA:
        w = 0.175f;
        break;
    case SKELVIN:
    case JORVEL:
        w = 0.2f;
        break;
    case BRUMM:
    case GORRIK:
    case MYSTERY:
        w = 0.25f;
        break;
    default:
        break;
    }
    // The release press has the same yellow value as the jump press except for SKELVIN and JORVEL,
    // who get 0.225 instead of 0.2.
    const float w2 = m_eCharacterClass == SKELVIN || m_eCharacterClass == JORVEL ? 0.225f : w;
    eShootToScoreResult result = S2S_SUPER_SHOT;
    // An exact comparison: the super shot without the cheat needs both times to equal the perfect
    // ones, and the slightest difference leads to the roll below.
    if (actualJumpTime != perfectJumpTime || actualReleaseTime != perfectReleaseTime) {
        const auto& v = mActionShootToScoreVars;
        const float e1 = std::fabs(perfectJumpTime - actualJumpTime);
        const float e2 = std::fabs(perfectReleaseTime - actualReleaseTime);
        // The two presses add up: a green jump and a yellow release worth 0.225 give 0.525, and
        // two greens give 0.6.
        float chance = 0.0f;
        bool failed = false;
        if (e1 >= v.fCaptainYellowWidth)
            failed = true;
        else
            chance += e1 < v.fGreenRegionWidth ? 0.3f : w;
        // A good release makes up for a missed jump, so the attempt fails outright when both
        // presses miss. A single hit leaves just that press's chance.
        if (e2 < v.fCaptainYellowWidth) {
            chance += e2 < v.fGreenRegionWidth ? 0.3f : w2;
            failed = false;
        }
        const float q = Random(1.0f);
        const bool cheat = GameInfoManager::Exists() && GameInfoManager::Instance()->GetCheatOptions()->mCheatTBD2Enabled;
        if (cheat) {
            result = S2S_SUPER_SHOT;
        } else if (failed) {
            result = S2S_SAVED;
        } else if (q < chance) {
            result = S2S_SCORE;
        } else {
            result = S2S_SAVED_YELLOW;
            // Decides how close to a save the yellow result is; CalcShootToScoreShot reads it as
            // the save share.
            m_pShotMeter->m_fSTSValue = Random(1.0f);
        }
    }
    meS2SResult = result;
}

// The shot button while a person winds up

void cFielder::DoHandleActiveShotMeter()
{
    cGlobalPad* pad = GetGlobalPad();
    if (pad == nullptr)
        return;
    switch (m_eActionState) {
    case ACTION_DEKE:
    case ACTION_SHOOT_TO_SCORE:
        return;
    case ACTION_ELECTROCUTION:
    case ACTION_HIT_REACT:
    case ACTION_PASS:
        m_pShotMeter->Abort(this);
        return;
    default:
        // Relies on the slide reaction states being consecutive in the enum; a state inserted
        // between them would abort the meter too.
        if (m_eActionState >= ACTION_SLIDE_ATTACK_REACT && m_eActionState <= ACTION_SLIDE_FAIL_REACT) {
            m_pShotMeter->Abort(this);
            return;
        }
        break;
    }
    // Read once, so the decisions below use the state from before this call changes the meter.
    const eShotMeterState state = m_pShotMeter->m_eShotMeterState;
    if (state == SHOT_METER_STS_TRANSISTION) {
        KillWindup(this, "ball_shot_windup", false);
        EmitWindupAtCharacter(this, "ball_sts_windup");
    }
    if (IsBallAwayFromCarrier())
        return;
    const bool chip = pad->GetPressure(PAD_AIM, true) > GameTweaksOrDefaults().fLeftTriggerDownPressure;
    // The chip choice is the trigger's pressure at the moment of release, not at the start of the
    // windup. The flag is stored before the meter and the shot action are told.
    const auto release = [&] {
        mActionShotVars.bIsChipShot = chip;
        m_pShotMeter->ShotReleased(this);
        InitActionShot(chip);
    };
    if (MeterActive()) {
        // Where the ball should be cleared, a meter moving into shoot-to-score is cut short as a
        // normal release, even with the button still held.
        const bool ownHalf = state == SHOT_METER_STS_TRANSISTION && ShouldIClearBall();
        if (!pad->IsPressed(PAD_SHOOT, true) || ownHalf)
            release();
    } else if (m_eActionState != ACTION_SHOT) {
        // The meter can end without the branch above seeing it, so its released states also start
        // a shot, unless one is already under way.
        if (state == SHOT_METER_RELEASED)
            release();
        else if (state == SHOT_METER_STS_RELEASED)
            InitActionShootToScore();
    }
}

// The clearance

void cFielder::DoClearBall()
{
    if (g_pBall == nullptr)
        return;
    const GameTweaks& g = GameTweaksOrDefaults();
    // Both corner aims are moved in from their sideline by the same 0 to 3 units.
    const float r = Random(3.0f);
    const cNet* net = m_pTeam != nullptr ? m_pTeam->GetOtherNet() : nullptr;
    const float gx = cField::GetGoalLineX(net != nullptr ? net->m_fDirection : 1.0f);
    const u16 a = AIAngleOf(gx - m_v3Position.x, cField::GetSidelineY(1u) - r - m_v3Position.y);
    const u16 b = AIAngleOf(gx - m_v3Position.x, cField::GetSidelineY(0u) + r - m_v3Position.y);
    const float aim = m_pShotMeter->mfSShotAimValue;
    u16 dir = a;
    if (aim > 0.001f)
        dir = a;
    else if (aim < -0.0001f)
        dir = b;
    else if (AngleGap(b, m_aActualFacingDirection) < AngleGap(a, m_aActualFacingDirection))
        dir = b;
    // The meter, from 0 to 1, sets the speed along the ground, while the upward speed takes one of
    // two fixed values depending on the chip.
    const float ground =
        InterpolateRangeClamped(g.fClearBallGroundMinSpeed, g.fClearBallGroundMaxSpeed, 0.0f, 1.0f, m_pShotMeter->m_fSpeedValue);
    zkVector3 velocity = {};
    RotateVectorZAxis(velocity, {{{ground, 0.0f, 0.0f}}}, dir);
    velocity.z = IsChipShot() ? g.fClearBallMaxZSpeed : g.fClearBallMinZSpeed;
    if (m_pBall != nullptr)
        ReleaseBall();
    g_pBall->ShootRelease(velocity, zkRandom(2, &zkDefaultSeed) == 0 ? SPINTYPE_BACK : SPINTYPE_FORWARD);
    SetNoPickUpTime(0.2f);
    PlayKick(this);
    EmitBallImpact(this, true);
}

// Targets for hits and slide tackles

cFielder* cFielder::DoFindBestHitTarget()
{
    if (m_pController == nullptr || GetGlobalPad() == nullptr) {
        cPlayer* p = Fuzzy::GetBestHitTarget(this).GetPlayer();
        if (p != nullptr && p->m_eClassType == FIELDER)
            return static_cast<cFielder*>(p);
        cPlayer* closest = GetClosestOpponentFielder(nullptr);
        return closest != nullptr && closest->m_eClassType == FIELDER ? static_cast<cFielder*>(closest) : nullptr;
    }
    const GameTweaks& g = GameTweaksOrDefaults();
    const u16 dir = m_pController->GetMovementStickMagnitude() > 0.0f ? m_pController->GetMovementStickDirection()
                                                                       : m_aActualFacingDirection;
    const cTeam* other = m_pTeam != nullptr ? m_pTeam->GetOtherTeam() : nullptr;
    cFielder* best = nullptr;
    float bestScore = kNoHitTarget;
    for (int i = 0; other != nullptr && i < 4; ++i) {
        cPlayer* p = other->m_pPlayers[i];
        if (p == nullptr || p->m_eClassType != FIELDER)
            continue;
        auto* f = static_cast<cFielder*>(p);
        // Opponents who are down, frozen, under POWERUP_AEGIS or invincible during a
        // shoot-to-score are passed over.
        if (f->IsFallenDown(0.0f) || f->IsFrozen() || f->m_ePowerup == POWERUP_AEGIS ||
            f->mActionShootToScoreVars.isCurrentlyInvincible)
            continue;
        float score = DoFlashLight(f->m_v3Position, dir, 0.0f, 9999.0f, g.fAngleWeighting);
        // The lowest score wins, so a weighting below 1 draws the hit towards the ball's owner or
        // the pass target.
        if (g_pBall != nullptr && (g_pBall->m_pOwner == f || g_pBall->m_pPassTarget == f))
            score *= g.fHitCarrierWeighting;
        if (score < bestScore) {
            bestScore = score;
            best = f;
        }
    }
    if (best != nullptr)
        return best;
    cPlayer* closest = GetClosestOpponentFielder(nullptr);
    return closest != nullptr && closest->m_eClassType == FIELDER ? static_cast<cFielder*>(closest) : nullptr;
}

// Seconds until a slide at full slide speed meets the moving point, the earlier of two solutions,
// or -1 when there is none.
float cFielder::SlideMeetingTime(const zkVector3& position, const zkVector3& velocity) const
{
    const PlayerTweaks* t = m_pTweaks;
    int found = 0;
    float times[2] = {-1.0f, -1.0f};
    CalcInterceptXY(m_v3Position, GetSlideAttackSpeed(), t != nullptr ? t->fPhysCapsuleRadius : 0.0f, position,
                    velocity, found, times);
    if (found <= 0)
        return -1.0f;
    return found == 1 ? times[0] : std::min(times[0], times[1]);
}

// Outputs the point to slide at and its velocity, and returns the time to it. Without a ball it
// returns 0 and leaves both outputs as they were.
float cFielder::DoFindBestSlideAttackTarget(zkVector3& position, zkVector3& velocity)
{
    if (g_pBall == nullptr)
        return 0.0f;
    const GameTweaks& g = GameTweaksOrDefaults();
    cBall& ball = *g_pBall;
    zkVector3 p = ball.m_v3Position;
    zkVector3 v = ball.m_v3Velocity;
    if (ball.m_pOwner != nullptr && ball.m_pOwner->m_eClassType == FIELDER) {
        const auto* owner = static_cast<const cFielder*>(ball.m_pOwner);
        // While the owner dekes, the ball's own motion is ignored; during a shoot-to-score the
        // owner's position replaces the ball's as well.
        if (owner->m_eActionState == ACTION_DEKE) {
            v = {};
        } else if (owner->m_eActionState == ACTION_SHOOT_TO_SCORE) {
            p = owner->m_v3Position;
            v = {};
        }
    }
    const float t = SlideMeetingTime(p, v);
    const cPlayer* passTarget = ball.m_pPassTarget;
    // No meeting is possible, so the slide runs its full length towards the pass target, or
    // towards the ball if there is no pass.
    if (t < 0.0f) {
        const float full = g.fSlideAttackTimeToSlide + g.fSlideAttackTimeToDecelrate;
        position = passTarget != nullptr ? passTarget->m_v3Position : p;
        velocity = passTarget != nullptr ? passTarget->m_v3Velocity : v;
        return full;
    }
    if (passTarget != nullptr) {
        // How far the ball travels before the meeting. At 20 units a second and t = 0.5 that is
        // 10, so with the intercept 8 away the receiver would get it first. The slide then goes
        // for the intercept point, as it also does for a ball above 0.5.
        const float reach = t * std::sqrt(ball.m_v3Velocity.x * ball.m_v3Velocity.x +
                                          ball.m_v3Velocity.y * ball.m_v3Velocity.y);
        if (PlaneDistance(ball.m_v3Position, ball.m_v3PassIntercept) < reach || ball.m_v3Position.z > 0.5f) {
            position = ball.m_v3PassIntercept;
            velocity = {};
            return 0.0f;
        }
    }
    position = p;
    velocity = v;
    return t;
}

bool cFielder::CanISlideAttack(const zkVector3& position, const zkVector3& velocity, float* time)
{
    if (m_eActionState == ACTION_SLIDE_ATTACK || position.z > 0.5f)
        return false;
    const GameTweaks& g = GameTweaksOrDefaults();
    float t = -1.0f;
    // Outside the radius t stays -1 and the next test rejects it.
    if (PlaneDistance(m_v3Position, position) < g.fSlideAttackRadius)
        t = SlideMeetingTime(position, velocity);
    // Written as a negated range so that a time that is not a number is refused too. The caller's
    // time is written on success alone.
    if (!(t > 0.0f && t <= g.fSlideAttackTimeToSlide + g.fSlideAttackTimeToDecelrate))
        return false;
    if (time != nullptr)
        *time = t;
    return true;
}

// The ball knocked away

void cFielder::ShootBallDueToContact(u16 direction)
{
    if (IsBallAwayFromCarrier() || g_pBall == nullptr)
        return;
    zkVector3 v = {};
    RotateVectorZAxis(v, {{{2.0f + m_fActualSpeed, 0.0f, 0.0f}}}, direction);
    v.z = 0.5f;
    if (m_pBall != nullptr)
        ReleaseBall();
    g_pBall->ShootRelease(v, SPINTYPE_NONE);
}

// Derives the direction from the contact itself. Unlike the overload above, it also acts when the
// ball is away, sending it along the fielder's facing at his own speed. During a shoot-to-score v
// stays zero, so the ball is released without any speed.
void cFielder::ShootBallDueToContact(const zkVector3& incoming)
{
    if (g_pBall == nullptr)
        return;
    zkVector3 v = {};
    const auto along = [&](float speed) {
        RotateVectorZAxis(v, {{{speed, 0.0f, 0.0f}}}, m_aActualFacingDirection);
        v.z = 0.5f;
    };
    if (IsBallAwayFromCarrier()) {
        along(m_fActualSpeed);
    } else if (m_eActionState != ACTION_SHOOT_TO_SCORE) {
        const zkVector3 s = {{{incoming.x + m_v3Velocity.x, incoming.y + m_v3Velocity.y, incoming.z + m_v3Velocity.z}}};
        const zkVector3 zero = {};
        const float ls = DistanceSquared3D(s, zero);
        // If either velocity is practically zero, or the two cancel out, their sum gives no useful
        // direction. The facing is used then, which also avoids dividing by zero.
        if (DistanceSquared3D(incoming, zero) < 0.000001f || DistanceSquared3D(m_v3Velocity, zero) < 0.000001f ||
            ls < 0.000001f) {
            along(2.0f);
        } else {
            // Scales the summed velocity to the fielder's speed plus 2. With speed 6 and a sum of
            // (3, 4, 0), k is 8 / 5 and the ball leaves at (4.8, 6.4, 0.5).
            const float k = (2.0f + m_fActualSpeed) / std::sqrt(ls);
            v = {{{k * s.x, k * s.y, 0.5f}}};
        }
    }
    if (m_pBall != nullptr)
        ReleaseBall();
    g_pBall->ShootRelease(v, SPINTYPE_NONE);
}

// Turns a fielder within 2 units of the ball towards the point where he can meet it at his present
// speed.
void cFielder::DoPositioningInterceptBall()
{
    if (g_pBall == nullptr)
        return;
    const zkVector3 b = g_pBall->m_v3Position;
    const float dx = b.x - m_v3Position.x;
    const float dy = b.y - m_v3Position.y;
    if (dx * dx + dy * dy > 4.0f)
        return;
    int found = 0;
    float times[2] = {-1.0f, -1.0f};
    CalcInterceptXY(m_v3Position, m_fActualSpeed, 0.0f, b, g_pBall->m_v3Velocity, found, times);
    if (found <= 0)
        return;
    const float t = found == 1 ? times[0] : std::min(times[0], times[1]);
    const zkVector3 v = g_pBall->m_v3Velocity;
    const u16 a = AIAngleOf(b.x + t * v.x - m_v3Position.x, b.y + t * v.y - m_v3Position.y);
    // Corrections over 67.5 degrees (0x3000) are ignored, so the fielder does not swing round for
    // a ball outside his intended direction.
    if (AngleGap(a, m_aDesiredFacingDirection) <= 0x3000) {
        m_aDesiredFacingDirection = a;
        m_aDesiredMovementDirection = a;
    }
}

// Awards, cards and setters

void cFielder::DoAwardPowerupStuff(eAwardPowerupType type, float amount)
{
    const GameTweaks& g = GameTweaksOrDefaults();
    float lo = 0.0f;
    float hi = 0.0f;
    switch (type) {
    case AWARD_POWERUP_POWER_SHOT:
        // Here amount is a meter level: 0.9 already earns the maximum, and with lo equal to hi the
        // random draw below has no effect. The other types ignore amount and get a random worth in
        // their range.
        lo = hi = InterpolateRangeClamped(g.fPowerupPowerShotMinAmount, g.fPowerupPowerShotMaxAmount, 0.0f, 0.9f, amount);
        break;
    case AWARD_POWERUP_INTERCEPT_PASS:
        lo = g.fPowerupInterceptPassMinAmount, hi = g.fPowerupInterceptPassMaxAmount;
        break;
    case AWARD_POWERUP_PERFECT_PASS:
        lo = g.fPowerupPerfectPassMinAmount, hi = g.fPowerupPerfectPassMaxAmount;
        break;
    case AWARD_POWERUP_CONTEXT_DEKE:
        lo = g.fPowerupContextDekeMinAmount, hi = g.fPowerupContextDekeMaxAmount;
        break;
    default:
        break;
    }
    PostAward(this, lo + Random(1.0f) * (hi - lo));
}

// Raises this fielder's card by one step, up to red, and posts the foul with a random worth for
// its type.
void cFielder::DoPenaltyCardBooking(cFielder* foulee, ePenaltyType type)
{
    // Someone who lost the ball less than 0.33 seconds ago still counts as having had it, so the
    // type is switched before the worth is chosen.
    if (foulee != nullptr && foulee->m_tBallUnPossessionTimer.GetSeconds() < 0.33f) {
        if (type == PEN_TYPE_HIT_NO_BALL)
            type = PEN_TYPE_HIT_WITH_BALL;
        else if (type == PEN_TYPE_SLIDE_NO_BALL)
            type = PEN_TYPE_SLIDE_WITH_BALL;
    }
    if (m_ePenaltyCardStatus < PENALTY_CARD_RED)
        m_ePenaltyCardStatus = static_cast<ePenaltyCardStatus>(m_ePenaltyCardStatus + 1);
    const GameTweaks& g = GameTweaksOrDefaults();
    float lo = 0.0f;
    float hi = 0.0f;
    switch (type) {
    case PEN_TYPE_HIT_WITH_BALL:
        lo = g.fPowerupHitWithBallMinAmount, hi = g.fPowerupHitWithBallMaxAmount;
        break;
    case PEN_TYPE_HIT_NO_BALL:
        lo = g.fPowerupHitNoBallMinAmount, hi = g.fPowerupHitNoBallMaxAmount;
        break;
    case PEN_TYPE_SLIDE_WITH_BALL:
        lo = g.fPowerupSlideWithBallMinAmount, hi = g.fPowerupSlideWithBallMaxAmount;
        break;
    case PEN_TYPE_SLIDE_NO_BALL:
        lo = g.fPowerupSlideNoBallMinAmount, hi = g.fPowerupSlideNoBallMaxAmount;
        break;
    default:
        break;
    }
    const float worth = lo + Random(1.0f) * (hi - lo);
    if (PenaltyData* d = PostGameEvent<PenaltyData>(type == PEN_TYPE_HIT_NO_BALL ? GE_FOUL_OFF_BALL : GE_FOUL_ON_CARRIER)) {
        d->pFouler = this;
        d->pFoulee = foulee;
        d->fPenaltyWorth = worth;
    }
}

void cFielder::SetBombImpactTime(const zkVector3& location, float radius)
{
    // The blast is taken to spread at 25 units a second, so a fielder 50 away is hit after 2
    // seconds.
    mtBombImpactTime.SetSeconds(std::sqrt(DistanceSquared3D(m_v3Position, location)) / 25.0f);
    mv3BombImpactLocation = location;
    mfBombImpactRadius = radius;
}

void cFielder::SetKickOffWaitTime()
{
    mbCanKickoff = true;
    mtKickOffWaitTimer.SetSeconds(2.0f);
}

void cFielder::SetSlideAttackSuccessFlag()
{
    mActionSlideAttackVars.bAttackSucceeded = true;
    BeginRumbleAction(eRP_MEDIUM_CONTACT, GetGlobalPad());
}
