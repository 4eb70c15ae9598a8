// The default bank's synthesiser: the sound list's reader and what each kind of sound renders.
#include "tools/audio/SynthList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The tone asks for 1001 Hz over 0.5 s, which is 500.5 periods and would jump where the loop
// restarts, so the renderer has to move the pitch to a whole number of periods.
TEST(ReadSynthList, SoundsAreTheSameEveryTimeAndLoopsHoldWholePeriods)
{
    SynthList list;
    std::string error;
    ASSERT_TRUE(ReadSynthList("sound t tone 0.5 freq=1001 rate=8000 loop\n"
                              "sound n noise 0.2 low=0.5 decay=0.05 level=0.9\n"
                              "use A_* n\nuse * t\n",
                              &list, &error))
        << error;
    // SoundFor gives an index into mSounds. "A_b" fits both uses and the earlier one wins, so the
    // general "*" has to stand last.
    EXPECT_EQ(1, list.SoundFor("A_b"));
    EXPECT_EQ(0, list.SoundFor("B"));
    const std::vector<s16> tone = RenderSynthSound(list.mSounds[0]);
    ASSERT_EQ(4000u, tone.size());
    // The loop starts at a zero crossing, where a sine's neighbours on both sides are equal and
    // opposite. Twice the first sample minus the last one therefore predicts tone[1], which the
    // next check uses to test the join.
    EXPECT_NEAR(0, tone.front(), 1);
    // 500 whole periods (1000 Hz) in the loop: the sample after the last is the first again.
    EXPECT_NEAR(tone[1], std::lround(2 * tone[0] - tone[tone.size() - 1] + 0.0), 400) << "the loop joins smoothly";
    const std::vector<s16> noise = RenderSynthSound(list.mSounds[1]);
    // Noise must come out identical on a second rendering, so nothing in it may depend on the time
    // or on earlier calls.
    EXPECT_EQ(noise, RenderSynthSound(list.mSounds[1]));
    s16 peak = 0;
    for (s16 v : noise)
        peak = std::max<s16>(peak, static_cast<s16>(std::abs(v)));
    // The level is a ceiling: 0.9 of full scale is about 29490, with 1 allowed for rounding. The
    // lower bound, about 19660, catches noise that comes out far too quiet.
    EXPECT_LE(peak, 0.9 * 32767 + 1);
    EXPECT_GT(peak, 0.6 * 32767);
    EXPECT_EQ(0, noise.back()) << "faded out at the end";

    // Among these: a length of zero, an unknown kind, a 9000 Hz tone where 16000 samples a second
    // can carry 8000 Hz at most, a sweep that would jump when looped, a name given twice, and a
    // use of a sound that does not exist.
    for (const char* bad : {"sound x tone 0", "sound x hum 1", "sound x tone 1 freq=9000", "sound x tone 1 to=300 loop",
                            "sound x tone 1\nsound x noise 1", "use * nothing", "sound x tone 1 wave=pulse",
                            "sound x noise 1 low=1", "sound x crowd 1 freq=150"}) {
        EXPECT_FALSE(ReadSynthList(bad, &list, &error)) << bad;
        EXPECT_NE(std::string::npos, error.find("line ")) << bad << ": " << error;
    }
}

