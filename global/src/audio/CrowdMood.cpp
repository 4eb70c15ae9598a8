// The crowd's mood: configuration, the blend of moods, the loops, saturation, chants and heckles, volume and filter.
#include "global/src/audio/CrowdMood.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkMath.h"
#include "engine/qorra/src/plataudio/PlatAudio.h"
#include "engine/qorra/src/plataudio/QxStream.h"
#include "global/src/ai/cGame.h"
#include "global/src/audio/Audio.h"
#include "global/src/audio/AudioLoader.h"
#include "global/src/audio/TrackManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

using namespace QxAudioStreaming;

// Set by ReadConfigFromText. Purge leaves it and the two filter settings below as they are, so
// they carry over to the next Init.
bool CrowdMood::s_bConfigRead = false;
bool CrowdMood::s_bLPFOn = false;
u16 CrowdMood::s_uLPF = 0;

namespace {

// Neutral has no weight of its own in a blend: it is what the other four leave over of 1. Blends
// therefore have four entries, while definitions and names have five.
constexpr u32 kNumBlendMoods = 4;
constexpr u32 kNumMoods = 5;
// A mood level is turned into a weight by dividing by this, so level 3 weighs 0.6.
constexpr u32 kMaxLevel = 5;
constexpr u32 kMaxRandomStreams = 32;
constexpr u32 kNameLength = 256;
// The order must be that of CROWD_MOOD, as the same index picks the name, the definition and the
// blend weight. The names also form the configuration keys, such as "Positive_ChantDelay".
constexpr const char* MoodNames[kNumMoods] = {"Positive", "Negative", "Bored", "Frustrated", "Neutral"};

// Volumes are fractions and delays are seconds. As read from the configuration, a range reaches to
// both sides of its value; after FinishVocal the value is the low end and the range the full
// width.
struct CROWD_VOCAL_DEFINITION {
    f32 Volume = 0.0f;
    f32 VolumeRange = 0.0f;
    f32 Delay = 0.0f;
    f32 DelayRange = 0.0f;
};

struct MOOD_DEFINITION {
    f32 NeutralVol = 0.0f;
    f32 NegativeVol = 0.0f;
    f32 PositiveVol = 0.0f;
    f32 SaturationVolume = 0.0f;
    f32 SaturationStart = 0.0f;
    u32 SaturationSFXId = 0xFFFFFFFFu;  // a blended definition: a define id newly looked up, else all ones
    CROWD_VOCAL_DEFINITION Chant, Heckle;
};

struct RANDOM_STREAMS {
    u32 Count = 0;
    char Files[kMaxRandomStreams][kNameLength] = {};
};

struct CROWD_AUDIO_INIT {
    u32 NeutralVoiceId = 0xFFFFFFFFu;
    u32 PositiveVoiceId = 0xFFFFFFFFu;
    u32 NegativeVoiceId = 0xFFFFFFFFu;
    // Made by Init and deleted by Purge (never at exit, when the kit and the disc are gone).
    StereoAudioStream* pChantStream = nullptr;
    MonoAudioStream* pHeckleStream = nullptr;
    u32 SaturationVoiceId = 0xFFFFFFFFu;
    u32 CurrentSaturationSFXId = 0xFFFFFFFFu;
    const char* CurrentSaturationSampleName = nullptr;
};

// SinceLast counts only while Ready, that is, while a warmed file waits on the stream. NextAt is
// the random fraction of the delay range to wait beyond the delay.
struct VOCALIZATION_STATE {
    f32 SinceLast = 0.0f;
    f32 NextAt = 0.0f;
    bool Ready = false;
};

// A Time above 0 means a fade is running; Update sets it to 0 at the end.
struct VOLUME_FADE {
    f32 StartVol = 0.0f;
    f32 EndVol = 0.0f;
    f32 Time = 0.0f;
    f32 Interp = 0.0f;
};

struct CROWD_STATE {
    f32 StartingMood[kNumBlendMoods] = {};
    f32 MidpointMood[kNumBlendMoods] = {};
    f32 DestinationMood[kNumBlendMoods] = {};
    f32 CurrentMoodBlend[kNumBlendMoods] = {};
    f32 Interpolant = 0.0f;
    f32 InterpolantMidpoint = 0.0f;
    f32 LastGameTime = 0.0f;
    f32 CurrentMoodLevel = 0.0f;
    u32 CurrentMood = CM_Neutral;
    u32 DestMoodLevel = 0;
    u32 DestMood = CM_Neutral;
    bool HasChanged = false;
    bool AtDestination = true;
    bool BlendFast = false;
    // Makes StepBlend pass once, so weights written directly into CurrentMoodBlend aren't
    // overwritten in that update.
    bool SkipBlend = false;
    // While set, the chant stream is lent out, and neither it nor the heckle stream is refilled,
    // started or filtered here.
    bool StreamLocked = false;
    f32 CrowdVolume = 0.0f;
    VOCALIZATION_STATE ChantState, HeckleState;
    f32 SinceMoodDest = 0.0f;
    VOLUME_FADE VolumeFade;
};

// The loops: sound type and voice slot.
struct LOOP_LOAD {
    const char* name;
    eWorldSFX type;
    u32 CROWD_AUDIO_INIT::*voice;
};
// The order is shared with g_SentVolume and with the index of GetLoopVoice.
const LOOP_LOAD kLoops[] = {{"CROWDSFX_LOOP_NEU", CROWDSFX_LOOP_NEU, &CROWD_AUDIO_INIT::NeutralVoiceId},
                            {"CROWDSFX_LOOP_POS", CROWDSFX_LOOP_POS, &CROWD_AUDIO_INIT::PositiveVoiceId},
                            {"CROWDSFX_LOOP_NEG", CROWDSFX_LOOP_NEG, &CROWD_AUDIO_INIT::NegativeVoiceId}};

CrowdMood::Settings g_Settings;
char g_SampleNames[3][kNameLength];        // neutral, positive, negative: read and kept
char g_SaturationSampleNames[kNumMoods][kNameLength];
MOOD_DEFINITION g_MoodDefs[kNumMoods];
RANDOM_STREAMS g_RandomChants, g_RandomHeckles;
CROWD_AUDIO_INIT g_CrowdAudio;
CROWD_STATE g_CrowdState;
bool g_bInited = false;
f32 g_SaturationVolume = 0.0f;
f32 (*g_pGameClock)() = nullptr;

// UpdateTiming passes its last time as the fallback, so without a clock or a game no time goes by.
f32 GameTime(f32 fallback)
{
    if (g_pGameClock != nullptr)
        return g_pGameClock();
    return g_pGame != nullptr ? g_pGame->GetGameTime() : fallback;
}


// ---- Configuration ----------------------------------------------------------------------------------------------

class StoreFiller : public Config::Parser {
public:
    explicit StoreFiller(Config& store) : mStore(store) {}
    void TagValuePair(const Config::String& tag, const Config::String& value) override
    {
        mStore.Set(tag.c_str(), value.c_str());
    }

private:
    Config& mStore;
};

void ReadText(Config& store, const char* key, char (&out)[kNameLength])
{
    // A missing key reads as "none", which ReadStreamList takes as the end of its list.
    const Config::String value = store.Get<Config::String>(key, Config::String("none"));
    std::snprintf(out, kNameLength, "%s", value.c_str());
}

f32 ReadScaled(Config& store, const char* key, f32 divisor)
{
    return store.Get<f32>(key, 0.0f) / divisor;
}

void ReadStreamList(Config& store, const char* prefix, RANDOM_STREAMS& list)
{
    list.Count = 0;
    // Keys are numbered from 1 and reading stops at the first gap: with RandomChant1 and
    // RandomChant3 only the first is used.
    for (u32 i = 1; i <= kMaxRandomStreams; ++i) {
        char key[32];
        std::snprintf(key, sizeof(key), "%s%u", prefix, i);
        char name[kNameLength];
        ReadText(store, key, name);
        if (std::strcmp(name, "none") == 0)
            break;
        std::memcpy(list.Files[list.Count++], name, kNameLength);
    }
}

void ReadFromStore(Config& store)
{
    for (u32 m = 0; m < kNumMoods; ++m) {
        MOOD_DEFINITION& d = g_MoodDefs[m];
        d = MOOD_DEFINITION{};
        // The returned buffer is static and overwritten by the next call, so a key has to be used
        // up before another is built, as the lines below do.
        auto key = [m](const char* field) {
            static char buf[64];
            std::snprintf(buf, sizeof(buf), "%s_%s", MoodNames[m], field);
            return buf;
        };
        d.NeutralVol = ReadScaled(store, key("NeutralVol"), 100.0f);
        d.NegativeVol = ReadScaled(store, key("NegativeVol"), 100.0f);
        d.PositiveVol = ReadScaled(store, key("PositiveVol"), 100.0f);
        d.SaturationStart = ReadScaled(store, key("SaturationStart"), 100.0f);
        d.SaturationVolume = ReadScaled(store, key("SaturationVolume"), 100.0f);
        ReadText(store, key("SaturationSample"), g_SaturationSampleNames[m]);
        d.Chant.Volume = ReadScaled(store, key("ChantVolume"), 100.0f);
        d.Chant.VolumeRange = ReadScaled(store, key("ChantVolumeRange"), 100.0f);
        d.Chant.Delay = ReadScaled(store, key("ChantDelay"), 1000.0f);
        d.Chant.DelayRange = ReadScaled(store, key("ChantDelayRange"), 1000.0f);
        d.Heckle.Volume = ReadScaled(store, key("HeckleVolume"), 100.0f);
        d.Heckle.VolumeRange = ReadScaled(store, key("HeckleVolumeRange"), 100.0f);
        d.Heckle.Delay = ReadScaled(store, key("HeckleDelay"), 1000.0f);
        d.Heckle.DelayRange = ReadScaled(store, key("HeckleDelayRange"), 1000.0f);
    }
    g_Settings.MoodDecayDelay = ReadScaled(store, "MoodDecayDelay", 1000.0f);
    // Unlike the delays this is no time: UpdateTiming subtracts it once per update, whatever the
    // length of the frame. A configured 50 takes 0.005 off the level each time.
    g_Settings.MoodDecayRate = ReadScaled(store, "MoodDecayRate", 10000.0f);
    g_Settings.BlendSpeedNormal = ReadScaled(store, "BlendSpeedNormal", 1000.0f);
    g_Settings.BlendSpeedFast = ReadScaled(store, "BlendSpeedFast", 1000.0f);
    g_Settings.BlendStrictness = ReadScaled(store, "BlendStrictness", 100.0f);
    g_Settings.CrowdMasterVolume = ReadScaled(store, "CrowdMasterVolume", 100.0f);
    ReadText(store, "NeutralSample", g_SampleNames[0]);
    ReadText(store, "PositiveSample", g_SampleNames[1]);
    ReadText(store, "NegativeSample", g_SampleNames[2]);
    ReadStreamList(store, "RandomChant", g_RandomChants);
    ReadStreamList(store, "RandomHeckle", g_RandomHeckles);
    // A copy made when the configuration is read; a later change of the loader's flag isn't seen
    // until the next read.
    g_Settings.NoStreaming = !AudioLoader::gbStream;
}

// ---- The blend --------------------------------------------------------------------------------------------------

f32 NDimDistance(const f32* a, const f32* b)
{
    f32 sum = 0.0f;
    for (u32 i = 0; i < kNumBlendMoods; ++i)
        sum += (a[i] - b[i]) * (a[i] - b[i]);
    return std::sqrt(sum);
}

void StartBlend()
{
    CROWD_STATE& s = g_CrowdState;
    s.DestMoodLevel = std::min(s.DestMoodLevel, kMaxLevel);
    for (u32 m = 0; m < kNumBlendMoods; ++m) {
        const f32 start = s.CurrentMoodBlend[m];
        const f32 dest = m == s.DestMood ? static_cast<f32>(s.DestMoodLevel) / kMaxLevel : 0.0f;
        f32 mid = (start + dest) / 2.0f;
        if (!(start != 0.0f && dest != 0.0f))
            mid *= g_Settings.BlendStrictness;
        s.StartingMood[m] = start;
        s.MidpointMood[m] = mid;
        s.DestinationMood[m] = dest;
    }
    const f32 d1 = NDimDistance(s.StartingMood, s.MidpointMood);
    const f32 d2 = NDimDistance(s.MidpointMood, s.DestinationMood);
    // The midpoint is placed by path length, so both legs are covered at the same pace. In the
    // example above the legs are about 0.62 and 0.49 long, which puts it at 0.56. A path of no
    // length is left out, as it would divide by zero.
    if (std::fabs(d1 + d2) > 0.0001f) {
        s.Interpolant = 0.0f;
        s.InterpolantMidpoint = d1 / (d1 + d2);
    }
    s.AtDestination = false;
    s.HasChanged = false;
}

// The heaviest mood wins, on equal weights the one with the lower index; with no weight above 0
// the result is Neutral at level 0.
void FindCurrentMood()
{
    CROWD_STATE& s = g_CrowdState;
    s.CurrentMood = CM_Neutral;
    s.CurrentMoodLevel = 0.0f;
    for (u32 m = 0; m < kNumBlendMoods; ++m)
        if (s.CurrentMoodBlend[m] > 0.0f && s.CurrentMoodBlend[m] > s.CurrentMoodLevel) {
            s.CurrentMoodLevel = s.CurrentMoodBlend[m];
            s.CurrentMood = m;
        }
}

void StepBlend()
{
    CROWD_STATE& s = g_CrowdState;
    if (s.SkipBlend || s.AtDestination) {
        s.SkipBlend = false;
        return;
    }
    // The end is noticed here, but the weights are still computed once more below with t = 1, so
    // they land on the destination. BlendFast is used up by this one blend.
    if (s.Interpolant - 1.0f > 0.0001f) {
        s.AtDestination = true;
        s.Interpolant = 1.0f;
        s.SinceMoodDest = 0.0f;
        s.BlendFast = false;
    }
    const bool first = s.Interpolant < s.InterpolantMidpoint;
    // The interpolant is rescaled within its leg: with the midpoint at 0.56, a value of 0.78 is
    // (0.78 - 0.56) / 0.44 = 0.5 of the way along the second. A leg of almost no length counts as
    // 1 to avoid dividing by zero.
    f32 segment = first ? s.InterpolantMidpoint : 1.0f - s.InterpolantMidpoint;
    if (std::fabs(segment) < 0.0001f)
        segment = 1.0f;
    const f32 t = std::clamp((first ? s.Interpolant : s.Interpolant - s.InterpolantMidpoint) / segment, 0.0f, 1.0f);
    const f32* from = first ? s.StartingMood : s.MidpointMood;
    const f32* to = first ? s.MidpointMood : s.DestinationMood;
    for (u32 m = 0; m < kNumBlendMoods; ++m)
        s.CurrentMoodBlend[m] = (1.0f - t) * from[m] + t * to[m];
    FindCurrentMood();
}

void UpdateTiming()
{
    CROWD_STATE& s = g_CrowdState;
    const f32 now = GameTime(s.LastGameTime);
    // A clock set back (a new half) moves nothing.
    const f32 g = std::max(0.0f, now - s.LastGameTime);
    s.LastGameTime = now;
    if (!s.AtDestination) {
        const f32 speed = s.BlendFast ? g_Settings.BlendSpeedFast : g_Settings.BlendSpeedNormal;
        // Despite the name, `speed` is the duration of a blend in seconds: at 2, a frame of 0.016
        // adds 0.008. With no duration set, 2.0 lies past the end, so StepBlend finishes at once.
        s.Interpolant = speed > 0.0f ? s.Interpolant + g / speed : 2.0f;
    }
    for (VOCALIZATION_STATE* v : {&s.ChantState, &s.HeckleState})
        if (v->Ready)
            v->SinceLast += g;
    s.SinceMoodDest += g;
    // Once a mood has stood longer than the delay, its level sinks with each update. The
    // destination level follows, rounded down (0.59 becomes 2), so a later AdjustMood starts from
    // what is left of the mood.
    if (s.AtDestination && s.SinceMoodDest > g_Settings.MoodDecayDelay && s.CurrentMoodLevel != 0.0f) {
        s.CurrentMoodLevel = std::max(0.0f, s.CurrentMoodLevel - g_Settings.MoodDecayRate);
        s.DestMoodLevel = static_cast<u32>(5.0f * s.CurrentMoodLevel);
        // Neutral has no entry in the blend and would index past it.
        if (s.CurrentMood < kNumBlendMoods)
            s.CurrentMoodBlend[s.CurrentMood] = s.CurrentMoodLevel;
        s.SkipBlend = true;
    }
}

// ---- Definitions ------------------------------------------------------------------------------------------------

void AddVocal(CROWD_VOCAL_DEFINITION& out, f32& rate, const CROWD_VOCAL_DEFINITION& v, f32 w)
{
    out.Volume += w * v.Volume;
    out.VolumeRange += w * v.VolumeRange;
    out.DelayRange += w * v.DelayRange;
    // Delays are averaged as rates: weights of 0.5 on 10 s and 30 s add 0.05 and 0.0167, which
    // FinishVocal turns into 15 s. A silent mood adds next to nothing, so it stretches the delay:
    // with the 30 s mood silent the result is 20 s. A delay of 0 counts as a millionth of a
    // second.
    if (v.Volume == 0.0f)
        rate += 0.000001f;
    else
        rate += v.Delay != 0.0f ? w / v.Delay : w * 1000000.0f;
}

void FinishVocal(CROWD_VOCAL_DEFINITION& v, f32 rate)
{
    v.Delay = rate != 0.0f ? 1.0f / rate : 0.0f;
    v.Volume -= v.VolumeRange;
    v.VolumeRange *= 2.0f;
    v.Delay -= v.DelayRange;
    v.DelayRange *= 2.0f;
}

// The weighted definition of a blend: loop volumes, vocal ranges; `weights` gets the five moods' weights.
MOOD_DEFINITION BlendDefinition(const f32* blend, f32 (&weights)[kNumMoods])
{
    MOOD_DEFINITION out;
    f32 chantRate = 0.0f, heckleRate = 0.0f, sum = 0.0f;
    for (u32 m = 0; m < kNumBlendMoods; ++m) {
        weights[m] = blend[m];
        sum += blend[m];
    }
    // While one blend fades into another the sum can differ from 1; Neutral fills up what is
    // missing and is never negative.
    weights[CM_Neutral] = std::max(0.0f, 1.0f - sum);
    for (u32 m = 0; m < kNumMoods; ++m) {
        const f32 w = weights[m];
        if (w <= 0.0001f)
            continue;
        const MOOD_DEFINITION& d = g_MoodDefs[m];
        out.NeutralVol += w * d.NeutralVol;
        out.NegativeVol += w * d.NegativeVol;
        out.PositiveVol += w * d.PositiveVol;
        AddVocal(out.Chant, chantRate, d.Chant, w);
        AddVocal(out.Heckle, heckleRate, d.Heckle, w);
    }
    FinishVocal(out.Chant, chantRate);
    FinishVocal(out.Heckle, heckleRate);
    return out;
}

// The definition of a blend with its saturation; a dominant mood's new saturation sample is looked up.
MOOD_DEFINITION MoodDefFromBlend(const f32* blend)
{
    f32 weights[kNumMoods];
    MOOD_DEFINITION out = BlendDefinition(blend, weights);
    u32 dominant = 0;
    for (u32 m = 1; m < kNumBlendMoods; ++m)
        if (weights[m] > weights[dominant])
            dominant = m;
    // Neutral wins a tie: with Positive at 0.5 and nothing else, both weigh 0.5 and Neutral's
    // saturation applies.
    if (weights[CM_Neutral] >= weights[dominant])
        dominant = CM_Neutral;
    const MOOD_DEFINITION& dom = g_MoodDefs[dominant];
    const f32 d = weights[dominant];
    g_SaturationVolume = 0.0f;
    // Rises from 0 at the start weight to the full saturation volume at weight 1. With a start of
    // 0.6, a volume of 0.5 and a weight of 0.8 it is 0.2 / 0.4 * 0.5 = 0.25. A start of 1 or more
    // is shut out, which also avoids dividing by zero.
    if (d > dom.SaturationStart && dom.SaturationVolume > 0.0f && dom.SaturationStart < 1.0f) {
        out.SaturationVolume = (d - dom.SaturationStart) / (1.0f - dom.SaturationStart) * dom.SaturationVolume;
        const char* name = g_SaturationSampleNames[dominant];
        // The id is handed out only when the sample changes and is all ones on the following
        // calls, which PlayMoodDef reads as "keep the voice". A result must therefore go to
        // PlayMoodDef, or the new sample is never started. Comparing the text lets two moods with
        // the same sample share a running voice.
        if (g_CrowdAudio.CurrentSaturationSampleName == nullptr ||
            std::strcmp(g_CrowdAudio.CurrentSaturationSampleName, name) != 0) {
            g_CrowdAudio.CurrentSaturationSampleName = name;
            out.SaturationSFXId = AudioLoader::GetSFXIDFromStr(name);
        }
    } else {
        // Forgotten, so that the next rise above the start looks the sample up and starts it
        // again.
        g_CrowdAudio.CurrentSaturationSampleName = nullptr;
    }
    return out;
}

// A voice's volume, sent only when it changes (the loops are set every frame).
void SetVoiceVolume(u32 voice, f32 volume, f32& sent)
{
    if (voice == 0xFFFFFFFFu || volume == sent)
        return;
    sent = volume;
    Audio::SetSFXVolume(voice, volume);
}
f32 g_SentVolume[4] = {-1.0f, -1.0f, -1.0f, -1.0f};  // neutral, positive, negative, saturation

// Takes the slot by reference and marks it empty, so stopping it again does nothing.
void StopVoice(u32& voice)
{
    if (voice != 0xFFFFFFFFu)
        Audio::StopSFX(voice);
    voice = 0xFFFFFFFFu;
}

// Stops each old voice before starting its new one, so it serves both Init and RestartLoops. The
// loops are left at volume 0 until PlayMoodDef sets them.
void PlayLoops()
{
    for (const LOOP_LOAD& loop : kLoops) {
        u32& voice = g_CrowdAudio.*loop.voice;
        StopVoice(voice);
        voice = Audio::gCrowdSFX.Play(loop.type, 1.0f, -1.0f, false, 100.0f);
        if (const SoundStrToIDNode* rec = Audio::gCrowdSFX.GetTypeRecord(loop.type); rec != nullptr &&
                                                                                      rec->kitID != 0xFFFFFFFFu)
            Audio::SetSFXVolumeGroup(rec->kitID, 2);
        // A new voice has been sent nothing yet; -1 differs from the 0 below and so forces that
        // first send.
        g_SentVolume[&loop - kLoops] = -1.0f;
        SetVoiceVolume(voice, 0.0f, g_SentVolume[&loop - kLoops]);
    }
}

void PlayVocal(const CROWD_VOCAL_DEFINITION& def, VOCALIZATION_STATE& state, AudioStream* pStream, bool heckle)
{
    if (g_Settings.NoStreaming || pStream == nullptr || std::fabs(def.Volume) < 0.0001f)
        return;
    if (!(state.SinceLast > def.Delay))
        return;
    // With a delay of 8 s, a width of 4 s and NextAt at 0.5, the sound is due once more than 10 s
    // have passed.
    if (def.DelayRange > 0.0f && !((state.SinceLast - def.Delay) / def.DelayRange > state.NextAt))
        return;
    // Stream volumes run to 127: a crowd volume of 0.5 and a drawn volume of 0.5 give 31.75, sent
    // as 31.
    const f32 level = 127.0f * g_CrowdState.CrowdVolume * (def.Volume + zkRandomf(def.VolumeRange, &zkDefaultSeed));
    pStream->SetVolume(static_cast<u32>(std::clamp(level, 0.0f, 127.0f)));
    // Set at each start, because a filter change made while the streams were locked did not reach
    // them.
    pStream->SetLPF(CrowdMood::s_bLPFOn, CrowdMood::s_uLPF);
    pStream->SetLoop(false);
    pStream->SetReleaseOnStop(true);
    if (heckle) {
        const u8 pan = static_cast<u8>(zkRandom(127, &zkDefaultSeed));
        const u8 span = static_cast<u8>(zkRandom(127, &zkDefaultSeed));
        pStream->SetPan(pan, span);
    }
    pStream->Start();
    // Lets UpdateStream open another file once this one has stopped; until then the wait does not
    // count.
    state.Ready = false;
    state.SinceLast = -1.0f;
    state.NextAt = zkRandomf(1.0f, &zkDefaultSeed);
}

void PlayMoodDef(const MOOD_DEFINITION& def)
{
    const f32 volume = g_CrowdState.CrowdVolume;
    SetVoiceVolume(g_CrowdAudio.NeutralVoiceId, def.NeutralVol * volume, g_SentVolume[0]);
    SetVoiceVolume(g_CrowdAudio.PositiveVoiceId, def.PositiveVol * volume, g_SentVolume[1]);
    SetVoiceVolume(g_CrowdAudio.NegativeVoiceId, def.NegativeVol * volume, g_SentVolume[2]);
    g_SaturationVolume = def.SaturationVolume;
    if (def.SaturationVolume > 0.0f) {
        // A real id arrives only with a newly chosen sample. Then the old voice is replaced;
        // otherwise the running one just gets its volume below.
        if (def.SaturationSFXId != 0xFFFFFFFFu) {
            StopVoice(g_CrowdAudio.SaturationVoiceId);
            Audio::SetSFXVolumeGroup(def.SaturationSFXId, 2);
            SFXStartInfo info;
            info.uSFXID = def.SaturationSFXId;
            info.fVolume = 1.0f;
            info.fVolReverb = Audio::gCrowdSFX.GetSFXVolReverb(CROWDSFX_LOOP_WHISTLE);
            g_CrowdAudio.SaturationVoiceId = Audio::PlaySFX(info);
            g_CrowdAudio.CurrentSaturationSFXId = def.SaturationSFXId;
            // The new voice was started at full volume, so the remembered value is dropped to make
            // sure the proper one is sent.
            g_SentVolume[3] = -1.0f;
        }
        SetVoiceVolume(g_CrowdAudio.SaturationVoiceId, def.SaturationVolume * volume, g_SentVolume[3]);
    } else {
        StopVoice(g_CrowdAudio.SaturationVoiceId);
        g_CrowdAudio.CurrentSaturationSFXId = 0xFFFFFFFFu;
    }
    if (!g_CrowdState.StreamLocked) {
        PlayVocal(def.Chant, g_CrowdState.ChantState, g_CrowdAudio.pChantStream, false);
        PlayVocal(def.Heckle, g_CrowdState.HeckleState, g_CrowdAudio.pHeckleStream, true);
    }
}

void ReplayDefinition()
{
    PlayMoodDef(MoodDefFromBlend(g_CrowdState.CurrentMoodBlend));
}

// Warms a random file of the list on the stream, not while streaming is off or the list is empty.
bool WarmRandomStream(const RANDOM_STREAMS& list, AudioStream* pStream)
{
    if (g_Settings.NoStreaming || pStream == nullptr || list.Count == 0)
        return false;
    char path[kNameLength + 32];
    std::snprintf(path, sizeof(path), "audio/data/streams/%s", list.Files[zkRandom(list.Count, &zkDefaultSeed)]);
    if (!pStream->Open(path))
        return false;
    pStream->Warm(true);
    return true;
}

void UpdateStream(const RANDOM_STREAMS& list, AudioStream* pStream, VOCALIZATION_STATE& state)
{
    // Refills a stream only when its last file has been used and the stream is idle and can be
    // purged. If no file can be opened, Ready stays false and the next update tries again with a
    // new draw.
    if (pStream == nullptr || state.Ready || pStream->GetState() > SS_Initd || !pStream->SafeToPurge())
        return;
    if (!WarmRandomStream(list, pStream))
        return;
    state.Ready = true;
    state.SinceLast = 0.0f;
}

} // namespace

