// The game-state transitions: building and tearing down the match and the front end when the state changes.
#pragma once

#include "engine/global/src/core/zkTaskManager.h"

class LoadingManager;

class TransitionTask : public zkTask {
public:
    // Keeps the loading manager that the match's loaders are queued on (once at start-up).
    void Initialize(LoadingManager& manager) { m_pLoadingManager = &manager; }
    void Run(float) override {}
    const char* GetName() override { return "Transition Manager"; }

    LoadingManager* m_pLoadingManager = nullptr;
};
