// Draws the shoot-to-score meter (ai/ShootToScoreMeter.h) over the shooter while it is visible, shaking it as
// asked.
#pragma once

#include "engine/global/src/math/math.h"

class ShootToScoreMeter;

class ShootToScoreMeterDraw {
public:
    // Shakes and draws the visible meter.
    static void UpdateAndRender(float dt);
    static void DrawMeter(const ShootToScoreMeter& meter);
    // A band of the half circle from angle `start` to `end` (degrees), shaded from colour `a` to colour `b`,
    // drawn with the meter frame `frame`; `scale` turns the meter's fractional sizes into screen units.
    static void DrawColouredRegion(float start, float end, const zkColour& a, const zkColour& b, u32 frame,
                                   float scale);

private:
    // The green and yellow regions of one attempt.
    static void DrawRegions(float green, float greenWidth, float yellowWidth, u32 frame);
    static void DrawBar(float angle, u8 alpha, u32 frame);
};
