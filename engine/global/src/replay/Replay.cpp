// The replay recorder's ring of frames.
#include "engine/global/src/replay/Replay.h"

#include "engine/global/src/core/zkDebug.h"

// One pool, made on first use, serves the frames of every Replay.
SlotPool<Replay::Frame>& Replay::Frame::Pool()
{
    static SlotPool<Frame> pool(1024, 128);
    return pool;
}

void* Replay::Frame::operator new(size_t)
{
    return Pool().Allocate();
}

void Replay::Frame::operator delete(void* p)
{
    if (p != nullptr)
        Pool().Free(p);
}

Replay::Replay(void* memory, s32 memorySize, s32 maxFrameSize)
    : mMemorySize(memorySize), mMaxFrameSize(maxFrameSize)
{
    // The ring starts as a single frame that spans the whole block and is its own successor. The
    // block stays the caller's: the destructor deletes the frames, not the memory.
    Frame* f = new Frame;
    f->mBegin = static_cast<u8*>(memory);
    f->mSize = memorySize;
    f->mNext = f;
    mFree = f;
    mReels[0].mBegin = f;
    mReels[0].mLast = f;
}

Replay::~Replay()
{
    // The walk starts after the free frame and deletes that one last, because it marks where the
    // ring closes.
    Frame* f = mFree->mNext;
    while (f != mFree) {
        Frame* next = f->mNext;
        delete f;
        f = next;
    }
    delete mFree;
    Frame::Pool().FreeEmptyBlocks();
}

Replay::Frame* Replay::Next(const Frame* f, int reel) const
{
    const Frame* stop = mReels[reel].mBegin;
    for (Frame* g = f->mNext; g != stop && g != f; g = g->mNext) {
        if (g->mReelIdx == reel)
            return g;
        if (reel == 0 && g->mReelIdx > 0 && g->mTime >= f->mTime)
            return g;
    }
    return nullptr;
}

// Grows the free frame to at least mMaxFrameSize by swallowing the oldest frames after it. On
// success the caller has that much room at mFree->mBegin, and Commit then keeps the part used. A
// false return means no room could be made.
bool Replay::NewFrame()
{
    // Every pass either moves the free frame on or merges a frame into it, so a turn of the ring takes fewer
    // passes than twice the frames it holds.
    s32 passes = 2 * mNumFrames + 2;
    Reel& live = mReels[0];
    while (mFree->mSize < mMaxFrameSize) {
        if (--passes < 0)
            return false;
        Frame* n = mFree->mNext;
        if (n == mFree)
            return false; // the whole block is one frame smaller than a frame may be
        if (n == live.mLast) {
            // The newest recorded frame is reached: nothing older is left to give way.
            return false;
        }
        if (n->mReelIdx > 0) {
            // Jump over the locked stretch; the frame left behind stays in the ring as discarded.
            do {
                // The live reel's start must not stay behind the free frame, so it moves on
                // whenever the jump is about to pass it.
                if (live.mBegin == mFree->mNext)
                    live.mBegin = Next(live.mBegin, 0);
                mFree = mFree->mNext;
            } while (mFree->mReelIdx > 0);
            if (mFree == live.mLast)
                return false;
            // The first unlocked frame after the stretch becomes the new free frame, and its
            // recording is given up.
            mFree->mReelIdx = -1;
            continue;
        }
        // This has to happen while n is still linked, since Next follows n's own link.
        if (live.mBegin == n)
            live.mBegin = Next(n, 0);
        // Only neighbours in memory can merge: 200 bytes at offset 1000 and a frame of 300 at 1200
        // become 500 at 1000.
        if (mFree->mBegin + mFree->mSize == n->mBegin) {
            mFree->mSize += n->mSize;
            mFree->mNext = n->mNext;
            delete n;
            --mNumFrames;
        } else {
            // n is the first frame of the block: the block's end stays behind as a discarded frame.
            n->mReelIdx = -1;
            mFree = n;
        }
    }
    return true;
}

// Splits the free frame in two: the front becomes the newest live frame and the remainder the free
// frame. From 5000 free bytes, a commit of 1200 leaves 3800. The used count must not exceed the
// free frame's size, or the remainder would be negative.
void Replay::Commit(f32 time, s32 interval, u32 events, u32 used)
{
    Frame* f = mFree;
    Frame* rest = new Frame;
    rest->mBegin = f->mBegin + used;
    rest->mSize = f->mSize - static_cast<s32>(used);
    rest->mNext = f->mNext;
    f->mSize = static_cast<s32>(used);
    f->mNext = rest;
    f->mTime = time;
    f->mInterval = interval;
    f->mEvents = events;
    f->mReelIdx = 0;
    mFree = rest;
    ++mNumFrames;
    // The live reel may have lost all its frames to NewFrame, or still start at a discarded one;
    // it then starts again here.
    if (mReels[0].mBegin == nullptr || mReels[0].mBegin->mReelIdx < 0)
        mReels[0].mBegin = f;
    mReels[0].mLast = f;
    if (static_cast<s32>(used) > mActualMaxFrameSize)
        mActualMaxFrameSize = static_cast<s32>(used);
}

f32 Replay::BeginTime() const
{
    const Frame* f = mReels[mReelIdx].mBegin;
    return f != nullptr ? f->mTime : 0.0f;
}

