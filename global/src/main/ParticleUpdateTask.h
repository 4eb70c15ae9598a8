// Particle effects: advanced by the frame step times their own time scale, then drawn.
#pragma once

#include "engine/global/src/core/zkTaskManager.h"

class ParticleUpdateTask : public zkTask {
public:
    void Run(float dt) override;
    const char* GetName() override { return "Particle Update"; }
};
