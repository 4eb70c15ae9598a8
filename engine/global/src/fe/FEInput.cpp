// Front-end input.
#include "engine/global/src/fe/FEInput.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/pad/GlobalPad.h"

namespace {
// Answers menu pad queries straight from the pad manager and records the other requests, apart
// from Initialize, on the call trace. One static instance serves callers through g_pFEInput, and
// the queries consult neither of its flags.
FEInput s_input;
}

FEInput* g_pFEInput = &s_input;

void FEInput::Initialize()
{
    mbInitialized = true;
}

void FEInput::Update(float dt)
{
    zkCallTrace::Record("FEInput::Update", dt);
}

void FEInput::Reset()
{
    zkCallTrace::Record("FEInput::Reset");
}

void FEInput::EnableInputIfSceneHasFocus(BaseSceneHandler*)
{
    zkCallTrace::Record("FEInput::EnableInputIfSceneHasFocus");
    mbInputAllowed = true;
}

void FEInput::EnableAnalogToDPadMapping(s32, bool enable)
{
    zkCallTrace::Record("FEInput::EnableAnalogToDPadMapping", enable ? 1.0f : 0.0f);
}

void FEInput::SetAutoRepeatParams(s32, s32 action, f32, f32)
{
    zkCallTrace::Record("FEInput::SetAutoRepeatParams", static_cast<f32>(action));
}

// Scans pads 0 to 3 in order, so with FE_ALL_PADS the lowest matching pad wins. *pOutPad is
// written only on success.
bool FEInput::JustPressed(s32 pad, s32 button, bool remap, s32* pOutPad) const
{
    for (s32 p = 0; p < 4; ++p) {
        if (pad != FE_ALL_PADS && pad != p)
            continue;
        cGlobalPad* gp = cPadManager::GetPad(p);
        if (gp != nullptr && gp->JustPressed(button, remap)) {
            if (pOutPad != nullptr)
                *pOutPad = p;
            return true;
        }
    }
    return false;
}

bool FEInput::IsConnected(s32 pad) const
{
    for (s32 p = 0; p < 4; ++p) {
        // A pad value that is neither 0 to 3 nor FE_ALL_PADS skips each slot and gives false.
        if (pad != FE_ALL_PADS && pad != p)
            continue;
        cGlobalPad* gp = cPadManager::GetPad(p);
        if (gp != nullptr && gp->IsConnected())
            return true;
    }
    return false;
}
