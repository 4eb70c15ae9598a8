// The designed sounds of the bank: a crowd made of many voices (talkers babbling vowels, cheers, boos, whistles
// and claps, swelling together), a referee's whistle (two close tones rattled by the pea), a single voice and
// struck metal.
#include "tools/audio/SynthList.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using Rng = SynthRandom;

// A two-pole band-pass whose centre may move from sample to sample.
struct Resonator {
    f64 mY1 = 0, mY2 = 0;
    f64 Run(f64 x, f64 centre, f64 width, f64 rate)
    {
        const f64 r = std::exp(-M_PI * width / rate);
        const f64 y = (1 - r) * x + 2 * r * std::cos(2 * M_PI * centre / rate) * mY1 - r * r * mY2;
        mY2 = mY1;
        mY1 = y;
        return y;
    }
};

// The first two formants of the vowels a crowd shouts: ah, eh, ee, oh, oo.
const f64 kVowels[5][2] = {{800, 1200}, {500, 1750}, {320, 2300}, {500, 900}, {350, 700}};

enum class Voice { Talker, Cheer, Boo };

// One voice: a buzz at its pitch through two formants gliding between vowels, in syllables (a talker) or long
// held calls (a cheer rises, a boo sags), with breath in it.
void AddVoice(std::vector<f64>& out, f64 rate, Voice kind, f64 pitch, Rng& rng)
{
    const u32 n = static_cast<u32>(out.size());
    Resonator f1, f2;
    f64 phase = rng.Next(), vowel[2] = {kVowels[0][0], kVowels[0][1]};
    u32 at = static_cast<u32>(rng.Next() * n);  // voices start anywhere; the loop wraps them round
    for (u32 done = 0; done < n;) {
        // The next syllable or call: its length, vowel, loudness and the pitch's glide over it.
        const bool talker = kind == Voice::Talker;
        const f64 seconds = talker ? rng.Between(0.09, 0.28) : rng.Between(0.6, 1.8);
        const u32 len = std::min<u32>(static_cast<u32>(seconds * rate), n - done);
        const int v = kind == Voice::Boo ? 3 + int(rng.Next() * 2) : kind == Voice::Cheer ? int(rng.Next() * 2)
                                                                                       : int(rng.Next() * 5);
        const f64 loud = talker && rng.Next() < 0.25 ? 0.0 : rng.Between(0.5, 1.0);  // a talker pauses
        const f64 glide = kind == Voice::Cheer ? rng.Between(1.1, 1.35) : kind == Voice::Boo ? 0.85 : rng.Between(0.9, 1.1);
        const f64 start = pitch * rng.Between(0.92, 1.08);
        for (u32 i = 0; i < len; ++i, ++done) {
            const f64 t = f64(i) / len;
            const f64 env = loud * std::sin(M_PI * t) * (talker ? 1.0 : std::min(1.0, 4 * t));
            const f64 f0 = start * (1 + (glide - 1) * t) * (1 + 0.01 * std::sin(2 * M_PI * 5.5 * i / rate));
            vowel[0] += (kVowels[v][0] - vowel[0]) * 0.002;
            vowel[1] += (kVowels[v][1] - vowel[1]) * 0.002;
            phase += f0 / rate;
            phase -= std::floor(phase);
            const f64 source = (2 * phase - 1) + 0.35 * rng.Signed();
            const f64 y = f1.Run(source, vowel[0], 90, rate) + 0.6 * f2.Run(source, vowel[1], 120, rate);
            out[at] += env * y;
            at = at + 1 == n ? 0 : at + 1;
        }
    }
}

// A supporter's whistle: a pure tone with a glide and a wobble, now and then.
void AddWhistler(std::vector<f64>& out, f64 rate, Rng& rng)
{
    const u32 n = static_cast<u32>(out.size());
    for (u32 t = static_cast<u32>(rng.Next() * rate); t < n; t += static_cast<u32>(rng.Between(0.8, 3.0) * rate)) {
        const u32 len = static_cast<u32>(rng.Between(0.25, 0.8) * rate);
        const f64 from = rng.Between(1600, 2600), to = from * rng.Between(0.8, 1.3);
        f64 phase = 0;
        for (u32 i = 0; i < len; ++i) {
            const f64 p = f64(i) / len;
            phase += (from + (to - from) * p) * (1 + 0.02 * std::sin(2 * M_PI * 7 * i / rate)) / rate;
            out[(t + i) % n] += 0.5 * std::sin(2 * M_PI * phase) * std::sin(M_PI * p);
        }
    }
}

// Hands clapping: short bright bursts at random times, `perSecond` of them.
void AddClaps(std::vector<f64>& out, f64 rate, f64 perSecond, Rng& rng)
{
    const u32 n = static_cast<u32>(out.size());
    const u32 count = static_cast<u32>(perSecond * n / rate);
    const u32 len = static_cast<u32>(rate * 0.012);
    for (u32 c = 0; c < count; ++c) {
        const u32 t = static_cast<u32>(rng.Next() * n);
        const f64 loud = rng.Between(0.4, 1.0);
        Resonator body;
        const f64 centre = rng.Between(900, 2200);
        for (u32 i = 0; i < len; ++i)
            out[(t + i) % n] += 2.0 * loud * body.Run(rng.Signed(), centre, 600, rate) * std::exp(-6.0 * i / len);
    }
}

} // namespace

