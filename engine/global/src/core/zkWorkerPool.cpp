// The worker pool: the jobs go to whoever takes them first; helpers spin briefly for the next batch, then sleep.
#include "engine/global/src/core/zkWorkerPool.h"

#include <chrono>

namespace {

// How long a thread looks before it sleeps: long enough to bridge a caller's WakeUp and its batch.
constexpr std::chrono::microseconds kSpinTime(100);

// Looks at `flag` a while before sleeping on it: a batch that follows soon after the last one is picked up without
// a wake-up, while an idle pool costs nothing.
template <typename T>
void AwaitChange(const std::atomic<T>& flag, T seen)
{
    const auto until = std::chrono::steady_clock::now() + kSpinTime;
    for (int i = 1;; ++i) {
        if (flag.load(std::memory_order_acquire) != seen)
            return;
        if ((i & 63) == 0 && std::chrono::steady_clock::now() >= until)
            break;
    }
    while (flag.load(std::memory_order_acquire) == seen)
        flag.wait(seen, std::memory_order_acquire);
}

} // namespace

zkWorkerPool::zkWorkerPool(int threads)
{
    for (int slot = 1; slot < threads; ++slot)
        mHelpers.emplace_back(&zkWorkerPool::HelperLoop, this);
}

zkWorkerPool::~zkWorkerPool()
{
    mStopping.store(true);
    mWakeUps.fetch_add(1, std::memory_order_release);
    mWakeUps.notify_all();
    for (std::thread& helper : mHelpers)
        helper.join();
}

void zkWorkerPool::WakeUp()
{
    if (mHelpers.empty())
        return;
    mWakeUps.fetch_add(1, std::memory_order_release);
    mWakeUps.notify_all();
}

void zkWorkerPool::RunBatch(int count, JobFn fn, void* context)
{
    if (mHelpers.empty() || count <= 1) {
        for (int index = 0; index < count; ++index)
            fn(context, index);
        return;
    }
    mJob = fn;
    mContext = context;
    mCount = count;
    mDone.store(0, std::memory_order_relaxed);
    const uint64_t batch = ++mBatch & 0xffffffffu;
    mClaim.store(batch << 32);
    mWakeUps.fetch_add(1, std::memory_order_release);
    mWakeUps.notify_all();
    TakeJobs(batch);
    for (int done = mDone.load(std::memory_order_acquire); done != count;
         done = mDone.load(std::memory_order_acquire))
        AwaitChange(mDone, done);
    // Closing before looking at mInside (both sequentially consistent): a helper either is seen inside, or sees
    // the batch closed and reads nothing of it.
    mClaim.store(batch << 32 | kClosed);
    for (int inside = mInside.load(); inside != 0; inside = mInside.load())
        AwaitChange(mInside, inside);
}

void zkWorkerPool::TakeJobs(uint64_t batch)
{
    uint64_t claim = mClaim.load(std::memory_order_acquire);
    while (claim >> 32 == batch && (claim & 0xffffffffu) < static_cast<uint64_t>(mCount)) {
        if (!mClaim.compare_exchange_weak(claim, claim + 1, std::memory_order_acq_rel))
            continue;
        mJob(mContext, static_cast<int>(claim & 0xffffffffu));
        if (mDone.fetch_add(1, std::memory_order_acq_rel) + 1 == mCount)
            mDone.notify_all();
        claim = mClaim.load(std::memory_order_acquire);
    }
}

void zkWorkerPool::HelperLoop()
{
    unsigned seen = 0;
    for (;;) {
        AwaitChange(mWakeUps, seen);
        seen = mWakeUps.load(std::memory_order_acquire);
        if (mStopping.load())
            return;
        mInside.fetch_add(1);
        const uint64_t claim = mClaim.load();
        if ((claim & 0xffffffffu) != kClosed)
            TakeJobs(claim >> 32);
        if (mInside.fetch_sub(1, std::memory_order_acq_rel) == 1)
            mInside.notify_all();
    }
}
