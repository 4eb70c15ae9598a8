// The character and ball effect functions and the emitter update callbacks.
#include "global/src/triggers/CharacterEffects.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/effects/EmissionManager.h"
#include "global/src/ai/GameEventData.h"
#include "global/src/ai/MatchScene.h"
#include "global/src/ai/MatchSounds.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/cCharacter.h"
#include "global/src/ai/Goalie.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/cGame.h"
#include "global/src/ai/cTeam.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/pad/PadActions.h"
#include "global/src/physics/PhysicsAIBall.h"
#include "global/src/physics/PhysicsCharacter.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Animation ids the shot and touch sounds depend on.
constexpr s32 ANIM_RUN_WB_TURBO = 29;
// Upper end of the range 29-34 that EmitBallImpact treats as dribbling. The test compares numbers,
// so the ids between must stay running animations.
constexpr s32 ANIM_RUN_WB_TURBO_TURN_600 = 34;
constexpr s32 ANIM_PASS_RECEIVE_VOLLEY_IDLE_1200 = 56;
// Together with the next id this forms the range 61-63, which EmitBallImpact answers with the
// chest sound.
constexpr s32 ANIM_PASS_RECEIVE_VOLLEY_RUN_1200 = 61;
constexpr s32 ANIM_PASS_RECEIVE_VOLLEY_RUN_0900 = 63;
constexpr s32 ANIM_ONETIMER_AIR_RUN_1200 = 76;

// The electrocution flicker, shared by every electrocution effect.
u32 s_numUpdatesUntilNextToggle = 0;
// The state last given to whichever character was toggled, not a state per character.
bool s_isEffectOn = false;


// This and the helpers below read g_pBall on each call and stand in for a missing ball with false,
// the origin or null, so the effect functions also work without one.
bool BallPerfectPass()
{
    return g_pBall != nullptr && g_pBall->mbIsPerfectPass;
}
bool BallVolleyPass()
{
    return g_pBall != nullptr && g_pBall->mbIsVolleyPass;
}
bool BallPerfectShotRunning()
{
    return g_pBall != nullptr && g_pBall->IsShotTimerRunning() && g_pBall->mbIsPerfectShot;
}
zkVector3 BallPosition()
{
    return g_pBall != nullptr ? g_pBall->m_v3Position : zkVector3{};
}
PhysicsObject* BallPhysics()
{
    return g_pBall != nullptr ? g_pBall->m_pPhysicsBall : nullptr;
}

void Rumble(eRumbleActionPreset preset, const cCharacter* c)
{
    // The cast to cPlayer relies on the order of the class types: PLAYER and everything above it
    // must be a cPlayer. Other characters pass a null pad.
    cGlobalPad* pad = c->m_eClassType >= PLAYER ? static_cast<const cPlayer*>(c)->GetGlobalPad() : nullptr;
    BeginRumbleAction(preset, pad);
}

void PlayWorld(MatchSoundPlayer player, eWorldSFX sound, const zkVector3& position)
{
    Audio::SoundAttributes a;
    a.Init();
    a.SetSoundType(sound, true);
    // The sound gets a fixed position and does not move with its source, unlike PlayWorldOnBall,
    // which hands over the ball's physics object.
    a.UseStationaryPosVector(position);
    g_matchSounds.Play(player, a);
}

void PlayWorldOnBall(eWorldSFX sound)
{
    Audio::SoundAttributes a;
    a.Init();
    a.SetSoundType(sound, true);
    a.mp_PhysObj = BallPhysics();
    g_matchSounds.Play(MatchSoundPlayer::Stadium, a);
}

// The emitter belongs to no character and gets no update callback, so it stays where it is put.
// The result is null when none could be created.
EmissionController* Placed(const char* name, const zkVector3& position)
{
    EmissionController* e = EmissionManager::Create(fxGetGroup(name), 0);
    if (e != nullptr)
        e->m_vPosition = position;
    return e;
}

