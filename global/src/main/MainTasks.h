// The two small update tasks that live beside the entry.
#pragma once

#include "engine/global/src/core/zkTaskManager.h"

class AudioUpdateTask : public zkTask {
public:
    void Run(float dt) override;
    const char* GetName() override { return "Audio"; }
};

class ClockUpdateTask : public zkTask {
public:
    void Run(float dt) override;
    const char* GetName() override { return "Clock"; }
};
