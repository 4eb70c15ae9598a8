// Platform-internal retrace hooks: services of our platform layer (pad sampling, the memory card's job queue,
// the sound pump) that run at every retrace on the main thread. They are separate from the public pre- and
// post-retrace callbacks, which belong to the game, and survive VIInit.
#pragma once

#include "platform/vi/VI.h"

// Adds a hook that runs at every retrace after the post-retrace callback, in the order hooks were added.
// Adding a hook that is already there does nothing. Returns false when all VI_MAX_RETRACE_HOOKS are taken.
constexpr int VI_MAX_RETRACE_HOOKS = 8;
bool VIAddRetraceHook(VIRetraceCallback hook);
// Removes a hook; removing one that is not there does nothing.
void VIRemoveRetraceHook(VIRetraceCallback hook);