// The base of the character effects. The callback set here refreshes pose and animation controller
// but not position, so a position a caller writes afterwards stays. Callers that need the emitter
// to move replace the callback.
EmissionController* BoneAttached(cCharacter* c, const EffectsGroup* group)
{
    EmissionController* e = EmissionManager::Create(group, 0);
    if (e == nullptr)
        return nullptr;
    e->m_vVelocity = {0.0f, 0.0f, 1.0f};
    e->m_fGround = 0.02f;
    e->SetUpdateCallback(UpdateEmitterPoseFromCharacter);
    c->AttachEffect(e);
    return e;
}

EmissionController* BoneAttached(cCharacter* c, const char* name)
{
    return BoneAttached(c, fxGetGroup(name));
}

// Swaps in the callback that also copies position and velocity. It finds the character through
// m_uUserData, so the index has to be stored with it.
EmissionController* Following(cCharacter* c, const char* name)
{
    EmissionController* e = BoneAttached(c, name);
    if (e != nullptr) {
        e->m_uUserData = static_cast<u32>(c->GetCharacterIndex());
        e->SetUpdateCallback(UpdateEmitterFromCharacter);
    }
    return e;
}

// The emitter moves with the ball but stays attached to the character, which is why KillWindup
// ends it through the character.
EmissionController* BallFollowing(cCharacter* c, const char* name)
{
    EmissionController* e = BoneAttached(c, name);
    if (e != nullptr)
        e->SetUpdateCallback(UpdateEmitterFromBall);
    return e;
}

// Position at the ball, velocity of the player: where shot trails and the divot start.
void AtBallWithVelocityOf(EmissionController* e, const cCharacter* c)
{
    // Null is accepted so that the result of BoneAttached can be passed straight in.
    if (e != nullptr) {
        e->m_vPosition = BallPosition();
        e->m_vVelocity = c->m_v3Velocity;
    }
}

void StopWindupSounds(cCharacter* c)
{
    c->StopSFX(CHARSFX_SHOT_WINDUP);
    c->StopSFX(CHARSFX_EFFORTS_SHOT_WINDUP);
}

} // namespace

void UpdateEmitterFromBall(EmissionController* controller)
{
    zkVector3 position;
    zkVector3 velocity;
    // Asks the scene for the drawn ball instead of reading g_pBall. When there is none, the
    // emitter keeps its last position and velocity.
    if (g_matchScene.DrawnBall(&position, &velocity)) {
        controller->m_vPosition = position;
        controller->m_vVelocity = velocity;
    }
}

void UpdateEmitterPoseFromCharacter(EmissionController* controller)
{
    DrawnCharacter c;
    if (g_matchScene.GetDrawnCharacter(controller->m_uUserData, &c)) {
        controller->m_pPose = c.pose;
        controller->m_pAnimController = c.animController;
    }
}

void UpdateEmitterFromCharacter(EmissionController* controller)
{
    DrawnCharacter c;
    if (g_matchScene.GetDrawnCharacter(controller->m_uUserData, &c)) {
        controller->m_vPosition = c.position;
        controller->m_vVelocity = c.velocity;
        controller->m_pPose = c.pose;
        controller->m_pAnimController = c.animController;
    }
}

void UpdateEmitterFromCharacterIdxWithCoordSys(EmissionController* controller, u32 index)
{
    DrawnCharacter c;
    if (g_matchScene.GetDrawnCharacter(index, &c)) {
        // A full turn is 65536 units. A facing of 16384 becomes a quarter turn, direction (0, 1,
        // 0), and 32768 becomes (-1, 0, 0).
        const f32 angle = static_cast<f32>(c.facing) * (2.0f * 3.14159265358979f / 65536.0f);
        controller->m_vDirection = {std::cos(angle), std::sin(angle), 0.0f};
        controller->m_vPosition = c.position;
        controller->m_vVelocity = c.velocity;
        controller->m_pPose = c.pose;
        controller->m_pAnimController = c.animController;
    }
}

