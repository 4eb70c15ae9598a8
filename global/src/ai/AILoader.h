// The loader that creates the ball, the ball-prediction world and the ten characters.
#pragma once

#include "engine/global/src/loader/zkLoadingManager.h"

class AILoader : public Loader {
public:
    bool StartLoad(LoadingManager* manager) override;
    const char* GetName() override { return "AI"; }
};

extern AILoader TheAILoader;
