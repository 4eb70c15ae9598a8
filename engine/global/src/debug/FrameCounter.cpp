// Frame timing.
#include "engine/global/src/debug/FrameCounter.h"

FrameCounter::FrameCounter(const char* name0, const char* name1) : mpNames{name0, name1}
{
}

void FrameCounter::StartTimer(int)
{
}

void FrameCounter::FinishTiming()
{
}

void FrameCounter::DisplayFrameSmiler()
{
}