// Leaves the controller's animation controller as it was; the rest follows the character, without
// the direction.
void UpdateEmitterFromCharacterIdxWithoutAnimController(EmissionController* controller, u32 index)
{
    DrawnCharacter c;
    if (g_matchScene.GetDrawnCharacter(index, &c)) {
        controller->m_vPosition = c.position;
        controller->m_vVelocity = c.velocity;
        controller->m_pPose = c.pose;
    }
}

void EmitSlideTackleTrail(cCharacter* c)
{
    Following(c, "slide_tackle_trail");
}

void KillSlideTackleTrail(cCharacter* c)
{
    // The effect is found by name, so the string must match the one in EmitSlideTackleTrail.
    c->EndEffect("slide_tackle_trail");
}

void EmitTackleReact(cPlayer* p)
{
    Following(p, "tackle_react");
}

void EmitTackleImpact(cPlayer* p)
{
    Following(p, "tackle_impact");
    Rumble(eRP_SOLID_CONTACT, p);
}

void EmitBombLanding(cPlayer* p)
{
    p->Play3DSFX(CHARSFX_BODYFALL_BONECRUNCH, VECTORS, 100.0f);
    BoneAttached(p, "bomb_landing");
    Rumble(eRP_SHOT_CONTACT, p);
}

void EmitLanding(cPlayer* p)
{
    BoneAttached(p, "landing");
    Rumble(eRP_MEDIUM_CONTACT, p);
}

void EmitPullHeadOut(cPlayer* p)
{
    Following(p, "pull_head_out");
    p->Play3DSFX(CHARSFX_HEAD_POP, VECTORS, 100.0f);
    Rumble(eRP_MEDIUM_CONTACT, p);
}

void EmitChainBite(cFielder* f)
{
    // Placed at the spot of the bite and not attached, so it stays behind when the fielder moves.
    Placed("snapjaw_bite", f->m_v3Position);
    Rumble(eRP_SHOT_CONTACT, f);
}

void EmitAegis(cFielder* f)
{
    tDebugPrintManager::Print(DC_SOUND, "***EmitAegis()***\n");
    Following(f, "aegis");
    PowerupBase::PlayPowerupSound(POWERUP_AEGIS, PWRUP_SOUND_ACTIVATE, f->m_pPhysicsCharacter, 100.0f);
    f->Play3DSFX(CHARSFX_PWRUP_AEGIS_IN_EFFECT, PHYSOBJ, 100.0f);
    // Each player has one texturing slot. EmitFreeze writes it too, and KillAegis, EmitUnFreeze
    // and ElectrocutionFinishedCallback clear it, so the latest call decides what is shown.
    f->m_pEffectsTexturing = g_matchScene.GetEffectsTexturing(eFXTex_Aegis);
}

// Undoes what EmitAegis began: the in-effect sound, the attached effect and the texturing. It also
// plays the end sound and ends the blur.
void KillAegis(cFielder* f)
{
    tDebugPrintManager::Print(DC_SOUND, "***KillAegis()***\n");
    f->StopSFX(CHARSFX_PWRUP_AEGIS_IN_EFFECT);
    PowerupBase::PlayPowerupSound(POWERUP_AEGIS, PWRUP_SOUND_END, f->m_pPhysicsCharacter, 100.0f);
    f->KillEffect("aegis");
    f->EndBlur();
    f->m_pEffectsTexturing = nullptr;
}

void EmitTonic(cFielder* f)
{
    tDebugPrintManager::Print(DC_SOUND, "***EmitTonic()***\n");
    Following(f, "tonic");
    PowerupBase::PlayPowerupSound(POWERUP_TONIC, PWRUP_SOUND_ACTIVATE, f->m_pPhysicsCharacter, 100.0f);
    // Plays on the physics object until KillTonic stops it under the same sound id.
    f->Play3DSFX(CHARSFX_PWRUP_MUSH_IN_EFFECT, PHYSOBJ, 100.0f);
}

