// The sound list's reader and the synthesiser.
#include "tools/audio/SynthList.h"

#include "tools/audio/AudioSourceText.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <sstream>

namespace {

// One "key=value" option of a sound line.
bool Option(SynthSound& s, const std::string& word, std::string* pError)
{
    if (word == "loop") {
        s.mLoop = true;
        return true;
    }
    const size_t eq = word.find('=');
    const std::string key = word.substr(0, eq), value = eq == std::string::npos ? "" : word.substr(eq + 1);
    if (key == "wave") {
        if (value == "sine" || value == "square" || value == "saw") {
            s.mWave = value == "sine" ? SynthSound::Sine : value == "square" ? SynthSound::Square : SynthSound::Saw;
            return true;
        }
        return SourceFail("wave is sine, square or saw", pError);
    }
    f64 v = 0;
    if (!ParseSourceNumber(value, &v))
        return SourceFail("bad option '" + word + "'", pError);
    struct Range {
        const char* mpKey;
        f64 SynthSound::*mField;
        f64 mMin, mMax;
    };
    static const Range ranges[] = {
        {"freq", &SynthSound::mFreq, 20, 12000},     {"to", &SynthSound::mTo, 20, 12000},
        {"low", &SynthSound::mLow, 0, 0.999},        {"level", &SynthSound::mLevel, 0.01, 1},
        {"attack", &SynthSound::mAttack, 0, 10},     {"decay", &SynthSound::mDecay, 0, 10},
        {"click", &SynthSound::mClick, 0, 1},        {"talkers", &SynthSound::mTalkers, 0, 200},
        {"cheers", &SynthSound::mCheers, 0, 200},    {"boos", &SynthSound::mBoos, 0, 200},
        {"whistles", &SynthSound::mWhistles, 0, 50}, {"claps", &SynthSound::mClaps, 0, 2000},
        {"swell", &SynthSound::mSwell, 0, 1},        {"trill", &SynthSound::mTrill, 1, 200},
    };
    for (const Range& r : ranges)
        if (key == r.mpKey) {
            if (v < r.mMin || v > r.mMax)
                return SourceFail(key + " must be from " + std::to_string(r.mMin) + " to " + std::to_string(r.mMax),
                            pError);
            s.*r.mField = v;
            return true;
        }
    if (key == "rate") {
        if (v < 4000 || v > 48000 || v != std::floor(v))
            return SourceFail("rate must be a whole 4000 to 48000", pError);
        s.mRate = static_cast<u32>(v);
        return true;
    }
    return SourceFail("unknown option '" + key + "'", pError);
}

bool Sound(const std::vector<std::string>& w, SynthList& list, std::string* pError)
{
    SynthSound s;
    static const char* const kinds[] = {"tone", "noise", "crowd", "whistle"};
    const auto kind = std::find(std::begin(kinds), std::end(kinds), w.size() > 2 ? w[2] : std::string());
    if (w.size() < 4 || kind == std::end(kinds) || !ParseSourceNumber(w[3], &s.mSeconds) || s.mSeconds < 0.01 ||
        s.mSeconds > 10)
        return SourceFail("sound needs a name, tone, noise, crowd or whistle, and 0.01 to 10 seconds", pError);
    for (const SynthSound& other : list.mSounds)
        if (other.mName == w[1])
            return SourceFail("sound " + w[1] + " is named twice", pError);
    s.mName = w[1];
    s.mKind = static_cast<SynthSound::Kind>(kind - std::begin(kinds));
    for (size_t i = 4; i < w.size(); ++i)
        if (!Option(s, w[i], pError))
            return false;
    if (s.mFreq * 2 >= s.mRate || s.mTo * 2 >= s.mRate)
        return SourceFail("a tone must stay below half the rate", pError);
    if (s.mLoop && s.mTo != 0)
        return SourceFail("a looping sound cannot slide", pError);
    if (s.mKind == SynthSound::Crowd && s.mTalkers + s.mCheers + s.mBoos + s.mWhistles + s.mClaps == 0)
        return SourceFail("a crowd needs talkers, cheers, boos, whistles or claps", pError);
    list.mSounds.push_back(s);
    return true;
}

// The same noise every run: xorshift32 seeded from the sound's name.
u32 NameSeed(const std::string& name)
{
    u32 h = 2166136261u;
    for (unsigned char c : name)
        h = (h ^ c) * 16777619u;
    return h != 0 ? h : 1;
}

} // namespace

u32 SynthSound::SampleCount() const
{
    return static_cast<u32>(std::lround(mSeconds * mRate));
}

