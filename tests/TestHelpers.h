// Small names many tests use alike, defined once: the tests compiled together in one unity group (cmake/zk.cmake)
// share these instead of clashing on copies of their own.
#pragma once

#include "engine/qorra/src/platmath/platvmath.h"
#include "platform/pad/PAD.h"

// A vector from its coordinates.
inline zkVector3 V(f32 x, f32 y, f32 z = 0.0f)
{
    return zkVector3{{{x, y, z}}};
}

// The simulation's fixed step, in seconds.
constexpr f32 kStep = 0.02f;

// The screen's size in pixels, as the pictures the tests read back are.
constexpr u32 kWidth = 640;
constexpr u32 kHeight = 448;

// The pad's buttons, as the scripted pads press them.
constexpr u32 kLeft = PAD_BUTTON_LEFT;
constexpr u32 kRight = PAD_BUTTON_RIGHT;
constexpr u32 kDown = PAD_BUTTON_DOWN;
constexpr u32 kUp = PAD_BUTTON_UP;
constexpr u32 kTriggerR = PAD_TRIGGER_R;
constexpr u32 kTriggerL = PAD_TRIGGER_L;
constexpr u32 kA = PAD_BUTTON_A;
constexpr u32 kB = PAD_BUTTON_B;
constexpr u32 kY = PAD_BUTTON_Y;
constexpr u32 kStart = PAD_BUTTON_START;
