// The stadium world's update. It stands still in the in-game menu, except while the front end is in its start
// screen state.
#pragma once

#include "engine/global/src/core/zkTaskManager.h"

class WorldUpdateTask : public zkTask {
public:
    void Run(float dt) override;
    const char* GetName() override { return "World"; }
};
