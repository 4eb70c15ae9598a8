// The sound bank: four files loaded whole by the game and handed to the kit when a group is pushed.
//   .proj  the groups: which effects each group brings
//   .pool  the effects: sample, volume, pan, priority, volume group and bend range
//   .sdir  the sample directory: rate, loop, format (PCM16 or DSP-ADPCM with its coefficients), place in .samp
//   .samp  the sample data, each sample starting 32-byte aligned
// All fields are big-endian; every count, offset and size is checked against the file it is read from.
#pragma once

#include "platform/base/PlatformTypes.h"
#include "platform/snd/sndADPCM.h"

#include <cstddef>
#include <vector>

// A loaded file: its bytes (null for a sample file that is uploaded piece by piece) and its size.
struct SND_BANK_FILE {
    const void* mpData = nullptr;
    u32 mSize = 0;
};

constexpr u32 SND_BANK_PROJ_MAGIC = 0x5350524Au;  // "SPRJ"
constexpr u32 SND_BANK_POOL_MAGIC = 0x53504F4Cu;  // "SPOL"
constexpr u32 SND_BANK_SDIR_MAGIC = 0x53444952u;  // "SDIR"
constexpr u32 SND_BANK_HEADER_BYTES = 8;          // magic, record count
constexpr u32 SND_BANK_GROUP_BYTES = 12;          // id u16, effect count u16, effect list offset u32, 0 u32
constexpr u32 SND_BANK_EFFECT_BYTES = 12;         // id, sample u16; volume, pan, priority, group, bend u8; 3 pad
constexpr u32 SND_BANK_SAMPLE_BYTES = 64;         // see sndBankSample; 4 pad bytes at the end
constexpr u32 SND_BANK_SAMPLE_ALIGN = 32;

enum : u8 { SND_SAMPLE_PCM16 = 0, SND_SAMPLE_ADPCM = 1 };

struct sndBankEffect {
    u16 mId = 0;
    u16 mSampleId = 0;
    u8 mVolume = 127;   // 0-127
    u8 mPan = 64;       // 0 left, 64 centre, 127 right
    u8 mPriority = 0;   // higher keeps its voice when voices run out
    u8 mGroup = 1;      // volume group: a single mask bit, or 0 for none
    u8 mBendRange = 2;  // semitones at full pitch bend, 0-24
};

struct sndBankSample {
    u16 mId = 0;
    u8 mFormat = SND_SAMPLE_PCM16;
    u32 mRate = 32000;
    u32 mOffset = 0;       // in the sample file, a multiple of 32
    u32 mBytes = 0;
    u32 mCount = 0;        // samples
    u32 mLoopStart = 0;    // samples
    u32 mLoopLength = 0;   // samples; 0 = plays once
    s16 mCoefs[SND_ADPCM_COEF_COUNT] = {};
};

// The effect ids a group brings, in file order. False (after an "Error: " line) for a malformed project file or
// a group it does not hold.
bool sndBankGroupEffects(const SND_BANK_FILE& proj, u16 groupId, std::vector<u16>* pEffects);
// The effect record for an id. False (after an "Error: " line) for a malformed pool or an id it does not hold.
bool sndBankFindEffect(const SND_BANK_FILE& pool, u16 effectId, sndBankEffect* pOut);
// The directory record for a sample, checked against the sample file's size. False (after an "Error: " line) for
// a malformed directory, an unknown id or a record whose data, loop or format does not fit.
bool sndBankFindSample(const SND_BANK_FILE& sdir, u32 sampFileSize, u16 sampleId, sndBankSample* pOut);
