// Our stand-in for the console's video interface: the retrace that paces every frame.
// Headless runs use a virtual retrace that advances the OS time base by one field instead of waiting.
#pragma once

#include "engine/global/src/core/zkTypes.h"

// Fields per second of the current TV format (60 until a mode is configured).
u32 VIGetFieldRate();
void VISetFieldRate(u32 rate);

// Headless: nothing is shown and the retrace is virtual.
void VISetHeadless(bool headless);
bool VIIsHeadless();

// Waits for the next vertical retrace and counts it, then runs the post-retrace callback. Virtual: advances the
// time base by one field.
void VIWaitForRetrace();
// The function run on the main thread right after each retrace, given the new retrace count (the pad library
// samples the controllers there). Null removes it; returns the previous one.
using VIRetraceCallback = void (*)(u32 retraceCount);
VIRetraceCallback VISetPostRetraceCallback(VIRetraceCallback callback);
u32 VIGetRetraceCount();
