// The two small update tasks that live beside the entry.
#pragma once

#include "engine/global/src/core/zkTaskManager.h"

class AudioUpdateTask : public zkTask {
public:
    void Run(float dt) override;
    const char* GetName() override { return "Audio"; }

    // Wall seconds spent in the task since the last reset (the benchmarks report its share of a match).
    static double sfSeconds;
};

class ClockUpdateTask : public zkTask {
public:
    void Run(float dt) override;
    const char* GetName() override { return "Clock"; }
};
