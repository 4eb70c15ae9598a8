// Front-end input: menu navigation from the pads. (Stand-in for the scene manager's input grant: records it on
// the call trace and allows input, until front-end input lands.)
#pragma once

class BaseSceneHandler;

class FEInput {
public:
    void Initialize();
    void Update(float dt);
    void Reset();
    // Called by the scene manager just before each scene's update: input is allowed while that scene runs.
    void EnableInputIfSceneHasFocus(BaseSceneHandler* handler);
    bool mbInputAllowed = true;
    bool mbInitialized = false;
};

extern FEInput* g_pFEInput;