s32 SynthList::SoundFor(const std::string& define) const
{
    for (const Use& u : mUses)
        if (MatchPattern(u.mPattern, define))
            return static_cast<s32>(u.mSound);
    return -1;
}

bool ReadSynthList(const std::string& text, SynthList* pOut, std::string* pError)
{
    *pOut = {};
    std::istringstream lines(text);
    std::string line;
    for (u32 number = 1; std::getline(lines, line); ++number) {
        const std::vector<std::string> w = SourceWords(line);
        std::string why;
        bool ok = true;
        if (w.empty())
            continue;
        if (w[0] == "sound") {
            ok = Sound(w, *pOut, &why);
        } else if (w[0] == "use" && w.size() == 3) {
            const auto s = std::find_if(pOut->mSounds.begin(), pOut->mSounds.end(),
                                        [&](const SynthSound& x) { return x.mName == w[2]; });
            ok = s != pOut->mSounds.end() || SourceFail("no sound " + w[2] + " above", &why);
            if (ok)
                pOut->mUses.push_back({w[1], static_cast<size_t>(s - pOut->mSounds.begin())});
        } else {
            ok = SourceFail("expected 'sound NAME KIND SECONDS ...' or 'use PATTERN SOUND'", &why);
        }
        if (!ok) {
            *pError = "line " + std::to_string(number) + ": " + why;
            return false;
        }
    }
    if (pOut->mSounds.empty()) {
        *pError = "no sounds";
        return false;
    }
    return true;
}

std::vector<s16> RenderSynthSound(const SynthSound& s)
{
    const u32 n = s.SampleCount();
    std::vector<f64> wave(n);
    if (s.mKind == SynthSound::Tone) {
        f64 freq = s.mFreq;
        if (s.mLoop)  // whole periods, so the loop joins without a step
            freq = std::max(1.0, std::round(n * freq / s.mRate)) * s.mRate / n;
        f64 phase = 0;
        for (u32 i = 0; i < n; ++i) {
            const f64 f = s.mTo > 0 ? freq + (s.mTo - freq) * i / n : freq;
            wave[i] = s.mWave == SynthSound::Sine     ? std::sin(2 * M_PI * phase)
                      : s.mWave == SynthSound::Square ? (phase < 0.5 ? 1.0 : -1.0)
                                                      : 2 * phase - 1;
            phase += f / s.mRate;
            phase -= std::floor(phase);
        }
    } else if (s.mKind == SynthSound::Crowd) {
        wave = RenderCrowd(s, n, NameSeed(s.mName));
    } else if (s.mKind == SynthSound::Whistle) {
        wave = RenderWhistle(s, n, NameSeed(s.mName));
    } else {
        SynthRandom random{NameSeed(s.mName)};
        f64 y = 0;
        for (u32 i = 0; i < n; ++i) {
            const f64 x = random.Signed();
            y = s.mLow * y + (1 - s.mLow) * x;
            wave[i] = y;
        }
    }
    if (s.mKind == SynthSound::Tone && s.mClick > 0) {
        // A strike: 6 ms of bright noise over the tone's start, as loud as the tone's peak times the click.
        SynthRandom random{NameSeed(s.mName) ^ 0x9E3779B9u};
        const u32 burst = std::min<u32>(n, s.mRate * 6 / 1000);
        f64 prev = 0;
        for (u32 i = 0; i < burst; ++i) {
            const f64 x = random.Signed();
            wave[i] += s.mClick * (x - prev) * 0.5 * (1.0 - f64(i) / burst);  // differenced: bright
            prev = x;
        }
    }
    f64 peak = 0;
    for (f64 v : wave)
        peak = std::max(peak, std::fabs(v));
    const f64 scale = peak > 0 ? s.mLevel / peak : 0;
    const u32 fade = std::min<u32>(n / 2, s.mRate / 200);  // 5 ms at the end, against a click
    std::vector<s16> out(n);
    for (u32 i = 0; i < n; ++i) {
        f64 gain = scale;
        if (!s.mLoop) {
            const f64 t = f64(i) / s.mRate;
            if (t < s.mAttack)
                gain *= t / s.mAttack;
            else if (s.mDecay > 0)
                gain *= std::exp(-(t - s.mAttack) / s.mDecay);
            if (i + fade >= n)
                gain *= f64(n - i) / (fade + 1);
        }
        out[i] = static_cast<s16>(std::clamp(std::lround(wave[i] * gain * 32767.0), -32768L, 32767L));
    }
    return out;
}
