// The base of the in-match overlays: a scene handler that says where on screen it sits and in which game states
// (the task manager's state bits) it may be visible. The overlay stack shows and hides overlays by these masks as
// the game state changes (OverlayManager::HandleStateTransition).
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/fe/BaseSceneHandler.h"

enum ScreenPosition : s32 {
    POSITION_INVALID = -1,
    POSITION_TOP_LEFT = 0,
    POSITION_TOP_MIDDLE = 1,
    POSITION_TOP_RIGHT = 2,
    POSITION_MIDDLE_LEFT = 3,
    POSITION_MIDDLE_MIDDLE = 4,
    POSITION_MIDDLE_RIGHT = 5,
    POSITION_BOTTOM_LEFT = 6,
    POSITION_BOTTOM_MIDDLE = 7,
    POSITION_BOTTOM_RIGHT = 8,
    POSITION_TOP = 9,
    POSITION_MIDDLE = 10,
    POSITION_BOTTOM = 11,
    POSITION_ALL = 12,
    NUM_POSITIONS = 13
};

class BaseOverlayHandler : public BaseSceneHandler {
public:
    BaseOverlayHandler(ScreenPosition position, u32 visibilityMask)
        : mPosition(position), mVisibilityMask(visibilityMask)
    {
    }

    ScreenPosition mPosition;
    u32 mVisibilityMask;         // game-state bits in which the overlay may show; 0xFFFFFFFF for all
    bool mWasLastVisible = false; // visible when a state change hid it: shown again when its states return
};
