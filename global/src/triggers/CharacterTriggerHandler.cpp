// The character trigger handler.
#include "global/src/triggers/CharacterTriggerHandler.h"

#include "engine/global/src/sanim/PoseAccumulator.h"
#include "engine/global/src/sanim/SAnim.h"
#include "engine/global/src/sanim/SAnimController.h"
#include "engine/global/src/triggers/AnimTagScriptInterpreter.h"
#include "global/src/ai/GameEventData.h"
#include "global/src/ai/MatchSounds.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/cAnimInventory.h"
#include "global/src/ai/cCharacter.h"
#include "global/src/ai/Goalie.h"
#include "global/src/ai/Fielder.h"
#include "global/src/pad/PadActions.h"
#include "global/src/triggers/CharacterEffects.h"

namespace {

// Class types at or above PLAYER are treated as cPlayer, which is what makes the cast valid;
// anything below gets null. The gates below read a non-null pad as human control, so null also
// covers a player whose own pad is null.
cGlobalPad* PadOf(const cCharacter* c)
{
    return c->m_eClassType >= PLAYER ? static_cast<const cPlayer*>(c)->GetGlobalPad() : nullptr;
}

// Without a ball nobody counts as its owner, so callers need no ball check of their own.
bool IsBallOwner(const cCharacter* c)
{
    return g_pBall != nullptr && g_pBall->m_pOwner == c;
}

// Computer-controlled characters away from the ball make no footsteps.
bool FootstepGate(const cCharacter* c)
{
    return g_pBall == nullptr || PadOf(c) != nullptr || IsBallOwner(c);
}

// Unlike FootstepGate, this stays closed when there is no ball: a character without a pad is then
// refused here but let through there.
bool OwnerOrHumanGate(const cCharacter* c)
{
    return IsBallOwner(c) || PadOf(c) != nullptr;
}

void Char3D(cCharacter* c, eCharSFX sound, PosUpdateMethod method = VECTORS)
{
    c->Play3DSFX(sound, method, 100.0f);
}

void Voice(cCharacter* c, CharDialogueType type)
{
    c->PlayRandomCharDialogue(type, VECTORS, 100.0f, -1.0f);
}

// The position is handed over once as a stationary point, so the sound does not follow a character
// that moves on.
void CharAt(cCharacter* c, eCharSFX sound, const zkVector3& position, u32 classType = 0)
{
    Audio::SoundAttributes a;
    a.Init();
    a.SetSoundType(sound, true);
    a.UseStationaryPosVector(position);
    a.me_ClassType = static_cast<Audio::eClassType>(classType);
    c->PlaySFX(a);
}

// Goes through the stadium's sound player, not the character's own; the character supplies only
// the position.
void World(const cCharacter* c, eWorldSFX sound)
{
    Audio::SoundAttributes a;
    a.Init();
    a.SetSoundType(sound, true);
    a.UseStationaryPosVector(c->m_v3Position);
    g_matchSounds.Play(MatchSoundPlayer::Stadium, a);
}

void Rumble(const cCharacter* c, eRumbleActionPreset preset)
{
    BeginRumbleAction(preset, PadOf(c));
}

// The translation of the head joint's matrix; the character's position when it has no such joint.
zkVector3 HeadPosition(const cCharacter* c)
{
    const cPoseAccumulator* pose = c->m_pPoseAccumulator;
    // A negative index means no head joint, and the pose must be known to exist before its node
    // count is read, so the order of these tests matters.
    if (pose == nullptr || c->m_nHeadJointIndex < 0 || c->m_nHeadJointIndex >= pose->GetNumNodes())
        return c->m_v3Position;
    return pose->GetNodeMatrix(c->m_nHeadJointIndex)->GetTranslation();
}

// The special effort sound needs a fielder-side character (not a goalie, not MYSTERY) and a ball
// flagged as a perfect pass. In every other case, a missing ball included, the ordinary exertion
// voice plays instead.
void PerfectPassEffortOrExert(cCharacter* c)
{
    if (c->m_eClassType != GOALIE && c->m_eCharacterClass != MYSTERY && g_pBall != nullptr && g_pBall->mbIsPerfectPass)
        Char3D(c, CHARSFX_EFFORTS_PERFECT_PASS);
    else
        Voice(c, CHAR_DIALOGUE_EXERT);
}

// Reports a ground bounce on behalf of an animation. The normal is fixed straight up and the
// vertical speed comes from the trigger's intensity, not from the ball's real motion; only the
// position and shot state are read from the ball.
void PostBallGround(f32 intensity)
{
    if (g_pBall == nullptr || g_pEventManager == nullptr)
        return;
    // The size covers the event header and its payload together, because Construct builds the
    // collision data inside this same allocation.
    Event* event = g_pEventManager->CreateValidEvent(GE_COLLISION_BALL_GROUND,
                                                     sizeof(Event) + sizeof(CollisionBallGroundData));
    if (event == nullptr)
        return;
    CollisionBallGroundData* d = event->Construct<CollisionBallGroundData>();
    d->pBall = g_pBall;
    // Both conditions are needed: a running shot timer without the perfect-shot flag is reported
    // as no shot.
    d->bIsShot = g_pBall->IsShotTimerRunning() && g_pBall->mbIsPerfectShot;
    d->position = g_pBall->m_v3Position;
    d->normal = {0.0f, 0.0f, 1.0f};
    // Stronger triggers give a faster fall in three steps, with the limits belonging to the lower
    // step: 100 gives -3, 150 and 200 give -4.5, and 201 gives -6.
    d->fVecZComponent = intensity <= 100.0f ? -3.0f : intensity <= 200.0f ? -4.5f : -6.0f;
}

} // namespace

