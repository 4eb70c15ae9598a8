// The replay recorder over a small recorded type: the frames each step writes, playback of the pair around a
// time, wrapping over the oldest frames, locked reels that survive it, and the limits of frame size and room.
#include "engine/global/src/replay/Replay.h"

#include "engine/global/src/replay/Replayable.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

constexpr f32 kTick = 0.02f;

// The step number in every frame, a fast value at interval 1 and a slow one at interval 3, and padding that
// sizes the frames.
struct Toy {
    s32 mStep = -1;
    f32 mFast = -1.0f;
    f32 mSlow = -1.0f;
    s32 mPadding = 0;

    template <typename Frame>
    void Replay(Frame& f)
    {
        Replayable<0>(f, mStep);
        Replayable<1>(f, mFast);
        Replayable<3>(f, mSlow);
        for (s32 i = 0; i < mPadding; ++i) {
            u8 b = 0;
            Replayable<0>(f, b);
        }
    }
};

// A block of memory with a buffer over it, recording steps at 0.02 s apart.
class ReplayTest : public ::testing::Test {
protected:
    void Make(s32 size, s32 maxFrame)
    {
        mMemory.assign(static_cast<size_t>(size), 0);
        mpReplay = std::make_unique<Replay>(mMemory.data(), size, maxFrame);
    }
    void SetUp() override { Make(4096, 64); }
    bool Step(u32 events = 0, s32 padding = 0)
    {
        Toy t;
        t.mStep = mSteps;
        t.mFast = static_cast<f32>(mSteps);
        t.mSlow = static_cast<f32>(mSteps) + 0.5f;
        t.mPadding = padding;
        ++mSteps;
        return mpReplay->Record(mpReplay->EndTime() + kTick, t, events);
    }
    // (interval, step) of each frame on the walk of `reel`.
    std::vector<std::pair<s32, s32>> Walk(int reel) const
    {
        std::vector<std::pair<s32, s32>> out;
        for (const Replay::Frame* f = mpReplay->mReels[reel].mBegin; f != nullptr; f = mpReplay->Next(f, reel)) {
            cReplayCursor cursor(f->mBegin, static_cast<u32>(f->mSize));
            LoadFrame load{cursor};
            s32 step = -1;
            Replayable<0>(load, step);
            out.emplace_back(f->mInterval, step);
        }
        return out;
    }

    std::vector<u8> mMemory;
    std::unique_ptr<Replay> mpReplay;
    s32 mSteps = 0;
};

TEST_F(ReplayTest, NewBufferIsEmptyAndPlaysNothing)
{
    EXPECT_EQ(0.0f, mpReplay->BeginTime());
    EXPECT_EQ(0.0f, mpReplay->EndTime());
    EXPECT_EQ(1, mpReplay->NumReels());
    EXPECT_EQ(0, mpReplay->PlayNextReel());
    EXPECT_EQ(0, mpReplay->mReelIdx);
    Toy a;
    Toy b;
    f32 blend[3] = {7.0f, 7.0f, 7.0f};
    EXPECT_TRUE(mpReplay->Play(0.0f, a, b, blend));
    EXPECT_EQ(-1, a.mStep);
    EXPECT_EQ(-1, b.mStep);
    EXPECT_EQ(7.0f, blend[0]);
}

TEST_F(ReplayTest, StepsWriteTheirIntervalsInOrderWithTheTaggedMembers)
{
    for (int i = 0; i < 7; ++i)
        ASSERT_TRUE(Step());
    const std::vector<std::pair<s32, s32>> expected = {{1, 0}, {2, 0}, {3, 0}, {1, 1}, {1, 2}, {2, 2}, {1, 3},
                                                       {3, 3}, {1, 4}, {2, 4}, {1, 5}, {1, 6}, {2, 6}, {3, 6}};
    EXPECT_EQ(expected, Walk(0));
    // Interval 1 holds step and fast value, 2 only the step, 3 step and slow value.
    const Replay::Frame* f = mpReplay->mReels[0].mBegin;
    EXPECT_EQ(8, f->mSize);
    EXPECT_EQ(4, f->mNext->mSize);
    EXPECT_EQ(8, f->mNext->mNext->mSize);
    EXPECT_EQ(f->mTime, f->mNext->mNext->mTime);
    EXPECT_FLOAT_EQ(kTick, mpReplay->BeginTime());
    EXPECT_FLOAT_EQ(7 * kTick, mpReplay->EndTime());
    EXPECT_EQ(8, mpReplay->mActualMaxFrameSize);
}

