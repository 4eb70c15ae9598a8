// The audio layer's listener on the game events: pause and resume, the start of play, the impact sounds of the
// ball, the goalkeepers and the power-ups, the camera shake, the sideline objects and the villain's sounds.
#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/core/zkTaskManager.h"
#include "global/src/ai/PowerupBase.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/cCharacter.h"
#include "global/src/ai/cPlayer.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/Goalie.h"
#include "global/src/audio/Audio.h"
#include "global/src/audio/AudioLoader.h"
#include "global/src/audio/AudioServices.h"
#include "global/src/audio/CrowdMood.h"
#include "global/src/audio/PriorityStream.h"
#include "global/src/audio/TrackManager.h"
#include "global/src/gevent/GameEventData.h"

#include <algorithm>
#include <cmath>

namespace Audio {

namespace {

// Game states in which the picture is a replay (presented or scrubbed) or a cut-scene.
constexpr u32 kStateReplay = 0x10;
constexpr u32 kStateCutScene = 0x100;
constexpr u32 kStateScrubbing = 0x20000;

// Impact speeds are capped at this value before they are divided by it, so the speed's share of a
// volume cannot pass 1.
constexpr f32 kMaxImpactSpeed = 35.0f;

// The gates outlive a match, while the audio timer can start again from zero; Pass copes with
// that. Net and wall hits have separate gates, so one does not hold back the other.
RateGate gNetGate{1.0f};
RateGate gBallWallGate{0.2f};
RateGate gPlayerWallGate{0.5f};

// True when at least one of the given state bits is set; false while there is no task manager.
bool InState(u32 states)
{
    return zkTaskManager::m_pInstance != nullptr && (zkTaskManager::m_pInstance->m_CurrState & states) != 0;
}

u32 InterruptFade()
{
    // A zero or negative setting gives 0; without the test a negative value would wrap to a huge
    // unsigned time in the cast.
    const s32 ms = AudioLoader::FEStreamConfig().Get<s32>("InterruptFadeOut", 250);
    return ms > 0 ? static_cast<u32>(ms) : 0u;
}

// A one-shot on the stadium player, standing at `position`.
void PlayStadiumAt(u32 type, const zkVector3& position, f32 volume)
{
    SoundAttributes a;
    a.SetSoundType(type, true);
    a.UseStationaryPosVector(position);
    a.mf_Volume = volume;
    a.mb_KeepTrack = false;
    gStadGenSFX.Play(a);
}

void PlayVillain(u32 sound, PosUpdateMethod method = VECTORS)
{
    g_audioServices.PlayVillainSFX(sound, method, -1.0f);
}

void StopVillain(u32 sound)
{
    if (cCharacterSFX* villain = g_audioServices.GetVillainSFX())
        villain->Stop(sound, SFX_STOP_FIRST);
}

void VillainDialogue(CharDialogueType type)
{
    if (cCharacterSFX* villain = g_audioServices.GetVillainSFX())
        villain->PlayRandomCharDialogue(type, VECTORS, 100.0f, -1.0f);
}

// The priority stream goes through FakePause before StopAllTracks runs, and ResumeAudio undoes
// that with FakeResume. ResumeAudio makes no call to restart the stopped tracks.
void PauseAudio()
{
    SetPaused(true);
    if (PriorityStream* priority = GetPriorityStream())
        priority->FakePause(0.0f);
    g_pTrackManager->StopAllTracks(0);
    CrowdMood::SetCrowdVolume(0, InterruptFade());
    Silence();
}

void ResumeAudio()
{
    SetPaused(false);
    if (PriorityStream* priority = GetPriorityStream())
        priority->FakeResume();
    // The loops are restarted before the volume fades up from the 0 that PauseAudio set. With
    // no_crowd set, neither step runs and the volume is left alone.
    if (!Config::Global().Get<bool>("no_crowd", false)) {
        CrowdMood::RestartLoops();
        CrowdMood::SetCrowdVolume(127, InterruptFade());
    }
}

void PlayerHit(Event* event, bool checkFallen)
{
    PlayerAttackData* d = GetGameEventData<PlayerAttackData>(event);
    if (d == nullptr)
        return;
    cFielder* fielder = dynamic_cast<cFielder*>(d->pTarget);
    // A fielder already down gives no sound at all, neither the target's reaction nor the
    // attacker's line. A target that is not a cFielder skips this test.
    if (checkFallen && fielder != nullptr && fielder->IsFallenDown(0.0f))
        return;
    // Event 20 scales with the attack: an intensity of 0.6 gives 0.5 + 0.3 = 0.8. Event 22 uses a
    // flat 0.5.
    const f32 volume = checkFallen ? 0.5f + 0.5f * d->fAttackIntensity : 0.5f;
    if (cPlayer* target = dynamic_cast<cPlayer*>(d->pTarget))
        target->PlayAttackReactionSounds(volume);
    if (d->pAttacker != nullptr)
        d->pAttacker->PlayRandomCharDialogue(CHAR_DIALOGUE_HIT, VECTORS, volume, -1.0f);
}

void GoalieBallSound(Event* event, u32 type)
{
    GoalieSaveData* d = GetGameEventData<GoalieSaveData>(event);
    if (d != nullptr && d->pGoalie != nullptr)
        PlayStadiumAt(type, d->pGoalie->m_v3Position, 100.0f);
}

void BallInNet(Event* event)
{
    BallNetmeshEventData* d = GetGameEventData<BallNetmeshEventData>(event);
    if (d == nullptr || !IsWorldSFXLoaded() || g_pBall == nullptr)
        return;
    const zkVector3& v = d->v3CollisionVelocity;
    const f32 speed = std::min(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), kMaxImpactSpeed);
    // The negated test drops a NaN speed along with those under 1; a plain "less than" would let
    // NaN through to the volume.
    if (!(speed >= 1.0f))
        return;
    // A velocity of (6, 8, 0) has speed 10: the soft sound, and 10 / 35 is about 0.29, so the 0.3
    // floor applies. Speed 21 takes the hard sound at 0.6. Either share is then scaled by the
    // type's own volume.
    const u32 type = speed < 18.0f ? STADSFX_BALL_HITS_NET_SOFT : STADSFX_BALL_HITS_NET_HARD;
    const f32 volume = std::max(speed / kMaxImpactSpeed, 0.3f) * gStadGenSFX.GetSFXVol(type);
    // The gate is asked before the state, so a hit during a replay is silent yet still takes the
    // stamp. Hits too weak to sound have returned earlier and leave the gate alone.
    if (!gNetGate.Pass(GetAudioTimer()) || InState(kStateReplay | kStateScrubbing))
        return;
    PlayStadiumAt(type, g_pBall->m_v3Position, volume);
}

void BallOnWall(Event* event)
{
    CollisionBallWallData* d = GetGameEventData<CollisionBallWallData>(event);
    if (d == nullptr || !IsWorldSFXLoaded() || g_pBall == nullptr)
        return;
    const f32 speed = std::min(d->fCollisionVecLen, kMaxImpactSpeed);
    if (!(speed >= 1.0f))
        return;
    // Unlike the net there is no floor: speed 7 gives a fifth of the type's volume, and 35 or more
    // gives all of it.
    const f32 volume = std::fabs(speed) / kMaxImpactSpeed * gStadGenSFX.GetSFXVol(STADSFX_BALL_HITS_FORCE_FIELD);
    if (!gBallWallGate.Pass(GetAudioTimer()) || InState(kStateReplay | kStateScrubbing))
        return;
    PlayStadiumAt(STADSFX_BALL_HITS_FORCE_FIELD, g_pBall->m_v3Position, volume);
}

void BallOnGround(Event* event)
{
    CollisionBallGroundData* d = GetGameEventData<CollisionBallGroundData>(event);
    // The component must be below -2, so slow contacts stay silent. The volume then grows with the
    // fall: -4 gives 0.5, and -8 or faster gives 1. No gate limits bounces, and cut-scenes mute
    // them as well as replays.
    if (d == nullptr || InState(kStateReplay | kStateCutScene | kStateScrubbing) || !(d->fVecZComponent < -2.0f))
        return;
    PlayStadiumAt(STADSFX_BALL_BOUNCE, d->position, std::min(d->fVecZComponent / -8.0f, 1.0f));
}

} // namespace

