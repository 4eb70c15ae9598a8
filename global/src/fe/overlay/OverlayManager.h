// The in-game overlay scene stack.
#pragma once

class Event;

class OverlayManager {
public:
    // Game-event handler (every mask bit, null parameter).
    static void FEEventHandler(Event* event, void* param);
};
