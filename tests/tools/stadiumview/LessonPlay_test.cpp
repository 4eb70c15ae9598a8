// A lesson's match heard as the game mixes it: the sound taken from a frame on starts at that frame's first block,
// is as long as asked, is not silence, and comes out the same each time the match is played from start-up (the
// data build makes the same movies). Each play runs in a process of its own, as the data build's do.
#include "platform/snd/sndHost.h"
#include "tests/global/src/main/DefaultDiscGame.h"
#include "tools/files/RunApart.h"
#include "tools/stadiumview/LessonPlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr u32 kBlockPairs = 160;

// What a play heard: a digest of its pairs from pair `skip` on, and its loudest sample.
struct Heard {
    bool mbPlayed = false;
    bool mbNoContext = false;
    u32 mValues = 0;
    s32 mPeak = 0;
    u64 mDigest[3] = {}; // from pair 0, from 33 blocks in, from 34 blocks in
};

u64 Digest(const std::vector<s16>& pcm, size_t from, size_t count)
{
    u64 h = 1469598103934665603ull;
    for (size_t i = from; i < from + count && i < pcm.size(); ++i)
        h = (h ^ u16(pcm[i])) * 1099511628211ull;
    return h;
}

class LessonPlayTest : public DefaultDiscGameTest {
protected:
    void SetUp() override
    {
        DefaultDiscGameTest::SetUp();
        char dir[] = "/tmp/zk_lesson_test_XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(dir));
        mPlay.mCardDir = dir;
        mPlay.mSeed = 4;
        mPlay.mStadium = "Jorvel_Stadium";
        mPlay.mMoment = "hit";
    }
    void TearDown() override
    {
        DefaultDiscGameTest::TearDown();
        std::filesystem::remove_all(mPlay.mCardDir);
    }
    // The match played from start-up in a child process, its sound taken from `from` on; each digest covers
    // `digestPairs` pairs.
    Heard Play(u32 from, u32 pairs, u32 digestPairs)
    {
        Heard heard;
        const bool reported = RunApart(
            [&] {
                Heard h;
                LessonSound sound;
                sound.mFromFrame = from;
                sound.mPairs = pairs;
                std::string error;
                h.mbPlayed = PlayLessonFrames(mPlay, {}, [](u32, const std::vector<u32>&) {}, &sound, &error);
                h.mbNoContext = error.find("OpenGL") != std::string::npos;
                h.mValues = static_cast<u32>(sound.mPcm.size());
                for (s16 v : sound.mPcm)
                    h.mPeak = std::max(h.mPeak, std::abs(s32(v)));
                for (u32 k = 0; k < 3; ++k)
                    h.mDigest[k] = Digest(sound.mPcm, size_t(k == 0 ? 0 : 32 + k) * kBlockPairs * 2,
                                          size_t(digestPairs) * 2);
                return h;
            },
            &heard);
        EXPECT_TRUE(reported) << "the child reports";
        return heard;
    }
    LessonPlay mPlay;
};

} // namespace

TEST_F(LessonPlayTest, TheSoundStartsAtItsFrameAndIsTheSameEachPlay)
{
    constexpr u32 kFrom = 200, kPairs = 16000; // half a second from frame 200
    const Heard first = Play(kFrom, kPairs, kPairs);
    if (first.mbNoContext)
        GTEST_SKIP() << "no headless OpenGL 3.3 context";
    ASSERT_TRUE(first.mbPlayed);
    EXPECT_EQ(kPairs * 2, first.mValues);
    EXPECT_GT(first.mPeak, 1000) << "the crowd and the play are heard";
    const Heard again = Play(kFrom, kPairs, kPairs);
    EXPECT_EQ(first.mDigest[0], again.mDigest[0]) << "the same match mixes the same sound";
    // Ten frames earlier: 5333 pairs at 60 a second, 33 or 34 blocks of 160, and then the same sound.
    const Heard earlier = Play(kFrom - 10, kPairs + 35 * kBlockPairs, kPairs);
    EXPECT_TRUE(earlier.mDigest[1] == first.mDigest[0] || earlier.mDigest[2] == first.mDigest[0])
        << "the sound from frame " << kFrom << " is the later part of that from frame " << kFrom - 10;
}
