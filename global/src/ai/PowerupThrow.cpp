// Power-up throws: target choice, creation of a group, its layout and the launches.
#include "global/src/ai/PowerupThrow.h"

#include "engine/global/src/core/zkMath.h"
#include "global/src/ai/AIPadManager.h"
#include "global/src/ai/AIUtil.h"
#include "global/src/ai/AnimTables.h"
#include "global/src/ai/CharacterTweaks.h"
#include "global/src/ai/GameTweaks.h"
#include "global/src/ai/MatchHazards.h"
#include "global/src/ai/MatchSounds.h"
#include "global/src/ai/PowerupAward.h"
#include "global/src/ai/PowerupKinds.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/cGame.h"
#include "global/src/ai/cTeam.h"
#include "global/src/gevent/GameEventData.h"
#include "global/src/gevent/GameEvents.h"
#include "global/src/physics/PhysicsPowerup.h"

#include <algorithm>
#include <cmath>

namespace {

// Serves both as the starting best score and as the score of a fielder who is down or frozen.
// FindPowerupTarget takes only strictly lower scores, so a fielder left at this value is not
// picked by the search.
constexpr float kNoTargetScore = 99999.9f;
// Angles are u16 with 65536 to the full turn, so sums and negations wrap by themselves: -16384
// becomes 49152, a quarter turn the other way.
constexpr u16 kQuarterTurn = 16384;
constexpr u16 kSurroundStep = 13107; // a fifth of a turn
constexpr u16 kSpreadStep = 6553;    // a tenth of a turn

// The one kind whose single throw always explodes, per sidekick class.
ePowerUpType SidekickExploderKind(const cFielder& thrower)
{
    switch (thrower.m_eCharacterClass) {
    case HOBBLE:
        return POWERUP_GREEN_PUCK;
    case FESSEL:
        return POWERUP_FREEZE_PUCK;
    case BOLTERS:
        return POWERUP_BARBO_PUCK;
    case PUFFET:
        return POWERUP_RED_PUCK;
    default:
        // POWERUP_NONE equals no thrown kind, so the comparison in PowerupCreateAndThrow fails and
        // other classes get no forced exploder.
        return POWERUP_NONE;
    }
}

// The class type is checked before the cast because the stored power-up target is a cPlayer, which
// need not be a fielder. A null or another class gives null.
cFielder* AsFielder(cPlayer* player)
{
    return player != nullptr && player->m_eClassType == FIELDER ? static_cast<cFielder*>(player) : nullptr;
}

// The unit vector of v's ground part. It stays zero when v has no horizontal part, which avoids a
// division by zero.
zkVector3 GroundDirection(const zkVector3& v)
{
    zkVector3 d = {};
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    if (length > 0.0f)
        d.Set(v.x / length, v.y / length, 0.0f);
    return d;
}

// The crowd cheers a throw at the second team and gasps at one at the first.
void PlayThrowCrowdReaction(const cFielder* target)
{
    // The null test on the team keeps a target without a team from matching an empty second entry.
    // Such a target, or none, gets the gasp.
    const bool atSecondTeam = target != nullptr && target->m_pTeam != nullptr && target->m_pTeam == g_pTeams[1];
    g_matchSounds.PlayRandomReaction(atSecondTeam ? CROWD_REACTION_YEAH_SMALL : CROWD_REACTION_OH_SMALL, 100.0f,
                                     -1.0f, 0, 0.0f);
}

float KindSpeed(ePowerUpType kind, const GameTweaks& g)
{
    switch (kind) {
    case POWERUP_GREEN_PUCK:
        return g.fGreenPuckSpeed;
    case POWERUP_RED_PUCK:
        return g.fRedPuckSpeed;
    case POWERUP_BARBO_PUCK:
        return g.fBarboPuckSpeed;
    case POWERUP_FREEZE_PUCK:
        return g.fFreezePuckSpeed;
    case POWERUP_SLICK:
        return g.fSlickSpeed;
    case POWERUP_FUSEBUG:
        return g.fFusebugSpeed;
    default:
        return 0.0f;
    }
}

// Null without a game or its tweaks. Throws then make nothing, launch speeds become 0 and the
// angle weighting is 0.
const GameTweaks* MatchTweaks()
{
    return g_pGame != nullptr ? g_pGame->m_pGameTweaks : nullptr;
}

// The object and its physics body each hold a velocity, so both are written together.
// PowerupThrowPosition later reads the object's copy to lay out a group.
void SetBodyVelocity(PowerupBase& object, const zkVector3& velocity)
{
    object.m_v3Velocity = velocity;
    if (object.m_pPhysicsObject != nullptr)
        object.m_pPhysicsObject->SetLinearVelocity(velocity);
}

// The fielder aimed at when the object has none: straight ahead of the thrower or the villain.
zkVector3 AheadOf(u16 facing, float speed)
{
    zkVector3 v;
    v.Set(speed, 0.0f, 0.0f);
    RotateVectorZAxis(v, v, facing);
    return v;
}

} // namespace