void KillTonic(cFielder* f)
{
    tDebugPrintManager::Print(DC_SOUND, "***KillTonic()***\n");
    f->StopSFX(CHARSFX_PWRUP_MUSH_IN_EFFECT);
    PowerupBase::PlayPowerupSound(POWERUP_TONIC, PWRUP_SOUND_END, f->m_pPhysicsCharacter, 100.0f);
    f->EndBlur();
}

void EmitDust(cPlayer* p, const char* name)
{
    Following(p, name);
    Rumble(eRP_SMALL_CONTACT, p);
}

namespace {
// With name "run" and prefix "a" it tries "a_run_grass", then the general "_run_grass". A null
// prefix means the plain name "run", without the grass ending.
const EffectsGroup* ComposedGroup(const char* name, const char* prefix)
{
    if (prefix == nullptr)
        return fxGetGroup(name);
    char composed[256];
    std::snprintf(composed, sizeof(composed), "%s_%s_grass", prefix, name);
    if (const EffectsGroup* g = fxGetGroup(composed))
        return g;
    // An empty prefix has already produced "_run_grass" above, so a second search would fail in
    // the same way.
    if (prefix[0] == '\0')
        return nullptr;
    std::snprintf(composed, sizeof(composed), "_%s_grass", name);
    return fxGetGroup(composed);
}
} // namespace

// Does the work of Following by hand, because the group comes from ComposedGroup and Following
// takes a name only.
void EmitTurbo(cPlayer* p, const char* name)
{
    EmissionController* e = BoneAttached(p, ComposedGroup(name, p->m_szEffectsName));
    if (e != nullptr) {
        e->m_uUserData = static_cast<u32>(p->GetCharacterIndex());
        e->SetUpdateCallback(UpdateEmitterFromCharacter);
    }
    Rumble(eRP_SMALL_CONTACT, p);
}

void EmitGeneric(cCharacter* c, const char* name, const char* prefix)
{
    // Keeps the pose callback, so unlike EmitTurbo the emitter's position is not updated from the
    // character.
    BoneAttached(c, ComposedGroup(name, prefix));
}

void EmitWindupAtCharacter(cCharacter* c, const char* name)
{
    g_matchSounds.Stop(MatchSoundPlayer::Crowd, CROWDSFX_EVENT_ANT_SMALL);
    BoneAttached(c, name);
}

void EmitWindupAtBall(cCharacter* c, const char* name)
{
    BallFollowing(c, name);
}

// The windup sound and the crowd's big anticipation started here are stopped by KillWindup under
// "shoot_to_score_windup".
void EmitShootToScoreWindup(cCharacter* c)
{
    BallFollowing(c, "shoot_to_score_windup");
    c->Play3DSFX(CHARSFX_SUPER_KICK_WINDUP, PHYSOBJ, 100.0f);
    Audio::SoundAttributes a;
    a.Init();
    a.SetSoundType(CROWDSFX_EVENT_ANT_BIG, true);
    g_matchSounds.Play(MatchSoundPlayer::Crowd, a);
}

void EmitShootToScoreJump(cCharacter* c)
{
    if (EmissionController* e = BoneAttached(c, "shoot_to_score_jump"))
        e->m_vPosition = c->m_v3Position;
}

void EmitShootToScoreHyperStrike(cFielder* f)
{
    if (EmissionController* e = BallFollowing(f, "shoot_to_score_hyper"))
        e->m_vPosition = BallPosition();
}

