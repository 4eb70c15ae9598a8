// Loading manager: immediate loaders, loaders in turn, one completion a frame, the full queue.
#include "engine/global/src/loader/zkLoadingManager.h"

#include "tests/engine/global/src/core/zkCapturePrints.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The loaders write their calls here in the order they happen, so one list shows how the steps of
// several loaders interleave.
std::vector<std::string> s_log;

// A loader that completes in StartLoad when `startDone`, otherwise after `updatesNeeded` calls of Update.
class ScriptedLoader : public Loader {
public:
    ScriptedLoader(std::string name, bool startDone, int updatesNeeded = 1)
        : mName(std::move(name)), mbStartDone(startDone), mUpdatesNeeded(updatesNeeded)
    {
    }
    // Returning true means the load is already complete, and the manager then never calls Update
    // on this loader.
    bool StartLoad(LoadingManager*) override
    {
        s_log.push_back("start " + mName);
        return mbStartDone;
    }
    bool Update() override
    {
        s_log.push_back("update " + mName);
        // Counts the current call before comparing: with 2 needed, the first call gives false and
        // the second true.
        return ++mUpdates >= mUpdatesNeeded;
    }
    const char* GetName() override { return mName.c_str(); }

    std::string mName;
    bool mbStartDone;
    int mUpdatesNeeded;
    int mUpdates = 0;
};

// Runs one frame and returns what happened in it.
std::vector<std::string> Frame(LoadingManager& manager)
{
    // Clearing first limits the result to this frame. What QueueLoader logged is lost here, so a
    // test has to check it before calling Frame.
    s_log.clear();
    manager.Run(0.02f);
    return s_log;
}

using Log = std::vector<std::string>;

class LoadingManagerTest : public ::testing::Test {
protected:
    void SetUp() override { s_log.clear(); }
};

} // namespace

TEST_F(LoadingManagerTest, LoaderDoneAtStartRunsAtOnceAndIsNotQueued)
{
    LoadingManager manager(20);
    EXPECT_STREQ("Loading Manager", manager.GetName());
    ScriptedLoader a("a", true), b("b", true);
    // With nothing else queued, QueueLoader calls StartLoad itself and does not wait for Run.
    manager.QueueLoader(&a);
    manager.QueueLoader(&b);
    EXPECT_EQ((Log{"start a", "start b"}), s_log);
    EXPECT_EQ(0u, manager.m_NumEntries);
    EXPECT_EQ(Log{}, Frame(manager));
}

TEST_F(LoadingManagerTest, NextLoaderStartsInTheRunThatRetiresTheCurrent)
{
    LoadingManager manager(20);
    ScriptedLoader a("a", false, 2), b("b", false, 1);
    manager.QueueLoader(&a);
    manager.QueueLoader(&b);
    EXPECT_EQ(Log{"start a"}, s_log) << "b waits its turn";
    // The running loader keeps its entry until it is retired, so `a` counts along with the waiting
    // `b`.
    EXPECT_EQ(2u, manager.m_NumEntries);

    EXPECT_EQ(Log{"update a"}, Frame(manager));
    // The second Update completes `a`, and the same run starts `b`. The first Update of `b` waits
    // for the next run, so a run makes at most one Update call.
    EXPECT_EQ((Log{"update a", "start b"}), Frame(manager));
    EXPECT_EQ(Log{"update b"}, Frame(manager));
    EXPECT_EQ(0u, manager.m_NumEntries);
    EXPECT_EQ(Log{}, Frame(manager));
}

TEST_F(LoadingManagerTest, QueuedLoadersCompleteAtMostOneAFrame)
{
    // Behind a busy loader: one that completes in StartLoad (retired the next frame without an Update) and
    // one that completes at its first Update.
    LoadingManager manager(4);
    ScriptedLoader busy("busy", false), quick("quick", true), c("c", false);
    // The casts give the braced list a single element type, Loader*, which the range-based loop
    // needs.
    for (Loader* l : {static_cast<Loader*>(&busy), static_cast<Loader*>(&quick), static_cast<Loader*>(&c)})
        manager.QueueLoader(l);
    EXPECT_EQ(3u, manager.m_NumEntries);

    EXPECT_EQ((Log{"update busy", "start quick"}), Frame(manager));
    // `quick` had finished in StartLoad a frame earlier but kept its place at the head, so this
    // run retires it and starts `c`.
    EXPECT_EQ((Log{"start c"}), Frame(manager)) << "quick is retired without an Update";
    EXPECT_EQ((Log{"update c"}), Frame(manager));
    EXPECT_EQ(0u, manager.m_NumEntries);
    EXPECT_TRUE(manager.m_LoadFinished);

    // The next two take the last array slot and wrap to the first.
    ScriptedLoader d("d", false), e("e", false);
    s_log.clear();
    manager.QueueLoader(&d);
    manager.QueueLoader(&e);
    // The flag went up when the queue ran empty and must drop again as soon as new work is queued.
    EXPECT_FALSE(manager.m_LoadFinished);
    EXPECT_EQ((Log{"start d"}), s_log);
    EXPECT_EQ((Log{"update d", "start e"}), Frame(manager));
    EXPECT_EQ((Log{"update e"}), Frame(manager));
    EXPECT_EQ(Log{}, Frame(manager));
}

TEST_F(LoadingManagerTest, LoaderBeyondCapacityIsRefused)
{
    LoadingManager manager(2);
    ScriptedLoader a("a", false), b("b", false), c("c", false);
    manager.QueueLoader(&a);
    manager.QueueLoader(&b);
    // The loader in progress takes up one of the two places, so `a` and `b` fill the queue and
    // this call has no effect on it.
    manager.QueueLoader(&c);
    EXPECT_EQ(2u, manager.m_NumEntries);
    EXPECT_EQ((Log{"update a", "start b"}), Frame(manager));
    EXPECT_EQ((Log{"update b"}), Frame(manager));
    EXPECT_EQ(Log{}, Frame(manager)) << "c was never queued";
}

TEST_F(LoadingManagerTest, PrintsOnTheLoaderChannelOnly)
{
    const struct {
        bool enabled;
        const char* want;
    } cases[] = {{false, ""}, {true, "[LOADER] LoadingManager: Starting loader: a\n"}};
    for (const auto& c : cases) {
        tDebugPrintManager::SetAllChannels(true);
        // Set after the call that turns every channel on, so this one flag is what differs between
        // the two cases.
        tDebugPrintManager::abChannels[DC_LOADER] = c.enabled;
        LoadingManager manager(20);
        ScriptedLoader a("a", true);
        zkCapturePrints prints;
        manager.QueueLoader(&a);
        EXPECT_EQ(c.want, prints.Take()) << "channel enabled " << c.enabled;
    }
    // The channel flags are static and outlive the test, so they are all left on whatever the last
    // case set.
    tDebugPrintManager::SetAllChannels(true);
}
