// Screen wipes between scenes.
#pragma once

class Wiper {
public:
    static Wiper* Instance();
    void Initialize();
    bool mbInitialized = false;
};
