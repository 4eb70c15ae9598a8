// The frame task that runs the host debug link, and the link-test tool it registers.
#pragma once

#include "engine/global/src/core/zkTaskManager.h"

class ComUpdateTask : public zkTask {
public:
    // Creates the host debug link and registers the link-test tool under id 2 and the graphics back end's
    // screen-shot tool under id 3. Called once at start-up, only on a development console ("devkit=true") and
    // only when "DisableComListener" is false.
    void Initialize();
    // Lets the link receive and answer requests; does nothing when no link was created.
    void Run(float dt) override;
    const char* GetName() override { return "Com Update"; }
};

// Tool 2: notes a payload whose text is "Link Test" (any case) on the debug output. The reply is always empty.
u32 ReloaderCallback(u32 payloadSize, char* payload, char* reply);
