// Front-end input.
#include "engine/global/src/fe/FEInput.h"

namespace {
FEInput s_input;
}

FEInput* g_pFEInput = &s_input;

void FEInput::Initialize()
{
    mbInitialized = true;
}

void FEInput::Update(float)
{
}

void FEInput::Reset()
{
}
