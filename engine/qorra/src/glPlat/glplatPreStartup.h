// The graphics platform's step in the engine's start-up, run before the ticker and the file system.
#pragma once

// Nothing needs preparing before the graphics library starts on this platform: returns true and does nothing.
// zkInit calls it right after the heaps and ignores the result.
bool glplatPreStartup();