// ---- Interface --------------------------------------------------------------------------------------------------

void CrowdMood::ReadConfig()
{
    const Config::String text = Config::LoadFileAsString("audio/CrowdMood.ini");
    ReadConfigFromText(text.c_str());
}

// Replaces the settings, definitions and stream lists but not the running state. Init uses the
// settings at once, so the configuration has to be read before it.
void CrowdMood::ReadConfigFromText(const char* pText)
{
    auto store = std::make_unique<Config>();
    StoreFiller filler(*store);
    Config::Parse(pText != nullptr ? pText : "", filler);
    ReadFromStore(*store);
    s_bConfigRead = true;
}

CrowdMood::Settings& CrowdMood::GetSettings()
{
    return g_Settings;
}

void CrowdMood::Init()
{
    zkCallTrace::Record("CrowdMood::Init");
    if (g_bInited)
        return;
    g_CrowdState = CROWD_STATE{};
    // Starting from the present time keeps the first update from counting the whole game time as
    // one step.
    g_CrowdState.LastGameTime = GameTime(0.0f);
    PlatAudio::SetVolGroupVolume(2, g_Settings.CrowdMasterVolume, 0);
    PlayLoops();
    g_CrowdAudio.CurrentSaturationSFXId = 0xFFFFFFFFu;
    g_CrowdAudio.CurrentSaturationSampleName = nullptr;
    if (!g_Settings.NoStreaming) {
        g_CrowdAudio.pChantStream = new StereoAudioStream(PlatAudio::GetStreamBufferMgr());
        g_CrowdAudio.pHeckleStream = new MonoAudioStream(PlatAudio::GetStreamBufferMgr());
    }
    // Must come before SetCrowdVolume, which replays the definition only once this is set. The
    // crowd starts at volume 0 and stays silent until a caller raises it.
    g_bInited = true;
    SetCrowdVolume(0, 0);
}

