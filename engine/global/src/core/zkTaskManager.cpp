// Task ring, state changes and the per-task clamped and dilated time step.
#include "engine/global/src/core/zkTaskManager.h"

#include "engine/global/src/core/zkDLRing.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/core/zkTicker.h"

#include <chrono>
#include <new>

// Keeps tasks in a ring of ascending priority numbers and drives them from RunAllTasks: a pending
// state change is announced to the whole ring first, then the tasks whose mask shares a bit with
// the current state run, each with its own measured time step. Everything works through the one
// instance, so Startup comes before registering or running tasks.
float g_fTaskTimeLowerBound = 0.0f;
float g_fTaskTimeUpperBound = 0.1f;

zkTaskManager* zkTaskManager::m_pInstance = nullptr;

void zkTask::StateTransition(unsigned int, unsigned int)
{
}

void zkTaskManager::Startup(unsigned int state)
{
    Shutdown();
    void* memory = zkMalloc(sizeof(zkTaskManager), 8, false);
    zkTaskManager* manager = new (memory) zkTaskManager();
    // All three start equal, so the first run announces no transition unless SetNextState is
    // called before it.
    manager->m_CurrState = state;
    manager->m_PendingState = state;
    manager->m_PrevState = state;
    m_pInstance = manager;
}

void zkTaskManager::Shutdown()
{
    if (m_pInstance == nullptr)
        return;
    // Built by placement new in zkMalloc memory, so it is destroyed by hand before the block goes
    // back.
    m_pInstance->~zkTaskManager();
    zkFree(m_pInstance);
    m_pInstance = nullptr;
}

void zkTaskManager::AddTask(zkTask* task, unsigned int priority, unsigned int states)
{
    zkTaskManager* self = m_pInstance;
    if (zkDLRingValidateContainsElement(self->m_lTaskList, task)) {
        zkPrintf("Warning: task \"%s\" is already registered\n", task->GetName());
        return;
    }
    task->nPriority = priority;
    task->statesActive = states;
    task->nPrevTicker = zkGetTicker();

    zkTask*& ring = self->m_lTaskList;
    if (ring == nullptr) {
        zkDLRingAddStart(ring, task);
        return;
    }
    // Stops at the first task with an equal or higher number, so the newest of equals runs first:
    // adding 5 to 3, 5, 8 gives 3, new 5, old 5, 8.
    for (zkTask* t = zkDLRingGetStart(ring); t != nullptr; t = zkDLRingIsEnd(ring, t) ? nullptr : t->next) {
        if (t->nPriority >= priority) {
            if (zkDLRingIsStart(ring, t))
                zkDLRingAddStart(ring, task);
            else
                zkDLRingInsert(ring, t->prev, task);
            return;
        }
    }
    zkDLRingAddEnd(ring, task);
}

void zkTaskManager::SetNextState(unsigned int state)
{
    // Only recorded here: a call from inside Run leaves the rest of that pass in the current
    // state.
    m_pInstance->m_PendingState = state;
}

void zkTaskManager::SetTimeDilation(float factor)
{
    m_pInstance->m_TimeDilation = factor;
}

void zkTaskManager::RunAllTasks()
{
    zkTaskManager* self = m_pInstance;
    if (self->m_lTaskList == nullptr)
        return;

    if (self->m_CurrState != self->m_PendingState) {
        zkTask* task = zkDLRingGetStart(self->m_lTaskList);
        for (;;) {
            // Both states are read afresh: a task may set the next state inside its StateTransition.
            task->StateTransition(self->m_CurrState, self->m_PendingState);
            if (task == self->m_lTaskList)
                break;
            task = task->next;
        }
        self->m_PrevState = self->m_CurrState;
        self->m_CurrState = self->m_PendingState;
    }

    zkTask* task = zkDLRingGetStart(self->m_lTaskList);
    for (;;) {
        const u32 now = zkGetTicker();
        const f32 ms = zkGetTickerDifference(task->nPrevTicker, now);
        // Stamped even for tasks the mask skips, so time spent inactive does not pile up into
        // their next step.
        task->nPrevTicker = now;
        if ((task->statesActive & self->m_CurrState) != 0) {
            f32 dt = ms / 1000.0f;
            if (dt < g_fTaskTimeLowerBound)
                dt = g_fTaskTimeLowerBound;
            else if (dt > g_fTaskTimeUpperBound)
                dt = g_fTaskTimeUpperBound;
            // Dilation follows the clamp: with the default bounds a 250 ms gap becomes 0.1 s, and
            // a factor of 0.5 makes it 0.05 s.
            dt *= self->m_TimeDilation;
            self->m_fCurrentTimeDelta = dt;
            const auto start = std::chrono::steady_clock::now();
            task->Run(dt);
            task->mfRunSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        if (task == self->m_lTaskList)
            break;
        task = task->next;
    }
}
