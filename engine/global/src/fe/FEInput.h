// Front-end input: menu navigation from the pads.
#pragma once

class FEInput {
public:
    void Initialize();
    void Update(float dt);
    void Reset();
    bool mbInitialized = false;
};

extern FEInput* g_pFEInput;