SlotPool<AnimTriggerCallbackInfo> AnimTriggerCallbackInfo::m_SlotPool(16, 16);

void FreeAnimTriggerCallbackInfoPool()
{
    SlotPoolBase::BaseFreeBlocks(&AnimTriggerCallbackInfo::m_SlotPool, SlotPool<AnimTriggerCallbackInfo>::kEntrySize);
}

// Maps one animation trigger id to its gameplay action, effect or sound. The character comes from
// g_pCurrentlyUpdatingCharacter, not from pInfo, so that global must be set to the animation's
// owner before the call; when it is null the trigger is dropped. Unknown ids are ignored.
void CharacterTriggerHandler(const AnimTriggerCallbackInfo* pInfo)
{
    cCharacter* c = g_pCurrentlyUpdatingCharacter;
    if (c == nullptr)
        return;
    cPlayer* p = static_cast<cPlayer*>(c);
    const bool fielder = c->m_eClassType == FIELDER;
    const bool goalie = c->m_eClassType == GOALIE;
    switch (pInfo->m_uEventID) {
    case 0xc9f4f4b0u:
    case 0x50df765du:
    case 0xe36392c8u:
        if (FootstepGate(c))
            c->PlayRandomWalkFootstep(100.0f, true);
        break;
    // This id is accepted and does nothing, the same result as the default case.
    case 0x3741435bu:
        break;
    case 0x7d452499u:
        if (FootstepGate(c))
            Char3D(c, CHARSFX_SUPER_RIGHT_LEG_SERVO);
        break;
    case 0x8f6b5826u:
        if (FootstepGate(c))
            Char3D(c, CHARSFX_SUPER_LEFT_LEG_SERVO);
        break;
    case 0x6580e428u:
        if (OwnerOrHumanGate(c))
            Char3D(c, CHARSFX_TURN);
        break;
    case 0x4ddc1c64u:
        // The class test guards the downcast; for anyone but a fielder neither the throw nor its
        // sound happens.
        if (fielder) {
            static_cast<cFielder*>(c)->ThrowPowerup();
            Char3D(c, CHARSFX_THROW);
        }
        break;
    case 0xc5408ac8u:
    case 0x0f3e9247u:
        if (fielder)
            p->ClearPowerupAnimState();
        break;
    case 0xb631c31au:
        if (goalie)
            static_cast<Goalie*>(c)->DoPassRelease();
        break;
    case 0x9de91576u:
        if (fielder)
            static_cast<cFielder*>(c)->DoSpeedBoost();
        break;
    case 0x5251a784u:
        EmitPullHeadOut(p);
        break;
    case 0xac6452c8u:
        EmitSlideTackleTrail(c);
        break;
    case 0x6d249451u:
        // Ends by group name the trail that the preceding id starts, so the string has to match
        // the group's name.
        c->EndEffect("slide_tackle_trail");
        break;
    case 0x1333263bu:
        CharAt(c, CHARSFX_HIT_SLIDE, c->m_v3Position, 1);
        break;
    case 0xc28e3737u:
        // Passing false for silent keeps the touch sound for fielders.
        EmitBallImpact(p, false);
        break;
    case 0x95014e78u:
        World(c, BALLSFX_SLAP);
        break;
    case 0x3af64feeu:
        World(c, BALLSFX_CATCH_MOUTH);
        break;
    case 0x49564f87u:
        if (goalie)
            World(c, BALLSFX_THROW);
        break;
    case 0x9913faa3u:
        if (goalie)
            World(c, BALLSFX_PASS);
        break;
    case 0x9f338b11u:
        // With the stadium player not yet initialised, the post sound is skipped.
        if (g_matchSounds.IsInited(MatchSoundPlayer::Stadium))
            World(c, STADSFX_BALL_HITS_POST);
        break;
    case 0x00266a23u:
        EmitDaze(p);
        break;
    case 0xd4c678a2u:
        EmitDivot(p);
        break;
    case 0x77935c1cu:
        EmitLanding(p);
        break;
    case 0xa1638abbu:
        EmitBombLanding(p);
        break;
    case 0x73819990u:
        EmitTackleImpact(p);
        break;
    case 0x97831fa1u:
        EmitTackleReact(p);
        break;
    case 0x002ef345u:
        EmitDust(p, "stop");
        break;
    case 0xa67c3533u:
        EmitTurbo(p, "footy_Level2_burst");
        break;
    case 0xa67c3534u:
        EmitTurbo(p, "footy_Level3_burst");
        break;
    case 0x1df278fau:
        EmitShootToScoreWindup(c);
        break;
    case 0x0c3a8b39u:
        Rumble(c, eRP_SMALL_CONTACT);
        Char3D(c, CHARSFX_JUMP);
        break;
    case 0xb8684601u:
        Char3D(c, CHARSFX_JUMP);
        break;
    case 0x71fed95eu:
        Rumble(c, eRP_SMALL_CONTACT);
        break;
    case 0x18f99186u:
        Rumble(c, eRP_MEDIUM_CONTACT);
        break;
    case 0xd900f524u:
        Char3D(c, CHARSFX_LAND);
        break;
    case 0x19076c94u:
        Char3D(c, CHARSFX_BODYFALL);
        Voice(c, CHAR_DIALOGUE_PAIN);
        break;
    case 0xef7b7383u:
        Char3D(c, CHARSFX_KICK_ATTEMPT);
        break;
    case 0xc19cb638u:
        Char3D(c, CHARSFX_SLIDE, PHYSOBJ);
        break;
    case 0x8758b65au:
        Char3D(c, CHARSFX_NIS_SPIN_LOOP, PHYSOBJ);
        break;
    case 0x1db5c7ffu:
        c->StopSFX(CHARSFX_NIS_SPIN_LOOP);
        break;
    case 0x21001b24u:
        if (goalie)
            Char3D(c, CHARSFX_EFFORTS_HEAD_SHAKE);
        break;
    case 0x93e76d8eu:
        if (goalie)
            Char3D(c, CHARSFX_GNARLO_HIT_NET);
        break;
    case 0x12d0b9bfu:
        Voice(c, CHAR_DIALOGUE_ATTACK);
        break;
    case 0x42e9f9cfu:
        Voice(c, CHAR_DIALOGUE_PAIN);
        break;
    case 0xa9bf9e5au:
        Voice(c, CHAR_DIALOGUE_WAVE);
        break;
    case 0xf2da216bu:
        Voice(c, goalie ? CHAR_DIALOGUE_HIT : CHAR_DIALOGUE_GET_HIT);
        break;
    case 0x0618ecf3u:
        Char3D(c, CHARSFX_THROW);
        if (goalie)
            World(c, BALLSFX_THROW);
        PerfectPassEffortOrExert(c);
        break;
    case 0x05120c87u:
        PerfectPassEffortOrExert(c);
        break;
    case 0x0a9ad93fu: {
        // Read once so that the general sound and the captain's extra one start from the same
        // point.
        const zkVector3 head = HeadPosition(c);
        CharAt(c, CHARSFX_GEN_STOS_JUMP, head);
        if (c->IsCaptain())
            CharAt(c, CHARSFX_EFFORTS_STS_JUMP_01, head);
        EmitShootToScoreJump(c);
        break;
    }
    case 0xee2e062cu: {
        const zkVector3 head = HeadPosition(c);
        // The jump sounds stop before the float sounds begin. Jump, float and kick form a chain in
        // which each step ends only the one before it, so a clip that skips the float id leaves
        // the jump sounds unstopped by the kick.
        c->StopSFX(CHARSFX_GEN_STOS_JUMP);
        CharAt(c, CHARSFX_GEN_STOS_FLOAT, head);
        if (c->IsCaptain()) {
            c->StopSFX(CHARSFX_EFFORTS_STS_JUMP_01);
            CharAt(c, CHARSFX_EFFORTS_STS_FLOAT_01, head);
        }
        break;
    }
    case 0xfd96314eu:
        c->StopSFX(CHARSFX_GEN_STOS_FLOAT);
        if (c->IsCaptain()) {
            c->StopSFX(CHARSFX_EFFORTS_STS_FLOAT_01);
            World(c, BALLSFX_KICK_S2S_CAPT);
            Char3D(c, CHARSFX_EFFORTS_STS_KICK_01);
        }
        break;
    case 0xb26140f5u:
        // The only case that uses the trigger's intensity.
        PostBallGround(pInfo->m_fIntensity);
        break;
    default:
        break;
    }
}

