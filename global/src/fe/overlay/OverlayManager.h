// The in-game overlay scene stack. (Stand-in: the plain scene stack, recording its other calls on the call
// trace, until the overlays land.)
#pragma once

#include "global/src/fe/GameSceneManager.h"

struct Event;

class OverlayManager : public BaseGameSceneManager, public zkSingleton<OverlayManager> {
public:
    // Game-event handler (every mask bit, null parameter).
    static void FEEventHandler(Event* event, void* param);
    void HandleStateTransition(unsigned long from, unsigned long to);
    void DestroyMessengerManager();
};
