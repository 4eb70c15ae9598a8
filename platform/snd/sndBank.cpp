// Readers of the sound bank's project, pool and sample-directory files.
#include "platform/snd/sndBank.h"

#include "platform/base/PlatformEndian.h"
#include "platform/os/OS.h"

#include <bit>

namespace {

// The record whose leading 16-bit id is `id` in a bank file's table, or null (after an "Error: " line) when the
// header or table does not fit or no record has that id.
const u8* FindRecord(const SND_BANK_FILE& file, u32 magic, u32 recordBytes, const char* pWhat, u16 id)
{
    // The size test precedes the read of the magic, so a file shorter than the header is refused
    // without being read.
    const u8* p = static_cast<const u8*>(file.mpData);
    if (p == nullptr || file.mSize < SND_BANK_HEADER_BYTES || ReadBE32(p) != magic) {
        OSReport("Error: sound bank: the %s file is missing or not a %s file\n", pWhat, pWhat);
        return nullptr;
    }
    const u32 count = ReadBE32(p + 4);
    // The product is taken in 64 bits: 0x04000000 records of 64 bytes would wrap to 0 in 32 bits
    // and pass. The subtraction cannot go below zero, as the header is known to fit.
    if (u64(count) * recordBytes > file.mSize - SND_BANK_HEADER_BYTES) {
        OSReport("Error: sound bank: the %s file's %u records run past its %u bytes\n", pWhat, count, file.mSize);
        return nullptr;
    }
    // A linear search in file order; when an id occurs twice, the first record wins.
    for (u32 i = 0; i < count; ++i) {
        const u8* r = p + SND_BANK_HEADER_BYTES + size_t(i) * recordBytes;
        if (ReadBE16(r) == id)
            return r;
    }
    OSReport("Error: sound bank: no %u in the %s file\n", id, pWhat);
    return nullptr;
}

} // namespace

bool sndBankGroupEffects(const SND_BANK_FILE& proj, u16 groupId, std::vector<u16>* pEffects)
{
    const u8* r = FindRecord(proj, SND_BANK_PROJ_MAGIC, SND_BANK_GROUP_BYTES, "project", groupId);
    if (r == nullptr)
        return false;
    const u32 effects = ReadBE16(r + 2);
    const u32 at = ReadBE32(r + 4);
    // The offset counts from the start of the file. Testing it first keeps mSize - at from
    // wrapping. In a 100-byte file with the list at 90, 5 effects need 10 bytes and fit; 6 need 12
    // and are refused.
    if (at > proj.mSize || u64(effects) * 2 > proj.mSize - at) {
        OSReport("Error: sound bank: group %u's effect list runs past the project file\n", groupId);
        return false;
    }
    const u8* list = static_cast<const u8*>(proj.mpData) + at;
    // The caller's vector is cleared only after the checks, so a failed call leaves its old
    // contents in place.
    pEffects->clear();
    for (u32 e = 0; e < effects; ++e)
        pEffects->push_back(ReadBE16(list + e * 2));
    return true;
}

bool sndBankFindEffect(const SND_BANK_FILE& pool, u16 effectId, sndBankEffect* pOut)
{
    const u8* r = FindRecord(pool, SND_BANK_POOL_MAGIC, SND_BANK_EFFECT_BYTES, "pool", effectId);
    if (r == nullptr)
        return false;
    sndBankEffect fx;
    fx.mId = effectId;
    fx.mSampleId = ReadBE16(r + 2);
    fx.mVolume = r[4];
    fx.mPan = r[5];
    fx.mPriority = r[6];
    fx.mGroup = r[7];
    fx.mBendRange = r[8];
    // A popcount above 1 means several group bits: 0x04 and 0 pass, 0x05 is refused. The record is
    // built in a local, so *pOut stays untouched on failure.
    if (fx.mVolume > 127 || fx.mPan > 127 || fx.mBendRange > 24 || std::popcount(fx.mGroup) > 1) {
        OSReport("Error: sound bank: effect %u has a bad volume, pan, group or bend range\n", effectId);
        return false;
    }
    *pOut = fx;
    return true;
}

bool sndBankFindSample(const SND_BANK_FILE& sdir, u32 sampFileSize, u16 sampleId, sndBankSample* pOut)
{
    const u8* r = FindRecord(sdir, SND_BANK_SDIR_MAGIC, SND_BANK_SAMPLE_BYTES, "sample directory", sampleId);
    if (r == nullptr)
        return false;
    sndBankSample s;
    s.mId = sampleId;
    s.mFormat = r[2];
    s.mRate = ReadBE32(r + 4);
    s.mOffset = ReadBE32(r + 8);
    s.mBytes = ReadBE32(r + 12);
    s.mCount = ReadBE32(r + 16);
    s.mLoopStart = ReadBE32(r + 20);
    s.mLoopLength = ReadBE32(r + 24);
    for (u32 c = 0; c < SND_ADPCM_COEF_COUNT; ++c)
        s.mCoefs[c] = ReadBES16(r + 28 + c * 2);
    // The bytes that mCount samples take when encoded. A format that is neither value is sized as
    // PCM16 here, which does no harm because formatOk then refuses it.
    const u64 need = s.mFormat == SND_SAMPLE_ADPCM ? sndADPCMBytesForSamples(s.mCount) : u64(s.mCount) * 2;
    // FetchSampleBytes copies mBytes from mOffset without a check of its own and relies on this
    // one. The sum is 64-bit so that a large offset cannot wrap back into the file.
    const bool fits = s.mOffset % SND_BANK_SAMPLE_ALIGN == 0 && u64(s.mOffset) + s.mBytes <= sampFileSize &&
                      need <= s.mBytes;
    // A loop may end exactly at the last sample: start 100 and length 50 pass with a count of 150
    // and fail with 149.
    const bool loopOk = u64(s.mLoopStart) + s.mLoopLength <= s.mCount;
    const bool formatOk = s.mFormat == SND_SAMPLE_PCM16 || s.mFormat == SND_SAMPLE_ADPCM;
    if (!fits || !loopOk || !formatOk || s.mCount == 0 || s.mRate == 0 || s.mRate > 192000) {
        OSReport("Error: sound bank: sample %u's data, loop, rate or format does not fit\n", sampleId);
        return false;
    }
    *pOut = s;
    return true;
}