void EmitGoalieCatch(cPlayer* p, const char* name)
{
    if (EmissionController* e = BoneAttached(p, name))
        e->m_vPosition = BallPosition();
    if (g_pEventManager == nullptr)
        return;
    // The event is sent even if no emitter was created. Room for the payload is requested along
    // with the event, and Construct then builds the payload in it.
    if (Event* event = g_pEventManager->CreateValidEvent(GE_GOALIE_CATCH_EFFECT, sizeof(Event) + sizeof(GoalieSaveData)))
        event->Construct<GoalieSaveData>()->pGoalie = dynamic_cast<Goalie*>(p);
}

void EmitBallWallHit(const char* name)
{
    if (EmissionController* e = Placed(name, BallPosition()))
        e->m_vVelocity = {0.0f, 0.0f, 1.0f};
}

void EmitFreeze(cPlayer* p)
{
    p->Play3DSFX(CHARSFX_PUCK_FREEZE_HIT, VECTORS, 100.0f);
    Following(p, "freeze");
    Rumble(eRP_SHOT_CONTACT, p);
    p->m_pEffectsTexturing = g_matchScene.GetEffectsTexturing(eFXTex_Freeze);
}

void EmitUnFreeze(cPlayer* p)
{
    p->Play3DSFX(CHARSFX_PUCK_FREEZE_END, VECTORS, 100.0f);
    // The freeze effect and its texturing go before the unfreeze effect starts, so the two are not
    // shown together.
    p->KillEffect("freeze");
    p->m_pEffectsTexturing = nullptr;
    Following(p, "unfreeze");
    Rumble(eRP_MEDIUM_CONTACT, p);
}

void EmitDaze(cPlayer* p)
{
    Following(p, "dazed");
    p->Play3DSFX(CHARSFX_EFFORTS_DAZED, VECTORS, 100.0f);
}

void KillDaze(cPlayer* p)
{
    p->KillEffect("dazed");
}

void EmitElectrocutionExplosion(cCharacter* c)
{
    Following(c, "electrocution_explosion");
}

void EmitDivot(cPlayer* p)
{
    AtBallWithVelocityOf(BoneAttached(p, "divot"), p);
}

void EmitSolidRumble(cPlayer* p)
{
    Rumble(eRP_SHOT_CONTACT, p);
}

void EmitCameraFlash(const zkVector3& position)
{
    if (EmissionController* e = Placed("camera_flashes", position)) {
        // The flash stands still, and the low ground height matches the one BoneAttached uses.
        e->m_vVelocity = {};
        e->m_fGround = 0.02f;
    }
}

// Which sounds stop depends on the windup. The pass windup needs a perfect pass and ignores
// `stopSounds`, the shot windup obeys it, and the other two ignore it. IsPlayingEffect has to be
// asked before the effect is killed at the end.
void KillWindup(cCharacter* c, const char* name, bool stopSounds)
{
    if (std::strcmp(name, "ball_pass_windup") == 0) {
        if (BallPerfectPass() && c->IsPlayingEffect(name))
            StopWindupSounds(c);
    } else if (std::strcmp(name, "ball_shot_windup") == 0) {
        if (c->IsPlayingEffect(name) && stopSounds)
            StopWindupSounds(c);
    } else if (std::strcmp(name, "shoot_to_score_windup") == 0) {
        if (c->IsPlayingEffect(name)) {
            g_matchSounds.Stop(MatchSoundPlayer::Crowd, CROWDSFX_EVENT_ANT_BIG);
            c->StopSFX(CHARSFX_SUPER_KICK_WINDUP);
            StopWindupSounds(c);
            c->StopSFX(CHARSFX_GEN_STOS_JUMP);
            c->StopSFX(CHARSFX_GEN_STOS_FLOAT);
            // The captain has voice sounds of his own for the jump and the float, which are
            // stopped besides the general ones.
            if (c->IsCaptain()) {
                c->StopSFX(CHARSFX_EFFORTS_STS_JUMP_01);
                c->StopSFX(CHARSFX_EFFORTS_STS_FLOAT_01);
            }
        }
    } else if (std::strcmp(name, "ball_sts_windup") == 0) {
        StopWindupSounds(c);
    }
    // Runs for any name, so an effect without a case above is killed too, with no sound stopped.
    c->KillEffect(name);
}