// A stamp of 0 stands for "not passed yet". With an interval of 0.2 and a stamp of 5.0, a call at
// 5.1 is refused and leaves the stamp alone, while one at 5.3 passes and becomes the new stamp.
// After a timer reset, a stamp of 90 and a call at 2 clears the stamp, passes and stores 2.
bool RateGate::Pass(f32 now)
{
    if (now < stamp)
        stamp = 0.0f;  // the audio timer was reset
    if (stamp != 0.0f && now - stamp < interval)
        return false;
    stamp = now;
    return true;
}

void AudioEventHandler(Event* event, void*)
{
    // Outside a running match every event is dropped here, pause and resume included. A new event
    // id above 89 needs this bound raised as well as a case below.
    if (event == nullptr || !IsInited() || !IsMatchRunning() || event->m_uEventID > 89)
        return;
    switch (event->m_uEventID) {
    case 0:
        PauseAudio();
        break;
    case 1:
        ResumeAudio();
        break;
    case 3:
        RemoveAllEmitters();
        break;
    case 5:
    case 8:
        SetPaused(false);
        break;
    case 9:
        // The loaded check covers the whistle alone; OnPlayStarts has to run whether or not the
        // world set is there.
        if (IsWorldSFXLoaded())
            gWorldSFX.Play(WORLDSFX_HUD_WHISTLE_PLAY_START, 100.0f, -1.0f, true, 100.0f);
        OnPlayStarts();
        break;
    case 13:
        GetGameEventData<GoalieSaveData>(event);
        break;
    case 14:
        GoalieBallSound(event, BALLSFX_KICK);
        break;
    case 15:
        GoalieBallSound(event, BALLSFX_PASS_RECEIVE);
        break;
    case 16:
        GoalieBallSound(event, BALLSFX_PASS);
        break;
    case 20:
        PlayerHit(event, true);
        break;
    case 22:
        PlayerHit(event, false);
        break;
    case 26:
        if (GetGameEventData<CollisionPlayerWallData>(event) != nullptr)
            gPlayerWallGate.Pass(GetAudioTimer());
        break;
    case 27:
        BallOnWall(event);
        break;
    case 29:
        // Only a power-up whose z component is below -1 sounds, so one that is rolling or settling
        // stays quiet.
        if (CollisionPowerupGroundData* d = GetGameEventData<CollisionPowerupGroundData>(event))
            if (d->fVecZComponent < -1.0f)
                PowerupBase::PlayPowerupSound(d->pPowerup.eType, PWRUP_SOUND_BOUNCE_GROUND, d->position, 100.0f);
        break;
    case 30:
        BallOnGround(event);
        break;
    case 43:
        BallInNet(event);
        break;
    case 72:
        // A shake sound that is already tracked is left to play, so repeated shake events do not
        // stack copies. Event 73 makes the matching test before it stops the sound.
        if (!gStadGenSFX.IsKeepingTrackOf(STADSFX_GEN_CAMERA_SHAKE, nullptr))
            gStadGenSFX.Play(STADSFX_GEN_CAMERA_SHAKE, 100.0f, -1.0f, true, 100.0f);
        break;
    case 73:
        if (gStadGenSFX.IsKeepingTrackOf(STADSFX_GEN_CAMERA_SHAKE, nullptr))
            gStadGenSFX.Stop(STADSFX_GEN_CAMERA_SHAKE, SFX_STOP_OLDEST);
        break;
    case 74:
        PlayVillain(CHARSFX_VORGATH_ACTIVATE);
        break;
    case 75:
        // The villain's sounds hand over in turn: entering ends the activation sound, and the howl
        // of event 81 ends the entering sound.
        StopVillain(CHARSFX_VORGATH_ACTIVATE);
        PlayVillain(CHARSFX_VORGATH_ENTER);
        break;
    case 76:
        VillainDialogue(CHAR_DIALOGUE_EXERT);
        break;
    case 77:
        PlayVillain(CHARSFX_JUMP);
        break;
    case 78:
        PlayVillain(CHARSFX_SLIDE);
        break;
    case 79:
        PlayVillain(CHARSFX_LAND);
        break;
    case 80:
        if (cCharacterSFX* villain = g_audioServices.GetVillainSFX())
            villain->PlayRandomWalkFootstep(100.0f, true);
        break;
    case 81: {
        static constexpr u32 kHowls[] = {CHARSFX_VORGATH_HOWL_01, CHARSFX_VORGATH_HOWL_02, CHARSFX_VORGATH_HOWL_03};
        StopVillain(CHARSFX_VORGATH_ENTER);
        // The remainder keeps the index inside the three howls.
        PlayVillain(kHowls[zkRandom(3, &zkDefaultSeed) % 3]);
        break;
    }
    case 82:
        PlayVillain(CHARSFX_HIT_BODY);
        VillainDialogue(CHAR_DIALOGUE_HIT);
        break;
    case 83:
        VillainDialogue(CHAR_DIALOGUE_ATTACK);
        break;
    case 84:
        PlayVillain(CHARSFX_VORGATH_BREATH_FIRE, PHYSOBJ);
        break;
    case 85:
        StopVillain(CHARSFX_VORGATH_BREATH_FIRE);
        break;
    case 86:
        gStadGenSFX.Play(STADSFX_GEN_SIDELINE_EXPLODE, 100.0f, -1.0f, true, 100.0f);
        break;
    case 87:
        gStadGenSFX.Stop(STADSFX_GEN_SIDELINE_EXPLODE, SFX_STOP_OLDEST);
        break;
    case 88:
        // Silences the layer without setting the paused flag, unlike event 0, so no resume event
        // is needed afterwards to clear it.
        Silence();
        break;
    case 89:
        if (!InState(kStateReplay | kStateCutScene))
            PowerupBase::PlayPowerupSound(POWERUP_GREEN_PUCK, PWRUP_SOUND_ACQUIRE, nullptr, 100.0f);
        break;
    default:
        break;
    }
}

} // namespace Audio
