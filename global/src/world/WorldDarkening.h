// The darkening of the world during a shoot-to-score: a full-screen black polygon fading towards a target
// darkness. While it is active the translucent world packets are moved past it so they are not darkened.
#pragma once

class WorldDarkening {
public:
    static WorldDarkening* Instance();
    // Moves the darkness at `rate` a second (signed) until it reaches `to` (0 none to 1 black).
    void Fade(float rate, float to);
    // Advances the fade by the frame time and draws the polygon while the world is darkened.
    static void UpdateAndRender(float dt);

    float mRate = 0.0f;
    float mPos = 0.0f; // the darkness now, 0 to 1
    float mTo = 0.0f;
    bool mActive = false; // darker than nothing this frame
};