f32 Replay::EndTime() const
{
    const Frame* f = mReels[mReelIdx].mLast;
    return f != nullptr ? f->mTime : 0.0f;
}

int Replay::NumReels() const
{
    // The live reel is counted too, so a full count means every lockable reel is taken.
    int n = 0;
    for (const Reel& r : mReels)
        n += r.mBegin != nullptr ? 1 : 0;
    return n;
}

int Replay::PlayNextReel()
{
    int r = mReelIdx;
    // The search starts after the current reel and ends on it, so a single locked reel is chosen
    // again each time. With none locked the selection stays as it was and 0 is returned.
    for (int k = 1; k < kNumReels; ++k) {
        r = r % (kNumReels - 1) + 1; // 1, 2, 3, 4, 1, ...: the live reel is skipped
        if (mReels[r].mBegin != nullptr) {
            mReelIdx = r;
            return r;
        }
    }
    return 0;
}

void Replay::ReleaseReel(int reel)
{
    // Frames still within the live reel's run go back to it. This must come before the next loop,
    // which discards whatever still carries the number, namely frames older than the live reel.
    for (Frame* f = mReels[0].mBegin; f != nullptr; f = Next(f, 0)) {
        if (f->mReelIdx == reel)
            f->mReelIdx = 0;
    }
    for (Frame* f = mFree->mNext; f != mFree; f = f->mNext) {
        if (f->mReelIdx == reel)
            f->mReelIdx = -1;
    }
    mReels[reel].mBegin = nullptr;
    mReels[reel].mLast = nullptr;
    mReels[reel].mQuality = 0;
    // Playback must not stay on an emptied reel, so it returns to the live one.
    if (mReelIdx == reel)
        mReelIdx = 0;
}

int Replay::LockReel(f32 seconds, s32 quality)
{
    // Nothing recorded, or a stretch after the end: nothing to lock and nothing released for it.
    if (!(seconds >= 0.0f) || mReels[0].mLast == nullptr || mReels[0].mLast->mInterval == 0)
        return 0;
    const f32 from = EndTime() - seconds;
    // A frame carries only one reel number, so a reel that overlaps the new stretch is released
    // whole. With from at 20, a reel covering 15 to 21 goes and one covering 10 to 19 stays.
    // Releasing changes numbers, not links, so the walk can carry on.
    for (Frame* f = mFree->mNext; f != mFree; f = f->mNext) {
        if (f->mReelIdx > 0 && f->mTime >= from)
            ReleaseReel(f->mReelIdx);
    }
    if (NumReels() == kNumReels) {
        int lowest = 1;
        // The lowest quality gives way, and among equals the lowest number, even when the new
        // reel's quality is lower still.
        for (int r = 2; r < kNumReels; ++r) {
            if (mReels[r].mQuality < mReels[lowest].mQuality)
                lowest = r;
        }
        ReleaseReel(lowest);
    }
    int reel = 0;
    for (int r = 1; r < kNumReels && reel == 0; ++r) {
        if (mReels[r].mBegin == nullptr)
            reel = r;
    }
    if (reel == 0)
        return 0;
    Reel& locked = mReels[reel];
    // Locking a frame does not cut the live reel, because Next still passes through it. The frames
    // come in time order, so the first match begins the reel and the last one ends it.
    for (Frame* f = mReels[0].mBegin; f != nullptr; f = Next(f, 0)) {
        if (f->mReelIdx != 0 || f->mTime < from || f->mInterval == 0)
            continue;
        f->mReelIdx = reel;
        if (locked.mBegin == nullptr)
            locked.mBegin = f;
        locked.mLast = f;
    }
    if (locked.mBegin == nullptr)
        return 0; // nothing recorded in that stretch
    locked.mQuality = quality;
    return reel;
}

f32 Replay::TimeOfLastOccurence(u32 mask) const
{
    // The begin time is also the answer when no frame matches. Any one bit of the mask is enough,
    // and later frames overwrite earlier ones.
    f32 time = BeginTime();
    for (const Frame* f = mReels[mReelIdx].mBegin; f != nullptr; f = Next(f, mReelIdx)) {
        if ((f->mEvents & mask) != 0)
            time = f->mTime;
    }
    return time;
}

void Replay::FindPair(f32 time, s32 interval, Frame** pBefore, Frame** pAfter) const
{
    for (Frame* f = mReels[mReelIdx].mBegin; f != nullptr; f = Next(f, mReelIdx)) {
        if (f->mInterval != interval)
            continue;
        if (f->mTime <= time)
            *pBefore = f;
        else if (*pAfter == nullptr)
            *pAfter = f;
    }
}

void Replay::ReportFull()
{
    // The flag keeps a recorder that stays full from printing at every step.
    if (mReportedFull)
        return;
    mReportedFull = true;
    zkPrintf("Error: replay frame larger than %d bytes or no room left outside the locked reels; the step is not "
             "recorded\n", mMaxFrameSize);
}

bool Replay::ReportBadFrame() const
{
    if (!mReportedBadFrame) {
        mReportedBadFrame = true;
        zkPrintf("Error: replay frame ends before its records do; the rest of it is not loaded\n");
    }
    // The result is false every time, so a loader can report and fail in one return statement.
    return false;
}