void CrowdMood::Purge()
{
    zkCallTrace::Record("CrowdMood::Purge");
    // A chant stream lent to the priority stream may still wait on its track.
    if (g_CrowdAudio.pChantStream != nullptr)
        g_pTrackManager->DropStream(g_CrowdAudio.pChantStream);
    // Deleted only after the track manager has dropped the chant stream above; a track still
    // holding it would use freed memory.
    delete g_CrowdAudio.pChantStream;
    delete g_CrowdAudio.pHeckleStream;
    g_CrowdAudio.pChantStream = nullptr;
    g_CrowdAudio.pHeckleStream = nullptr;
    for (const LOOP_LOAD& loop : kLoops)
        StopVoice(g_CrowdAudio.*loop.voice);
    StopVoice(g_CrowdAudio.SaturationVoiceId);
    g_CrowdAudio.CurrentSaturationSFXId = 0xFFFFFFFFu;
    g_CrowdAudio.CurrentSaturationSampleName = nullptr;
    g_CrowdState = CROWD_STATE{};
    g_SaturationVolume = 0.0f;
    g_bInited = false;
}

bool CrowdMood::IsInited()
{
    return g_bInited;
}

// The order counts: time is advanced before a requested blend starts, so a new blend begins at 0,
// and the weights are stepped before they are turned into volumes. The volume fade runs on `dt`,
// the blend on the game clock, so the fade goes on while that clock stands still.
void CrowdMood::Update(f32 dt)
{
    if (!g_bInited || AudioLoader::gbDisableCrowd)
        return;
    CROWD_STATE& s = g_CrowdState;
    if (!g_Settings.NoStreaming && !s.StreamLocked) {
        UpdateStream(g_RandomChants, g_CrowdAudio.pChantStream, s.ChantState);
        UpdateStream(g_RandomHeckles, g_CrowdAudio.pHeckleStream, s.HeckleState);
    }
    UpdateTiming();
    VOLUME_FADE& fade = s.VolumeFade;
    if (fade.Time > 0.0f) {
        fade.Interp = std::min(1.0f, fade.Interp + dt / fade.Time);
        if (std::fabs(fade.Interp - 1.0f) < 0.0001f) {
            fade.Interp = 1.0f;
            fade.Time = 0.0f;
        }
        s.CrowdVolume = (fade.StartVol + fade.Interp * (fade.EndVol - fade.StartVol)) * g_Settings.CrowdMasterVolume;
        ReplayDefinition();
    }
    if (s.HasChanged)
        StartBlend();
    StepBlend();
    ReplayDefinition();
}

