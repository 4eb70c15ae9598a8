// The match's listener on the game-event bus: it turns contacts, power-up hits, fouls, awards, the kick-off and the
// clock events into calls on the players, the ball, the teams and the match. It keeps no state of its own.
#include "global/src/ai/AIEventHandler.h"

#include "engine/global/src/clock/zkClock.h"
#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/effects/EffectsGroup.h"
#include "engine/global/src/effects/EmissionManager.h"
#include "global/src/ai/CharacterSounds.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/GameTweaks.h"
#include "global/src/ai/MatchHazards.h"
#include "global/src/ai/MatchScene.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/cGame.h"
#include "global/src/ai/cTeam.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/physics/PhysicsCharacter.h"
#include "global/src/triggers/CharacterEffects.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// Each event enters through AIEventHandler, which switches on its id, asks GetGameEventData for
// the typed payload where one is needed, and then calls the objects named in it or passes it to
// one of the helpers above it. Some handlers post further events: a kick-off can post
// GE_PLAY_STARTS, whose own case here moves the match into gameplay, and power-up hits post
// GE_POWERUP_STATS. The ball, the match and the two teams are reached through the globals g_pBall,
// g_pGame and g_pTeams, which may be null and are tested before use.
bool sbElectricFenceDebug = false;

namespace {

constexpr float kRunToLocationSeconds = 999999.875f; // a cut-scene's run lasts until something else comes
constexpr float kMagnusSpinKept = 0.6f;              // share of a curving ball's spin left after a body contact
// The owner value of the electric fence's effects on the ball; a power-up's is its registry reference with the
// top bit set (character indices are small).
constexpr u32 kBallFenceOwner = 0x0BA11000u;

// A true result also means g_pGame is not null, so BombBlast and the clock restart use it without
// a test of their own.
bool InPlay()
{
    return g_pGame != nullptr &&
           (g_pGame->m_eGameState == cGame::GS_GAMEPLAY || g_pGame->m_eGameState == cGame::GS_OVERTIME);
}

// Goes by the class tag: a goalkeeper or fielder passes, a null pointer or a plain CHARACTER gives
// null. Callers therefore need one test for both cases.
cPlayer* AsPlayer(cCharacter* c)
{
    return c != nullptr && c->m_eClassType != CHARACTER ? static_cast<cPlayer*>(c) : nullptr;
}

// Stricter than AsPlayer: a goalkeeper gives null too, so puck, freeze, slick and fragment
// contacts do nothing to one here.
cFielder* AsFielder(cCharacter* c)
{
    return c != nullptr && c->m_eClassType == FIELDER ? static_cast<cFielder*>(c) : nullptr;
}

// Slot 3 with serial 7 gives 0x80030007. The serial is not masked, so it must fit in 16 bits to
// stay apart from the slot. The ball's owner value has its top bit clear and cannot equal any
// result.
u32 PowerupFenceOwner(const PowerupRef& ref)
{
    return 0x80000000u | (static_cast<u32>(ref.mSlot) << 16) | ref.mSerial;
}

// Event 70: the statistics count a power-up hit by the thrower.
void PostPowerupHit(cFielder* thrower, int padID)
{
    // The fields are written after the post, through the pointer it returns, so listeners must run
    // later than this call to see them. On a null return there is no record to fill.
    if (CollisionPowerupStatsData* d = PostGameEvent<CollisionPowerupStatsData>(GE_POWERUP_STATS)) {
        d->pThrower = thrower;
        d->nThrowerPadID = padID;
    }
}

// A hit by an opponent's power-up counts for its thrower.
void CountHit(cPlayer* victim, cFielder* thrower, int padID)
{
    // A power-up with no thrower counts for nobody, and neither does one thrown by the victim's
    // own side.
    if (thrower != nullptr && !victim->IsOnSameTeam(thrower))
        PostPowerupHit(thrower, padID);
}

// A large power-up's hit sounds on the fielder it hit.
void PlayHitSound(cFielder* victim, ePowerUpType kind)
{
    PowerupBase::PlayPowerupSound(kind, PWRUP_SOUND_HIT, victim->m_pPhysicsCharacter, 100.0f);
}

// Event 9: the kick-off whistle. A computer-controlled kicker passes to a sidekick and play starts; a human one
// kicks off when its player does (the fielder starts play itself); with no kicker, play starts at once.
void KickOff()
{
    if (g_pBall == nullptr)
        return;
    cFielder* kicker = g_pBall->GetOwnerFielder();
    if (kicker == nullptr) {
        PostGameEvent(GE_PLAY_STARTS);
        return;
    }
    // A kicker with a controller only gets its wait time set here; no start event is posted on
    // this path.
    if (kicker->m_pController != nullptr) {
        kicker->SetKickOffWaitTime();
        return;
    }
    // Index 0 is never drawn. The cap matters only if zkRandom returns its bound: 0 gives 1, 2
    // gives 3, and 3 would still give 3.
    const int index = std::min(static_cast<int>(zkRandom(3, &zkDefaultSeed)) + 1, 3);
    cPlayer* receiver = kicker->m_pTeam != nullptr ? kicker->m_pTeam->GetPlayer(index) : nullptr;
    kicker->InitActionPass(receiver, false, true);
    PostGameEvent(GE_PLAY_STARTS);
    // Cleared only after the computer's kick; the other two paths leave the flag as it was.
    kicker->mbCanKickoff = false;
}

// Event 6: a cut-scene sends each fielder of both sides to its position.
void RunToPositions(const CharacterDirectionData& d)
{
    for (int side = 0; side < 2; ++side) {
        const zkVector3* positions = side == 0 ? d.home : d.away;
        const cTeam* team = g_pTeams[side];
        // A side whose positions are null stays where it is, so one event can move a single team.
        if (positions == nullptr || team == nullptr)
            continue;
        // Each positions array must hold at least four entries, matched to the fielders by index;
        // a missing fielder leaves its entry unused.
        for (int i = 0; i < 4; ++i) {
            cFielder* f = team->GetFielder(i);
            if (f == nullptr)
                continue;
            FuzzyVariant where;
            where.SetVector(positions[i]);
            // A fielder already running takes the new target directly. One busy with another
            // action gets it queued behind that action.
            if (f->IsRunning())
                f->InitDesire(FIELDERDESIRE_RUN_TO_LOCATION, 0.5f, kRunToLocationSeconds, where, fvNotSet);
            else
                f->QueueDesire(FIELDERDESIRE_RUN_TO_LOCATION, kRunToLocationSeconds, where, fvNotSet);
        }
    }
}

// Event 11: an interception makes both teams choose marks and roles again at once.
void BallReceived(const ReceiveBallData& d)
{
    // The passer is taken from the ball, not from the event, so the comparison holds only while
    // the previous owner is still the one who passed.
    const cPlayer* passer = g_pBall != nullptr ? g_pBall->m_pPrevOwner : nullptr;
    // A ball received from the receiver's own side is an ordinary pass and leaves both timers
    // alone.
    if (d.pReceiver == nullptr || d.pReceiver->IsOnSameTeam(passer))
        return;
    for (cTeam* team : g_pTeams) {
        if (team == nullptr)
            continue;
        team->mtMarkTimer.SetSeconds(0.0f);
        team->mtRoleTimer.SetSeconds(0.0f);
    }
}

// Event 38: a bomb goes off at L with radius R.
void BombBlast(const CollisionFusebugData& d)
{
    if (!InPlay())
        return;
    const zkVector3& at = d.v3ExplosionLocation;
    const float radius = d.fExplosionRadius;
    // The reference for the impact's scale: a blast of radius 6 against a tuned 4 passes 1.5.
    // Without tweaks, or with a tuned radius of zero or less, the scale is 1.
    const float tuned = g_pGame->m_pGameTweaks != nullptr ? g_pGame->m_pGameTweaks->fPowerupExplosionRadius : 0.0f;
    for (const cTeam* team : g_pTeams) {
        if (team == nullptr)
            continue;
        for (int i = 0; i < 4; ++i) {
            cFielder* f = team->GetFielder(i);
            // The thrower is never hit by his own bomb.
            if (f == nullptr || f->IsInvincible() || !f->CanBeBlownUp() || f == d.pThrower)
                continue;
            // Distance is measured from the animated joint where the pose is available, since the
            // body can be away from the character's position; otherwise the position itself
            // serves.
            const zkVector3 root =
                f->m_nBip01JointIndex >= 0 && f->m_pPoseAccumulator != nullptr ? f->GetJointPosition(f->m_nBip01JointIndex)
                                                                                : f->m_v3Position;
            const float dx = root.x - at.x, dy = root.y - at.y, dz = root.z - at.z;
            // The distance includes height and the edge is outside: with radius 5, an offset of
            // (3, 0, 4) is exactly 5 and misses. Written as a negation, the test also skips a
            // distance that is not a number.
            if (!(std::sqrt(dx * dx + dy * dy + dz * dz) < radius))
                continue;
            // Read before the impact is applied, because the impact may itself put the fielder
            // down and a fresh hit would then look like one on a fallen player.
            const bool wasDown = f->IsFallenDown(0.0f);
            // Stays true for an ordinary bomb; only the freeze callback can report that the hit
            // did not take.
            bool hit = true;
            if (d.bIsFreezeBomb)
                hit = f->CollideWithFreezeCallback();
            else
                f->SetBombImpactTime(at, tuned > 0.0f ? radius / tuned : 1.0f);
            // A fielder who was already down still takes the blast but adds nothing to the
            // thrower's statistics.
            if (d.pThrower != nullptr && !wasDown && hit)
                PostPowerupHit(d.pThrower, d.nThrowerPadID);
        }
        // After each team's fielders, so twice per blast: both calls are repeatable within the step.
        g_pGame->BlowUpPowerups(at, radius);
        g_matchScene.TriggerExplosions(at, radius);
    }
}

// Event 39: the ball hit a post or the crossbar.
void BallHitsPost(const CollisionBallGoalpostData& d)
{
    if (g_pBall == nullptr)
        return;
    const cBall& ball = *g_pBall;
    const bool shotInFlight = ball.IsShotTimerRunning();
    // The fallback, kept unless a branch below finds a better name. A perfect shot is tested first
    // and so wins over a shoot-to-score shot.
    char name[64] = "ball_impact";
    if (shotInFlight && ball.mbIsPerfectShot) {
        std::snprintf(name, sizeof(name), "perfect_shot_catch");
    } else if (shotInFlight && ball.mbIsShootToScoreShot && ball.m_pPrevOwner != nullptr &&
               ball.m_pPrevOwner->m_eClassType == FIELDER && ball.m_pPrevOwner->m_pTeam != nullptr &&
               GameInfoManager::Exists()) {
        // The side's own catch effect; without a chosen team the default one.
        const eTeamID team =
            GameInfoManager::Instance()->GetTeam(static_cast<short>(ball.m_pPrevOwner->m_pTeam->m_nSide));
        const char* teamName = team != TEAM_INVALID ? GetTeamName(team) : nullptr;
        // A missing or empty team name keeps the fallback, so no group name beginning with a bare
        // underscore is looked up.
        if (teamName != nullptr && teamName[0] != '\0')
            std::snprintf(name, sizeof(name), "%s_shoot_to_score_catch", teamName);
    }
    // When no emission controller is returned the effect is dropped, but the ball still reacts
    // below.
    if (EmissionController* e = EmissionManager::Create(fxGetGroup(name), 0))
        e->m_vPosition = d.v3CollisionPosition;
    // The post counts as a wall for the ball. This comes last, after the shot flags that choose
    // the effect have been read.
    g_pBall->CollideWithWallCallback();
}

// Events 48 to 50: fouls and awards fill the team's power-up meter.
void FillMeter(const cFielder* f, float worth)
{
    // Only a positive worth passes, so a foul or award can never lower the meter.
    if (f != nullptr && f->m_pTeam != nullptr && worth > 0.0f)
        f->m_pTeam->IncrementPowerupMeter(worth);
}

} // namespace

