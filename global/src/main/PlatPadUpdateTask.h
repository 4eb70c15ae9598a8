// The controllers' rumble programs, stepped once a frame in every state.
#pragma once

#include "engine/global/src/core/zkTaskManager.h"

class PlatPadUpdateTask : public zkTask {
public:
    void Run(float dt) override;
    const char* GetName() override { return "Plat Pad"; }
};
