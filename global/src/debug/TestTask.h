// Automated checks of a build, switched on by configuration: a smoke test that only has to survive a set time and a
// frame-rate test that fails when any frame is slower than a minimum rate. Results go to the text log "test.log"
// and, on success, to the marker files "smoke_test.success" and "frame_rate.success" (each holding its own name).
//
// Keys, read by Initialize: "test/time_out_sec" (float, 10), "test/unit_tests" (bool, false; nothing acts on it),
// "test/smoke" (bool, false), "test/frame_rate" (bool, false), "test/frame_rate_min" (float, 20, frames a second),
// "test/enable" (bool, false; true opens the log, which starts the tests).
#pragma once

#include "engine/global/src/core/zkTaskManager.h"

struct HIOFile;

class TestTask : public zkTask {
public:
    TestTask() = default;
    // Closes the log if the run ends while the tests are still going.
    ~TestTask();

    // Reads the keys (storing the defaults of missing ones) and, when "test/enable" is true, opens the log. A log
    // that cannot be opened leaves the tests off.
    void Initialize();
    // While the log is open: counts the time-out down by `dt`, runs both checks, and closes the log once the
    // time-out is below 0.
    void Run(float dt) override;
    const char* GetName() override { return "Test"; }

    // Writes the smoke-test marker and success line once the time-out is at or below 0.
    void RunSmokeTest(float dt);
    // Logs every frame slower than the minimum rate; once the time-out is at or below 0 and no frame was slow,
    // writes the frame-rate marker and success line.
    void RunFrameRateTest(float dt);

    bool IsLogOpen() const { return mTestLog != nullptr; }

private:
    void Log(const char* line);

    HIOFile* mTestLog = nullptr;
    f32 mTestTimeOut = 0.0f; // seconds the tests still run
    u8 mRunSmokeTest = 0;
    u8 mRunUnitTests = 0;
    u8 mFrameRateTestFailure = 0; // a slow frame was seen
    u8 mRunFrameRateTest = 0;
    f32 mMinimumFrameRate = 10.0f; // frames a second
};
