// Tweens: the manager's pass, finishing at once, and the easing functions.
#include "global/src/fe/FETweenManager.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/core/zkMemory.h"

#include <cmath>
#include <new>

namespace {

constexpr u32 kPoolSlots = 16;
constexpr f32 kTwoPi = 6.2831853f;

// The engine's sine of an angle in radians: 65536 / 2pi steps per radian, truncated, modulo 65536.
f32 Sin16(f32 radians)
{
    return zkSin(static_cast<u16>(static_cast<s32>(radians * 10430.378f)));
}

} // namespace

// ---- Easing ----

f32 TweenFunctions::linear(f32 t, f32 b, f32 c, f32 d)
{
    return b + c * t / d;
}

f32 TweenFunctions::easeoutelastic(f32 t, f32 b, f32 c, f32 d)
{
    if (t == 0.0f)
        return b;
    const f32 u = t / d;
    if (u == 1.0f)
        return b + c;
    const f32 p = 0.3f * d;
    const f32 s = p / 4.0f;
    return b + c + c * std::pow(2.0f, -10.0f * u) * Sin16(kTwoPi * (u * d - s) / p);
}

f32 TweenFunctions::easeinelastic(f32 t, f32 b, f32 c, f32 d)
{
    if (t == 0.0f)
        return b;
    if (t / d == 1.0f)
        return b + c;
    const f32 v = t / d - 1.0f;
    const f32 p = 0.3f * d;
    const f32 s = p / 4.0f;
    return b - c * std::pow(2.0f, 10.0f * v) * Sin16(kTwoPi * (v * d - s) / p);
}

// ---- The manager ----

FETweenManager::FETweenManager() : m_tweenList(kPoolSlots, kPoolSlots), m_activeTweenList(kPoolSlots, kPoolSlots) {}

FETweenManager::~FETweenManager()
{
    for (ListEntry<FETweener*>* e = m_tweenList.m_Head; e != nullptr; e = e->next) {
        e->entry->~FETweener();
        zkFree(e->entry);
    }
}

FETweener* FETweenManager::createTween(const f32* startValues, const f32* endValues, f32 duration, f32 delay,
                                       u8 count, TweenFunc func, void* target, TweenSetter setter)
{
    if (count == 0 || count > FETweener::kMaxValues || startValues == nullptr || endValues == nullptr) {
        zkPrintf("Error: a tween moves 1 to %d values, not %d; no tween made\n", FETweener::kMaxValues, count);
        return nullptr;
    }
    // Short-lived: from the top of the heap, so they do not fragment the main heap.
    void* memory = zkMalloc(sizeof(FETweener), 32, true);
    if (memory == nullptr)
        return nullptr;
    FETweener* tween = new (memory) FETweener;
    tween->m_arraySize = count;
    for (u8 i = 0; i < count; ++i) {
        tween->m_startVal[i] = startValues[i];
        tween->m_diffVal[i] = endValues[i] - startValues[i];
    }
    tween->m_duration = duration;
    tween->m_delay = delay;
    tween->m_tweenFunc = func != nullptr ? func : TweenFunctions::linear;
    tween->m_applyObj = target;
    tween->m_setterFunc = setter;
    if (!m_tweenList.AddEnd(tween)) {
        tween->~FETweener();
        zkFree(tween);
        return nullptr;
    }
    return tween;
}

void FETweenManager::startTween(FETweener* tween)
{
    if (tween == nullptr || tween->m_tweenActive || tween->m_bDone)
        return;
    tween->m_tweenActive = true;
    m_activeTweenList.AddEnd(tween);
}

void FETweenManager::Apply(FETweener* tween, f32 fraction)
{
    f32 values[FETweener::kMaxValues] = {};
    for (u8 i = 0; i < tween->m_arraySize; ++i)
        values[i] = tween->m_startVal[i] + tween->m_diffVal[i] * fraction;
    if (tween->m_setterFunc != nullptr)
        tween->m_setterFunc(tween->m_applyObj, values);
}