// Sets the mood without a blend: the weights are written directly and SkipBlend keeps the next
// StepBlend off them. For Neutral all four weights become 0. Nothing is sent to the voices until
// the next update.
void CrowdMood::SetMood(CROWD_MOOD mood, u32 level)
{
    CROWD_STATE& s = g_CrowdState;
    s.AtDestination = false;
    s.SkipBlend = true;
    s.DestMoodLevel = level;
    s.DestMood = mood;
    s.CurrentMood = mood;
    s.CurrentMoodLevel = static_cast<f32>(level);
    s.Interpolant = 1.0f;
    for (u32 m = 0; m < kNumBlendMoods; ++m)
        s.CurrentMoodBlend[m] = m == mood ? static_cast<f32>(level) / kMaxLevel : 0.0f;
}

// Moods push against each other. From Positive 3, Positive by 1 gives Positive 4, Negative by 1
// gives Positive 2, and Negative by 5 gives Negative 2. Equal amounts cancel to level 0 of the new
// mood.
void CrowdMood::AdjustMood(CROWD_MOOD mood, u32 amount)
{
    if (!g_bInited)
        return;
    CROWD_STATE& s = g_CrowdState;
    if (mood == s.DestMood) {
        // The cap here is wide; StartBlend cuts the level to 5.
        s.DestMoodLevel = std::min(s.DestMoodLevel + amount, 255u);
    } else if (s.DestMoodLevel > amount) {
        s.DestMoodLevel -= amount;
    } else {
        s.DestMoodLevel = mood == CM_Neutral ? 0 : amount - s.DestMoodLevel;
        s.DestMood = mood;
    }
    // Only flags the change, so several adjustments before the next update end in one blend.
    s.HasChanged = true;
    s.AtDestination = false;
}

