// Task manager: priority order, state changes before any run, clamped and dilated steps.
#include "engine/global/src/core/zkTaskManager.h"

#include "platform/os/OS.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

u64 s_now = 1000;
u64 FakeTime()
{
    return s_now;
}
// Moves only the fake clock; the manager sees the time at its next RunAllTasks.
void AdvanceMs(f64 ms)
{
    s_now += OSSecondsToTicks(ms / 1000.0);
}

std::vector<std::string> s_log;

// Records runs and transitions in the shared s_log, so a test can compare their order across
// several tasks.
class LogTask final : public zkTask {
public:
    explicit LogTask(std::string name) : mName(std::move(name)) {}
    void Run(float dt) override
    {
        mLastDt = dt;
        s_log.push_back("run " + mName);
    }
    const char* GetName() override { return mName.c_str(); }
    void StateTransition(unsigned int from, unsigned int to) override
    {
        s_log.push_back("transition " + mName + " " + std::to_string(from) + "->" + std::to_string(to));
    }
    std::string mName;
    // Negative until the first Run, which tells a task that has not run from one given a step of
    // 0.
    float mLastDt = -1.0f;
};

class zkTaskManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        s_now = 1000;
        s_log.clear();
        // The override goes in before Startup because the first step is measured from the fake
        // clock's start. Startup(1) makes 1 the state from which the tests leave.
        OSSetTickOverride(FakeTime);
        zkTaskManager::Startup(1);
    }
    void TearDown() override
    {
        zkTaskManager::Shutdown();
        OSSetTickOverride(nullptr);
    }
};

} // namespace

TEST_F(zkTaskManagerTest, AddTaskKeepsPriorityOrder)
{
    const unsigned priorities[] = {0, 2, 20, 3, 5, 7, 8, 10, 12, 11, 13, 14, 15, 1, 6, 16, 18};
    std::vector<LogTask> tasks;
    tasks.reserve(std::size(priorities));
    for (unsigned p : priorities)
        tasks.emplace_back(std::to_string(p));
    // Pointers are handed out only once the vector is filled, since growing it would move the
    // tasks. The mask ~0u lets a task run in whatever state is current.
    for (size_t i = 0; i < tasks.size(); ++i)
        zkTaskManager::AddTask(&tasks[i], priorities[i], ~0u);
    zkTaskManager::RunAllTasks();
    const std::vector<std::string> want = {"run 0",  "run 1",  "run 2",  "run 3",  "run 5",  "run 6",
                                           "run 7",  "run 8",  "run 10", "run 11", "run 12", "run 13",
                                           "run 14", "run 15", "run 16", "run 18", "run 20"};
    EXPECT_EQ(want, s_log);
}

// A new task goes in front of those with an equal priority: a, b and d share 5 and run as d, b, a.
// The 9 of c keeps it behind them.
TEST_F(zkTaskManagerTest, TiesRunNewestFirstAndLowPriorityBecomesFirst)
{
    LogTask a("a"), b("b"), c("c"), d("d");
    zkTaskManager::AddTask(&a, 5, ~0u);
    zkTaskManager::AddTask(&b, 5, ~0u);
    zkTaskManager::AddTask(&c, 9, ~0u);
    zkTaskManager::AddTask(&d, 5, ~0u);
    zkTaskManager::RunAllTasks();
    EXPECT_EQ((std::vector<std::string>{"run d", "run b", "run a", "run c"}), s_log);
}

TEST_F(zkTaskManagerTest, AddingTwiceIsIgnored)
{
    LogTask a("a"), b("b");
    zkTaskManager::AddTask(&a, 1, ~0u);
    zkTaskManager::AddTask(&b, 2, ~0u);
    // The second add neither makes a run twice nor moves it behind b with the new priority of 3.
    zkTaskManager::AddTask(&a, 3, ~0u);
    zkTaskManager::RunAllTasks();
    EXPECT_EQ((std::vector<std::string>{"run a", "run b"}), s_log);
}

// The mask is tested against the state's bit: a has 2 and runs in state 2, while idle has 0x100
// and does not. Transitions ignore the mask. The request for state 4 is replaced before
// RunAllTasks applies it, so no transition to 4 is logged.
TEST_F(zkTaskManagerTest, StateChangeRunsEveryTransitionBeforeAnyRun)
{
    LogTask a("a"), b("b"), idle("idle");
    zkTaskManager::AddTask(&a, 1, 2);
    zkTaskManager::AddTask(&b, 2, ~0u);
    zkTaskManager::AddTask(&idle, 3, 0x100); // neither state: still told of the change
    zkTaskManager::SetNextState(4);
    zkTaskManager::SetNextState(2); // the last request wins
    zkTaskManager::RunAllTasks();
    const std::vector<std::string> want = {"transition a 1->2", "transition b 1->2", "transition idle 1->2",
                                           "run a", "run b"};
    EXPECT_EQ(want, s_log);
    EXPECT_EQ(2u, zkTaskManager::m_pInstance->m_CurrState);
    EXPECT_EQ(1u, zkTaskManager::m_pInstance->m_PrevState);
}

// The step is clamped to 0.1 s first and dilated afterwards. 250 ms at 0.5 gives 0.1 * 0.5 = 0.05;
// in the other order 0.125 would be clamped to 0.1.
TEST_F(zkTaskManagerTest, StepIsClampedAndDilated)
{
    LogTask a("a");
    zkTaskManager::AddTask(&a, 1, ~0u);
    const struct {
        f64 frameMs;
        float dilation;
        float want;
    } cases[] = {
        {16.0, 1.0f, 0.016f}, {16.0, 0.5f, 0.008f}, {250.0, 1.0f, 0.1f}, {250.0, 0.5f, 0.05f}, {0.0, 1.0f, 0.0f},
    };
    for (const auto& c : cases) {
        zkTaskManager::SetTimeDilation(c.dilation);
        AdvanceMs(c.frameMs);
        zkTaskManager::RunAllTasks();
        EXPECT_NEAR(c.want, a.mLastDt, 1e-5f) << c.frameMs << " ms x " << c.dilation;
        EXPECT_FLOAT_EQ(a.mLastDt, zkTaskManager::m_pInstance->m_fCurrentTimeDelta);
    }
}

// The manager measures the step from its own last pass, not from the task's last run. Otherwise
// the ten masked seconds would reach the task as a clamped step of 0.1 instead of 0.016.
TEST_F(zkTaskManagerTest, MaskedTaskResumesWithOneFrameStep)
{
    LogTask a("a");
    zkTaskManager::AddTask(&a, 1, 4); // runs only in state 4
    for (int i = 0; i < 600; ++i) {   // ten seconds of frames in state 1
        AdvanceMs(1000.0 / 60.0);
        zkTaskManager::RunAllTasks();
    }
    EXPECT_TRUE(s_log.empty());
    zkTaskManager::SetNextState(4);
    AdvanceMs(16.0);
    zkTaskManager::RunAllTasks();
    EXPECT_NEAR(0.016f, a.mLastDt, 1e-5f);
}
