// Loading steps run one after another, possibly over several frames: the loading manager task and its Loader.
#pragma once

#include "engine/global/src/core/zkTaskManager.h"
#include "engine/global/src/core/zkTypes.h"

class LoadingManager;

// One loading step. Loaders are owned by their subsystems; the manager never deletes one.
class Loader {
public:
    // Starts the step; returns true when it is already complete.
    virtual bool StartLoad(LoadingManager* manager) = 0;
    // Continues the step once a frame; returns true when it is complete.
    virtual bool Update();
    // The step's name for reports.
    virtual const char* GetName();

protected:
    ~Loader() = default;
};

// The task that starts queued loaders in turn and polls the current one each frame. At most one loader
// completes per Run, and a loader started in Run is first polled in the next one.
class LoadingManager final : public zkTask {
public:
    // A queue of `maxEntries` loaders (the current one included).
    explicit LoadingManager(unsigned int maxEntries);
    ~LoadingManager();
    LoadingManager(const LoadingManager&) = delete;
    LoadingManager& operator=(const LoadingManager&) = delete;

    // On an idle manager the loader is started at once and, if StartLoad completes it, not queued at all;
    // otherwise it waits its turn. A loader that finds the queue full is reported and dropped.
    void QueueLoader(Loader* loader);

    // The step is not used.
    void Run(float dt) override;
    const char* GetName() override;

    u32 m_MaxEntries;
    u32 m_CurrEntry = 0;      // index of the current (oldest) queued loader
    u32 m_NumEntries = 0;     // queued loaders, the current one included
    Loader** m_LoaderQueue;   // circular: position k is index (m_CurrEntry + k) % m_MaxEntries
    bool m_LoadFinished = false;
};
