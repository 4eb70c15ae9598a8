// Depth of field and lens flares.
#pragma once

class DepthOfFieldManager {
public:
    static DepthOfFieldManager* Instance();
    void Initialize();
    bool mbInitialized = false;
};

class FlareHandler {
public:
    static FlareHandler* Instance();
    void Initialize();
    bool mbInitialized = false;
};
