// The last render task of every frame: closes the graphics frame and sends it to the back end.
#pragma once

#include "engine/global/src/core/zkTaskManager.h"

class EndFrameTask : public zkTask {
public:
    void Run(float dt) override;
    const char* GetName() override { return "End Frame"; }
};
