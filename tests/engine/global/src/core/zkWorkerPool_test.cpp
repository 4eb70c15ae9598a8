#include "engine/global/src/core/zkWorkerPool.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

// Every job of every batch runs once, and what the jobs wrote is there when the batch returns, batch after batch
// (a helper late for one batch must not take a job of the next one twice or run one of the last one again).
TEST(zkWorkerPool, RunsEachJobOnceAndReturnsWhenAllHaveRun)
{
    for (const int threads : {1, 2, 4}) {
        zkWorkerPool pool(threads);
        ASSERT_EQ(threads, pool.GetThreadCount());
        std::set<std::thread::id> ranOn;
        for (const int count : {0, 1, 3, 10}) {
            std::vector<int> runs(static_cast<size_t>(count), 0);
            std::vector<std::thread::id> threadOf(static_cast<size_t>(count));
            for (int batch = 0; batch < 500; ++batch) {
                pool.Run(count, [&](int index) {
                    runs[static_cast<size_t>(index)] += 1;
                    threadOf[static_cast<size_t>(index)] = std::this_thread::get_id();
                });
                for (int i = 0; i < count; ++i)
                    ASSERT_EQ(batch + 1, runs[static_cast<size_t>(i)]) << threads << " threads, job " << i;
                ranOn.insert(threadOf.begin(), threadOf.end());
            }
        }
        EXPECT_LE(ranOn.size(), static_cast<size_t>(threads));
    }
}

TEST(zkWorkerPool, ACountBelowOneRunsOnTheCaller)
{
    zkWorkerPool pool(0);
    EXPECT_EQ(1, pool.GetThreadCount());
    std::vector<std::thread::id> ranOn;
    pool.Run(3, [&](int) { ranOn.push_back(std::this_thread::get_id()); });
    EXPECT_EQ(std::vector<std::thread::id>(3, std::this_thread::get_id()), ranOn);
}