// Stays set until a blend reaches its destination, so it can be called before or after the
// AdjustMood it is meant for.
void CrowdMood::InitiateFastCrowdTransition()
{
    g_CrowdState.BlendFast = true;
}

void CrowdMood::SetCrowdVolume(u32 volume, u32 milliseconds)
{
    CROWD_STATE& s = g_CrowdState;
    const f32 v = static_cast<f32>(std::min<u32>(volume, 127)) / 127.0f;
    if (AudioLoader::gbDisableCrowd) {
        s.CrowdVolume = 0.0f;
    } else if (milliseconds == 0) {
        // An immediate volume also ends a fade still running, which would otherwise overwrite it
        // in the next update.
        s.VolumeFade = VOLUME_FADE{};
        s.CrowdVolume = v * g_Settings.CrowdMasterVolume;
    } else {
        // The fade runs on the volume before the master volume is applied.
        const f32 master = g_Settings.CrowdMasterVolume;
        // Update multiplies the faded value by the master volume, so it is divided out here: a
        // crowd volume of 0.4 under a master of 0.8 starts the fade at 0.5 and the first step
        // doesn't jump.
        s.VolumeFade.StartVol = master > 0.0f ? s.CrowdVolume / master : 0.0f;
        s.VolumeFade.EndVol = v;
        s.VolumeFade.Time = static_cast<f32>(milliseconds) / 1000.0f;
        s.VolumeFade.Interp = 0.0f;
        return;
    }
    if (g_bInited)
        ReplayDefinition();
}

