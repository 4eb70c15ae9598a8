// The indicators of the characters a person controls: an icon in the controller's colour and number over the
// character's head while it is on screen, and one at the screen border pointing at it while it is not, the two
// cross-fading. The ball carrier's icon pulses with an additive glow; a character that has just received control
// pops up at double size with a fading glow. The pass also stores every character's projected screen position.
#pragma once

// Once a frame in play (and in the pause menu opened from play), with the frame time.
void UpdateAndRenderIndicators(float dt);

// What the indicators carry from frame to frame (for the whole run).
namespace Indicators {
extern float indicatorInfo[10];       // per character slot, the border icon's opacity (0 to 0.9)
extern float s_fGlowIntensityScale;   // the carrier's glow pulse, 0 to 1
extern bool s_bGlowIsRising;
extern int s_nLastBallHolder;         // slot of last frame's person-controlled carrier, -1 for none
} // namespace Indicators