// Adapter for callbacks that carry one integer: param is the address of an
// AnimTriggerCallbackInfo, which must stay alive until the call returns.
void AnimTriggerCallback_ZIBBO(uintptr_t param)
{
    CharacterTriggerHandler(reinterpret_cast<const AnimTriggerCallbackInfo*>(param));
}

// Finds the time of occurrence n, counted from zero in list order, of a trigger in the clip now
// playing. A result of -1 means there is no character, controller or clip, or too few occurrences.
f32 GetCurrentAnimTriggerTime(const cCharacter* c, u32 trigger, u32 n)
{
    if (c == nullptr || c->m_pCurrentAnimController == nullptr || c->m_pCurrentAnimController->GetSAnim() == nullptr)
        return -1.0f;
    u32 seen = 0;
    for (const cSAnimCallback* cb = c->m_pCurrentAnimController->GetSAnim()->GetCallbackList(); cb != nullptr;
         cb = cb->next) {
        // Only the trigger records of the animation-tag machine carry trigger ids.
        if (cb->m_funcCallback != &AnimTagScriptInterpreter::AnimControllerCB)
            continue;
        // The parameter may be read as tag info only after the callback check above. The count
        // advances only on a matching id, thanks to the short circuit: with matches at 0.2 and 0.5
        // and n = 1, the first compares 0 with 1 and moves on, the second compares 1 with 1 and
        // returns 0.5.
        if (reinterpret_cast<const AnimTagCBInfo*>(cb->m_nParam1)->ScriptInfo.Trigger == trigger && seen++ == n)
            return cb->m_fTime;
    }
    return -1.0f;
}

// Walks the triggers of any clip in the character's inventory, playing or not. True means the
// visitor stopped the walk; false means either that it ran to the end or that there was no clip to
// walk, so callers cannot tell those two apart from the result.
bool GetAnimTriggerInfo(const cCharacter* c, s32 animID, AnimTriggerVisitor visitor, void* user)
{
    if (c == nullptr || c->m_pAnimInventory == nullptr)
        return false;
    const cSAnim* clip = c->m_pAnimInventory->GetAnim(animID);
    if (clip == nullptr)
        return false;
    for (const cSAnimCallback* cb = clip->GetCallbackList(); cb != nullptr; cb = cb->next) {
        if (cb->m_funcCallback != &AnimTagScriptInterpreter::AnimControllerCB)
            continue;
        const u32 trigger = reinterpret_cast<const AnimTagCBInfo*>(cb->m_nParam1)->ScriptInfo.Trigger;
        // The visitor returns true to go on and false to stop, the reverse of what this function
        // then returns. Its fourth argument is always zero here.
        if (!visitor(cb->m_fTime, clip->GetDuration(), trigger, 0.0f, user))
            return true;
    }
    return false;
}
