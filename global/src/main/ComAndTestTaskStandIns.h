// Stand-ins for the host debug link's task and the test task until their own files join the build.
#pragma once

#include "engine/global/src/core/zkTaskManager.h"

class ComUpdateTask : public zkTask {
public:
    void Initialize() {}
    void Run(float) override {}
    const char* GetName() override { return "Com Update"; }
};

class TestTask : public zkTask {
public:
    void Initialize() {}
    void Run(float) override {}
    const char* GetName() override { return "Test"; }
};
