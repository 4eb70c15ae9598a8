// Game clocks: advanced every frame by the clock manager while running and while the game is in one of their
// active states; on reaching the end time a clock stops and calls its callback once.
#pragma once

#include "engine/global/src/core/zkTypes.h"

#include <cstdint>

enum eClockState {
    CLOCK_OFF = 0,
    CLOCK_ON = 1,
    CLOCK_DONE = 2,
    CLOCK_PAUSED = 3, // written by an owner on a running clock: it stays active but does not advance
};

// Called on expiry with the clock's two parameters. They are pointer-wide, so an owner may pass itself.
using ClockCallback = void (*)(uintptr_t param1, uintptr_t param2);

class Clock {
public:
    // Times in seconds; `scale` is clock seconds per task second (negative runs backwards); `activeStates`
    // is a mask of game-state bits. The clock starts CLOCK_OFF.
    Clock(float start, float end, float scale, u32 activeStates, ClockCallback callback);
    virtual ~Clock();
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;

    // Runs the clock (a done clock runs on from its current time). A running or paused clock just becomes ON.
    // Started during an update, the clock first advances in the next one.
    void Start();
    // Stops a running or paused clock; the state becomes CLOCK_OFF in every case.
    void Stop();
    // Sets the three values and stops the clock.
    void Reset(float start, float end, float scale);

    float m_fTimeScale;
    float m_fTimer;    // the clock's current time in seconds
    float m_fEndTime;
    ClockCallback m_pCallback;
    u32 m_uActiveStates;
    eClockState m_clockState = CLOCK_OFF;
    uintptr_t m_uParam1 = 0; // handed to the callback; written by the owner
    uintptr_t m_uParam2 = 0;

    Clock* next = nullptr;
    Clock* prev = nullptr;
};

// Keeps every clock in exactly one ring: inactive (off or done), active (running or paused), or pending
// (started while the manager is updating).
class ClockManager {
public:
    static void Initialize();
    // Advances each active clock once by dt x its scale, unless paused or outside its active states (the task
    // manager's current state). A callback may start clocks but must not stop, reset or destroy another one.
    static void Update(float dt);

    static Clock* m_inactiveList;
    static Clock* m_activeList;
    static Clock* m_pendingActiveList;
    static bool m_bUpdatingClocks;
};