// The second argument is ignored. A break inside a nested if leaves the whole switch, which is how
// the cases drop a payload with missing objects; ids without a case do nothing.
void AIEventHandler(Event* event, void*)
{
    if (event == nullptr)
        return;
    switch (event->m_uEventID) {
    case GE_PRESENTATION_ENDED:
        // Goes through the fielders only, up to four a side; goalkeepers are not reached.
        for (const cTeam* team : g_pTeams)
            if (team != nullptr)
                for (int i = 0; i < 4; ++i)
                    if (cFielder* f = team->GetFielder(i))
                        f->m_pCharacterSFX->StopMovementLoop();
        break;
    case GE_GOAL_SCORED:
        // The payload must be present but its contents are not used. Both teams must exist before
        // any controlled player has its pad taken away.
        if (GetGameEventData<GoalScoredData>(event) != nullptr && g_pTeams[0] != nullptr && g_pTeams[1] != nullptr)
            for (cTeam* team : g_pTeams)
                for (cPlayer* p : team->m_pPlayers)
                    if (p != nullptr && p->m_pController != nullptr)
                        p->SetAIPad(nullptr);
        break;
    case GE_CHARACTER_DIRECTION:
        if (const auto* d = GetGameEventData<CharacterDirectionData>(event))
            RunToPositions(*d);
        break;
    case GE_KICKOFF_READY:
        KickOff();
        break;
    case GE_PLAY_STARTS:
        if (g_pGame != nullptr)
            g_pGame->ChangeGameState(cGame::GS_GAMEPLAY);
        break;
    case GE_BALL_RECEIVED:
        if (const auto* d = GetGameEventData<ReceiveBallData>(event))
            BallReceived(*d);
        break;
    case GE_PASS:
        GetGameEventData<PassBallData>(event);
        break;
    case GE_SHOT:
        GetGameEventData<ShotAtGoalData>(event);
        break;
    case GE_COLLISION_PLAYER_WALL:
        if (const auto* d = GetGameEventData<CollisionPlayerWallData>(event)) {
            cPlayer* p = AsPlayer(d->pPlayer);
            if (p == nullptr)
                break;
            p->CollideWithWallCallback(d);
            if (sbElectricFenceDebug && p->m_eClassType != GOALIE) {
                // A copy, so that raising the effect by the height offset leaves the event's own
                // position unchanged.
                zkVector3 at = d->position;
                at.z += sfElectrocutionHeightOffset;
                CharacterElectrocutionEffect(p, at, d->normal);
            }
        }
        break;
    case GE_COLLISION_BALL_WALL:
        if (const auto* d = GetGameEventData<CollisionBallWallData>(event)) {
            if (d->pBall == nullptr)
                break;
            // Only shots get the catch effect; the wall callback and the fence effect below run
            // for every ball contact.
            if (d->bIsShot)
                EmitBallWallHit(d->bIsPerfect ? "perfect_shot_catch" : "goalie_catch");
            d->pBall->CollideWithWallCallback();
            g_matchScene.EmitFenceBallEffect(d->position, d->normal, kBallFenceOwner);
        }
        break;
    case GE_COLLISION_POWERUP_WALL:
        if (const auto* d = GetGameEventData<CollisionPowerupWallData>(event)) {
            // The same owner serves the test and the effect. The test has to come first: once the
            // new spark was emitted, it would silence its own bounce sound.
            const u32 owner = PowerupFenceOwner(d->pPowerup.powerup);
            // One bounce sound per fence spark: none while this power-up's spark still plays.
            if (!EmissionManager::IsPlaying(owner, fxGetGroup("electric_fence")))
                PowerupBase::PlayPowerupSound(d->pPowerup.eType, PWRUP_SOUND_BOUNCE_WALL, d->position, 100.0f);
            g_matchScene.EmitFenceBallEffect(d->position, d->normal, owner);
        }
        break;
    case GE_COLLISION_BALL_GROUND:
        if (const auto* d = GetGameEventData<CollisionBallGroundData>(event)) {
            // Ground contacts matter only for a volley pass or a shot; an ordinary bounce ends
            // here.
            if (d->pBall == nullptr || !(d->pBall->mbIsVolleyPass || d->bIsShot))
                break;
            d->pBall->CollideWithGroundCallback();
            EmitBallWallHit(d->bIsShot ? "perfect_shot_catch" : "goalie_catch");
        }
        break;
    case GE_COLLISION_PLAYER_PLAYER:
        // Only the first player is called. The callback receives the whole record, not const, so
        // it can reach the second player and change the data.
        if (auto* d = GetGameEventData<CollisionPlayerPlayerData>(event))
            if (cPlayer* p = AsPlayer(d->pPlayer1))
                p->CollideWithCharacterCallback(d);
        break;
    case GE_COLLISION_PLAYER_BALL:
        if (const auto* d = GetGameEventData<CollisionPlayerBallData>(event)) {
            cPlayer* p = AsPlayer(d->pPlayer);
            if (p == nullptr || d->pBall == nullptr)
                break;
            p->CollideWithBallCallback(d->pBall);
            d->pBall->CollideWithCharacterCallback(p);
            // Comes after both callbacks, so the scaling applies to whatever spin they left on the
            // ball.
            if (PhysicsAIBall* body = d->pBall->m_pPhysicsBall; body != nullptr && body->m_bUseMagnusEffect) {
                zkVector3 spin;
                body->GetAngularVelocity(&spin);
                // All three components shrink alike, so the spin's axis is kept: a spin of 10
                // becomes 6, and 3.6 after a second contact.
                body->SetAngularVelocity({{{spin.x * kMagnusSpinKept, spin.y * kMagnusSpinKept,
                                            spin.z * kMagnusSpinKept}}});
            }
        }
        break;
    case GE_COLLISION_PLAYER_SHOOT_TO_SCORE_BALL:
        if (const auto* d = GetGameEventData<CollisionPlayerShootToScoreBallData>(event)) {
            // The previous owner is required because it is both the hitter passed on and the point
            // the direction is measured from.
            if (d->pBall == nullptr || d->pFielder == nullptr || d->pBall->m_pPrevOwner == nullptr)
                break;
            const zkVector3& from = d->pBall->m_pPrevOwner->m_v3Position;
            const zkVector3& to = d->pBall->m_v3Position;
            // The direction runs from the shooter to the ball in the ground plane: a shooter at
            // (2, 1) and a ball at (5, 5) give 3 and 4. Height is ignored.
            d->pFielder->InitActionHitReact(d->pBall->m_pPrevOwner, AngleOfXY(to.x - from.x, to.y - from.y), false);
        }
        break;
    case GE_COLLISION_PLAYER_PUCK:
        if (const auto* d = GetGameEventData<CollisionPlayerPuckData>(event)) {
            cFielder* f = AsFielder(d->pPlayer);
            // The callback tells whether the hit took effect; if not, there is neither sound nor
            // statistics.
            if (f != nullptr &&
                f->CollideWithPuckCallback(d->pPowerup.eSize, d->v3CollisionLocation, d->v3CollisionVelocity)) {
                // The one named type sounds at any size, the others only when big.
                if (d->pPowerup.eSize == POWERUP_SIZE_BIG || d->pPowerup.eType == POWERUP_BARBO_PUCK)
                    PlayHitSound(f, d->pPowerup.eType);
                CountHit(f, d->pPowerup.pThrower, d->pPowerup.nThrowerPadID);
            }
        }
        break;
    case GE_COLLISION_PLAYER_FREEZE:
        if (const auto* d = GetGameEventData<CollisionPlayerFreezeData>(event)) {
            cFielder* f = AsFielder(d->pPlayer);
            if (f != nullptr && f->CollideWithFreezeCallback()) {
                if (d->pPowerup.eSize == POWERUP_SIZE_BIG)
                    PlayHitSound(f, d->pPowerup.eType);
                CountHit(f, d->pPowerup.pThrower, d->pPowerup.nThrowerPadID);
            }
        }
        break;
    case GE_COLLISION_PLAYER_SLICK:
        if (const auto* d = GetGameEventData<CollisionPlayerSlickData>(event)) {
            cFielder* f = AsFielder(d->pPlayer);
            // This event carries its thrower directly, not inside a power-up record, and no hit
            // sound is played here.
            if (f != nullptr && f->CollideWithSlickCallback(d->v3CollisionLocation))
                CountHit(f, d->pThrower, d->nThrowerPadID);
        }
        break;
    case GE_COLLISION_FUSEBUG:
        if (const auto* d = GetGameEventData<CollisionFusebugData>(event))
            BombBlast(*d);
        break;
    case GE_COLLISION_BALL_GOALPOST:
        if (const auto* d = GetGameEventData<CollisionBallGoalpostData>(event))
            BallHitsPost(*d);
        break;
    case GE_COLLISION_CHAIN_PLAYER:
        if (const auto* d = GetGameEventData<CollisionChainPlayerData>(event)) {
            if (d->pFielder == nullptr || d->pChain == nullptr)
                break;
            d->pFielder->CollideWithChainCallback(d->pChain);
            // A chain that has caught its target looks for another, given that fielder's team;
            // hitting a bystander leaves its target as it was.
            if (d->pChain->GetTarget() == d->pFielder)
                d->pChain->FindTarget(d->pFielder->m_pTeam);
        }
        break;
    case GE_COLLISION_VORGATH_PLAYER:
        if (const auto* d = GetGameEventData<CollisionVorgathPlayerData>(event)) {
            // A fielder already on the ground is ignored altogether: no reaction, no new target
            // and no dialogue.
            if (d->pFielder == nullptr || d->pVorgath == nullptr || d->pFielder->IsFallenDown(0.0f))
                break;
            d->pFielder->CollideWithVorgathCallback(d->pVorgath);
            // As with the chain, a new target is sought only when the fielder hit was the current
            // one.
            if (d->pVorgath->GetTarget() == d->pFielder)
                d->pVorgath->FindTarget();
            d->pVorgath->PlayRandomCharDialogue(CHAR_DIALOGUE_HIT, 100.0f);
        }
        break;
    case GE_COLLISION_EXPLOSION_FRAGMENT_PLAYER:
        if (const auto* d = GetGameEventData<CollisionExplosionFragmentPlayerData>(event))
            if (cFielder* f = AsFielder(d->pPlayer))
                f->CollideWithSidelineFragmentCallback(d->v3CollisionLocation, d->v3CollisionVelocity);
        break;
    case GE_FOUL_ON_CARRIER:
    case GE_FOUL_OFF_BALL:
        // Both kinds of foul pay the side of the player who was fouled.
        if (const auto* d = GetGameEventData<PenaltyData>(event))
            FillMeter(d->pFoulee, d->fPenaltyWorth);
        break;
    case GE_POWERUP_AWARD:
        if (const auto* d = GetGameEventData<PowerupData>(event))
            FillMeter(d->pAwarder, d->fAwardWorth);
        break;
    case GE_SHOOT_TO_SCORE_BEGINS:
    case GE_SLOW_MOTION_STARTS:
        // The stop does not look at the match state, whereas the restart below does.
        if (g_pGame != nullptr)
            g_pGame->m_pGameClock->Stop();
        break;
    case GE_SHOOT_TO_SCORE_OVER:
    case GE_PERFECT_PASS_OVER:
        // A slow motion that ends after a goal leaves the clock stopped.
        if (InPlay())
            g_pGame->m_pGameClock->Start();
        break;
    default:
        break;
    }
}
