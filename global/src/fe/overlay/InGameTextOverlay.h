// The in-game captions. (Stand-in until the in-game text overlay lands: a placeholder overlay that records the
// slide it is asked to show.)
#pragma once

#include "global/src/fe/PlaceholderScene.h"

enum OverlaySlideName : s32 {
    SLIDE_NAME_INVALID = -1,
    SLIDE_NAME_TEXT_GOAL = 0,
    SLIDE_NAME_TEXT_KICKOFF = 1,
    SLIDE_NAME_TEXT_WINNER = 2,
    SLIDE_NAME_TEXT_PAUSE = 3,
    SLIDE_NAME_TEXT_TIE = 4,
    SLIDE_NAME_TEXT_LOADING = 5,
    SLIDE_NAME_TEXT_SHOOT = 6,
    SLIDE_NAME_TEXT_REPLAY = 7,
    NUM_SLIDE_NAMES = 8
};

class InGameTextOverlay : public PlaceholderScene {
public:
    InGameTextOverlay() : PlaceholderScene(OVERLAY_TEXT) {}
    void SetSlide(OverlaySlideName slide);
};
