// Frame timing (stand-in: records its calls on the call trace).
#include "engine/global/src/debug/FrameCounter.h"

#include "engine/global/src/core/zkCallTrace.h"

FrameCounter::FrameCounter(const char* name0, const char* name1) : mpNames{name0, name1}
{
}

void FrameCounter::StartTimer(int section)
{
    zkCallTrace::Record("FrameCounter::StartTimer", static_cast<f32>(section));
}

void FrameCounter::FinishTiming()
{
    zkCallTrace::Record("FrameCounter::FinishTiming");
}

void FrameCounter::DisplayFrameSmiler()
{
    zkCallTrace::Record("FrameCounter::DisplayFrameSmiler");
}