cFielder* FindPowerupTarget(cFielder* thrower, MatchVillain* villain)
{
    cTeam* team = nullptr;
    zkVector3 from = {};
    u16 aim = 0;
    if (thrower != nullptr) {
        team = thrower->m_pTeam != nullptr ? thrower->m_pTeam->GetOtherTeam() : nullptr;
        from = thrower->m_v3Position;
        aim = thrower->m_aActualFacingDirection;
        // A pushed stick overrides the body's facing, so the player can aim away from where the
        // fielder looks.
        if (thrower->m_pController != nullptr && thrower->m_pController->GetMovementStickMagnitude() > 0.0f)
            aim = thrower->m_pController->GetMovementStickDirection();
    } else if (villain != nullptr) {
        // The villain has no opponents of its own, so one of the two teams is drawn at random.
        team = g_pTeams[zkRandom(2, &zkDefaultSeed)];
        from = villain->GetPosition();
        aim = villain->GetFacing();
    }
    if (team == nullptr)
        return nullptr;
    const float weighting = MatchTweaks() != nullptr ? MatchTweaks()->fAngleWeighting : 0.0f;
    cFielder* best = nullptr;
    float bestScore = kNoTargetScore;
    for (int i = 0; i < 4; ++i) {
        cFielder* candidate = team->GetFielder(i);
        if (candidate == nullptr)
            continue;
        float score = kNoTargetScore;
        // Lower scores are better. A fielder down or frozen skips the flash-light test and keeps
        // the score that cannot win.
        if (!candidate->IsFallenDown(0.0f) && !candidate->IsFrozen())
            score = cPlayer::DoFlashLight(from, candidate->m_v3Position, aim, 0.0f, 9999.0f, weighting);
        // The ball carrier and the pass receiver come first, whatever their state.
        if (g_pBall != nullptr && (g_pBall->m_pOwner == candidate || g_pBall->m_pPassTarget == candidate))
            score = 0.0f;
        // Strictly lower, so on a tie the earlier fielder stays. If the carrier and the pass
        // receiver both score 0, the one with the lower index is taken.
        if (score < bestScore) {
            best = candidate;
            bestScore = score;
        }
    }
    // Nobody was picked when every fielder is down or frozen and none has the ball or awaits a
    // pass; the striker is then the fallback.
    return best != nullptr ? best : team->GetStriker();
}

eThrowStyle ChoosePowerupThrowStyle(ePowerUpType kind, float r, const GameTweaks& g)
{
    if (kind == POWERUP_RED_PUCK)
        return THROW_SURROUND;
    // Slicks and Barbo pucks fall through the spread and surround tests.
    const bool compact = kind == POWERUP_SLICK || kind == POWERUP_BARBO_PUCK;
    float below = g.fPowerupArrowThrowChance;
    if (r < below)
        return THROW_ARROW;
    below += g.fPowerupSpreadThrowChance;
    if (r < below && !compact)
        return THROW_SPREAD;
    below += g.fPowerupSurroundThrowChance;
    if (r < below && !compact)
        return THROW_SURROUND;
    below += g.fPowerupHorizontalLineThrowChance;
    return r < below ? THROW_HORIZONTAL_LINE : THROW_ARROW;
}

