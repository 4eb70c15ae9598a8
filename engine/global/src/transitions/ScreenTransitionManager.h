// Screen transitions between front-end scenes. (Stand-in until the front-end library lands.)
#pragma once

class ScreenTransitionManager {
public:
    static void CancelAllTransitions();
};
