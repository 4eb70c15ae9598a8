// The fielder's shoot-to-score: the jump, the two-press timing meter, the result, a captain's cut-in (its own
// animated camera, the darkened world, the effect, and for a super shot the slow orbiting camera), the kick, and
// the clean-up that puts the match back however the action ends.
#include "global/src/ai/Fielder.h"

#include "engine/global/src/effects/EffectsGroup.h"
#include "engine/global/src/effects/EmissionManager.h"
#include "engine/global/src/eventman/zkEventManager.h"
#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/sanim/SAnim.h"
#include "engine/global/src/sanim/SAnimController.h"
#include "global/src/ai/AIUtil.h"
#include "global/src/ai/AnimTables.h"
#include "global/src/ai/CharacterTweaks.h"
#include "global/src/ai/GameTweaks.h"
#include "global/src/ai/MatchClock.h"
#include "global/src/ai/MatchScene.h"
#include "global/src/ai/ShootToScoreMeter.h"
#include "global/src/ai/MatchSounds.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/cField.h"
#include "global/src/ai/cGame.h"
#include "global/src/ai/cTeam.h"
#include "global/src/ai/MatchView.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/gevent/GameEventData.h"
#include "global/src/gevent/GameEvents.h"
#include "global/src/pad/PadActions.h"
#include "global/src/triggers/CharacterEffects.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace {
// Frame marks in this block are counted in clip keys. ClipPassesKey takes them as they are, while
// ClipPassesTime needs them divided by the clip's key count, as with sfEndFrame.
constexpr float sfFirstKickFrame = 103.0f;
constexpr float sfStsLightingFrame = 67.0f;
constexpr float sfEndFrame = 125.0f;
constexpr float sfHyperStrikeFadeOutSpeed = 1.0f;
constexpr bool sbDoMatrixCam = true;
constexpr bool sbMatrixCamUseWorldDarkening = true;
constexpr float sfMatrixCamDuration = 3.25f;
constexpr float sfMatrixCamTimeScale = 0.025f;
constexpr float sfMatrixCamParticleTimeScale = 0.05f;
// Smallest distance along x that the cut-in's stage keeps from either goal line.
constexpr float kStageFromGoalLine = 3.0f;
const char* const kWindupGroup = "ball_sts_windup";

// The super shot's orbiting camera while it is on the stack; removed by the action's clean-up.
MatrixEffectCam* gpMatrixCam = nullptr;

void SetTimeScales(float simulation, float particles)
{
    MatchClock::mTimeScale = simulation;
    MatchClock::sfParticleTimeScale = particles;
}

// Back to normal speed; the audio filter fades out when the game was slowed.
void EndSlowMotion()
{
    // The test must come before the reset below, because once the scale is back at 1 nothing would
    // show that the filter has to be faded.
    if (MatchClock::mTimeScale < 1.0f)
        g_matchSounds.FadeFilterFromCurrentToZero();
    SetTimeScales(1.0f, 1.0f);
}

void SetBallCutInFlag(bool on)
{
    // Does nothing without a ball or its drawable, so the start, strike and clean-up steps can
    // call it unconditionally.
    if (g_pBall == nullptr || g_pBall->m_pDrawableBall == nullptr)
        return;
    g_matchScene.SetBallCutIn(g_pBall->m_pDrawableBall, on);
}

void PostShotEvent(u32 id, cFielder* f)
{
    // The shooter is filled in only when the post hands back a payload; a null result is skipped.
    if (ShotAtGoalData* d = PostGameEvent<ShotAtGoalData>(id))
        d->pShooter = f;
}
} // namespace

void MatrixCamFinishedCallback(MatrixEffectCam*)
{
    // Restores speed only. The camera stays in gpMatrixCam until the clean-up or the next super
    // shot removes it.
    SetTimeScales(1.0f, 1.0f);
}