zkVector3 PowerupInterceptVelocity(const zkVector3& from, float speed, const zkVector3& target,
                                   const zkVector3& targetVelocity, float* time)
{
    int found = 0;
    float solutions[2] = {};
    CalcInterceptXY(from, speed, 0.0f, target, targetVelocity, found, solutions);
    float t = 0.0f;
    if (found > 0)
        t = found > 1 ? std::min(solutions[0], solutions[1]) : solutions[0];
    zkVector3 v = {};
    if (t > 0.0f) {
        // The velocity that covers the way to the meeting point in t. From the origin at speed 5
        // towards a target at (8, 0) moving at (0, 3), t is 2, the meeting point is (8, 6) and the
        // velocity is (4, 3), whose length is again 5.
        v.x = (target.x + targetVelocity.x * t - from.x) / t;
        v.y = (target.y + targetVelocity.y * t - from.y) / t;
    } else {
        // No solution, or the target already at the spot: straight at it, flat.
        t = 0.0f;
        zkVector3 d;
        d.Set(target.x - from.x, target.y - from.y, target.z - from.z);
        // The height difference counts in the length although z is dropped afterwards. An offset
        // of (3, 0, 4) at speed 10 has length 5 and gives (6, 0, 0).
        const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        if (length > 0.0f)
            v.Set(d.x / length * speed, d.y / length * speed, 0.0f);
    }
    if (time != nullptr)
        *time = t;
    return v;
}

// Reads the lead's position and velocity, so the lead must have been launched with ThrowAt first.
// The object gets no ThrowAt of its own, which keeps the activation sound and crowd reaction to
// one per group.
void PowerupThrowPosition(int i, eThrowStyle style, PowerupBase* object, PowerupBase* lead)
{
    if (object == nullptr || lead == nullptr)
        return;
    const float radius = lead->m_pPhysicsObject != nullptr ? lead->m_pPhysicsObject->GetRadius() : 0.0f;
    // One diameter plus a gap of 0.5 between neighbours, so that bodies of the same size do not
    // start inside each other.
    const float d = 2.0f * radius + 0.5f;
    // Objects go out in pairs, odd i to one side and even i to the other: i = 1 and 2 give k = 1,
    // i = 3 and 4 give k = 2. With a radius of 0.5 the spacing is 1.5, so the pairs sit 1.5 and 3
    // away from the lead.
    const int k = (i + 1) / 2;
    const bool even = i % 2 == 0;
    const zkVector3 direction = GroundDirection(lead->m_v3Velocity);
    zkVector3 side;
    RotateVectorZAxis(side, direction, even ? kQuarterTurn : static_cast<u16>(-kQuarterTurn));
    zkVector3 position = lead->m_v3Position;
    zkVector3 velocity = lead->m_v3Velocity;
    const float along = d * static_cast<float>(k);
    switch (style) {
    case THROW_HORIZONTAL_LINE:
        position.x += side.x * along;
        position.y += side.y * along;
        break;
    case THROW_ARROW:
        // Equal steps sideways and backwards put each wing at 45 degrees behind the lead, which
        // forms the tip.
        position.x += (side.x - direction.x) * along;
        position.y += (side.y - direction.y) * along;
        break;
    case THROW_SURROUND:
    case THROW_SPREAD: {
        // These styles leave the position at the lead's and turn only the velocity. Five
        // surrounding objects head at 0, 72 and 144 degrees to both sides, an even ring; five
        // spreading ones head at 0, 36 and 72 degrees, a fan.
        const u16 step = static_cast<u16>(k * (style == THROW_SURROUND ? kSurroundStep : kSpreadStep));
        RotateVectorZAxis(velocity, velocity, even ? step : static_cast<u16>(-step));
        break;
    }
    default:
        break;
    }
    object->m_v3Position = position;
    if (object->m_pPhysicsObject != nullptr)
        object->m_pPhysicsObject->SetPosition(position, WORLD_COORDINATES);
    SetBodyVelocity(*object, velocity);
}

