// The test task: smoke and frame-rate checks with their log and marker files.
#include "global/src/debug/TestTask.h"

#include "engine/global/src/core/zkConfig.h"
#include "platform/hio/HIOFile.h"

#include <cstdio>

namespace {

// The time-out key. Ini readers trim blanks around tags, so the key is read without a trailing blank.
const char TIME_OUT_KEY[] = "test/time_out_sec";
constexpr f32 DEFAULT_TIME_OUT = 10.0f;
const char LOG_NAME[] = "test.log";
const char FRAME_RATE_MARKER[] = "frame_rate.success";
const char SMOKE_MARKER[] = "smoke_test.success";

// Debug text files (text mode, replacing an earlier file).
HIOFile* OpenDebugText(const char* name)
{
    return HIOFileOpen(name, false, false);
}

// A marker holds only its own name, without a line end. One that cannot be opened is skipped.
void WriteMarker(const char* name)
{
    HIOFile* f = OpenDebugText(name);
    if (f == nullptr)
        return;
    HIOFileWrite(f, name);
    HIOFileFlush(f);
    HIOFileClose(f);
}

} // namespace

TestTask::~TestTask()
{
    HIOFileClose(mTestLog);
}

void TestTask::Initialize()
{
    Config& config = Config::Global();
    mTestTimeOut = config.Get<float>(TIME_OUT_KEY, DEFAULT_TIME_OUT);
    mRunUnitTests = config.Get<bool>("test/unit_tests", false) ? 1 : 0;
    mRunSmokeTest = config.Get<bool>("test/smoke", false) ? 1 : 0;
    mRunFrameRateTest = config.Get<bool>("test/frame_rate", false) ? 1 : 0;
    mMinimumFrameRate = config.Get<float>("test/frame_rate_min", 20.0f);
    if (config.Get<bool>("test/enable", false) && mTestLog == nullptr)
        mTestLog = OpenDebugText(LOG_NAME);
}

void TestTask::Log(const char* line)
{
    if (mTestLog == nullptr)
        return;
    HIOFileWrite(mTestLog, line);
    HIOFileWrite(mTestLog, "\n");
    HIOFileFlush(mTestLog);
}

void TestTask::Run(float dt)
{
    if (mTestLog == nullptr)
        return;
    mTestTimeOut -= dt;
    RunSmokeTest(dt);
    RunFrameRateTest(dt);
    if (mTestTimeOut < 0.0f) {
        HIOFileClose(mTestLog);
        mTestLog = nullptr;
    }
}

void TestTask::RunFrameRateTest(float dt)
{
    if (mRunFrameRateTest == 0)
        return;
    char line[256];
    if (dt > 1.0f / mMinimumFrameRate) {
        mFrameRateTestFailure = 1;
        std::snprintf(line, sizeof line, "FAILURE: frame rate dropped below %f, namely %f",
                      static_cast<double>(mMinimumFrameRate), static_cast<double>(1.0f / dt));
        Log(line);
    }
    if (mTestTimeOut <= 0.0f && mFrameRateTestFailure == 0) {
        WriteMarker(FRAME_RATE_MARKER);
        std::snprintf(line, sizeof line, "SUCCES: frame rate test successful, never dropped below %f",
                      static_cast<double>(mMinimumFrameRate));
        Log(line);
    }
}

void TestTask::RunSmokeTest(float)
{
    if (mRunSmokeTest == 0 || mTestTimeOut > 0.0f)
        return;
    WriteMarker(SMOKE_MARKER);
    char line[256];
    std::snprintf(line, sizeof line, "SUCCES: smoke test successful, didn't crash for %f seconds",
                  static_cast<double>(Config::Global().Get<float>(TIME_OUT_KEY, DEFAULT_TIME_OUT)));
    Log(line);
}
