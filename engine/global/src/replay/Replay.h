// The replay recorder: a ring of variable-sized frames inside one memory block supplied by the owner. Every step
// is recorded at three rates at once (a frame of interval 1 every step, of interval 2 every second step and of
// interval 3 every third), so the newest seconds are always there for an instant replay and the oldest frames
// are overwritten as recording goes on. Stretches can be locked as reels (highlights) that recording passes
// over. Playback loads the frames just before and after a time into two states the caller blends. The recorded
// type only needs Replay(SaveFrame&) and Replay(LoadFrame&) (members tagged by interval, Replayable.h).
#pragma once

#include "engine/global/src/core/zkSlotPool.h"
#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/replay/ReplayCursor.h"
#include "engine/global/src/sanim/ReplayFrame.h"

class Replay {
public:
    static constexpr int kNumReels = 5; // reel 0 is the live recording, 1-4 locked stretches

    // One stretch of the block. The frames form one ring in address order that tiles the whole block.
    struct Frame {
        f32 mTime = 0.0f;   // seconds of recording time
        u8* mBegin = nullptr;
        s32 mSize = 0;      // bytes
        s32 mInterval = 0;  // 1, 2 or 3; 0 for the free frame
        u32 mEvents = 0;    // the step's event bits
        s32 mReelIdx = -1;  // -1 free or discarded, 0 live, 1-4 locked
        Frame* mNext = nullptr;

        static void* operator new(size_t size);
        static void operator delete(void* p);
        static SlotPool<Frame>& Pool();
    };

    struct Reel {
        s32 mQuality = 0; // the owner's rank of the reel
        Frame* mBegin = nullptr;
        Frame* mLast = nullptr;
    };

    // The block stays the caller's; no frame is written past `maxFrameSize` bytes.
    Replay(void* memory, s32 memorySize, s32 maxFrameSize);
    ~Replay();
    Replay(const Replay&) = delete;
    Replay& operator=(const Replay&) = delete;

    // Records one step at `time`. False when a frame of the step did not fit (that frame is left out; the first
    // such step of this buffer is reported).
    template <typename T>
    bool Record(f32 time, T& state, u32 events);
    // Loads the frames around `time` of the current reel: the earlier one of each interval's pair into
    // `earlier`, the later one into `later`, and the weight of the later one into blend[interval - 1]. An
    // interval without a pair loads nothing and keeps its blend factor. False when a frame could not be read
    // (reported; what was read before the fault stays loaded).
    template <typename T>
    bool Play(f32 time, T& earlier, T& later, f32 (&blend)[3]) const;

    // The times of the first and the last frame of the current reel (0 for an empty reel).
    f32 BeginTime() const;
    f32 EndTime() const;
    // Reels with a first frame, the live one included.
    int NumReels() const;
    // The next locked reel with frames becomes current; its number, or 0 (nothing changed) when there is none.
    int PlayNextReel();
    // Locks the last `seconds` of recording as a reel of `quality`; its number (1-4), or 0.
    int LockReel(f32 seconds, s32 quality);
    // The time of the last frame of the current reel sharing a bit with `mask`; the begin time when none does.
    f32 TimeOfLastOccurence(u32 mask) const;

    // The frame after `f` on the walk of reel `reel`, or null at the walk's end. The live walk also passes the
    // locked frames that are not older than `f`.
    Frame* Next(const Frame* f, int reel) const;

    Frame* mFree = nullptr;
    Reel mReels[kNumReels];
    s32 mReelIdx = 0; // the reel playback uses; 0 while recording
    s32 mTick = 0;
    s32 mMemorySize = 0;
    s32 mMaxFrameSize = 0;
    s32 mActualMaxFrameSize = 0;

private:
    // Gathers at least mMaxFrameSize bytes into the free frame; false when one turn of the ring could not.
    bool NewFrame();
    // The free frame becomes a frame of the step holding its first `used` bytes; the rest is the new free frame.
    void Commit(f32 time, s32 interval, u32 events, u32 used);
    // The reel's frames go back to the live recording (or are discarded when off its walk).
    void ReleaseReel(int reel);
    // The frames of interval `interval` of the current reel around `time` (either may be null).
    void FindPair(f32 time, s32 interval, Frame** pBefore, Frame** pAfter) const;
    // One frame was not written or read; the first of each kind is reported.
    void ReportFull();
    bool ReportBadFrame() const;

    s32 mNumFrames = 1; // records in the ring, the free frame included
    bool mReportedFull = false;
    mutable bool mReportedBadFrame = false;
};

template <typename T>
bool Replay::Record(f32 time, T& state, u32 events)
{
    bool ok = true;
    for (s32 interval = 1; interval <= 3; ++interval) {
        if (mTick % interval != 0)
            continue;
        if (!NewFrame()) {
            ReportFull();
            ok = false;
            continue;
        }
        cReplayCursor cursor(mFree->mBegin, static_cast<u32>(mMaxFrameSize));
        SaveFrame save{cursor, interval};
        state.Replay(save);
        if (cursor.Failed()) {
            ReportFull();
            ok = false;
            continue;
        }
        Commit(time, interval, events, cursor.Used());
    }
    ++mTick;
    return ok;
}

template <typename T>
bool Replay::Play(f32 time, T& earlier, T& later, f32 (&blend)[3]) const
{
    const f32 begin = BeginTime();
    const f32 end = EndTime();
    const f32 x = time < begin ? begin : (time > end ? end : time);
    bool ok = true;
    for (s32 interval = 1; interval <= 3; ++interval) {
        Frame* before = nullptr;
        Frame* after = nullptr;
        FindPair(x, interval, &before, &after);
        if (before == nullptr || after == nullptr)
            continue;
        blend[interval - 1] = (x - before->mTime) / (after->mTime - before->mTime);
        cReplayCursor first(before->mBegin, static_cast<u32>(before->mSize));
        LoadFrame load1{first};
        load1.mInterval = interval;
        load1.mReplayNonBlendables = REPLAY_NON_BLENDABLES;
        load1.mNonBlendableAheadOfFrame = x - before->mTime;
        earlier.Replay(load1);
        cReplayCursor second(after->mBegin, static_cast<u32>(after->mSize));
        LoadFrame load2{second};
        load2.mInterval = interval;
        load2.mReplayNonBlendables = DO_NOT_REPLAY_NON_BLENDABLES;
        load2.mNonBlendableAheadOfFrame = 0.0f;
        later.Replay(load2);
        if (first.Failed() || second.Failed())
            ok = ReportBadFrame();
    }
    return ok;
}
