// The test task: frame-rate threshold, failure latch, time-out end, marker files and the log.
#include "global/src/debug/TestTask.h"

#include "engine/global/src/core/zkConfig.h"
#include "platform/hio/HIOFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Runs the task frame by frame against a temporary folder and judges it by the files it leaves: a
// log and one marker per successful test. Settings go through the global configuration, which must
// be filled before Initialize, because that is where the task reads them and opens its log. Each
// Run takes the frame's length off the time left; successes are reported from the frame that
// reaches 0, and the frame that goes below 0 also closes the log. SetUp and TearDown reset the
// configuration and file root that all tests share.
class TestTaskTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The running test's name is part of the path, so tests do not share a folder.
        mDir = std::filesystem::temp_directory_path() /
               ("test_task_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Files left by an interrupted run would otherwise satisfy the marker checks.
        std::filesystem::remove_all(mDir);
        std::filesystem::create_directories(mDir);
        HIOSetFileRoot(mDir.c_str());
        Config::Global().Clear();
    }
    void TearDown() override
    {
        // The root is detached before the folder it points to is deleted.
        HIOSetFileRoot(nullptr);
        Config::Global().Clear();
        std::filesystem::remove_all(mDir);
    }

    // Enables the task with both tests, a time-out and a minimum rate.
    static void Enable(float timeOut, float minRate = 20.0f)
    {
        Config& c = Config::Global();
        c.Set("test/enable", true);
        c.Set("test/smoke", true);
        c.Set("test/frame_rate", true);
        c.Set("test/time_out_sec", timeOut);
        c.Set("test/frame_rate_min", minRate);
    }

    bool Exists(const char* name) const { return std::filesystem::exists(mDir / name); }
    std::string Read(const char* name) const
    {
        // Binary mode keeps line ends as written, so whole logs can be compared exactly. A file
        // that cannot be opened reads as an empty string.
        std::ifstream in(mDir / name, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    static size_t Count(const std::string& text, const std::string& what)
    {
        size_t n = 0;
        // The search resumes one character after each hit, so overlapping matches would count too.
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }

    std::filesystem::path mDir;
};

// Rates and times are printed with six decimals, the same form std::to_string gives.
const char FRAME_RATE_SUCCESS[] = "SUCCES: frame rate test successful, never dropped below 20.000000\n";
const char SMOKE_SUCCESS_0[] = "SUCCES: smoke test successful, didn't crash for 0.000000 seconds\n";

} // namespace

TEST_F(TestTaskTest, DisabledByDefaultAndStoresEveryKey)
{
    TestTask task;
    EXPECT_STREQ("Test", task.GetName());
    task.Initialize();
    EXPECT_FALSE(task.IsLogOpen());
    // With the log closed, a frame must not create any file.
    task.Run(1.0f);
    EXPECT_FALSE(Exists("test.log"));

    Config& c = Config::Global();
    // The fallback of -1 differs from the defaults, so a key that Initialize had not stored would
    // show up.
    EXPECT_FLOAT_EQ(10.0f, c.Get<float>("test/time_out_sec", -1.0f));
    EXPECT_FLOAT_EQ(20.0f, c.Get<float>("test/frame_rate_min", -1.0f));
    for (const char* key : {"test/unit_tests", "test/smoke", "test/frame_rate", "test/enable"})
        EXPECT_TRUE(c.Exists(key)) << key;
}

TEST_F(TestTaskTest, FrameAtTheMinimumRatePassesAndSlowerFails)
{
    const struct {
        float dt;
        bool fails;
    } cases[] = {{0.05f, false}, {0.0501f, true}, {0.01f, false}, {0.5f, true}};
    for (const auto& c : cases) {
        Enable(1.0f, 20.0f);
        TestTask task;
        task.Initialize();
        ASSERT_TRUE(task.IsLogOpen());
        task.Run(c.dt);
        const std::string want =
            c.fails ? "FAILURE: frame rate dropped below 20.000000, namely " + std::to_string(1.0f / c.dt) + "\n" : "";
        // The log is read while the task still exists, so the line must reach the file without
        // waiting for the destructor.
        EXPECT_EQ(want, Read("test.log")) << c.dt;
    }
}

