// The writer of sound banks (the four files platform/snd/sndBank.h reads), shared by tests and the data build.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "platform/snd/sndBank.h"

#include <vector>

struct SndBankFiles {
    std::vector<u8> mProj;
    std::vector<u8> mPool;
    std::vector<u8> mSdir;
    std::vector<u8> mSamp;
};

class SndBankWriter {
public:
    // A sample from 16-bit PCM, stored as PCM16 or encoded to DSP-ADPCM. The loop is in samples (length 0: none).
    void AddSample(u16 id, u8 format, u32 rate, const std::vector<s16>& pcm, u32 loopStart = 0, u32 loopLength = 0);
    void AddEffect(const sndBankEffect& effect) { mEffects.push_back(effect); }
    void AddGroup(u16 id, const std::vector<u16>& effects) { mGroups.push_back({id, effects}); }

    SndBankFiles Build() const;

private:
    struct Group {
        u16 mId;
        std::vector<u16> mEffects;
    };
    std::vector<sndBankSample> mSamples;
    std::vector<std::vector<u8>> mSampleData;
    std::vector<sndBankEffect> mEffects;
    std::vector<Group> mGroups;
};