// The strength of `hz` in `pcm` (Goertzel), 0 to about 1 for a full-scale sine.
f64 Strength(const std::vector<s16>& pcm, f64 hz, u32 rate)
{
    // The angle the tone turns through in one sample. `rate` must be the rate `pcm` was rendered
    // at, or another frequency is measured.
    const f64 w = 2 * M_PI * hz / rate;
    f64 s1 = 0, s2 = 0;
    for (s16 v : pcm) {
        // The recursion resonates at `w`, so s1 and s2 grow with whatever `pcm` holds at that
        // frequency, while other frequencies largely cancel over the run.
        const f64 s0 = v / 32768.0 + 2 * std::cos(w) * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    // The root is the size of that one frequency's sum. A full-scale sine over n samples gives
    // about n / 2, hence the factor 2 / n. `pcm` must not be empty, since its size is the divisor.
    return std::sqrt(s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2) * 2 / pcm.size();
}

TEST(ReadSynthList, TheCrowdBabblesWithoutAGapAndTheWhistleSoundsTwoCloseTones)
{
    SynthList list;
    std::string error;
    ASSERT_TRUE(ReadSynthList("sound bed crowd 2.0 talkers=30 cheers=4 claps=5 freq=150 loop\n"
                              "sound ref whistle 0.5 freq=2700 trill=30 rate=32000\n",
                              &list, &error))
        << error;
    const std::vector<s16> bed = RenderSynthSound(list.mSounds[0]);
    EXPECT_EQ(bed, RenderSynthSound(list.mSounds[0]));
    // Every 50 ms of the bed sounds, and its end runs into its start as smoothly as its samples follow each other.
    f64 meanStep = 0;
    for (size_t i = 1; i < bed.size(); ++i)
        meanStep += std::abs(bed[i] - bed[i - 1]);
    // n samples have n - 1 steps between them. The average serves as the yardstick for the jump
    // from the last sample back to the first, so the check does not depend on how loud the bed is.
    meanStep /= bed.size() - 1;
    EXPECT_LT(std::abs(bed.front() - bed.back()), 4 * meanStep) << "the loop joins";
    // 800 samples are 50 ms at 16000 a second. Each stretch is judged by its root mean square,
    // which must pass 300, about 1 % of full scale; one loud sample cannot hide a gap as it could
    // with a peak.
    for (size_t at = 0; at + 800 <= bed.size(); at += 800) {
        f64 sum = 0;
        for (size_t i = at; i < at + 800; ++i)
            sum += f64(bed[i]) * bed[i];
        EXPECT_GT(std::sqrt(sum / 800), 300) << "silent 50 ms at sample " << at;
    }
    // The whistle: both chambers' tones, the second 6 % above the first, and little between or below them.
    const std::vector<s16> ref = RenderSynthSound(list.mSounds[1]);
    // The second tone lies at 2862 Hz. Half a second at 32000 is 16000 samples, which separates
    // tones about 2 Hz apart, so 2700, 2780 and 2862 can be measured one by one.
    const f64 low = Strength(ref, 2700, 32000), high = Strength(ref, 2700 * 1.06, 32000);
    EXPECT_GT(low, 0.05);
    EXPECT_GT(high, 0.5 * low);
    // Measured against the lower tone, so these hold at any level: 2000 Hz lies below both tones
    // and 2780 Hz about midway between them.
    EXPECT_LT(Strength(ref, 2000, 32000), 0.1 * low);
    EXPECT_LT(Strength(ref, 2780, 32000), 0.5 * low);
}


// The largest absolute sample in [from, to). `to` is cut to the size, so the default reads to the
// end, and an empty range gives 0.
s16 Peak(const std::vector<s16>& pcm, size_t from = 0, size_t to = SIZE_MAX)
{
    s16 peak = 0;
    for (size_t i = from; i < std::min(to, pcm.size()); ++i)
        peak = std::max<s16>(peak, static_cast<s16>(std::abs(pcm[i])));
    return peak;
}

TEST(ReadSynthList, BracesGiveASoundOrAUseForEachItem)
{
    SynthList list;
    std::string error;
    // Both statements expand item by item: lo gets 200 Hz and hi 800, then A_Lo_* is bound to lo
    // and A_Hi_* to hi.
    ASSERT_TRUE(ReadSynthList("sound {lo,hi} tone 0.1 freq={200,800}\nuse A_{Lo,Hi}_* {lo,hi}\n", &list, &error)) << error;
    ASSERT_EQ(2u, list.mSounds.size());
    EXPECT_EQ("hi", list.mSounds[1].mName);
    EXPECT_EQ(800, list.mSounds[1].mFreq);
    EXPECT_EQ(1, list.SoundFor("A_Hi_01"));
    EXPECT_EQ(0, list.SoundFor("A_Lo_01"));
    // The first case has two names for three frequencies. The others include a mix without layers,
    // a tone given a layer, a layer that is not defined, an unknown vowel, an empty note list and
    // a tune asked to loop.
    for (const char* bad : {"sound {a,b} tone 0.1 freq={1,2,3}", "sound a mix 0.1", "sound a tone 0.1 with=a",
                            "sound a tone 0.1\nsound b mix 0.1 with=c", "sound a tone 0.1\nsound b mix 0.1 with=a*9",
                            "sound a voice 0.1 vowel=x", "sound a tone 0.1 notes=", "sound a tone 0.1 notes=300/9000",
                            "sound a tone 1 notes=300/400 loop", "sound a noise 0.1 band=9000"}) {
        EXPECT_FALSE(ReadSynthList(bad, &list, &error)) << bad;
        EXPECT_NE(std::string::npos, error.find("line ")) << bad << ": " << error;
    }
}

TEST(RenderSynthSound, EachKindSoundsWhereItSays)
{
    SynthList list;
    std::string error;
    // The checks fetch sounds by index, so the order of these lines matters. The two voices differ
    // in nothing but the vowel, so a difference between them comes from it.
    ASSERT_TRUE(ReadSynthList("sound tune tone 0.4 notes=500/1000 rate=8000\n"
                              "sound band noise 0.5 band=2000 width=300 rate=16000\n"
                              "sound bar bell 0.5 freq=400 rate=16000\n"
                              "sound ah voice 0.5 freq=125 vowel=a rough=0 rate=16000\n"
                              "sound ee voice 0.5 freq=125 vowel=i rough=0 rate=16000\n",
                              &list, &error))
        << error;
    // The tune plays its notes in turn, each for half of it.
    const std::vector<s16> tune = RenderSynthSound(list.mSounds[0]);
    // 0.4 s at 8000 is 3200 samples, so the second of the two notes starts at sample 1600.
    const std::vector<s16> first(tune.begin(), tune.begin() + 1600), second(tune.begin() + 1600, tune.end());
    EXPECT_GT(Strength(first, 500, 8000), 5 * Strength(first, 1000, 8000));
    EXPECT_GT(Strength(second, 1000, 8000), 5 * Strength(second, 500, 8000));
    // A band of noise: strong at its centre, weak far from it.
    const std::vector<s16> band = RenderSynthSound(list.mSounds[1]);
    // A single frequency in noise varies from one stretch to another. The check is repeatable
    // because the same sound renders the same samples each time, and the factor 4 leaves room for
    // the variation.
    EXPECT_GT(Strength(band, 2000, 16000), 4 * Strength(band, 6000, 16000));
    EXPECT_GT(Strength(band, 2000, 16000), 4 * Strength(band, 300, 16000));
    // Struck metal: the bar's second mode, 2.756 times the first, and nothing at the harmonic a string would have.
    const std::vector<s16> bar = RenderSynthSound(list.mSounds[2]);
    // 2.756 times 400 is about 1102 Hz. The next check takes 800 Hz, twice the first mode, where a
    // string or a plain harmonic tone would be strong.
    EXPECT_GT(Strength(bar, 400 * 2.756, 16000), 0.1 * Strength(bar, 400, 16000));
    EXPECT_LT(Strength(bar, 800, 16000), 0.05 * Strength(bar, 400, 16000));
    // Voices: "ah" is strong near its first formant (800 Hz), "ee" near its second (2300 Hz).
    const std::vector<s16> ah = RenderSynthSound(list.mSounds[3]), ee = RenderSynthSound(list.mSounds[4]);
    // A voice at 125 Hz has its strength at multiples of 125, so the checks use the multiples
    // nearest the formants: 750 (6 times) for 800 and 2250 (18 times) for 2300. Measured at the
    // formant itself, between two multiples, it would look weak.
    EXPECT_GT(Strength(ah, 750, 16000), 2 * Strength(ee, 750, 16000));
    EXPECT_GT(Strength(ee, 2250, 16000), 2 * Strength(ah, 2250, 16000));
}

TEST(RenderSynthSound, AMixIsItsLayersAndTheEnvelopedSoundPeaksAtItsLevel)
{
    SynthList list;
    std::string error;
    // At 16000 samples a second a fills samples 0 to 1599 of the mix. b enters at 0.2 s, sample
    // 3200, with gain 0.5, and has to be converted from its own rate of 8000.
    ASSERT_TRUE(ReadSynthList("sound a tone 0.1 freq=300 level=0.5\n"
                              "sound b tone 0.1 freq=300 level=0.5 rate=8000\n"
                              "sound ab mix 0.3 with=a with=b*0.5@0.2 level=0.8\n"
                              "sound swell noise 0.5 attack=0.4 decay=0.05 level=0.6\n",
                              &list, &error))
        << error;
    const std::vector<s16> a = RenderSynthSound(list.mSounds[0]), ab = RenderSynthSound(list.mSounds[2]);
    ASSERT_EQ(4800u, ab.size());
    // The mix's level sets the peak of the whole sum. a peaks at 0.5 and is the louder layer, so
    // everything is scaled by 0.8 / 0.5 = 1.6; b then peaks at 0.5 * 0.5 * 1.6 = 0.4. That 1.6 is
    // also the factor in the sample comparison below.
    EXPECT_NEAR(0.8 * 32767, Peak(ab), 40) << "the louder layer at the mix's level";
    EXPECT_NEAR(0.4 * 32767, Peak(ab, 3200), 200) << "the second layer, read at the mix's rate, at half the gain";
    // The gap runs from 1600 to 3200; the range stays a little inside it at both ends.
    EXPECT_EQ(0, Peak(ab, 1700, 3150)) << "silence between the layers";
    for (size_t i = 0; i < 1500; i += 97)
        EXPECT_NEAR(1.6 * a[i], ab[i], 2) << i;
    // The attack's end is the loudest moment: there the sound reaches its level, however quiet its noise began.
    EXPECT_NEAR(0.6 * 32767, Peak(RenderSynthSound(list.mSounds[3])), 2);
}

TEST(ReadSynthList, EachSpeakerSaysASoundInItsOwnVoiceAndAUseFindsItByTheDefine)
{
    SynthList list;
    std::string error;
    // A "say" makes one sound for each speaker, named speaker_sound, and "sound" makes just one.
    // Speaker values such as pitch and rough are factors on what the "say" line gives, not
    // replacements.
    ASSERT_TRUE(ReadSynthList("speaker big pitch=0.5 throat=0.7 rough=2\n"
                              "speaker bot pitch=1.5 rough=0.1 wave=square trem=50 depth=0.6\n"
                              "say grunt_{1,2} voice 0.5 freq={200,220} to=150 vowel=a rough=0.3 rate=16000\n"
                              "say puff noise 1 band=1000 width=400 trem=2 loop\n"
                              "sound other tone 0.1\n"
                              "use FX_*_Grunt_0{1,2} *_grunt_{1,2}\nuse FX_*_Puff *_puff\nuse FX_* other\n",
                              &list, &error))
        << error;
    // The cast gives both returns one type, which the deduced return type needs. -1 means no such
    // name, so only a name that is in the list may be used to subscript mSounds.
    const auto index = [&](const char* name) {
        for (size_t i = 0; i < list.mSounds.size(); ++i)
            if (list.mSounds[i].mName == name)
                return static_cast<s32>(i);
        return -1;
    };
    // Two speakers times grunt_1, grunt_2 and puff make six, plus "other".
    ASSERT_EQ(7u, list.mSounds.size());
    const SynthSound& big = list.mSounds[index("big_grunt_1")];
    const SynthSound& bot = list.mSounds[index("bot_grunt_2")];
    // For big: 200 * 0.5 = 100, the sweep's end 150 * 0.5 = 75, and rough 0.3 * 2 = 0.6. For bot's
    // second grunt: 220 * 1.5 = 330.
    EXPECT_EQ(100, big.mFreq);
    EXPECT_EQ(75, big.mTo);
    EXPECT_DOUBLE_EQ(0.7, big.mThroat);
    EXPECT_DOUBLE_EQ(0.6, big.mRough);
    EXPECT_EQ(330, bot.mFreq);
    EXPECT_EQ(SynthSound::Square, bot.mWave);
    EXPECT_EQ(50, bot.mTrem);
    // The band follows the throat, 1000 * 0.7 = 700, and not the pitch, which would give 500.
    EXPECT_EQ(700, list.mSounds[index("big_puff")].mBand) << "a breath through a bigger throat";
    EXPECT_EQ(1, list.mSounds[index("big_puff")].mTrem) << "and slower";
    // The "say" line gives no depth. bot's own 0.6 must not reach a noise, so the value stays at
    // 0.5.
    EXPECT_EQ(0, list.mSounds[index("bot_puff")].mDepth - 0.5) << "a robot's rattle is a voice's only";
    // The define names the speaker; a define whose speaker says nothing passes to the next use.
    EXPECT_EQ(index("big_grunt_1"), list.SoundFor("FX_BIG_Grunt_01"));
    EXPECT_EQ(index("bot_grunt_2"), list.SoundFor("FX_BOT_Grunt_02"));
    EXPECT_EQ(index("bot_puff"), list.SoundFor("FX_BOT_Puff"));
    EXPECT_EQ(index("other"), list.SoundFor("FX_NOBODY_Grunt_01"));
    EXPECT_EQ(index("other"), list.SoundFor("FX_BIG_Grunt_03"));
    // Heard: the big one's grunt sits an octave lower with its formant lower, and no two speakers' takes are alike.
    const std::vector<s16> low = RenderSynthSound(big), mid = RenderSynthSound(list.mSounds[index("bot_grunt_1")]);
    EXPECT_NE(low, mid);
    EXPECT_NE(RenderSynthSound(list.mSounds[index("big_grunt_2")]), low);
    // 0.7 * 800 is 560 Hz. The pitch slides from 100 to 75 Hz, so no harmonic stays put and the
    // check asks only which region is stronger.
    EXPECT_GT(Strength(low, 560, 16000), Strength(low, 1200, 16000)) << "ah's first formant at 0.7 of 800 Hz";

    // Among these: a "say" with no speaker before it, a capital in a speaker's name, a pitch of 0,
    // a made name a_x that is then defined again, and a star in a use's sound with none in its
    // pattern. The last shows that limits apply to the scaled value: 3000 Hz is fine, 3 * 3000 =
    // 9000 is not.
    for (const char* bad : {"say x voice 0.1", "speaker Big", "speaker a pitch=0", "speaker a throat=4",
                            "speaker a wave=sine", "speaker a\nspeaker a", "speaker a\nsay m mix 0.1 with=m",
                            "speaker a\nsay x tone 0.1\nsound a_x tone 0.1", "sound x tone 0.1\nuse A *_x",
                            "sound x tone 0.1\nuse A_* *_y", "speaker a pitch=3\nsay x tone 0.1 freq=3000"}) {
        EXPECT_FALSE(ReadSynthList(bad, &list, &error)) << bad;
        EXPECT_NE(std::string::npos, error.find("line ")) << bad << ": " << error;
    }
}

} // namespace