void CrowdMood::SetLPF(u16 value)
{
    for (const LOOP_LOAD& loop : kLoops)
        Audio::SetFilterFreqOnSFX(g_CrowdAudio.*loop.voice, value);
    if (!g_CrowdState.StreamLocked)
        for (AudioStream* st : {static_cast<AudioStream*>(g_CrowdAudio.pChantStream),
                                static_cast<AudioStream*>(g_CrowdAudio.pHeckleStream)})
            if (st != nullptr)
                st->SetLPF(s_bLPFOn, value);
    // Kept for PlayVocal and ActivateLPF, which pass it on to the streams.
    s_uLPF = value;
}

void CrowdMood::ActivateLPF(bool on)
{
    if (on == s_bLPFOn)
        return;
    for (const LOOP_LOAD& loop : kLoops)
        Audio::ActivateFilterOnSFX(g_CrowdAudio.*loop.voice, on);
    if (!g_CrowdState.StreamLocked)
        for (AudioStream* st : {static_cast<AudioStream*>(g_CrowdAudio.pChantStream),
                                static_cast<AudioStream*>(g_CrowdAudio.pHeckleStream)})
            if (st != nullptr)
                st->SetLPF(on, s_uLPF);
    s_bLPFOn = on;
}

void CrowdMood::RestartLoops()
{
    if (!g_bInited)
        return;
    // New loops start at volume 0, so the definition has to be replayed to make them heard before
    // the next update.
    PlayLoops();
    ReplayDefinition();
}

