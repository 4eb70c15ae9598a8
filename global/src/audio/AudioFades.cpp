// The filter fades of the audio core.
#include "global/src/audio/AudioFades.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "global/src/ai/cGame.h"
#include "global/src/ai/cPlayer.h"
#include "global/src/ai/cTeam.h"
#include "global/src/ai/GameTweaks.h"
#include "global/src/audio/Audio.h"
#include "global/src/audio/CrowdMood.h"

#include <algorithm>
#include <cmath>

namespace Audio {
namespace {

// Applies one shared filter strength, at once or over time, to the world players, the character
// players and the crowd. A timed fade becomes a heap record at the head of a linked list; each
// UpdateFades call counts down its delay, steps its strength, pushes the result to the players and
// frees the record at the end. The list owns its records, and Unlink is the one place that deletes
// them.
FadeAudioData* gpFades = nullptr;

constexpr f32 kWatchdogSlack = 10.0f; // seconds past its estimated end before a fade is dropped

template <typename Fn>
void ForEachPlayer(Fn fn)
{
    fn(gWorldSFX);
    fn(gPowerupSFX);
    fn(gStadGenSFX);
    fn(gCrowdSFX);
    // The character players are reached through the teams, so they are visited only during a
    // match; a slot without a sound player is skipped.
    if (!IsMatchRunning())
        return;
    for (cTeam* team : g_pTeams)
        for (int i = 0; i < 5; ++i)
            if (cCharacterSFX* sfx = cCharacterSFX::Of(team->GetPlayer(i)); sfx != nullptr)
                fn(*sfx);
}

u16 FilterValue(f32 strength)
{
    // Maps 0-1 onto 0-16383: 0.5 gives 8191.5, which rounds to 8192, and 1.5 is clamped to 1 and
    // gives 16383.
    return static_cast<u16>(std::min<long>(std::lround(16383.0f * std::clamp(strength, 0.0f, 1.0f)), 0x3FFF));
}

void Unlink(FadeAudioData* dead)
{
    // Walking the address of each link lets the head and a middle record be removed the same way;
    // a record not in the list is left alone.
    for (FadeAudioData** link = &gpFades; *link != nullptr; link = &(*link)->next)
        if (*link == dead) {
            *link = dead->next;
            delete dead;
            return;
        }
}

const GameTweaks* Tweaks()
{
    return g_pGame != nullptr ? g_pGame->m_pGameTweaks : nullptr;
}

} // namespace

void ActivateFilterEverywhere(bool on)
{
    ForEachPlayer([on](cGameSFX& player) { player.ActivateFilterOnAllTrackedSFX(on); });
    CrowdMood::ActivateLPF(on);
}

void SetFilterEverywhere(f32 strength)
{
    const u16 value = FilterValue(strength);
    ForEachPlayer([value](cGameSFX& player) { player.SetFilterFreqOnAllTrackedSFX(value); });
    CrowdMood::SetLPF(value);
}

// A fade of the filter everywhere (FadeFilter, without its record).
void StartFilterFade(f32 start, f32 end, f32 duration, f32 delay)
{
    if (duration <= 0.0f && delay == 0.0f) {
        ActivateFilterEverywhere(true);
        SetFilterEverywhere(end);
        return;
    }
    FadeAudioData* fade = new FadeAudioData;
    fade->fadeType = FADE_TYPE_FILTER_ALL;
    // Going from 0 to 1 in 0.5 s gives 2 a second, so an update of 0.1 s adds 0.2. A delayed fade
    // with no duration avoids the division and lands on its target in its first running update.
    fade->fadeStepSize = duration > 0.0f ? (end - start) / duration : end - start;
    fade->fadeTimeStart = delay;
    fade->fadeDuration = duration;
    fade->targetVol = end;
    fade->currentVol = start;
    // Fading to 0 ends by switching the filter off; any other end needs it on before the first
    // step.
    fade->bShutDownAfterDuration = end == 0.0f;
    fade->bTurnFilterOn = end != 0.0f;
    fade->next = gpFades;
    gpFades = fade;
}

void FadeFilter(f32 start, f32 end, f32 duration, f32 delay)
{
    zkCallTrace::Record("Audio::FadeFilter", start);
    StartFilterFade(start, end, duration, delay);
}

void FadeFilterToFullStrength()
{
    zkCallTrace::Record("Audio::FadeFilterToFullStrength");
    const GameTweaks* t = Tweaks();
    StartFilterFade(t != nullptr ? t->fFadeFilterFreqMin : 0.0f, t != nullptr ? t->fFadeFilterFreqMax : 1.0f,
               t != nullptr ? t->fFadeFilterSlowMoInTime : 0.3f, 0.0f);
}

void FadeFilterFromCurrentToZero()
{
    zkCallTrace::Record("Audio::FadeFilterFromCurrentToZero");
    // Running filter fades go first, or they would keep writing their own strengths over the new
    // one.
    for (FadeAudioData* f = gpFades; f != nullptr;) {
        FadeAudioData* next = f->next;
        if (f->fadeType == FADE_TYPE_FILTER_ALL)
            Unlink(f);
        f = next;
    }
    const f32 current = gWorldSFX.GetGroupFilterFreq() / 16383.0f;
    const GameTweaks* t = Tweaks();
    if (current > 0.0f)
        StartFilterFade(current, t != nullptr ? t->fFadeFilterFreqMin : 0.0f, t != nullptr ? t->fFadeFilterSlowMoOutTime : 0.2f,
                   0.0f);
}

void ClearFadeData()
{
    while (gpFades != nullptr)
        Unlink(gpFades);
}

u32 GetNumFades()
{
    u32 n = 0;
    for (FadeAudioData* f = gpFades; f != nullptr; f = f->next)
        ++n;
    return n;
}

void UpdateFades(f32 dt)
{
    for (FadeAudioData* f = gpFades; f != nullptr;) {
        // The record may be freed below, so its successor is read first.
        FadeAudioData* next = f->next;
        if (f->totalEstimatedTime == -1.0f)
            f->totalEstimatedTime = f->fadeTimeStart + f->fadeDuration;
        // A time that is not a number never runs out: such a fade goes at once.
        if (!(f->totalEstimatedTime >= -kWatchdogSlack)) {
            Unlink(f);
            f = next;
            continue;
        }
        f->totalEstimatedTime -= dt;
        if (f->fadeTimeStart > 0.0f) {
            // The update that uses up the delay does not step the strength yet; that begins with
            // the next one.
            f->fadeTimeStart -= dt;
            f = next;
            continue;
        }
        if (f->bTurnFilterOn && !f->bFilterOn) {
            ActivateFilterEverywhere(true);
            f->bFilterOn = true;
        }
        f->fadeDuration -= dt;
        if (f->fadeDuration < 0.01f)
            f->fadeDuration = 0.0f;
        f->currentVol = std::clamp(f->currentVol + f->fadeStepSize * dt, 0.0f, 1.0f);
        SetFilterEverywhere(f->currentVol);
        if (f->fadeDuration <= 0.0f) {
            // The exact target is written last, so rounding and uneven steps leave no remainder.
            SetFilterEverywhere(f->targetVol);
            if (f->bShutDownAfterDuration)
                ActivateFilterEverywhere(false);
            Unlink(f);
        }
        f = next;
    }
}

} // namespace Audio