void KillWindups(cCharacter* c)
{
    // Passes true, so the shot windup's sounds stop along with its effect.
    for (const char* name : {"ball_shot_windup", "ball_pass_windup", "ball_sts_windup", "shoot_to_score_windup"})
        KillWindup(c, name, true);
}

void KillBallShot(const char* name)
{
    // A volley pass is tested before a perfect one, in the same order as EmitBallPass, so the
    // sound stopped is the one that was started for a ball with both flags.
    if (BallVolleyPass())
        g_matchSounds.Stop(MatchSoundPlayer::Stadium, BALLSFX_PASS_VOLLEY_FLY);
    else if (BallPerfectPass())
        g_matchSounds.Stop(MatchSoundPlayer::Stadium, BALLSFX_PASS_PERFECT_FLY);
    g_matchSounds.Stop(MatchSoundPlayer::Stadium, BALLSFX_KICK_S2S_FLAME);
    // The shooter is not known here, so the effect is ended on every fielder. Goalies are passed
    // over.
    for (cCharacter* c : g_pCharacters) {
        if (c != nullptr && c->m_eClassType == FIELDER)
            c->EndEffect(name);
    }
}

// The type selects up to two emitters, the rumble and the kick sound. The trail marks where the
// ball was struck, while the glow travels with it. `silent` holds back the voice and the ball
// sounds but not the effects or the rumble.
void EmitBallShot(cPlayer* p, eBallShotEffectType type, cPlayer*, bool silent)
{
    EmissionController* trail = nullptr;
    EmissionController* glow = nullptr;
    eRumbleActionPreset rumble = eRP_MEDIUM_CONTACT;
    eWorldSFX shot = BALLSFX_KICK;
    auto blur = [&] {
        if (g_pBall != nullptr)
            g_pBall->InitiateBallBlur(type, nullptr);
    };
    switch (type) {
    case BALL_EFFECT_S2S_SUPER_SHOT:
        glow = BoneAttached(p, "shoot_to_score_shot");
        rumble = eRP_SHOOT_TO_SCORE_CONTACT;
        shot = BALLSFX_KICK_S2S_REG;
        break;
    case BALL_EFFECT_S2S_SHOT: {
        // A player without a team counts as side 0, and without the game info the team is invalid.
        const eTeamID team = GameInfoManager::Exists() ? GameInfoManager::Instance()->GetTeam(
                                                             static_cast<short>(p->m_pTeam != nullptr ? p->m_pTeam->m_nSide : 0))
                                                       : TEAM_INVALID;
        if (p->IsCaptain() || team == TEAM_MYSTERY) {
            char name[256];
            std::snprintf(name, sizeof(name), "%s_shoot_to_score_shot", GetTeamName(team));
            // When the team has no group of its own, glow stays null and the shot has no glow.
            if (const EffectsGroup* g = fxGetGroup(name))
                glow = BoneAttached(p, g);
        } else {
            glow = BoneAttached(p, "shoot_to_score_shot");
        }
        rumble = eRP_SHOOT_TO_SCORE_CONTACT;
        shot = BALLSFX_KICK_S2S_REG;
        break;
    }
    case BALL_EFFECT_PERFECT_SHOT:
        trail = BoneAttached(p, "ball_shot_perfect");
        glow = BoneAttached(p, "ball_shot_perfect_glow");
        rumble = eRP_SHOT_CONTACT;
        shot = BALLSFX_KICK_HARD;
        // The voice is skipped when the ball is already a perfect pass or a running perfect shot,
        // so it does not sound again on top of one.
        if (!BallPerfectPass() && !BallPerfectShotRunning() && g_pCurrentlyUpdatingCharacter != nullptr)
            g_pCurrentlyUpdatingCharacter->Play3DSFX(CHARSFX_EFFORTS_KICK_SUPER, VECTORS, 100.0f);
        blur();
        break;
    case BALL_EFFECT_PERFECT_PASS:
        trail = BoneAttached(p, "ball_pass_perfect");
        glow = BoneAttached(p, "ball_pass_perfect_glow");
        blur();
        p->PlayRandomCharDialogue(CHAR_DIALOGUE_WAVE, VECTORS, 100.0f, -1.0f);
        break;
    case BALL_EFFECT_ONETIMER_SHOT:
        trail = BoneAttached(p, "ball_shot_onetimer");
        rumble = eRP_SHOT_CONTACT;
        shot = BALLSFX_KICK_ONETIMER;
        blur();
        break;
    // A chip shot runs through all the steps below: divot, blur and the plain trail. A regular
    // shot has no divot, and an unlisted type gets the trail alone.
    case BALL_EFFECT_CHIP_SHOT:
        EmitDivot(p);
        [[fallthrough]];
    case BALL_EFFECT_REGULAR_SHOT:
        blur();
        [[fallthrough]];
    default:
        trail = BoneAttached(p, "ball_shot");
        break;
    }
    Rumble(rumble, p);

    if (p->m_eAnimID == ANIM_ONETIMER_AIR_RUN_1200)
        shot = BALLSFX_HEADER;
    // A perfect pass makes no kick sound here; EmitBallPass has its own sounds for passes.
    if (!BallPerfectPass() && !silent) {
        // The perfect shot is left out because its case above has its own voice sound.
        if (type != BALL_EFFECT_PERFECT_SHOT && p->m_eCharacterClass != MYSTERY) {
            p->StopPlayingRandomCharDialogue(CHAR_DIALOGUE_EXERT);
            p->PlayRandomCharDialogue(CHAR_DIALOGUE_KICK, VECTORS, 100.0f, -1.0f);
        }
        PlayWorld(MatchSoundPlayer::Stadium, shot, BallPosition());
        if (type == BALL_EFFECT_S2S_SUPER_SHOT || type == BALL_EFFECT_S2S_SHOT)
            PlayWorldOnBall(BALLSFX_KICK_S2S_FLAME);
    }
    AtBallWithVelocityOf(trail, p);
    if (glow != nullptr) {
        AtBallWithVelocityOf(glow, p);
        // Replaces the pose callback so that the glow moves with the ball. The trail keeps the
        // pose callback and stays at the point of contact.
        glow->SetUpdateCallback(UpdateEmitterFromBall);
    }
}