// Lends the chant stream; it is still owned and deleted here. The result is null before Init and
// when streaming is off. The lock holds back heckles as well until UnlockStream.
StereoAudioStream* CrowdMood::LockStream()
{
    g_CrowdState.StreamLocked = true;
    return g_CrowdAudio.pChantStream;
}

void CrowdMood::UnlockStream()
{
    if (StereoAudioStream* chant = g_CrowdAudio.pChantStream) {
        chant->SetReleaseOnStop(true);
        chant->Stop();
    }
    g_CrowdState.StreamLocked = false;
}

// Neutral also gives 0, as its share is not stored in the blend.
f32 CrowdMood::GetBlend(u32 mood)
{
    return mood < kNumBlendMoods ? g_CrowdState.CurrentMoodBlend[mood] : 0.0f;
}
f32 CrowdMood::GetCurrentMoodLevel()
{
    return g_CrowdState.CurrentMoodLevel;
}
CROWD_MOOD CrowdMood::GetCurrentMood()
{
    return static_cast<CROWD_MOOD>(g_CrowdState.CurrentMood);
}
CROWD_MOOD CrowdMood::GetDestMood()
{
    return static_cast<CROWD_MOOD>(g_CrowdState.DestMood);
}
u32 CrowdMood::GetDestMoodLevel()
{
    return g_CrowdState.DestMoodLevel;
}
f32 CrowdMood::GetCrowdVolume()
{
    return g_CrowdState.CrowdVolume;
}
f32 CrowdMood::GetSaturationVolume()
{
    return g_SaturationVolume;
}
bool CrowdMood::IsStreamLocked()
{
    return g_CrowdState.StreamLocked;
}
u32 CrowdMood::GetLoopVoice(u32 loop)
{
    return loop < std::size(kLoops) ? g_CrowdAudio.*kLoops[loop].voice : 0xFFFFFFFFu;
}
StereoAudioStream* CrowdMood::GetChantStream()
{
    return g_CrowdAudio.pChantStream;
}

// Uses BlendDefinition and not MoodDefFromBlend, which would use up the lookup of a new saturation
// sample without playing it. The values returned are low ends and widths.
CrowdMood::VocalRange CrowdMood::GetChantRange()
{
    f32 weights[kNumMoods];
    const MOOD_DEFINITION d = BlendDefinition(g_CrowdState.CurrentMoodBlend, weights);
    return {d.Chant.Volume, d.Chant.VolumeRange, d.Chant.Delay, d.Chant.DelayRange};
}

// Null goes back to the clock of the running game.
void CrowdMood::SetGameClock(f32 (*pClock)())
{
    g_pGameClock = pClock;
}
