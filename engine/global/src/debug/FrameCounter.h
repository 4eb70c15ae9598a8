// Frame timing: two named stopwatch timers, the frame-time history and the frame-rate gauge's mood.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "engine/qorra/src/platmath/platvmath.h"

class FrameCounter {
public:
    // The tick source; the console ticker unless a test swaps in its own.
    using TickSource = u32 (*)();

    static constexpr int kBlockFrames = 30;
    static constexpr int kHistorySize = 640;
    static constexpr int kTimerHistorySize = 200;

    FrameCounter(const char* firstName, const char* secondName, TickSource ticks = nullptr);

    // Stops the running timer (adding its elapsed time) and starts timer `n` (0 or 1).
    void StartTimer(int n);
    // Closes the frame: block sums and means, both histories, timers back to zero.
    void FinishTiming();
    // Works out the gauge's happiness, colour and mouth for this frame.
    void DisplayFrameSmiler();

    void SetTickSource(TickSource ticks);

    const char* m_FirstName;
    const char* m_SecondName;
    u32 m_StartTick = 0;
    int m_CurrTimerNum = -1;
    f32 m_CurrTimer[2] = {};
    f32 m_CurrFrame[2] = {};
    f32 m_LastFrame[2] = {};
    int m_Counter = 0;
    int m_NextHistoryPos = 0;
    f32 m_FrameHistory[kHistorySize] = {};
    int m_ContinuousFrameHistoryIndex = 0;
    f32 m_ContinuousFrameHistory[2][kTimerHistorySize] = {};

private:
    void StopRunningTimer(u32 now);
    TickSource mTicks;
};

// Gauge settings.
extern f32 sfSmileyRadius;
extern f32 sfSmileRadius;
extern f32 sfEyeRadius;
extern f32 sfEyeSeparation;
extern f32 sfEyeHeight;
extern f32 sfSmileAngle;
extern int siHappinessLookback;
extern zkColour sMadColour;
extern zkColour sMediumColour;
extern zkColour sHappyColour;
// The last computed happiness: 1 at 60 frames per second or faster, 0 at 30 or slower.
extern f32 sfHappiness;

// Happiness over the `lookback` most recent entries of a frame-time ring whose next write position is `next`.
f32 FrameHappiness(const f32* history, int size, int next, int lookback);
// The face colour for a happiness: mad to medium below 0.5, medium to happy above.
zkColour FrameSmilerColour(f32 happiness);
// The mouth's curvature: 1 smiling, -1 frowning.
inline f32 FrameSmilerCurvature(f32 happiness)
{
    return 2.0f * happiness - 1.0f;
}

// The frame's counter ("frame" and "send"), constructed by the game's main module.
extern FrameCounter g_FrameCounter;
