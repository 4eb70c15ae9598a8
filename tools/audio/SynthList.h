// The default bank's sounds (data/src/audio/Sounds.txt): small synthesised stand-ins, each a tone or a noise
// with an envelope, and which sound each kit effect plays. zksynth renders them as WAV files; zksoundprops names
// them in the bank manifest.
#pragma once

#include "engine/global/src/core/zkTypes.h"

#include <string>
#include <vector>

struct SynthSound {
    enum Kind { Tone, Noise };
    enum Wave { Sine, Square, Saw };
    std::string mName;
    Kind mKind = Tone;
    f64 mSeconds = 0.1;
    Wave mWave = Sine;
    f64 mFreq = 440.0;    // Hz
    f64 mTo = 0.0;        // Hz at the end (a slide), 0 for none
    f64 mLow = 0.0;       // noise: the share of each sample kept from the one before (a darker noise)
    f64 mLevel = 0.5;     // peak, 0-1
    f64 mAttack = 0.0;    // seconds
    f64 mDecay = 0.0;     // seconds of the exponential fall after the attack, 0 for none
    u32 mRate = 16000;    // Hz
    bool mLoop = false;   // repeats whole: no envelope, a tone holds whole periods

    u32 SampleCount() const;
};

struct SynthList {
    std::vector<SynthSound> mSounds;
    struct Use {
        std::string mPattern;
        size_t mSound;
    };
    std::vector<Use> mUses;  // first match wins

    // The sound an effect plays, or -1 when no pattern matches its define.
    s32 SoundFor(const std::string& define) const;
};

// Reads the list. False with "line N: ..." in *pError.
bool ReadSynthList(const std::string& text, SynthList* pOut, std::string* pError);

// The sound's samples: the same every time for the same sound.
std::vector<s16> RenderSynthSound(const SynthSound& sound);