void EmitBallPass(cPlayer* p)
{
    if (EmissionController* e = BoneAttached(p, "ball_impact"))
        e->m_vPosition = BallPosition();
    // The volley case comes first, so a ball that is both volley and perfect gets the volley
    // sounds. The flying sounds are tied to the ball and the contact sound to the passer's
    // position.
    if (BallVolleyPass()) {
        PlayWorld(MatchSoundPlayer::Stadium, BALLSFX_PASS_VOLLEY, p->m_v3Position);
        PlayWorldOnBall(BALLSFX_PASS_VOLLEY_FLY);
    } else if (BallPerfectPass()) {
        PlayWorld(MatchSoundPlayer::Stadium, BALLSFX_PASS, p->m_v3Position);
        PlayWorldOnBall(BALLSFX_PASS_PERFECT_FLY);
    } else {
        PlayWorld(MatchSoundPlayer::Stadium, BALLSFX_PASS, p->m_v3Position);
    }
}

void EmitBallImpact(cPlayer* p, bool silent)
{
    // The volley's flying sound ends at the first touch, whether or not `silent` is set.
    if (BallVolleyPass())
        g_matchSounds.Stop(MatchSoundPlayer::Stadium, BALLSFX_PASS_VOLLEY_FLY);
    if (EmissionController* e = BoneAttached(p, "ball_impact")) {
        e->m_vPosition = BallPosition();
        e->m_vVelocity = g_pBall != nullptr ? g_pBall->m_v3Velocity : zkVector3{};
    }
    const s32 anim = p->m_eAnimID;
    // Animation 31 gives the dribble sound, 56 and 62 the chest sound, and 60 keeps this receive
    // sound.
    eWorldSFX sound = BALLSFX_PASS_RECEIVE;
    if (anim >= ANIM_RUN_WB_TURBO && anim <= ANIM_RUN_WB_TURBO_TURN_600)
        sound = BALLSFX_DRIBBLE;
    else if (anim == ANIM_PASS_RECEIVE_VOLLEY_IDLE_1200 ||
             (anim >= ANIM_PASS_RECEIVE_VOLLEY_RUN_1200 && anim <= ANIM_PASS_RECEIVE_VOLLEY_RUN_0900))
        sound = BALLSFX_CHEST;
    // A goalie's touch makes no sound here but still shows the impact and rumbles.
    if (p->m_eClassType == FIELDER && !silent)
        PlayWorld(MatchSoundPlayer::Stadium, sound, p->m_v3Position);
    Rumble(eRP_SMALL_CONTACT, p);
}

