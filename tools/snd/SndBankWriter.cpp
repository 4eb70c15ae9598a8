// The sound bank writer.
#include "tools/snd/SndBankWriter.h"

#include "engine/global/src/core/zkEndian.h"
#include "tools/snd/ADPCMEncoder.h"

#include <algorithm>
#include <iterator>

namespace {

// Collects samples, effects and groups in memory, then lays them out as four big-endian byte
// arrays. Samples are converted to their stored form as they are added, so Build only places
// finished bytes and can be called again. Header makes a file's header and a zeroed record table
// behind it; Build fills the records by index and appends variable-length data after the table or,
// for samples, in a file of its own.
std::vector<u8> Header(u32 magic, size_t count, u32 recordBytes)
{
    std::vector<u8> out(SND_BANK_HEADER_BYTES + count * recordBytes);
    WriteBE32(out.data(), magic);
    WriteBE32(out.data() + 4, static_cast<u32>(count));
    return out;
}

} // namespace

void SndBankWriter::AddSample(u16 id, u8 format, u32 rate, const std::vector<s16>& pcm, u32 loopStart,
                              u32 loopLength)
{
    sndBankSample s;
    s.mId = id;
    s.mFormat = format;
    s.mRate = rate;
    // The count of input samples, without the encoder's padding: 15 samples give 15 here although
    // ADPCM stores two frames, room for 28.
    s.mCount = static_cast<u32>(pcm.size());
    s.mLoopStart = loopStart;
    s.mLoopLength = loopLength;
    std::vector<u8> data;
    if (format == SND_SAMPLE_ADPCM) {
        // Must stay the table that ADPCMEncode uses by default, or the record would describe other
        // predictors than the data was encoded with.
        std::copy(std::begin(kADPCMDefaultCoefs), std::end(kADPCMDefaultCoefs), s.mCoefs);
        data = ADPCMEncode(pcm);
    } else {
        data.resize(pcm.size() * 2);
        for (size_t i = 0; i < pcm.size(); ++i)
            WriteBE16(data.data() + i * 2, static_cast<u16>(pcm[i]));
    }
    s.mBytes = static_cast<u32>(data.size());
    mSamples.push_back(s);
    mSampleData.push_back(std::move(data));
}

SndBankFiles SndBankWriter::Build() const
{
    SndBankFiles f;
    f.mProj = Header(SND_BANK_PROJ_MAGIC, mGroups.size(), SND_BANK_GROUP_BYTES);
    for (size_t g = 0; g < mGroups.size(); ++g) {
        u8* r = f.mProj.data() + SND_BANK_HEADER_BYTES + g * SND_BANK_GROUP_BYTES;
        WriteBE16(r, mGroups[g].mId);
        WriteBE16(r + 2, static_cast<u16>(mGroups[g].mEffects.size()));
        // The effect list starts at the current end of the file. The record has to be complete
        // before the loop below, because push_back may reallocate and leave r dangling.
        WriteBE32(r + 4, static_cast<u32>(f.mProj.size()));
        for (u16 fx : mGroups[g].mEffects) {
            f.mProj.push_back(static_cast<u8>(fx >> 8));
            f.mProj.push_back(static_cast<u8>(fx));
        }
    }

    f.mPool = Header(SND_BANK_POOL_MAGIC, mEffects.size(), SND_BANK_EFFECT_BYTES);
    for (size_t e = 0; e < mEffects.size(); ++e) {
        u8* r = f.mPool.data() + SND_BANK_HEADER_BYTES + e * SND_BANK_EFFECT_BYTES;
        const sndBankEffect& fx = mEffects[e];
        WriteBE16(r, fx.mId);
        WriteBE16(r + 2, fx.mSampleId);
        r[4] = fx.mVolume;
        r[5] = fx.mPan;
        r[6] = fx.mPriority;
        r[7] = fx.mGroup;
        r[8] = fx.mBendRange;
    }

    f.mSdir = Header(SND_BANK_SDIR_MAGIC, mSamples.size(), SND_BANK_SAMPLE_BYTES);
    for (size_t i = 0; i < mSamples.size(); ++i) {
        sndBankSample s = mSamples[i];
        // Offsets are known only here, so they go into a copy and the stored sample stays
        // unchanged.
        s.mOffset = static_cast<u32>(f.mSamp.size());
        f.mSamp.insert(f.mSamp.end(), mSampleData[i].begin(), mSampleData[i].end());
        // Zero fill up to the next multiple of the alignment, so the next sample starts aligned;
        // mBytes keeps the size without this fill.
        f.mSamp.resize((f.mSamp.size() + SND_BANK_SAMPLE_ALIGN - 1) / SND_BANK_SAMPLE_ALIGN * SND_BANK_SAMPLE_ALIGN);
        u8* r = f.mSdir.data() + SND_BANK_HEADER_BYTES + i * SND_BANK_SAMPLE_BYTES;
        WriteBE16(r, s.mId);
        r[2] = s.mFormat;
        WriteBE32(r + 4, s.mRate);
        WriteBE32(r + 8, s.mOffset);
        WriteBE32(r + 12, s.mBytes);
        WriteBE32(r + 16, s.mCount);
        WriteBE32(r + 20, s.mLoopStart);
        WriteBE32(r + 24, s.mLoopLength);
        for (u32 c = 0; c < SND_ADPCM_COEF_COUNT; ++c)
            WriteBE16(r + 28 + c * 2, static_cast<u16>(s.mCoefs[c]));
    }
    return f;
}
