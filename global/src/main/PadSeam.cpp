// The controller calls of the frame tasks: an empty pad in every slot, and a trace of each call.
#include "global/src/main/PadSeam.h"

#include "engine/global/src/core/zkCallTrace.h"

namespace {
cGlobalPad s_emptyPads[4];
} // namespace

cGlobalPad* cPadManager::m_aPads[4] = {&s_emptyPads[0], &s_emptyPads[1], &s_emptyPads[2], &s_emptyPads[3]};
f32 cPadManager::m_DeltaT = 0.0f;
bool cPlatPad::m_bDisableRumble = false;
bool g_bEnableQorraPadMonkey = false;

void cPadManager::Update(float dt)
{
    zkCallTrace::Record("cPadManager::Update", dt);
    m_DeltaT = dt;
}

cGlobalPad* cPadManager::GetPad(int slot)
{
    return m_aPads[slot & 3];
}

void UseDefaultPad()
{
    zkCallTrace::Record("UseDefaultPad");
}

void UseFixedUpdatePad()
{
    zkCallTrace::Record("UseFixedUpdatePad");
}

void UpdatePlatPad(float dt)
{
    zkCallTrace::Record("UpdatePlatPad", dt);
}

void UpdateRumbleActions(float dt)
{
    zkCallTrace::Record("UpdateRumbleActions", dt);
}

void UpdateMonkeyState(int mode)
{
    zkCallTrace::Record("UpdateMonkeyState", static_cast<f32>(mode));
}
