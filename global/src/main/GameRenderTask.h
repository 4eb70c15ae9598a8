// The match's rendering: presentation, shader constants, the stadium's extras, the world and the moving actors
// from the interpolated render snapshot, indicators and screen passes.
#pragma once

#include "engine/global/src/core/zkTaskManager.h"

class GameRenderTask : public zkTask {
public:
    void Run(float dt) override;
    const char* GetName() override { return "Game Render"; }
};
