// The debug tweaker. Its pad controls only act while g_bTweaking is set, which nothing does, so it has no effect.
#pragma once

#include "engine/global/src/core/zkTaskManager.h"
#include "global/src/ai/GameStates.h" // g_bTweaking

class TweakerTask : public zkTask {
public:
    void Run(float dt) override;
    const char* GetName() override { return "Tweaker"; }
};