TEST_F(ReplayTest, PlayLoadsThePairAroundTheTimeForEachInterval)
{
    for (int i = 0; i < 10; ++i)
        Step();
    // Step k is at (k + 1) x 0.02 s. Halfway between steps 4 and 5.
    Toy a;
    Toy b;
    f32 blend[3] = {};
    ASSERT_TRUE(mpReplay->Play(5.5f * kTick, a, b, blend));
    EXPECT_EQ(4.0f, a.mFast);
    EXPECT_EQ(5.0f, b.mFast);
    EXPECT_NEAR(0.5f, blend[0], 1e-4f);
    // Interval 2 frames at steps 4 and 6; interval 3 at steps 3 and 6: the step member comes from interval 3.
    EXPECT_NEAR(0.25f, blend[1], 1e-4f);
    EXPECT_NEAR(0.5f, blend[2], 1e-4f);
    EXPECT_EQ(3, a.mStep);
    EXPECT_EQ(6, b.mStep);
    EXPECT_EQ(3.5f, a.mSlow);
    EXPECT_EQ(6.5f, b.mSlow);

    // Outside the recording the time is limited to it; at the end no later frame exists.
    Toy c;
    Toy d;
    ASSERT_TRUE(mpReplay->Play(-3.0f, c, d, blend));
    EXPECT_EQ(0.0f, c.mFast);
    EXPECT_EQ(1.0f, d.mFast);
    EXPECT_EQ(0.0f, blend[0]);
    Toy e;
    Toy g;
    ASSERT_TRUE(mpReplay->Play(100.0f, e, g, blend));
    EXPECT_EQ(-1, e.mStep);
    EXPECT_EQ(-1, g.mStep);
}

TEST_F(ReplayTest, WrappingDiscardsTheOldestFramesAndBeginFollows)
{
    Make(1000, 64);
    for (int i = 0; i < 400; ++i)
        ASSERT_TRUE(Step());
    const std::vector<std::pair<s32, s32>> walk = Walk(0);
    ASSERT_FALSE(walk.empty());
    // The newest steps remain, contiguous, without a gap; the oldest ones are gone.
    EXPECT_EQ(399, walk.back().second);
    const s32 oldest = walk.front().second;
    EXPECT_GT(oldest, 300);
    for (size_t i = 1; i < walk.size(); ++i)
        EXPECT_LE(walk[i - 1].second, walk[i].second);
    int firstIntervals = 0;
    for (const auto& [interval, step] : walk)
        firstIntervals += interval == 1 ? 1 : 0;
    EXPECT_GE(firstIntervals, 399 - oldest);
    EXPECT_FLOAT_EQ(mpReplay->mReels[0].mBegin->mTime, mpReplay->BeginTime());
    // Playback still finds the newest steps.
    Toy a;
    Toy b;
    f32 blend[3] = {};
    ASSERT_TRUE(mpReplay->Play(mpReplay->EndTime() - 0.5f * kTick, a, b, blend));
    EXPECT_EQ(398.0f, a.mFast);
    EXPECT_EQ(399.0f, b.mFast);
}

TEST_F(ReplayTest, LockedFramesSurviveWrappingAndPlayAsAReel)
{
    Make(2000, 64);
    for (int i = 0; i < 50; ++i)
        Step();
    ASSERT_EQ(1, mpReplay->LockReel(4.5f * kTick, 2));
    const std::vector<std::pair<s32, s32>> locked = Walk(1);
    ASSERT_FALSE(locked.empty());
    EXPECT_EQ(45, locked.front().second);
    EXPECT_EQ(49, locked.back().second);
    for (int i = 0; i < 1000; ++i)
        ASSERT_TRUE(Step());
    EXPECT_EQ(locked, Walk(1));
    // The live walk has moved on and skips the older locked frames.
    const std::vector<std::pair<s32, s32>> live = Walk(0);
    EXPECT_GT(live.front().second, 49);
    EXPECT_EQ(1049, live.back().second);
    EXPECT_EQ(2, mpReplay->NumReels());

    EXPECT_EQ(1, mpReplay->PlayNextReel());
    EXPECT_NEAR(46 * kTick, mpReplay->BeginTime(), 1e-5f);
    EXPECT_NEAR(50 * kTick, mpReplay->EndTime(), 1e-5f);
    Toy a;
    Toy b;
    f32 blend[3] = {};
    ASSERT_TRUE(mpReplay->Play(47.25f * kTick, a, b, blend));
    EXPECT_EQ(46.0f, a.mFast);
    EXPECT_EQ(47.0f, b.mFast);
    EXPECT_NEAR(0.25f, blend[0], 1e-3f);
    EXPECT_EQ(1, mpReplay->PlayNextReel()); // the only locked reel again
}

