// Frame timing: stopwatch timers, block means, the frame history and the gauge's mood.
#include "engine/global/src/debug/FrameCounter.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkTicker.h"

f32 sfSmileyRadius = 15.0f;
f32 sfSmileRadius = 0.6f;
f32 sfEyeRadius = 0.15f;
f32 sfEyeSeparation = 0.4f;
f32 sfEyeHeight = 0.2f;
f32 sfSmileAngle = 90.0f;
int siHappinessLookback = 60;
zkColour sMadColour = {{140, 48, 0, 255}};
zkColour sMediumColour = {{192, 192, 0, 255}};
zkColour sHappyColour = {{0, 192, 0, 255}};
f32 sfHappiness = 1.0f;

FrameCounter::FrameCounter(const char* firstName, const char* secondName, TickSource ticks)
    : m_FirstName(firstName), m_SecondName(secondName), mTicks(ticks != nullptr ? ticks : &zkGetTicker)
{
}

void FrameCounter::SetTickSource(TickSource ticks)
{
    mTicks = ticks != nullptr ? ticks : &zkGetTicker;
}

void FrameCounter::StopRunningTimer(u32 now)
{
    if (m_CurrTimerNum >= 0 && m_CurrTimerNum < 2) {
        m_CurrTimer[m_CurrTimerNum] += zkGetTickerDifference(m_StartTick, now);
    }
}

void FrameCounter::StartTimer(int n)
{
    zkCallTrace::Record("FrameCounter::StartTimer", static_cast<f32>(n));
    const u32 now = mTicks();
    StopRunningTimer(now);
    m_StartTick = now;
    m_CurrTimerNum = (n == 0 || n == 1) ? n : -1;
}

void FrameCounter::FinishTiming()
{
    zkCallTrace::Record("FrameCounter::FinishTiming");
    StopRunningTimer(mTicks());
    ++m_Counter;
    for (int t = 0; t < 2; ++t) {
        m_CurrFrame[t] += m_CurrTimer[t];
        m_ContinuousFrameHistory[t][m_ContinuousFrameHistoryIndex] = m_CurrTimer[t];
    }
    if (m_Counter >= kBlockFrames) {
        for (int t = 0; t < 2; ++t) {
            m_LastFrame[t] = m_CurrFrame[t] / static_cast<f32>(kBlockFrames);
            m_CurrFrame[t] = 0.0f;
        }
        m_Counter = 0;
    }
    m_FrameHistory[m_NextHistoryPos] = m_CurrTimer[0] + m_CurrTimer[1];
    m_NextHistoryPos = (m_NextHistoryPos + 1) % kHistorySize;
    m_ContinuousFrameHistoryIndex = (m_ContinuousFrameHistoryIndex + 1) % kTimerHistorySize;
    m_CurrTimer[0] = m_CurrTimer[1] = 0.0f;
    m_CurrTimerNum = -1;
}

f32 FrameHappiness(const f32* history, int size, int next, int lookback)
{
    if (size <= 0 || lookback <= 0) {
        return 1.0f;
    }
    f32 sum = 0.0f;
    for (int i = 1; i <= lookback; ++i) {
        const int pos = ((next - i) % size + size) % size;
        const f32 ms = history[pos];
        const f32 rate = ms > 0.0f ? 1000.0f / ms : 60.0f;
        sum += (rate - 30.0f) / 30.0f;
    }
    const f32 h = sum / static_cast<f32>(lookback);
    return h < 0.0f ? 0.0f : (h > 1.0f ? 1.0f : h);
}

zkColour FrameSmilerColour(f32 happiness)
{
    happiness = happiness < 0.0f ? 0.0f : (happiness > 1.0f ? 1.0f : happiness);
    const zkColour* from = &sMadColour;
    const zkColour* to = &sMediumColour;
    f32 w = 2.0f * happiness;
    if (happiness >= 0.5f) {
        from = &sMediumColour;
        to = &sHappyColour;
        w = 2.0f * (happiness - 0.5f);
    }
    zkColour out{};
    for (int c = 0; c < 4; ++c) {
        out.c[c] = static_cast<u8>(static_cast<int>(from->c[c] + (to->c[c] - from->c[c]) * w));
    }
    return out;
}

void FrameCounter::DisplayFrameSmiler()
{
    zkCallTrace::Record("FrameCounter::DisplayFrameSmiler");
    sfHappiness = FrameHappiness(m_FrameHistory, kHistorySize, m_NextHistoryPos, siHappinessLookback);
}
