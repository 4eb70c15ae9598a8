// A small fixed pool of helper threads that runs a batch of independent jobs with the calling thread. The caller
// starts on the jobs at once and the helpers join in as they wake, each taking the next job not yet taken, so a
// helper the system has not scheduled delays nothing; a batch returns only when every job has run. Which thread
// runs a job depends on timing: jobs must not depend on it.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

class zkWorkerPool {
public:
    // `threads` counts the caller: 1 runs every job on the caller, n starts n - 1 helpers. Values below 1 mean 1.
    explicit zkWorkerPool(int threads);
    // Stops and joins the helpers. Not while a batch runs.
    ~zkWorkerPool();
    zkWorkerPool(const zkWorkerPool&) = delete;
    zkWorkerPool& operator=(const zkWorkerPool&) = delete;

    int GetThreadCount() const { return static_cast<int>(mHelpers.size()) + 1; }

    // Wakes the sleeping helpers ahead of a batch that comes soon (within about 100 microseconds), so they are
    // looking for it when it comes instead of waking then. Not needed for correctness.
    void WakeUp();

    // Runs job(index) for every index in [0, count) on the calling thread and the helpers, and returns when all
    // have run. Jobs of one batch must not touch each other's data; what the caller wrote before the
    // call is visible to every job, and what the jobs wrote is visible to the caller after it. One caller at a
    // time.
    template <typename Job>
    void Run(int count, Job&& job)
    {
        RunBatch(count, [](void* context, int index) { (*static_cast<Job*>(context))(index); }, &job);
    }

private:
    using JobFn = void (*)(void* context, int index);

    static constexpr uint32_t kClosed = 0xffffffffu; // the job index of a batch that takes no more helpers

    void RunBatch(int count, JobFn fn, void* context);
    // Takes and runs the jobs of batch `batch` until none is left (or another batch is open).
    void TakeJobs(uint64_t batch);
    void HelperLoop();

    std::vector<std::thread> mHelpers;
    // The open batch. The caller writes it while no helper is inside (mInside 0 after the last batch closed) and
    // before it opens the batch in mClaim; a helper reads it only while inside and after seeing it open.
    JobFn mJob = nullptr;
    void* mContext = nullptr;
    int mCount = 0;
    uint64_t mBatch = 0;                  // the caller's count of batches
    std::atomic<uint64_t> mClaim{kClosed}; // batch << 32 | the next job to take (kClosed: none open)
    std::atomic<int> mDone{0};            // jobs of the open batch that have run; the caller waits on it
    std::atomic<int> mInside{0};          // helpers looking at a batch; the caller waits for none after closing
    std::atomic<unsigned> mWakeUps{0};    // moves on once per batch; sleeping helpers wait on it
    std::atomic<bool> mStopping{false};
};