void CharacterElectrocutionEffect(cCharacter* c, const zkVector3& position, const zkVector3& direction)
{
    const u32 index = static_cast<u32>(c->GetCharacterIndex());
    // Sounds start only while the fence effect is not yet playing for this character, so repeated
    // contact does not restart them.
    if (!EmissionManager::IsPlaying(index, fxGetGroup("electric_fence_character"))) {
        if (c->IsTrackingSFX(CHARSFX_ELECTROCUTED))
            c->StopSFX(CHARSFX_ELECTROCUTED);
        c->Play3DSFX(CHARSFX_ELECTROCUTED, VECTORS, 100.0f);
        c->PlayRandomCharDialogue(CHAR_DIALOGUE_ELECTROCUTE, VECTORS, 100.0f, 0.3f);
    }
    if (EmissionController* e = BoneAttached(c, "electrocution")) {
        // Both callbacks below find their character through this index.
        e->m_uUserData = index;
        e->SetFinishedCallback(ElectrocutionFinishedCallback);
        e->SetUpdateCallback(ElectrocutionUpdateCallback);
    }
    g_matchScene.EmitFenceCharacterEffect(position, direction, index);
}

void ElectrocutionUpdateCallback(EmissionController* controller)
{
    const u32 index = controller->m_uUserData;
    // As an unsigned number a negative index becomes very large, so this one comparison rejects
    // both ends of the range.
    if (index >= static_cast<u32>(kNumCharacters) || g_pCharacters[index] == nullptr)
        return;
    UpdateEmitterFromCharacter(controller);
    // If 3 is drawn, the next three updates count down to 0 and the fourth toggles. The counter is
    // shared, so two electrocution emitters use it up twice as fast.
    if (s_numUpdatesUntilNextToggle == 0) {
        g_pCharacters[index]->SetElectrocutionTextureEnabled(!s_isEffectOn);
        s_isEffectOn = !s_isEffectOn;
        s_numUpdatesUntilNextToggle = zkRandom(sNumUpdatesBetweenElectrocutionToggles, &zkDefaultSeed);
    } else {
        --s_numUpdatesUntilNextToggle;
    }
}

void ElectrocutionFinishedCallback(EmissionController* controller)
{
    const u32 index = controller->m_uUserData;
    // The effect can end in either half of the flicker, so the texturing is cleared whatever the
    // last toggle was.
    if (index < static_cast<u32>(kNumCharacters) && g_pCharacters[index] != nullptr)
        g_pCharacters[index]->m_pEffectsTexturing = nullptr;
}

void ResetElectrocutionFlicker()
{
    // With the count at 0 and the state off, the first update of the next electrocution switches
    // the texture on at once.
    s_numUpdatesUntilNextToggle = 0;
    s_isEffectOn = false;
}
