// The pause menus. (Stand-in until the pause menu lands: a placeholder that keeps its context and the
// controlling pad.)
#pragma once

#include "engine/global/src/fe/FEInput.h"
#include "global/src/fe/PlaceholderScene.h"

enum PauseContext : s32 { SC_REGULAR_PAUSE = 0, SC_101_PAUSE = 1 };

class PauseMenuScene : public PlaceholderScene {
public:
    explicit PauseMenuScene(PauseContext context)
        : PlaceholderScene(context == SC_101_PAUSE ? IGSCENE_VANTORS_101_PAUSE : IGSCENE_PAUSE), mContext(context)
    {
    }

    PauseContext mContext;
    bool mStartAnimAtEnd = false; // opened from a page of its own: the slide-in starts finished
    // The pad that drives the menu (FE_ALL_PADS: any).
    static eFEINPUT_PAD mControllingInput;
};