bool PowerupCreateAndThrow(cFielder* thrower, ePowerUpType kind, int count, MatchVillain* villain)
{
    const GameTweaks* tweaks = MatchTweaks();
    // The range test relies on the thrown kinds being the first six values of ePowerUpType, from
    // green puck to Fusebug.
    if (tweaks == nullptr || kind < POWERUP_GREEN_PUCK || kind > POWERUP_FUSEBUG)
        return true;
    const GameTweaks& g = *tweaks;

    // Size and exploder chances of the kind; the big chance is cumulative over the medium one.
    float medium = 0.0f;
    float big = 0.0f;
    float explode = 0.0f;
    float mine = 0.0f;
    if (PowerupBase::IsPuck(kind)) {
        medium = g.fPuckMediumChance;
        // One draw decides the size, so big is an upper limit. With a medium chance of 0.3 and a
        // big chance of 0.2, a draw below 0.3 is medium, one from 0.3 to below 0.5 is big and the
        // rest are small.
        big = medium + g.fPuckBigChance;
        explode = g.fPuckExplodeChance;
    } else if (kind == POWERUP_SLICK) {
        medium = g.fSlickMediumChance;
        big = medium + g.fSlickBigChance;
        explode = g.fSlickExplodeChance;
    } else {
        medium = g.fFusebugMediumChance;
        big = medium + g.fFusebugBigChance;
        mine = g.fFusebugMineChance;
    }
    if (thrower != nullptr) {
        const FielderTweaks* own = PowerupTweaksOf(thrower);
        // The fielder's own chance raises only the upper limit, so it takes its share from small
        // and leaves medium alone.
        big += own != nullptr ? own->fChanceForBig : 0.0f;
        const CustomPowerups custom = CurrentCustomPowerups();
        if (custom == CP_GIANT && count == 1) {
            // The draw is below 1, so a medium limit of 0 and a big limit of 1 always give big.
            // The explosive setting below is certain for the same reason.
            medium = 0.0f;
            big = 1.0f;
        }
        if (custom == CP_EXPLOSIVE)
            explode = 1.0f;
    } else {
        big += zkRandomf(g.fVorgathBigPowerupBoost, &zkDefaultSeed);
    }

    ePowerupSize size = POWERUP_SIZE_SMALL;
    bool exploder = false;
    eThrowStyle style = THROW_ARROW;
    if (count > 1) {
        // A group: every object small, none an exploder.
        style = kind == POWERUP_RED_PUCK ? THROW_SURROUND : ChoosePowerupThrowStyle(kind, RandomUnitBelowOne(), g);
    } else {
        exploder = RandomUnitBelowOne() < explode;
        const float r = RandomUnitBelowOne();
        size = r < medium ? POWERUP_SIZE_MEDIUM : r < big ? POWERUP_SIZE_BIG : POWERUP_SIZE_SMALL;
        // Applied after the draw, so it can only turn a single object into an exploder, never
        // back.
        if (thrower != nullptr && SidekickExploderKind(*thrower) == kind)
            exploder = true;
    }

    cFielder* target = nullptr;
    cTeam* targetTeam = nullptr;
    if (thrower != nullptr) {
        target = AsFielder(thrower->m_pPowerupTarget);
        targetTeam = thrower->m_pTeam != nullptr ? thrower->m_pTeam->GetOtherTeam() : nullptr;
    } else if (villain != nullptr) {
        target = villain->GetTarget();
        targetTeam = target != nullptr ? target->m_pTeam : nullptr;
        // A villain's single throw is never small; groups keep the small size.
        if (count <= 1 && size == POWERUP_SIZE_SMALL)
            size = POWERUP_SIZE_MEDIUM;
    }
    // The target team's fielders and which of them a red puck already homes on. Both stay empty
    // without a target team.
    cFielder* noted[4] = {};
    bool struck[4] = {};
    for (int f = 0; f < 4 && targetTeam != nullptr; ++f)
        noted[f] = targetTeam->GetFielder(f);
    const auto strike = [&noted, &struck](const cFielder* fielder) {
        for (int f = 0; f < 4; ++f)
            if (noted[f] != nullptr && noted[f] == fielder)
                struck[f] = true;
    };

    PowerupBase* lead = nullptr;
    for (int i = 0; i < count; ++i) {
        int slot = 0;
        // The search starts from 0 for every object, so each one must be stored in the table
        // before the next pass or its slot would be handed out twice. The slot also goes to the
        // object as its index.
        while (slot < kNumPowerupSlots && g_pPowerups[slot] != nullptr)
            ++slot;
        if (slot == kNumPowerupSlots)
            continue; // no free slot: this object is not made
        PowerupBase* object = NewPowerup(kind, target, PowerupBase::GetRadiusFor(kind, size), size,
                                         exploder || kind == POWERUP_FUSEBUG, slot);
        if (object == nullptr)
            continue;
        if (kind == POWERUP_FUSEBUG)
            static_cast<Fusebug*>(object)->mbIsMine = RandomUnitBelowOne() < mine;
        object->Init(thrower, villain);
        // The first object actually made becomes the lead, even if an earlier one failed.
        if (lead == nullptr) {
            lead = object;
            object->ThrowAt(thrower, villain);
        } else {
            PowerupThrowPosition(i, style, object, lead);
            if (kind == POWERUP_RED_PUCK) {
                // Each further red puck homes on a fielder of its own.
                strike(lead->m_pTarget);
                for (int f = 0; f < 4; ++f) {
                    // With the lead on fielder 2, the next red pucks take 0, 1 and 3. A fifth
                    // finds nobody left and keeps the common target. Only the target changes here;
                    // the launch direction stays that of the surround layout.
                    if (noted[f] != nullptr && !struck[f]) {
                        object->m_pTarget = noted[f];
                        struck[f] = true;
                        break;
                    }
                }
            }
        }
        g_pPowerups[slot] = object;
    }

    if (thrower != nullptr) {
        // Only a fielder's throw is announced, once for the whole group. The event data can be
        // null and is then left unfilled, and the target in it may be null too.
        if (PowerupUsedEventData* used = PostGameEvent<PowerupUsedEventData>(GE_POWERUP_USED)) {
            used->Type = kind;
            used->Thrower = thrower;
            used->Target = target;
        }
    }
    return true;
}

