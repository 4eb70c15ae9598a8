// The interface of every screen transition, and the client's completion callback.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/gl/glView.h"

// A full-screen transition, owned by the transition manager (or by the sequence it belongs to). A transition is
// reused for every start: Reset rewinds it, Cancel releases what one run created.
class ScreenTransition {
public:
    virtual ~ScreenTransition() = default;
    // Advances the run by `dt` seconds.
    virtual void Update(f32 dt) = 0;
    // Attaches this frame's drawing to `view`.
    virtual void Render(eGLView view) = 0;
    virtual bool IsFinished() = 0;
    // The transition's own progress value (each kind says what it reports).
    virtual f32 Time() const = 0;
    virtual void Reset() = 0;
    // Stops the run and releases its per-run resources.
    virtual void Cancel() = 0;
    // Seconds.
    virtual f32 GetTransitionLength() = 0;
    virtual void DoSanityCheck() {}
};

// Told about the active transition by the manager; supplied and owned by the client.
class ScreenTransitionCallback {
public:
    virtual ~ScreenTransitionCallback() = default;
    // The active transition ended or was cancelled through CancelAllTransitions.
    virtual void TransitionFinished() {}
    // Each drawn frame: seconds run over the length (0 for a transition of length 0).
    virtual void TransitionProgressed(f32 /*fraction*/) {}
    // Not called by the transitions: the cut is reported through the manager's cut flag.
    virtual void Cut() {}
    // A sequence is handing over from one member to the next (every frame of an overlap).
    virtual void SequenceSwitch() {}
};
