// Tweens for front-end animation done in code: a tween moves one to four floats from start to end values over a
// duration after a delay, shaped by an easing function, handing the current values to a setter each update; a
// tween may chain the next (which starts where it ended) and call a done callback. Each user owns one manager and
// updates it once per frame.
#pragma once

#include "engine/global/src/core/zkListContainer.h"
#include "engine/global/src/core/zkTypes.h"

// Easing (t elapsed, b begin, c change, d duration) -> value.
using TweenFunc = f32 (*)(f32 t, f32 b, f32 c, f32 d);
// Receives the target and the current values (valid for the call only: copy what is needed).
using TweenSetter = void (*)(void* target, const f32* values);
using TweenDone = void (*)(void* param);

namespace TweenFunctions {
f32 linear(f32 t, f32 b, f32 c, f32 d);
// Elastic easings on the engine's 16-bit-angle sine; both give b at t = 0 and b + c at t = d exactly.
f32 easeoutelastic(f32 t, f32 b, f32 c, f32 d);
f32 easeinelastic(f32 t, f32 b, f32 c, f32 d);
} // namespace TweenFunctions

class FETweener {
public:
    static constexpr u8 kMaxValues = 4;

    virtual ~FETweener() {}

    void setNextTween(FETweener* next) { m_nextTween = next; }
    void setDoneCallFunc(TweenDone func, void* param)
    {
        m_doneFunc = func;
        m_doneFuncParam = param;
    }
    // Running and at or past its end.
    bool IsFinished() const { return m_tweenActive && m_curTime - (m_startTime + m_delay) >= m_duration; }

    u8 m_arraySize = 0;
    bool m_tweenActive = false;
    bool m_completed = false;
    f32 m_curTime = 0.0f;
    f32 m_delay = 0.0f;      // negative: the curve starts partway in
    f32 m_startTime = 0.0f;
    f32 m_startVal[kMaxValues] = {};
    f32 m_diffVal[kMaxValues] = {};
    f32 m_duration = 0.0f;
    TweenFunc m_tweenFunc = nullptr;
    void* m_applyObj = nullptr;
    TweenSetter m_setterFunc = nullptr;
    FETweener* m_nextTween = nullptr;
    TweenDone m_doneFunc = nullptr;
    void* m_doneFuncParam = nullptr;
    bool m_bDone = false; // completed during a pass: leaves the lists when the outermost pass ends
};

class FETweenManager {
public:
    FETweenManager();
    // Destroys every tween this manager created.
    ~FETweenManager();
    FETweenManager(const FETweenManager&) = delete;
    FETweenManager& operator=(const FETweenManager&) = delete;

    // A stopped tween of `count` values (1 to 4) owned by the manager; null, with an "Error: " line, for another
    // count. It runs once started.
    FETweener* createTween(const f32* startValues, const f32* endValues, f32 duration, f32 delay, u8 count,
                           TweenFunc func, void* target, TweenSetter setter);
    // Runs `tween` (null or an already running tween: nothing).
    void startTween(FETweener* tween);
    // Advances every running tween by dt. Setters and done callbacks may create, start and clear tweens of this
    // manager; tweens started during the pass are visited in the same pass.
    void Update(f32 dt);
    // Finishes at once every running tween (with its chain) that targets `target`, or every running tween: end
    // values applied and done callbacks called in chain order. Tweens started by those callbacks keep running.
    void clearTweensOnObj(void* target);
    void clearTweens();

    // The number of running tweens (tests).
    u32 ActiveCount() const;

    zkListSlotPool<FETweener*> m_tweenList;       // every tween created, in creation order
    zkListSlotPool<FETweener*> m_activeTweenList; // running tweens in start order

private:
    // Sets the clocks of the running tweens chosen by `target` (all when `all`) past the ends of their chains and
    // completes them with a pass of 0 s.
    void Finish(void* target, bool all);
    // Applies the tween's values at `fraction` of its change.
    static void Apply(FETweener* tween, f32 fraction);
    // Completes a finished tween: end values, done callback, its chain started.
    void Complete(FETweener* tween);
    // Removes and destroys the tweens completed in the passes just ended.
    void Purge();

    u32 m_passDepth = 0;
};