void PowerupBase::PreThrow(cFielder* thrower, MatchVillain* villain)
{
    zkVector3 position = m_v3Position;
    if (thrower != nullptr) {
        const s32 anim = thrower->m_nPowerupAnimID;
        // The throwing animation tells which hand holds the object; every animation other than the
        // two left ones uses the right hand.
        const bool left = anim == ANIM_THROW_POWERUP_LEFT || anim == ANIM_THROW_POWERUP_LEFT_BACK;
        position = thrower->GetJointPosition(left ? thrower->m_nLeftHandJointIndex : thrower->m_nRightHandJointIndex);
    } else if (villain != nullptr) {
        // The villain's object starts 2.5 in front of it at a fixed height of 1.2. With neither
        // thrower nor villain the object keeps its position.
        const zkVector3 ahead = AheadOf(villain->GetFacing(), 2.5f);
        const zkVector3& at = villain->GetPosition();
        position.Set(at.x + ahead.x, at.y + ahead.y, 1.2f);
    }
    m_v3Position = position;
    if (m_pPhysicsObject != nullptr)
        m_pPhysicsObject->SetPosition(position, WORLD_COORDINATES);
    // Clears any earlier motion; the launch velocity is set by ThrowAt.
    SetBodyVelocity(*this, zkVector3{});
}

