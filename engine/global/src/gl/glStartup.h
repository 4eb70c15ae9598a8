// Start-up of the graphics library, its resource marks and the frame calls.
#pragma once

#include "engine/global/src/core/zkTypes.h"

// Starts the graphics library and its back end; false when the back end cannot start.
bool glStartup();
// A mark of the graphics resource allocator; glResourceRelease frees everything allocated after it.
u64 glResourceMark();
void glResourceRelease(u64 mark);

void glBeginFrame();
void glEndFrame();
// Sends the frame to the back end, which shows it on the next retrace.
void glSendFrame();
// The frame being built is not shown (`discard` non-zero).
void glDiscardFrame(int discard);
// Compacts the views' memory after a teardown.
void glViewCompact();
