// A scripted transition: one full-screen textured quad changed over time by its modifiers, in script order.
#pragma once

#include "engine/global/src/transitions/ScreenTransition.h"
#include "engine/global/src/transitions/TransitionModifiers.h"

class TransitionScript;

enum eTimeLine { TIME_LINEAR = 0, TIME_ACCEL = 1, TIME_DECEL = 2, NUM_TIME_LINES = 3 };

class ScriptedScreenTransition : public ScreenTransition {
public:
    // More modifier lines than this in one block are dropped, with a report.
    static constexpr int kMaxModifiers = 26;

    ScriptedScreenTransition();
    ~ScriptedScreenTransition() override;
    ScriptedScreenTransition(const ScriptedScreenTransition&) = delete;
    ScriptedScreenTransition& operator=(const ScriptedScreenTransition&) = delete;

    // Reads the block's lines up to "end", then appends the mapping onto the screen.
    void InitializeFromParser(TransitionScript& script);

    void Update(f32 dt) override { m_fCurrentTime += dt; }
    void Render(eGLView view) override;
    bool IsFinished() override { return m_fCurrentTime > m_fLength; }
    // The run's fraction of the length; 0 for a length of 0.00001 s or less.
    f32 Time() const override;
    void Reset() override { m_fCurrentTime = 0.0f; }
    // Ends the run in every modifier (the screen grab is re-armed).
    void Cancel() override;
    f32 GetTransitionLength() override { return m_fLength; }

    // This frame's quad: the modifiers applied to the start quad at the curved time. Sets the texture state the
    // quad is drawn with as it goes (the grab modifier switches the grab view).
    void BuildQuad(glPoly2& quad);
    // The time the modifiers see: the run's fraction (not clamped) through the time curve.
    f32 CurvedTime() const;

    TransitionModifierInterface** m_pModifiers = nullptr;
    int m_nModifiers = 0;
    f32 m_fLength = 0.0f;
    f32 m_fCurrentTime = 0.0f;
    u32 m_nTexture;
    eTimeLine m_eTimeLine = TIME_LINEAR;
};