std::vector<f64> RenderCrowd(const SynthSound& s, u32 n, u32 seed)
{
    Rng rng{seed};
    const f64 rate = s.mRate;
    std::vector<f64> out(n, 0.0);
    const auto voices = [&](f64 count, Voice kind, f64 pitch) {
        for (u32 i = 0; i < static_cast<u32>(count); ++i)
            AddVoice(out, rate, kind, pitch * std::pow(2.0, rng.Signed() * 0.45), rng);
    };
    voices(s.mTalkers, Voice::Talker, s.mFreq);
    voices(s.mCheers, Voice::Cheer, s.mFreq * 1.6);
    voices(s.mBoos, Voice::Boo, s.mFreq * 0.75);
    for (u32 i = 0; i < static_cast<u32>(s.mWhistles); ++i)
        AddWhistler(out, rate, rng);
    AddClaps(out, rate, s.mClaps, rng);
    // Swells: a few slow waves of whole cycles over the sound, so a loop joins without a step.
    const f64 phases[3] = {rng.Next(), rng.Next(), rng.Next()};
    for (u32 i = 0; i < n; ++i) {
        const f64 t = f64(i) / n;
        const f64 w = (std::sin(2 * M_PI * (t + phases[0])) + 0.6 * std::sin(2 * M_PI * (2 * t + phases[1])) +
                       0.4 * std::sin(2 * M_PI * (3 * t + phases[2]))) / 2.0;
        out[i] *= 1.0 + s.mSwell * w;
    }
    return out;
}

std::vector<f64> RenderWhistle(const SynthSound& s, u32 n, u32 seed)
{
    Rng rng{seed};
    const f64 rate = s.mRate;
    std::vector<f64> out(n);
    f64 a = 0, b = 0, rattle = 0, target = 1;
    const u32 flip = std::max<u32>(1, static_cast<u32>(rate / (2 * s.mTrill)));
    for (u32 i = 0; i < n; ++i) {
        // The pea: the sound's strength jumps at about the trill's rate, never quite the same twice.
        if (i % flip == 0)
            target = rng.Between(0.25, 1.0);
        rattle += (target - rattle) * 0.08;
        a += s.mFreq / rate;
        b += s.mFreq * 1.06 / rate;  // the second chamber, a little higher: the beating of two close tones
        a -= std::floor(a);
        b -= std::floor(b);
        const f64 tone = std::sin(2 * M_PI * a) + 0.8 * std::sin(2 * M_PI * b) + 0.15 * std::sin(4 * M_PI * a);
        out[i] = rattle * tone + 0.05 * rng.Signed();
    }
    return out;
}

std::vector<f64> RenderVoice(const SynthSound& s, u32 n, u32 seed)
{
    Rng rng{seed};
    const f64 rate = s.mRate;
    // "aeiou" name kVowels in their order: ah, eh, ee, oh, oo.
    const auto vowelOf = [](char c) { return static_cast<int>(std::string("aeiou").find(c)); };
    const int from = vowelOf(s.mVowel.front()), to = vowelOf(s.mVowel.back());
    Resonator f1, f2, f3;
    std::vector<f64> out(n);
    f64 phase = 0, jitter = 1, shimmer = 1;
    for (u32 i = 0; i < n; ++i) {
        // Roughness: the pitch and the strength wander a little every few milliseconds, and breath comes in.
        if (i % 64 == 0) {
            jitter = 1 + s.mRough * 0.06 * rng.Signed();
            shimmer = 1 - s.mRough * 0.5 * rng.Next();
        }
        phase += SynthPitchAt(s, i, n) * jitter / rate;
        phase -= std::floor(phase);
        const f64 buzz = s.mWave == SynthSound::Square ? (phase < 0.5 ? 1.0 : -1.0)
                         : s.mWave == SynthSound::Sine ? std::sin(2 * M_PI * phase)
                                                       : 2 * phase - 1;
        const f64 source = shimmer * buzz + s.mRough * 0.8 * rng.Signed();
        const f64 t = f64(i) / n;
        const f64 c1 = s.mThroat * (kVowels[from][0] + (kVowels[to][0] - kVowels[from][0]) * t);
        const f64 c2 = s.mThroat * (kVowels[from][1] + (kVowels[to][1] - kVowels[from][1]) * t);
        const f64 top = rate * 0.4;
        out[i] = f1.Run(source, std::min(c1, top), 80, rate) + 0.7 * f2.Run(source, std::min(c2, top), 110, rate) +
                 0.3 * f3.Run(source, std::min(2600.0 * s.mThroat, top), 200, rate);
    }
    return out;
}

std::vector<f64> RenderBell(const SynthSound& s, u32 n)
{
    // The modes of a free bar: each partial's share and how much sooner it dies than the first.
    static const f64 kRatio[4] = {1.0, 2.756, 5.404, 8.933}, kShare[4] = {1.0, 0.6, 0.35, 0.2};
    const f64 rate = s.mRate;
    std::vector<f64> out(n, 0.0);
    f64 phase[4] = {0, 0, 0, 0};
    // Each note is struck anew: its partials start again and die over the note.
    const u32 strike = std::max<u32>(1, s.mNotes.empty() ? n : n / static_cast<u32>(s.mNotes.size()));
    for (u32 i = 0; i < n; ++i) {
        const f64 f = SynthPitchAt(s, i, n), t = f64(i % strike) / strike;
        for (int p = 0; p < 4; ++p) {
            if (f * kRatio[p] * 2 >= rate)
                continue;
            phase[p] += f * kRatio[p] / rate;
            phase[p] -= std::floor(phase[p]);
            out[i] += kShare[p] * std::exp(-t * (2 + 6 * p)) * std::sin(2 * M_PI * phase[p]);
        }
    }
    return out;
}
