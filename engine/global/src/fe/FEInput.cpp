// Front-end input.
#include "engine/global/src/fe/FEInput.h"

#include "engine/global/src/core/zkCallTrace.h"

namespace {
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
