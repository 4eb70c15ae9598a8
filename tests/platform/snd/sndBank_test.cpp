// The bank readers on files from the bank writer, whole and with each kind of damage.
#include "platform/snd/sndBank.h"

#include "engine/global/src/core/zkEndian.h"
#include "tools/snd/SndBankWriter.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Builds a small bank in memory with the bank writer and feeds its four files to the readers. A
// group in the project file leads to effect ids, an effect in the pool to a sample id, and a
// sample in the directory to a range of the sample data. The damage test breaks one field at a
// time in a fresh bank and expects that chain to fail.
SndBankFiles MakeBank()
{
    SndBankWriter w;
    w.AddSample(1, SND_SAMPLE_PCM16, 32000, std::vector<s16>(100, 1000));
    w.AddSample(2, SND_SAMPLE_ADPCM, 22050, std::vector<s16>(140, -500), 14, 100);
    // In order: id, sample, volume, pan, priority, group and bend range, as the reading test
    // checks them.
    w.AddEffect({10, 1, 100, 32, 7, 4, 12});
    w.AddEffect({11, 2});
    w.AddGroup(5, {10, 11});
    return w.Build();
}

// A view that does not own its bytes: the vector must outlive it and must not be resized while it
// is in use.
SND_BANK_FILE File(const std::vector<u8>& bytes)
{
    return {bytes.data(), static_cast<u32>(bytes.size())};
}

} // namespace

TEST(sndBank, ReadsWhatTheWriterWrote)
{
    const SndBankFiles f = MakeBank();
    std::vector<u16> effects;
    ASSERT_TRUE(sndBankGroupEffects(File(f.mProj), 5, &effects));
    EXPECT_EQ((std::vector<u16>{10, 11}), effects);

    sndBankEffect fx;
    ASSERT_TRUE(sndBankFindEffect(File(f.mPool), 10, &fx));
    EXPECT_EQ(1, fx.mSampleId);
    EXPECT_EQ(100, fx.mVolume);
    EXPECT_EQ(32, fx.mPan);
    EXPECT_EQ(7, fx.mPriority);
    EXPECT_EQ(4, fx.mGroup);
    EXPECT_EQ(12, fx.mBendRange);

    sndBankSample s;
    ASSERT_TRUE(sndBankFindSample(File(f.mSdir), u32(f.mSamp.size()), 2, &s));
    EXPECT_EQ(SND_SAMPLE_ADPCM, s.mFormat);
    EXPECT_EQ(22050u, s.mRate);
    EXPECT_EQ(0u, s.mOffset % 32);
    EXPECT_EQ(224u, s.mOffset) << "after sample 1's 200 bytes, aligned";
    // 140 samples make 10 frames of 14, at 8 bytes each.
    EXPECT_EQ(80u, s.mBytes);
    EXPECT_EQ(140u, s.mCount);
    EXPECT_EQ(14u, s.mLoopStart);
    EXPECT_EQ(100u, s.mLoopLength);
    EXPECT_EQ(2048, s.mCoefs[2]);
}

TEST(sndBank, RefusesDamagedFiles)
{
    // The offsets count from the first entry, which follows an 8-byte header. Sample 1 has 100
    // samples in 200 bytes, so a count of 101 needs 202 bytes and a loop of 101 runs past the end.
    // Group value 3 sets two bits where one is allowed.
    const struct {
        const char* mpName;
        std::function<void(SndBankFiles&)> mDamage;
    } cases[] = {
        {"project magic", [](SndBankFiles& f) { f.mProj[0] = 'X'; }},
        {"project count past the file", [](SndBankFiles& f) { WriteBE32(f.mProj.data() + 4, 0x10000000); }},
        {"effect list past the file", [](SndBankFiles& f) { WriteBE32(f.mProj.data() + 12, 0xFFFFFFF0); }},
        {"effect count past the file", [](SndBankFiles& f) { WriteBE16(f.mProj.data() + 10, 0xFFFF); }},
        {"pool cut short", [](SndBankFiles& f) { f.mPool.resize(12); }},
        {"pool volume above 127", [](SndBankFiles& f) { f.mPool[8 + 4] = 200; }},
        {"pool group of two bits", [](SndBankFiles& f) { f.mPool[8 + 7] = 3; }},
        {"directory empty", [](SndBankFiles& f) { f.mSdir.clear(); }},
        {"sample offset not aligned", [](SndBankFiles& f) { WriteBE32(f.mSdir.data() + 8 + 8, 4); }},
        {"sample data past the file", [](SndBankFiles& f) { f.mSamp.resize(100); }},
        {"sample size short of its count", [](SndBankFiles& f) { WriteBE32(f.mSdir.data() + 8 + 16, 101); }},
        {"a count whose frame size wraps 32 bits",
         [](SndBankFiles& f) {
             // Rounding up to frames adds 13 to the count, which in 32 bits wraps 0xFFFFFFFF to
             // 12. That makes 0 frames and 0 bytes, a size that would seem to fit.
             f.mSdir[8 + 2] = SND_SAMPLE_ADPCM;
             WriteBE32(f.mSdir.data() + 8 + 16, 0xFFFFFFFF);
         }},
        {"loop past the end", [](SndBankFiles& f) { WriteBE32(f.mSdir.data() + 8 + 24, 101); }},
        {"unknown format", [](SndBankFiles& f) { f.mSdir[8 + 2] = 9; }},
        {"rate 0", [](SndBankFiles& f) { WriteBE32(f.mSdir.data() + 8 + 4, 0); }},
    };
    for (const auto& c : cases) {
        SndBankFiles f = MakeBank();
        c.mDamage(f);
        std::vector<u16> effects;
        sndBankEffect fx;
        sndBankSample s;
        // Looks up sample 1 because the directory damage hits the first entry. One refusal along
        // the chain is enough, and the later readers are then skipped.
        const bool all = sndBankGroupEffects(File(f.mProj), 5, &effects) && sndBankFindEffect(File(f.mPool), 10, &fx) &&
                         sndBankFindSample(File(f.mSdir), u32(f.mSamp.size()), 1, &s);
        EXPECT_FALSE(all) << c.mpName;
    }
    // An undamaged bank, so these refusals can come only from the unknown ids.
    const SndBankFiles f = MakeBank();
    std::vector<u16> effects;
    sndBankEffect fx;
    sndBankSample s;
    EXPECT_FALSE(sndBankGroupEffects(File(f.mProj), 6, &effects)) << "unknown group";
    EXPECT_FALSE(sndBankFindEffect(File(f.mPool), 12, &fx)) << "unknown effect";
    EXPECT_FALSE(sndBankFindSample(File(f.mSdir), u32(f.mSamp.size()), 3, &s)) << "unknown sample";
}