void FETweenManager::Complete(FETweener* tween)
{
    tween->m_bDone = true;
    Apply(tween, 1.0f);
    tween->m_tweenActive = false;
    if (tween->m_doneFunc != nullptr)
        tween->m_doneFunc(tween->m_doneFuncParam);
    if (FETweener* next = tween->m_nextTween; next != nullptr && !next->m_tweenActive && !next->m_bDone) {
        // The next tween's clock carries this one's, so a long step is not lost at the join.
        next->m_startTime = tween->m_startTime + tween->m_duration + tween->m_delay;
        next->m_curTime = tween->m_curTime;
        startTween(next);
    }
}

void FETweenManager::Update(f32 dt)
{
    // Entries stay linked until the outermost pass ends, so callbacks may start or clear tweens meanwhile:
    // appended entries are reached through the walk, completed ones are skipped.
    ++m_passDepth;
    for (ListEntry<FETweener*>* e = m_activeTweenList.m_Head; e != nullptr; e = e->next) {
        FETweener* tween = e->entry;
        if (tween->m_bDone || !tween->m_tweenActive)
            continue;
        if (tween->IsFinished()) {
            Complete(tween);
            continue;
        }
        tween->m_curTime += dt;
        f32 fraction = 0.0f;
        if (tween->IsFinished())
            fraction = 1.0f;
        else if (tween->m_curTime - tween->m_startTime >= tween->m_delay)
            fraction = tween->m_tweenFunc(tween->m_curTime - (tween->m_startTime + tween->m_delay), 0.0f, 1.0f,
                                          tween->m_duration);
        Apply(tween, fraction);
    }
    if (--m_passDepth == 0)
        Purge();
}

void FETweenManager::Finish(void* target, bool all)
{
    for (ListEntry<FETweener*>* e = m_activeTweenList.m_Head; e != nullptr; e = e->next) {
        FETweener* tween = e->entry;
        if (tween->m_bDone || !tween->m_tweenActive || (!all && tween->m_applyObj != target))
            continue;
        // A chain that loops back is summed once round (the loop ends where a tween completed before).
        f32 chain = 0.0f;
        u32 steps = m_tweenList.Count();
        for (const FETweener* next = tween->m_nextTween; next != nullptr && next != tween && steps-- > 0;
             next = next->m_nextTween)
            chain += next->m_duration + next->m_delay;
        tween->m_curTime = 1.0f + tween->m_delay + tween->m_startTime + tween->m_duration + chain;
    }
    // Only the tweens chosen above (and their chains, which inherit the clock) are past their ends: tweens that
    // the done callbacks start keep running.
    Update(0.0f);
}

void FETweenManager::clearTweensOnObj(void* target)
{
    Finish(target, false);
}

void FETweenManager::clearTweens()
{
    Finish(nullptr, true);
}

u32 FETweenManager::ActiveCount() const
{
    u32 n = 0;
    for (const ListEntry<FETweener*>* e = m_activeTweenList.m_Head; e != nullptr; e = e->next)
        n += e->entry->m_bDone ? 0 : 1;
    return n;
}

void FETweenManager::Purge()
{
    // Unlink from both lists, then destroy (a tween is in the running list at most once).
    auto unlink = [](zkListSlotPool<FETweener*>& list, bool destroy) {
        ListEntry<FETweener*>* prev = nullptr;
        for (ListEntry<FETweener*>* e = list.m_Head; e != nullptr;) {
            ListEntry<FETweener*>* next = e->next;
            if (e->entry->m_bDone) {
                (prev != nullptr ? prev->next : list.m_Head) = next;
                if (list.m_Tail == e)
                    list.m_Tail = prev;
                FETweener* tween = e->entry;
                list.DeleteEntry(e);
                if (destroy) {
                    tween->~FETweener();
                    zkFree(tween);
                }
            } else {
                prev = e;
            }
            e = next;
        }
    };
    unlink(m_activeTweenList, false);
    unlink(m_tweenList, true);
}