namespace {
// The lower-case captain name of the fielder's side ("" without the game's settings).
std::string CaptainName(const cFielder& f)
{
    if (!GameInfoManager::Exists())
        return {};
    const char* name = GetTeamName(GameInfoManager::Instance()->GetTeam(static_cast<short>(f.Side())));
    std::string s = name != nullptr ? name : "";
    // The cast to unsigned char is needed because tolower is undefined for negative char values.
    // The lower-case result names both the captain's effect group and the captain camera.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

float DistanceToMouth(const cFielder& f)
{
    const zkVector3 mouth = f.GetAIOffNetLocation(nullptr);
    const float dx = mouth.x - f.m_v3Position.x;
    const float dy = mouth.y - f.m_v3Position.y;
    const float dz = mouth.z - f.m_v3Position.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The simulation time scale of the slow motion: slower the nearer the shooter is to the goal mouth.
float SlowMotion(const cFielder& f)
{
    // At 8 units or less the scale is fShootToScoreSlowMoMin, and at 20 or more it is
    // fShootToScoreSlowMoMax. The distance changes as the shooter moves, so the falling half of
    // the meter asks again on each update.
    const GameTweaks& g = GameTweaksOrDefaults();
    return InterpolateRangeClamped(g.fShootToScoreSlowMoMin, g.fShootToScoreSlowMoMax, 8.0f, 20.0f,
                                   DistanceToMouth(f));
}

float ClipKeys(const cPN_SAnimController* c)
{
    // Falls back to 1 when there is no controller, no clip or an empty clip, so callers can divide
    // by the result.
    const cSAnim* clip = c != nullptr ? c->GetSAnim() : nullptr;
    return clip != nullptr && clip->GetNumKeys() > 0 ? static_cast<float>(clip->GetNumKeys()) : 1.0f;
}
} // namespace

// Sets up the clip, the meter and the slow motion; ActionShootToScore then drives everything from
// the clip's time. The windup effect is killed on both paths, and once the game has ended the
// action becomes an ordinary shot instead.
void cFielder::InitActionShootToScore()
{
    if (g_pGame != nullptr && g_pGame->m_eGameState == cGame::GS_END_GAME) {
        KillWindup(this, kWindupGroup, true);
        InitActionShot(false);
        return;
    }
    KillWindup(this, kWindupGroup, true);
    auto& v = mActionShootToScoreVars;
    const bool mystery =
        GameInfoManager::Exists() && GameInfoManager::Instance()->GetTeam(static_cast<short>(Side())) == TEAM_MYSTERY;
    // Every fielder of a TEAM_MYSTERY side gets the captain's version, not just its captain.
    v.isCaptainSts = IsCaptain() || mystery;
    v.isCurrentlyInvincible = false;
    v.isInUnbreakablePart = false;
    // A non-null camera is how the update knows the cut-in is running, so it must start out null.
    v.captainStsCamera = nullptr;
    // The side is chosen from the windup clip still playing, so this has to be read before
    // PlayAnim replaces it.
    const int clip = m_eAnimID == ANIM_WINDUP_WB ? ANIM_SHOOT_TO_SCORE : ANIM_SHOOT_TO_SCORE_LEFT;
    SetAction(ACTION_SHOOT_TO_SCORE);
    PlayAnim(clip, true, 0.0f, true, false);
    // Read after PlayAnim so that the count belongs to the shooting clip, not to the windup.
    const float keys = ClipKeys(m_pCurrentAnimController);
    const cNet* net = m_pTeam != nullptr ? m_pTeam->GetOtherNet() : nullptr;
    // Without a net the goal falls back to the fielder's own position, which leaves a zero
    // direction for the turn below.
    const zkVector3 goal = net != nullptr ? net->m_v3NetLocation : m_v3Position;
    const s16 turn =
        CalcAnimTurnAdjust(m_aActualFacingDirection, AIAngleOf(goal.x - m_v3Position.x, goal.y - m_v3Position.y), clip);
    InitMovementFromAnim(turn, {}, 12.0f / keys, false);
    Play3DSFX(CHARSFX_SUPER_KICK_WINDUP, PHYSOBJ, 100.0f);

    const GameTweaks& g = GameTweaksOrDefaults();
    v.fShootToScoreActiveTime = 0.0f;
    // Minus one means "not pressed yet". Recorded presses are meter fractions from 0 to 1, so a
    // sign test is enough to tell them apart.
    v.fFrameButtonDownTime1 = -1.0f;
    v.fFrameButtonDownTime2 = -1.0f;
    v.fGreenRegionWidth = g.fShootToScorePerfectDistanceTimeMin;
    v.fMeterFractionTime = 0.0f;
    v.bShootWasPressed = false;

    const FielderTweaks* ft = FTweaks();
    zkVector3 joint = {};
    zkVector3 root = m_v3Position;
    u16 facing = 0;
    // Asks where the root will be at the jump key, so the meter is placed where the fielder will
    // take off and not where he stands now. The joint and facing results are not used.
    GetCurrentAnimFuture(-1, (ft != nullptr ? ft->fS2S1stJumpFrame : 9.0f) / keys, &joint, &root, &facing);
    v.v3MeterPosition = root;
    v.v3MeterPosition.z += 0.01f;
    ShootToScoreMeter& meter = ShootToScoreMeter::instance;
    meter.m_v3MeterPosition = v.v3MeterPosition;
    meter.m_v3OriginalMeterPosition = v.v3MeterPosition;
    float yellow = g.fShootToScoreYellowDistance;
    // The class scales the yellow zone: a base of 0.10 becomes 0.07 for the first group, 0.13 for
    // the second, and stays 0.10 for the rest.
    switch (m_eCharacterClass) {
    case BRUMM:
    case GORRIK:
    case MYSTERY:
        yellow *= 0.7f;
        break;
    case VESSA:
    case QUELLA:
    case SKELVIN:
    case JORVEL:
        yellow *= 1.3f;
        break;
    default:
        break;
    }
    v.fCaptainYellowWidth = yellow;
    meter.TurnOnMeter(ShootToScoreMeter::REGULAR_SHOOT_TO_SCORE_PHASE1, yellow);
    MatchClock::mTimeScale = SlowMotion(*this);
    g_matchSounds.FadeFilterToFullStrength();
    PostShotEvent(GE_SHOOT_TO_SCORE_BEGINS, this);
}

// Runs the numbered steps in order on each update. The order matters: the meter moves before a
// press is read, the result is worked out before the cut-in that depends on it, and the cut-in is
// taken down before the kick.
void cFielder::ActionShootToScore(float)
{
    auto& v = mActionShootToScoreVars;
    const GameTweaks& g = GameTweaksOrDefaults();
    const FielderTweaks* ft = FTweaks();
    ShootToScoreMeter& meter = ShootToScoreMeter::instance;
    const float keys = ClipKeys(m_pCurrentAnimController);
    // With no controller the clip counts as finished.
    const float t = m_pCurrentAnimController != nullptr ? m_pCurrentAnimController->GetTime() : 1.0f;
    const float jumpFrame = ft != nullptr ? ft->fS2S1stJumpFrame : 9.0f;
    const float tJump = jumpFrame / keys;
    // For a captain the meter ends where the cut-in begins and the kick waits for the cut-in's
    // end. For others both marks are fS2SKickFrame, so the result and the kick fall in the same
    // update, result first.
    const float tMeterEnd = (v.isCaptainSts ? (ft != nullptr ? ft->fCaptainS2SNisBeginFrame : 9.0f)
                                            : (ft != nullptr ? ft->fS2SKickFrame : 9.0f)) /
                            keys;
    const float tKick = (v.isCaptainSts ? (ft != nullptr ? ft->fCaptainS2SNisEndFrame : 9.0f)
                                        : (ft != nullptr ? ft->fS2SKickFrame : 9.0f)) /
                        keys;
    // Midpoint of the meter's run: with the jump at 0.1 and the end at 0.5, the top is at 0.3.
    const float tHalf = tJump + 0.5f * std::fabs(tJump - tMeterEnd);

    // 1. The aegis is used up by the jump.
    if (ClipPassesTime(tJump) && m_ePowerup == POWERUP_AEGIS)
        CleanUpPowerupEffect();

    // 2. The meter rises to the top at tHalf and falls to the end.
    if (t <= tMeterEnd) {
        if (t < tJump) {
            v.fMeterFractionTime = 0.0f;
        } else if (t < tHalf) {
            // Using those marks, t = 0.2 gives (0.2 - 0.1) / (0.3 - 0.1) = 0.5.
            v.fMeterFractionTime = (t - tJump) / (tHalf - tJump);
        } else {
            // On the way down t = 0.4 gives 1 - 0.1 / 0.2 = 0.5 again. The guard avoids dividing
            // by zero when the falling half has no length.
            v.fMeterFractionTime = tMeterEnd > tHalf ? 1.0f - (t - tHalf) / (tMeterEnd - tHalf) : 0.0f;
            if (v.fFrameButtonDownTime1 < 0.0f)
                v.fFrameButtonDownTime1 = v.fMeterFractionTime; // a first press never made counts as at the top
            // The last 2% counts as empty. A second press not made by then is stored as 0, which
            // also closes the slot, since only negative slots accept a press.
            if (v.fMeterFractionTime < 0.02f) {
                v.fMeterFractionTime = 0.0f;
                if (v.fFrameButtonDownTime2 < 0.0f)
                    v.fFrameButtonDownTime2 = 0.0f;
            } else {
                MatchClock::mTimeScale = SlowMotion(*this);
            }
        }
    }

    // 3. The white bar.
    meter.SetWhiteBarPosition(t > tHalf && v.fFrameButtonDownTime2 > 0.0f ? v.fFrameButtonDownTime2
                                                                         : v.fMeterFractionTime);

    // 4. The presses.
    if (S2SShootWasPressed()) {
        const float f = v.fMeterFractionTime;
        cGlobalPad* pad = GetGlobalPad();
        // A press inside the window is stored as exactly the perfect value, otherwise as it was
        // made. With perfect 0.90 and window 0.05, a press at 0.87 is stored as 0.90 and one at
        // 0.80 stays 0.80.
        const auto record = [&](float& slot, float perfect, float window) {
            const bool snap = std::fabs(perfect - f) < window;
            slot = snap ? perfect : f;
            if (pad != nullptr)
                BeginRumbleAction(snap ? eRP_SHOT_CONTACT : eRP_SMALL_CONTACT, pad);
        };
        // One press fills at most one slot. From tHalf on, step 2 has already filled the first
        // slot, so a press there can only be the second, and it is ignored until the meter has
        // dropped below 0.6.
        if (v.fFrameButtonDownTime1 < 0.0f && f > g.fShootToScorePerfectSecondButtonTime)
            record(v.fFrameButtonDownTime1, g.fShootToScorePerfectFirstButtonTime,
                   g.fShootToScorePerfectDistanceTimeMin);
        else if (v.fFrameButtonDownTime2 < 0.0f && f < 0.6f && t >= tHalf)
            record(v.fFrameButtonDownTime2, g.fShootToScorePerfectSecondButtonTime, v.fGreenRegionWidth);
    }

    // 5. The green window narrows with the first press's error and the distance.
    if (v.fFrameButtonDownTime1 > 0.0f) {
        const float lo = g.fShootToScorePerfectDistanceTimeMin;
        const float hi = g.fShootToScorePerfectDistanceTimeMax;
        // The error runs backwards here: a perfect first press gives the widest window, hi, and an
        // error of fShootToScoreYellowDistance or more gives lo.
        const float accuracy = InterpolateRangeClamped(
            lo, hi, g.fShootToScoreYellowDistance, 0.0f,
            std::fabs(g.fShootToScorePerfectFirstButtonTime - v.fFrameButtonDownTime1));
        // Distance scales the window from full at 8 units to lo / hi at 20. With lo 0.02 and hi
        // 0.08, a perfect first press leaves 0.08 up close and 0.08 * 0.25 = 0.02 far out; the max
        // below keeps it from going under lo.
        const float factor = InterpolateRangeClamped(1.0f, hi > 0.0f ? lo / hi : 1.0f, 8.0f, 20.0f,
                                                     DistanceToMouth(*this));
        v.fGreenRegionWidth = std::max(accuracy * factor, lo);
        meter.SetSavedWhiteBarPosition(v.fFrameButtonDownTime1);
        meter.mbShowSavedWhiteBar = true;
    }

    // 6. The meter's second phase.
    if ((ClipPassesTime(tHalf) || v.fFrameButtonDownTime1 > 0.0f) &&
        meter.m_MeterType != ShootToScoreMeter::REGULAR_SHOOT_TO_SCORE_PHASE2) {
        // Entered at the top of the meter, or earlier once a first press is stored. The type test
        // makes the switch happen once.
        meter.SetGreenBarPosition(g.fShootToScorePerfectSecondButtonTime);
        // These two classes get twice the base yellow width for the second press; the others keep
        // the width set at the start.
        if (m_eCharacterClass == JORVEL || m_eCharacterClass == SKELVIN)
            meter.SetYellowRegionWidth(2.0f * g.fShootToScoreYellowDistance);
        meter.m_MeterType = ShootToScoreMeter::REGULAR_SHOOT_TO_SCORE_PHASE2;
    }

    // 7. The result.
    if (ClipPassesTime(tMeterEnd))
        DoCalcShootToScoreResult(g.fShootToScorePerfectFirstButtonTime, g.fShootToScorePerfectSecondButtonTime,
                                 v.fFrameButtonDownTime1, v.fFrameButtonDownTime2);

    // 8. A captain's cut-in.
    if (v.isCaptainSts) {
        // A captain who began on the left-side clip changes to the standard one here. Setting the
        // time back to 0.08 lets the motion carry on from the same point instead of starting over.
        if (ClipPassesTime(0.08f)) {
            PlayAnim(ANIM_SHOOT_TO_SCORE, false, 0.0f, true, false);
            if (m_pCurrentAnimController != nullptr)
                m_pCurrentAnimController->SetTime(0.08f);
        }
        // Comes after step 7 because the cut-in reads meS2SResult. The null test keeps a second
        // camera from being pushed.
        if (v.captainStsCamera == nullptr && ClipPassesTime(tMeterEnd))
            StartCaptainCutIn();
        if (v.captainStsCamera != nullptr && ClipPassesKey(sfStsLightingFrame)) {
            // The clean-up builds the same name to kill this effect, so the two must stay in step.
            // A captain without such a group simply gets no effect.
            const std::string group = CaptainName(*this) + "_captain_sts_effect";
            if (fxGetGroup(group.c_str()) != nullptr)
                EmitGeneric(this, group.c_str(), nullptr);
            g_matchScene.SetShootToScoreLighting(true);
        }
        if (v.captainStsCamera != nullptr && ClipPassesKey(sfFirstKickFrame))
            StartCaptainStrike();
        // Takes down the captain's view before the kick: the camera goes, the saved playback speed
        // returns and the other characters are drawn again.
        if (v.captainStsCamera != nullptr && ClipPassesTime(tKick)) {
            cCharacter::m_ModelType = 0;
            g_matchView.RemoveCaptainCamera(v.captainStsCamera);
            v.captainStsCamera = nullptr;
            if (m_pCurrentAnimController != nullptr)
                m_pCurrentAnimController->m_fPlaybackSpeedScale = v.preCaptainStsPlaybackSpeed;
            g_matchScene.DrawOnlyCharacter(nullptr);
        }
    }

    // 9., 10. The kick.
    if (ClipPassesTime(tKick)) {
        // A captain's ball effect was already emitted at the strike, so only the regular shot
        // emits it here.
        if (!v.isCaptainSts)
            EmitBallShot(this, BALL_EFFECT_S2S_SHOT, nullptr, false);
        DoRegularShooting();
        // Ends whatever slow motion is still on, including the orbit's if its camera has not
        // finished.
        SetTimeScales(1.0f, 1.0f);
        if (g_pBall != nullptr)
            g_pBall->InitiateBallBlur(BALL_EFFECT_S2S_SHOT, this);
        g_matchView.FireCameraRumble(0.0f, 0.2f);
        v.isCurrentlyInvincible = false;
        v.isInUnbreakablePart = false;
        if (g_pGame != nullptr)
            g_pGame->mbCaptainShotToScoreOn = false;
        meter.m_bMeterVisible = false;
        PostShotEvent(GE_SHOOT_TO_SCORE_KICK, this);
    }

    // 11. The end.
    if (ClipPassesTime(sfEndFrame / keys) || BallActionEnds())
        EndAction();
}

// Runs once, when the meter ends. It clears the running effects, darkens the world, moves the
// fielder to the stage and hands the view to the captain's camera, at normal speed.
void cFielder::StartCaptainCutIn()
{
    auto& v = mActionShootToScoreVars;
    EmissionManager::DestroyAll();
    // Must follow DestroyAll, which would otherwise wipe out the new effect as well.
    if (meS2SResult == S2S_SUPER_SHOT)
        EmitShootToScoreHyperStrike(this);
    g_matchScene.FadeWorldDarkening(sfHyperStrikeFadeOutSpeed,
                                    Config::Global().Get<float>("captain_sts/fade_to_dark_amount", 1.0f));
    ClearPowerupAnimState();
    // Stays set until the kick, or until the clean-up if the action is cut short.
    v.isCurrentlyInvincible = true;
    ShootToScoreMeter::instance.m_bMeterVisible = false;
    if (g_pGame != nullptr)
        g_pGame->mbCaptainShotToScoreOn = true;
    SetBallCutInFlag(true);
    EndSlowMotion();

    const float line = std::fabs(cField::GetGoalLineX(1u));
    zkVector3 stage = m_v3Position;
    // Keeps the stage inside the field: with goal lines at -40 and 40, x is held between -37 and
    // 37, so a shooter at 39 is moved back to 37.
    stage.x = std::clamp(stage.x, -line + kStageFromGoalLine, line - kStageFromGoalLine);
    stage.z = 0.0f;
    // The fielder is moved before the camera is pushed, and both use the same stage point, so the
    // camera's framing matches where he stands.
    SetPosition(stage);
    v.captainStsCamera = g_matchView.PushCaptainCamera(CaptainName(*this).c_str(), stage, m_aActualFacingDirection);
    g_matchScene.DrawOnlyCharacter(this);
    if (m_pCurrentAnimController != nullptr) {
        // Saved before it is overwritten, so the update can put it back when the cut-in ends.
        v.preCaptainStsPlaybackSpeed = m_pCurrentAnimController->m_fPlaybackSpeedScale;
        m_pCurrentAnimController->m_fPlaybackSpeedScale = 1.0f;
    }
}

// Runs when the clip passes sfFirstKickFrame, while the captain's camera is still up. Lighting and
// ball return to normal for any result; only a super shot goes on to the orbit.
void cFielder::StartCaptainStrike()
{
    auto& v = mActionShootToScoreVars;
    const bool super = meS2SResult == S2S_SUPER_SHOT;
    // A super shot keeps the world dark here, because the orbit below fades it over its own
    // length.
    if (!(sbMatrixCamUseWorldDarkening && super))
        g_matchScene.FadeWorldDarkening(Config::Global().Get<float>("captain_sts/fade_from_dark_speed", 100.0f),
                                        0.0f);
    v.isInUnbreakablePart = true;
    EmitBallShot(this, BALL_EFFECT_S2S_SHOT, nullptr, false);
    g_matchScene.SetShootToScoreLighting(false);
    SetBallCutInFlag(false);
    if (!(super && sbDoMatrixCam))
        return;
    // The match nearly stops at 0.025 of normal speed, while particles run twice as fast as that,
    // at 0.05.
    SetTimeScales(sfMatrixCamTimeScale, sfMatrixCamParticleTimeScale);
    zkVector3 start = m_v3Position;
    // Read before the orbit camera is pushed, so the orbit starts from the view now on screen.
    g_matchView.GetActiveCameraPosition(&start);
    g_matchScene.PhotoFlash();
    // The orbit shows the ball and the nets alone until the goal (or the shot's end) clears it.
    g_matchScene.SetHyperShootToScoreRendering(true);
    // Removes an orbit camera left from before, since the pointer is about to be overwritten.
    g_matchView.RemoveShootToScoreCamera(gpMatrixCam);
    const cNet* net = m_pTeam != nullptr ? m_pTeam->GetOtherNet() : nullptr;
    const zkVector3 ball = g_pBall != nullptr ? g_pBall->m_v3Position : m_v3Position;
    gpMatrixCam = g_matchView.PushShootToScoreCamera(v.captainStsCamera, start, ball,
                                                     net != nullptr ? net->m_v3NetLocation : ball,
                                                     sfMatrixCamDuration, &MatrixCamFinishedCallback);
    // The rate is tied to the orbit's duration: 1 / 3.25 is about 0.31.
    if (sbMatrixCamUseWorldDarkening)
        g_matchScene.FadeWorldDarkening(-1.0f / sfMatrixCamDuration, 0.0f);
}

// The action can end at any step, so this undoes everything without checking what was started.
// Much of it repeats the kick's own resets, which an interrupted shot never reaches.
void cFielder::CleanActionShootToScore()
{
    auto& v = mActionShootToScoreVars;
    EndSlowMotion();
    if (g_pEventManager != nullptr)
        g_pEventManager->CreateValidEvent(GE_SHOOT_TO_SCORE_OVER, sizeof(Event));
    v.isCurrentlyInvincible = false;
    v.isInUnbreakablePart = false;
    g_matchScene.FadeWorldDarkening(100.0f, 0.0f);
    // A super shot that did not score leaves the whole world drawn again.
    g_matchScene.SetHyperShootToScoreRendering(false);
    ShootToScoreMeter::instance.m_bMeterVisible = false;
    g_matchScene.DrawOnlyCharacter(nullptr);
    g_matchScene.SetShootToScoreLighting(false);
    if (g_pGame != nullptr)
        g_pGame->mbCaptainShotToScoreOn = false;
    SetBallCutInFlag(false);
    KillEffect((CaptainName(*this) + "_captain_sts_effect").c_str());
    g_matchView.RemoveCaptainCamera(v.captainStsCamera);
    // Both camera pointers are cleared after removal so that the next shot does not take a removed
    // camera for a live one.
    v.captainStsCamera = nullptr;
    g_matchView.RemoveShootToScoreCamera(gpMatrixCam);
    gpMatrixCam = nullptr;
}
