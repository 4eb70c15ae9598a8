// Controller start-up: the four pads, the sampling callback and stick-flick detection.
#pragma once

// Creates the pads of the four ports and their rumble presets.
void InitPads();
// Called after each controller sampling: takes the newest sample of every port.
void VBlankPadUpdate();

class FlickDetection {
public:
    static void Initialize();
    // Records the sticks' directions of the active pad category.
    static void Update();
};
