// The frame scheduler and keeper of the game state. Every per-frame activity is a zkTask with a priority
// and a mask of the game states in which it runs; RunAllTasks runs them once a pass in ascending priority.
#pragma once

#include "engine/global/src/core/zkTypes.h"

class zkTask {
public:
    // The task's work for one frame; `dt` is its step in seconds.
    virtual void Run(float dt) = 0;
    virtual const char* GetName() = 0;
    // Called on every task, before any Run of the pass, when the game state changes.
    virtual void StateTransition(unsigned int from, unsigned int to);

    // Ring links and the fields AddTask fills.
    zkTask* next = nullptr;
    zkTask* prev = nullptr;
    u32 nPriority = 0;
    u32 statesActive = 0;
    u32 nPrevTicker = 0;
    // Wall seconds spent in Run over the program's passes (the match benchmark reports each task's).
    double mfRunSeconds = 0.0;

protected:
    ~zkTask() = default;
};

// Bounds of a task's step in seconds.
extern float g_fTaskTimeLowerBound;
extern float g_fTaskTimeUpperBound;

class zkTaskManager {
public:
    // Creates the one manager in `state`. Called once at start-up, before any other operation.
    static void Startup(unsigned int state);
    // Frees the manager (its tasks are not owned). The program never calls it; tests do between runs.
    static void Shutdown();
    // Inserts `task` in ascending priority; among equal priorities the newest runs first.
    // A task already in the ring is reported and left where it is.
    static void AddTask(zkTask* task, unsigned int priority, unsigned int states);
    // The state for the next pass; the last value set before the pass wins.
    static void SetNextState(unsigned int state);
    static void SetTimeDilation(float factor);
    // One pass: the pending state change (every StateTransition first), then every eligible task's Run.
    static void RunAllTasks();

    float m_TimeDilation = 1.0f;
    zkTask* m_lTaskList = nullptr; // the ring pointer: names the LAST task
    u32 m_CurrState = 0;
    u32 m_PendingState = 0;
    u32 m_PrevState = 0;
    float m_fCurrentTimeDelta = 0.0f;
    bool m_Locked = false;

    static zkTaskManager* m_pInstance;
};
