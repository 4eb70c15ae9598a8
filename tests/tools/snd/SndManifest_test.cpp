// The WAV reader and the bank manifest on files written by the test.
#include "tools/snd/SndManifest.h"

#include "tests/tools/snd/WavFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

// Gives each test a temporary directory with a mono and a stereo WAV, which the manifests then
// name by file. One test builds a bank and reads it back through the engine's bank lookups,
// following group to effects, effect to settings and sample id to format. The others pass in bad
// manifests and damaged WAV bytes and check that these are refused, for manifests also that the
// message starts with the right line and reason.
class SndManifest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's name is part of the path, so two tests of this fixture never write to or
        // remove the same directory.
        mDir = std::filesystem::temp_directory_path() /
               ("zksnd_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(mDir);
        Write("tone.wav", Wav(1, 22050, std::vector<s16>(700, 1234)));
        // The 700 values are interleaved over two channels, so this file holds 350 frames.
        Write("stereo.wav", Wav(2, 22050, std::vector<s16>(700, 1)));
    }
    void TearDown() override { std::filesystem::remove_all(mDir); }
    void Write(const std::string& name, const std::vector<u8>& bytes)
    {
        // Binary mode matters: text mode may rewrite line-end bytes on some platforms and so
        // damage the samples.
        std::ofstream out(mDir / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::filesystem::path mDir;
};

} // namespace

TEST_F(SndManifest, BuildsTheBankItDescribes)
{
    const std::string text = "# two effects on one sample\n"
                             "sample 1 tone.wav pcm16 loop 100 200\n"
                             "sample 2 tone.wav\n"
                             "effect 10 1 volume=90 pan=20 priority=200 group=4 bend=7\n"
                             "effect 11 2\n"
                             "group 5 10 11   # both\n";
    SndBankFiles files;
    std::string error;
    ASSERT_TRUE(BuildBankFromManifest(text, mDir.string(), &files, &error)) << error;
    // These structures only point into the vectors of files, which must stay alive and unchanged
    // while the lookups run.
    const SND_BANK_FILE proj{files.mProj.data(), u32(files.mProj.size())};
    const SND_BANK_FILE pool{files.mPool.data(), u32(files.mPool.size())};
    const SND_BANK_FILE sdir{files.mSdir.data(), u32(files.mSdir.size())};
    std::vector<u16> effects;
    ASSERT_TRUE(sndBankGroupEffects(proj, 5, &effects));
    EXPECT_EQ((std::vector<u16>{10, 11}), effects);
    sndBankEffect fx;
    ASSERT_TRUE(sndBankFindEffect(pool, 10, &fx));
    EXPECT_EQ(90, fx.mVolume);
    EXPECT_EQ(20, fx.mPan);
    EXPECT_EQ(200, fx.mPriority);
    EXPECT_EQ(4, fx.mGroup);
    EXPECT_EQ(7, fx.mBendRange);
    sndBankSample s;
    // The sample lookup also takes the size of the sample data, which is kept apart from the
    // directory being searched.
    ASSERT_TRUE(sndBankFindSample(sdir, u32(files.mSamp.size()), 1, &s));
    EXPECT_EQ(SND_SAMPLE_PCM16, s.mFormat);
    EXPECT_EQ(22050u, s.mRate);
    EXPECT_EQ(700u, s.mCount);
    EXPECT_EQ(100u, s.mLoopStart);
    ASSERT_TRUE(sndBankFindSample(sdir, u32(files.mSamp.size()), 2, &s));
    EXPECT_EQ(SND_SAMPLE_ADPCM, s.mFormat) << "ADPCM unless asked otherwise";
}

TEST_F(SndManifest, ReportsTheFirstBadLine)
{
    // The samples are still written as 16-bit; only the header's bits field says 8, and that alone
    // must be enough for a refusal.
    Write("eight.wav", Wav(1, 22050, std::vector<s16>(10, 0), 8));
    // Each manifest has one bad line and the start of the message it must give. The second begins
    // with a blank line to show that blank lines are counted, and in the fourth a loop of 200 from
    // 600 passes the end of 700 samples.
    const struct {
        const char* mpText;
        const char* mpWant;
    } cases[] = {
        {"sample 1 missing.wav\n", "line 1: cannot read"},
        {"\nsample 1 stereo.wav\n", "line 2: bank samples are mono"},
        {"sample 1 eight.wav\n", "line 1: "},
        {"sample 1 tone.wav loop 600 200\n", "line 1: the sample is empty or its loop runs past its end"},
        {"sample 1 tone.wav mp3\n", "line 1: unknown sample option 'mp3'"},
        {"effect 10 1 volume=200\n", "line 1: bad effect option 'volume=200'"},
        {"effect 10 1 group=3\n", "line 1: bad effect option 'group=3'"},
        {"effect 10\n", "line 1: effect needs a sample id"},
        {"group 65535 1\n", "line 1: expected a kind and an id below 65535"},
        {"voice 1 2\n", "line 1: unknown kind 'voice'"},
    };
    for (const auto& c : cases) {
        SndBankFiles files;
        std::string error;
        EXPECT_FALSE(BuildBankFromManifest(c.mpText, mDir.string(), &files, &error)) << c.mpText;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(0u, error.rfind(c.mpWant, 0)) << c.mpText << " gave: " << error;
    }
}

TEST(ReadWav, RefusesWhatItCannotRead)
{
    const std::vector<u8> good = Wav(2, 44100, {1, -2, 3, -4});
    WavData wav;
    std::string error;
    ASSERT_TRUE(ReadWav(good, &wav, &error)) << error;
    EXPECT_EQ(2u, wav.mChannels);
    EXPECT_EQ(44100u, wav.mRate);
    EXPECT_EQ((std::vector<s16>{1, -2, 3, -4}), wav.mSamples);

    // The data chunk still promises 8 bytes, but only 5 are left after the cut.
    const std::vector<u8> cut(good.begin(), good.end() - 3);
    std::vector<u8> notPcm = good;
    // The format tag follows the 12-byte RIFF header and the 8-byte header of the fmt chunk, hence
    // offset 20.
    notPcm[20] = 3;  // float format
    std::vector<u8> noRiff = good;
    noRiff[0] = 'X';
    for (const auto& bad : {cut, notPcm, noRiff, std::vector<u8>{}})
        EXPECT_FALSE(ReadWav(bad, &wav, &error));
}