void PowerupBase::ThrowAt(cFielder* thrower, MatchVillain* villain)
{
    // The old voice is stopped and its handle cleared before the activation sound, so the object
    // does not keep a handle to a stopped sound.
    StopPowerupInEffectSound(m_uVoiceID);
    m_uVoiceID = kPowerupSoundNone;
    PlayPowerupSound(m_eType, PWRUP_SOUND_ACTIVATE, m_v3Position, 100.0f);
    PlayThrowCrowdReaction(m_pTarget);

    const GameTweaks* tweaks = MatchTweaks();
    float speed = tweaks != nullptr ? KindSpeed(m_eType, *tweaks) : 0.0f;
    if (m_eType == POWERUP_SLICK && thrower != nullptr && m_pTarget != nullptr) {
        // A slick thrown forwards is carried by the runner's speed, one thrown backwards is not.
        const u16 toTarget =
            AngleOfXY(m_pTarget->m_v3Position.x - m_v3Position.x, m_pTarget->m_v3Position.y - m_v3Position.y);
        // Cutting the difference to s16 gives the shorter turn across the wrap: facing 65000 with
        // the target at 1000 yields 1536, not 64000. Widening to int before abs keeps -32768 in
        // range.
        const s16 turn = static_cast<s16>(static_cast<u16>(toTarget - thrower->m_aActualFacingDirection));
        const float off = static_cast<float>(std::abs(static_cast<int>(turn)));
        // Up to about 69 degrees off the facing, the runner's full speed is added; from about 176
        // degrees, none. Halfway, at 22250, half of it is added.
        speed = InterpolateRangeClamped(speed + thrower->m_fActualSpeed, speed, 12500.0f, 32000.0f, off);
    } else if (m_eType != POWERUP_SLICK && meSize == POWERUP_SIZE_BIG) {
        speed -= 1.0f;
    }

    zkVector3 velocity;
    if (m_pTarget != nullptr)
        velocity = PowerupInterceptVelocity(m_v3Position, speed, m_pTarget->m_v3Position, m_pTarget->m_v3Velocity,
                                            nullptr);
    else
        velocity = AheadOf(thrower != nullptr ? thrower->m_aActualFacingDirection
                                              : villain != nullptr ? villain->GetFacing() : 0,
                           speed);
    SetBodyVelocity(*this, velocity);
}

// Replaces the base launch completely instead of calling it, so it starts its own sound and crowd
// reaction and adds the upward speed.
void Fusebug::ThrowAt(cFielder* thrower, MatchVillain* villain)
{
    pMovementEmitter = PlayPowerupSound(POWERUP_FUSEBUG, PWRUP_SOUND_ACTIVATE, m_pPhysicsObject, 100.0f);
    // The handle is shared by all bombs, so a further throw while the voice still plays does not
    // start a second one.
    const bool anticipating = gFusebugAnticipationVoiceID != kPowerupSoundError &&
                              gFusebugAnticipationVoiceID != kPowerupSoundNone &&
                              g_matchSounds.IsSFXPlaying(static_cast<u32>(gFusebugAnticipationVoiceID));
    if (!anticipating) {
        const u32 voice =
            g_matchSounds.PlayType(MatchSoundPlayer::Crowd, CROWDSFX_EVENT_ANT_BIG, 100.0f, -1.0f, true, 100.0f);
        // The audio layer's error value is translated to the power-up one, which the test above
        // recognises as no voice playing.
        gFusebugAnticipationVoiceID =
            voice == PlatAudio::GetSndIDError() ? kPowerupSoundError : static_cast<PowerupSoundHandle>(voice);
    }
    PlayThrowCrowdReaction(m_pTarget);

    const GameTweaks* tweaks = MatchTweaks();
    const float speed = tweaks != nullptr ? tweaks->fFusebugSpeed : 0.0f;
    const float maxZ = tweaks != nullptr ? tweaks->fFusebugMaxZSpeed : 0.0f;
    zkVector3 velocity;
    if (m_pTarget != nullptr) {
        float t = 0.0f;
        velocity = PowerupInterceptVelocity(m_v3Position, speed, m_pTarget->m_v3Position, m_pTarget->m_v3Velocity, &t);
        // Up so that it comes down on the target's path at t, unless that needs more than the cap.
        const float gravity = m_pPhysicsObject != nullptr ? m_pPhysicsObject->m_Gravity : kPowerupBodyGravity;
        // Gravity is negative, so -0.5 * gravity * t brings the bomb back to its launch height at
        // t: with gravity -10 and t = 2 it rises at 10 and is level again after 2. The cap makes a
        // longer flight come down earlier. Without a meeting time the cap itself is used.
        velocity.z = t > 0.0f ? std::min(-0.5f * gravity * t, maxZ) : maxZ;
    } else {
        velocity = AheadOf(thrower != nullptr ? thrower->m_aActualFacingDirection
                                              : villain != nullptr ? villain->GetFacing() : 0,
                           speed);
        velocity.z = maxZ;
    }
    SetBodyVelocity(*this, velocity);
}
