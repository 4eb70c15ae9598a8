// Front-end input: menu navigation from the pads. (Stand-in for the scene manager's input grant and the pad
// queries: records the grant on the call trace and allows input, answers the queries from the pads directly
// without locks or auto-repeat, until front-end input lands.)
#pragma once

#include "engine/global/src/core/zkTypes.h"

class BaseSceneHandler;

enum eFEINPUT_PAD : s32 {
    FE_PAD1_ID = 0,
    FE_PAD2_ID = 1,
    FE_PAD3_ID = 2,
    FE_PAD4_ID = 3,
    FE_ALL_PADS = 8 // any of the four
};

class FEInput {
public:
    void Initialize();
    void Update(float dt);
    void Reset();
    // Called by the scene manager just before each scene's update: input is allowed while that scene runs.
    void EnableInputIfSceneHasFocus(BaseSceneHandler* handler);

    // Recorded on the call trace (value: enable).
    void EnableAnalogToDPadMapping(s32 pad, bool enable);
    // Recorded on the call trace (value: action).
    void SetAutoRepeatParams(s32 pad, s32 action, f32 initialDelay, f32 repeatInterval);
    // The pad's (or, with FE_ALL_PADS, the first of the four's) JustPressed; the pad found goes to *pOutPad.
    bool JustPressed(s32 pad, s32 button, bool remap, s32* pOutPad = nullptr) const;
    // FE_ALL_PADS: any of the four connected.
    bool IsConnected(s32 pad) const;

    bool mbInputAllowed = true;
    bool mbInitialized = false;
};

extern FEInput* g_pFEInput;
