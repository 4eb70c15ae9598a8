// A colour blend: the whole screen in one colour going from a start to an end colour over the length.
#pragma once

#include "engine/global/src/gl/zkColour.h"
#include "engine/global/src/transitions/ScreenTransition.h"

class TransitionScript;

class ColourBlendScreenTransition : public ScreenTransition {
public:
    ColourBlendScreenTransition();

    // Reads the values of one "colourblend" line (after its name, if any) into a new transition.
    static ColourBlendScreenTransition* GetFromParser(TransitionScript& script);

    void Update(f32 dt) override { m_fCurrentTime += dt; }
    void Render(eGLView view) override;
    bool IsFinished() override { return m_fCurrentTime > m_fLength; }
    // The run's fraction of the length; 0 for a length of 0.00001 s or less.
    f32 Time() const override;
    void Reset() override { m_fCurrentTime = 0.0f; }
    void Cancel() override {}
    f32 GetTransitionLength() override { return m_fLength; }

    // The colour drawn now (transparent black for a length of 0.0001 s or less).
    zkColour CurrentColour() const;

    f32 m_fLength = 0.0f;
    f32 m_fCurrentTime = 0.0f;
    f32 m_RGBAstart[4] = {};
    f32 m_RGBAend[4] = {};
    u32 m_nTexture;
};