TEST_F(ReplayTest, ALockOverlappingAnOlderReelReleasesIt)
{
    for (int i = 0; i < 20; ++i)
        Step();
    ASSERT_EQ(1, mpReplay->LockReel(4.5f * kTick, 1));
    EXPECT_EQ(15, Walk(1).front().second);
    for (int i = 0; i < 2; ++i)
        Step();
    // The new stretch reaches back into reel 1: reel 1 goes and the new lock takes its number.
    ASSERT_EQ(1, mpReplay->LockReel(6.5f * kTick, 2));
    EXPECT_EQ(2, mpReplay->NumReels());
    EXPECT_EQ(15, Walk(1).front().second);
    EXPECT_EQ(21, Walk(1).back().second);
    EXPECT_EQ(2, mpReplay->mReels[1].mQuality);
    // The live walk still passes every step.
    const std::vector<std::pair<s32, s32>> live = Walk(0);
    EXPECT_EQ(0, live.front().second);
    EXPECT_EQ(21, live.back().second);
}

TEST_F(ReplayTest, AFifthLockEvictsTheLowestQualityLowerNumberFirst)
{
    // Qualities of reels 1-4, then which reel the fifth lock takes.
    struct Case {
        s32 qualities[4];
        int evicted;
    };
    const Case cases[] = {{{2, 1, 2, 1}, 2}, {{1, 1, 1, 1}, 1}, {{3, 2, 2, 5}, 2}, {{4, 4, 4, 0}, 4}};
    for (const Case& c : cases) {
        SetUp();
        mSteps = 0;
        for (int r = 0; r < 4; ++r) {
            for (int i = 0; i < 10; ++i)
                Step();
            ASSERT_EQ(r + 1, mpReplay->LockReel(1.5f * kTick, c.qualities[r]));
        }
        for (int i = 0; i < 10; ++i)
            Step();
        EXPECT_EQ(c.evicted, mpReplay->LockReel(1.5f * kTick, 3)) << c.evicted;
        EXPECT_EQ(5, mpReplay->NumReels());
        EXPECT_EQ(48, Walk(c.evicted).front().second);
    }
}

TEST_F(ReplayTest, EventsAreFoundByTheirLastOccurence)
{
    for (int i = 0; i < 12; ++i)
        Step(i == 3 || i == 7 ? 0x17u : (i == 9 ? 0x8u : 0u));
    EXPECT_FLOAT_EQ(8 * kTick, mpReplay->TimeOfLastOccurence(0x1));
    EXPECT_FLOAT_EQ(10 * kTick, mpReplay->TimeOfLastOccurence(0x8));
    EXPECT_FLOAT_EQ(mpReplay->BeginTime(), mpReplay->TimeOfLastOccurence(0x20));
}

TEST_F(ReplayTest, AFrameLargerThanTheLimitIsNotRecorded)
{
    zkCapturePrints prints;
    ASSERT_TRUE(Step());
    EXPECT_FALSE(Step(0, 60)); // 4 + 4 + 60 bytes
    EXPECT_FALSE(Step(0, 100));
    ASSERT_TRUE(Step());
    const std::string text = prints.Take();
    EXPECT_EQ(1, zkCapturePrints::Count(text, "Error: replay frame larger than 64 bytes"));
    const std::vector<std::pair<s32, s32>> expected = {{1, 0}, {2, 0}, {3, 0}, {1, 3}, {3, 3}};
    EXPECT_EQ(expected, Walk(0));
}

TEST_F(ReplayTest, LockedReelsLeavingNoRoomDropTheStepInsteadOfLooping)
{
    Make(560, 64);
    // Four locks of ten steps each leave less than a frame outside them.
    for (int r = 0; r < 4; ++r) {
        for (int i = 0; i < 10; ++i)
            ASSERT_TRUE(Step());
        ASSERT_EQ(r + 1, mpReplay->LockReel(9.5f * kTick, 1 + r));
    }
    EXPECT_EQ(0, mpReplay->LockReel(-1.0f, 1)); // a stretch after the end locks nothing
    zkCapturePrints prints;
    bool dropped = false;
    for (int i = 0; i < 40 && !dropped; ++i)
        dropped = !Step();
    EXPECT_TRUE(dropped);
    EXPECT_NE(std::string::npos, prints.Take().find("Error: "));
}

} // namespace
