// The default bank's sounds (data/src/audio/Sounds.txt), synthesised: tones, noises, voices, struck metal, a crowd,
// a whistle and mixes of them, each with an envelope, and which sound each kit effect plays. zksynth renders them
// as WAV files; zksoundprops names them in the bank manifest.
#pragma once

#include "engine/global/src/core/zkTypes.h"

#include <string>
#include <vector>

struct SynthLayer;

struct SynthSound {
    enum Kind { Tone, Noise, Crowd, Whistle, Voice, Bell, Mix };
    enum Wave { Sine, Square, Saw };
    std::string mName;
    Kind mKind = Tone;
    f64 mSeconds = 0.1;
    Wave mWave = Sine;
    f64 mFreq = 440.0;    // Hz
    f64 mTo = 0.0;        // Hz at the end (a slide), 0 for none
    f64 mLow = 0.0;       // the share of each sample kept from the one before: a darker sound (the hiss of a noise)
    f64 mLevel = 0.5;     // peak, 0-1
    f64 mAttack = 0.0;    // seconds
    f64 mDecay = 0.0;     // seconds of the exponential fall after the attack, 0 for none
    u32 mRate = 16000;    // Hz
    bool mLoop = false;   // repeats whole: no envelope, a tone holds whole periods
    f64 mClick = 0.0;     // tone: the level of a short bright noise burst at its start (a strike), 0 for none
    // Crowd: talkers babbling at about mFreq, cheering, booing and whistling voices, claps a second, and how deep
    // the crowd's slow swells go (0-1).
    f64 mTalkers = 0, mCheers = 0, mBoos = 0, mWhistles = 0, mClaps = 0, mSwell = 0.3;
    f64 mTrill = 30.0;    // whistle: how fast the pea rattles, Hz
    f64 mBand = 0.0;      // noise: the centre of a band-pass, Hz, sliding to mTo when given; 0 for none
    f64 mWidth = 0.0;     // noise: the band's width, Hz (0: half the centre)
    f64 mCrackle = 0.0;   // noise: sparse clicks a second instead of a hiss, 0 for a hiss
    f64 mTrem = 0.0, mDepth = 0.5;       // the loudness wobbling mTrem times a second by mDepth (0-1)
    f64 mVib = 0.0, mVibDepth = 0.03;    // the pitch wobbling mVib times a second by mVibDepth of itself
    std::vector<f64> mNotes;             // tone, voice: pitches in turn, each an equal share of the sound, Hz
    std::string mVowel = "a";            // voice: one vowel of "aeiou", or two, gliding from the first
    f64 mThroat = 1.0;                   // voice: times its formants (a smaller throat above 1, a bigger below)
    f64 mRough = 0.2;                    // voice: breath and jitter, 0-1
    std::vector<SynthLayer> mLayers;     // mix: sounds above, each at its gain and delay

    u32 SampleCount() const;
};

struct SynthLayer {
    SynthSound mSound;
    f64 mGain = 1.0;
    f64 mDelay = 0.0;  // seconds
};

// A character's own voice: each sound the speakers say (a "say" line) is made once for each speaker, named
// SPEAKER_SOUND, at the speaker's pitch and throat, with the speaker's breath and buzz.
struct SynthSpeaker {
    std::string mName;
    f64 mPitch = 1.0;   // times the sound's pitches (a voice, a tone) or its pace (a noise's trem: a breath)
    f64 mThroat = 1.0;  // times a voice's formants or a noise's band and width
    f64 mRough = 1.0;   // times a voice's breath and jitter
    bool mSquare = false;            // a voice buzzes with a square wave (a robot)
    f64 mTrem = 0.0, mDepth = 0.5;   // a voice's loudness wobbling (a robot's rattle), 0 for the sound's own
};

struct SynthList {
    std::vector<SynthSound> mSounds;
    std::vector<SynthSpeaker> mSpeakers;
    struct Use {
        std::string mPattern;
        size_t mSound;
        std::string mSpoken;  // a sound named with '*', the text the pattern's first '*' stands for (lower case)
    };
    std::vector<Use> mUses;  // first match wins (a spoken use whose sound is not there passes to the next)

    // The sound an effect plays, or -1 when no pattern matches its define.
    s32 SoundFor(const std::string& define) const;
};

// Reads the list. False with "line N: ..." in *pError.
bool ReadSynthList(const std::string& text, SynthList* pOut, std::string* pError);

// The synthesiser's random numbers: xorshift32, the same sequence every run for the same seed (never 0).
struct SynthRandom {
    u32 mState = 1;
    u32 NextBits()
    {
        mState ^= mState << 13;
        mState ^= mState >> 17;
        mState ^= mState << 5;
        return mState;
    }
    f64 Next() { return static_cast<f64>(NextBits()) / 4294967296.0; }           // 0 to 1
    f64 Signed() { return static_cast<f64>(NextBits()) / 2147483648.0 - 1.0; }    // -1 to 1
    f64 Between(f64 lo, f64 hi) { return lo + (hi - lo) * Next(); }
};

// The sound's samples: the same every time for the same sound.
std::vector<s16> RenderSynthSound(const SynthSound& sound);

// SynthVoices.cpp: the designed sounds' raw waves (any scale; the envelope and level come after), `n` samples.
// A looping crowd joins its end to its start.
std::vector<f64> RenderCrowd(const SynthSound& sound, u32 n, u32 seed);
std::vector<f64> RenderWhistle(const SynthSound& sound, u32 n, u32 seed);
// A voice: a buzz at the sound's pitch through the formants of its vowels (a grunt, a call, a howl, a bark).
std::vector<f64> RenderVoice(const SynthSound& sound, u32 n, u32 seed);
// Struck metal: the partials of a bar, the higher ones dying sooner (a post, a clank, a chime).
std::vector<f64> RenderBell(const SynthSound& sound, u32 n);
// The pitch at sample i of n: the sound's slide or its notes, with its vibrato.
f64 SynthPitchAt(const SynthSound& sound, u32 i, u32 n);
