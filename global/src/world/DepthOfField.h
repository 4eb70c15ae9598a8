// Depth of field in cut-scenes: the back end blurs a copy of the frame into "target/dof" using the focus
// distance handed over in the constant "dof/range"; this manager lays the copy over the screen at the depth the
// back end gives in "dof/depth".
#pragma once

class DepthOfFieldManager {
public:
    static DepthOfFieldManager instance;
    static DepthOfFieldManager* Instance() { return &instance; }

    // Nothing to prepare; called at start-up.
    void Initialize() {}
    void TurnOn() { m_bOn = true; }
    void TurnOff() { m_bOn = false; }
    // Hands the focus distance to the back end every frame and, while on, draws the overlay.
    void Update();

    bool m_bOn = false;
    bool m_bDebugView = false;          // shows the affected area instead of the blur
    float m_fDistanceFromCamera = 16.0f; // the focus distance, set by the animated camera
    float m_fIntensity = 1.0f;           // the blur's opacity, 0 to 1
};