TEST_F(TestTaskTest, SlowFrameBlocksTheFrameRateMarkerForTheRun)
{
    Enable(1.0f, 4.0f); // frames of up to 0.25 s pass
    TestTask task;
    task.Initialize();
    // The time left goes 0.5, 0.25, 0, -0.25. The third frame reports success, the fourth reports
    // it again and closes the log, and the fifth finds the tests over.
    for (float dt : {0.5f, 0.25f, 0.25f, 0.25f, 0.25f})
        task.Run(dt);
    EXPECT_FALSE(task.IsLogOpen());

    const std::string log = Read("test.log");
    // Only the first frame is slow, at 1 / 0.5 = 2 per second; the later ones run at exactly 4,
    // yet the failure still holds back the success.
    EXPECT_EQ(1u, Count(log, "FAILURE: frame rate dropped below 4.000000, namely 2.000000\n"));
    EXPECT_EQ(0u, Count(log, "SUCCES: frame rate"));
    EXPECT_FALSE(Exists("frame_rate.success"));
    // The smoke test is independent: it succeeds at time-out 0 and again in the frame that ends the run.
    EXPECT_EQ(2u, Count(log, "SUCCES: smoke test successful, didn't crash for 1.000000 seconds\n"));
    // A marker file contains its own name.
    EXPECT_EQ("smoke_test.success", Read("smoke_test.success"));
}

TEST_F(TestTaskTest, TimeOutOfZeroWritesTheMarkersAndClosesTheLog)
{
    Enable(0.0f);
    TestTask task;
    task.Initialize();
    // One frame takes the time from 0 to -0.016, so each success is logged once and the log closes
    // at once. At 62.5 frames per second it is well above the minimum.
    task.Run(0.016f);
    EXPECT_FALSE(task.IsLogOpen());
    EXPECT_EQ("frame_rate.success", Read("frame_rate.success"));
    EXPECT_EQ("smoke_test.success", Read("smoke_test.success"));
    // The exact comparison also fixes the order: smoke test first, then frame rate.
    EXPECT_EQ(std::string(SMOKE_SUCCESS_0) + FRAME_RATE_SUCCESS, Read("test.log"));

    // The tests are over: later frames write nothing more.
    std::filesystem::remove(mDir / "smoke_test.success");
    task.Run(0.016f);
    EXPECT_FALSE(Exists("smoke_test.success"));
    EXPECT_EQ(std::string(SMOKE_SUCCESS_0) + FRAME_RATE_SUCCESS, Read("test.log"));
}

TEST_F(TestTaskTest, TimeOutReachingExactlyZeroSucceedsInThatFrameAndTheNext)
{
    // Halves and quarters are exact in binary, so the subtraction lands on 0 without rounding.
    Enable(0.5f, 4.0f); // frames of up to 0.25 s pass
    TestTask task;
    task.Initialize();
    task.Run(0.25f);
    EXPECT_FALSE(Exists("smoke_test.success"));
    task.Run(0.25f); // exactly 0 left
    EXPECT_TRUE(task.IsLogOpen());
    EXPECT_TRUE(Exists("smoke_test.success"));
    EXPECT_TRUE(Exists("frame_rate.success"));
    // A frame of zero length does not count as slow either, since the frame rate success is logged
    // again.
    task.Run(0.0f); // still 0: not below it
    EXPECT_TRUE(task.IsLogOpen());
    task.Run(0.25f);
    EXPECT_FALSE(task.IsLogOpen());
    const std::string log = Read("test.log");
    // One line each from the second, third and fourth frames.
    EXPECT_EQ(3u, Count(log, "SUCCES: frame rate test successful, never dropped below 4.000000\n"));
    EXPECT_EQ(3u, Count(log, "SUCCES: smoke test"));
}

TEST_F(TestTaskTest, MarkerThatCannotBeOpenedIsSkippedButStillLogged)
{
    // A directory already holding the marker's name makes opening it as a file fail.
    std::filesystem::create_directory(mDir / "frame_rate.success");
    Enable(0.0f);
    TestTask task;
    task.Initialize();
    task.Run(0.016f);
    EXPECT_TRUE(std::filesystem::is_directory(mDir / "frame_rate.success"));
    EXPECT_EQ(1u, Count(Read("test.log"), FRAME_RATE_SUCCESS));
}

TEST_F(TestTaskTest, LogThatCannotBeOpenedLeavesTheTestsOff)
{
    Enable(0.0f);
    // This folder is never created, so the log has nowhere to go and Initialize leaves it closed.
    HIOSetFileRoot((mDir / "missing").c_str());
    TestTask task;
    task.Initialize();
    EXPECT_FALSE(task.IsLogOpen());
    task.Run(0.016f);
    HIOSetFileRoot(mDir.c_str());
    EXPECT_FALSE(Exists("smoke_test.success"));
}

TEST_F(TestTaskTest, EarlierLogIsReplaced)
{
    // The temporary stream closes at the end of the statement, so the old text is on disk before
    // the task opens the log.
    std::ofstream(mDir / "test.log") << "old run\n";
    Enable(0.0f);
    TestTask task;
    task.Initialize();
    task.Run(0.016f);
    EXPECT_EQ(0u, Count(Read("test.log"), "old run"));
}
