// The last task of the frame: delivers the game events posted during the frame.
#pragma once

#include "engine/global/src/core/zkTaskManager.h"

class DispatchEventsTask : public zkTask {
public:
    void Run(float dt) override;
    const char* GetName() override { return "Dispatch Events"; }
};
