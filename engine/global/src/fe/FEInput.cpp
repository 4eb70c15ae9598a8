// Front-end input: input locks, the pad queries and the auto-repeat pulses.
#include "engine/global/src/fe/FEInput.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/pad/GlobalPad.h"

#include <cstring>
#include <new>

FEPadData g_aFEPadData[4];

namespace {

FEInput s_input;

// Held-time comparisons allow for the sum of frame steps.
constexpr f32 kRepeatTolerance = 0.0001f;

bool IsOnePad(s32 pad)
{
    return pad >= FE_PAD1_ID && pad <= FE_PAD4_ID;
}

// The button's mask, through the remap table for an action; false for an action outside the table.
bool ButtonMask(s32 button, bool remap, int* pMask)
{
    if (!remap) {
        *pMask = button;
        return true;
    }
    return cPadManager::GetRemappedMask(button, pMask);
}

} // namespace

FEInput* g_pFEInput = &s_input;

FEInput::FEInput()
{
    for (InputLockEntry& entry : m_nExclusiveInputSceneHashIDStack)
        entry = InputLockEntry{};
    Reset();
}

void FEInput::Initialize()
{
    g_pFEInput->~FEInput();
    g_pFEInput = new (&s_input) FEInput();
}

void FEInput::Reset()
{
    zkCallTrace::Record("FEInput::Reset");
    for (bool& enabled : m_bEnableInput)
        enabled = true;
    m_InputLockDepth = 0; // the entries keep what they held
    m_bInputAllowed = true;
    for (int pad = 0; pad < 4; ++pad)
        if (cGlobalPad* p = cPadManager::GetPad(pad))
            p->DisableLeftAnalogToDPadMap();
    std::memset(g_aFEPadData, 0, sizeof(g_aFEPadData));
}

// ---- Locks ----

void FEInput::PushExclusiveInputLock(BaseSceneHandler* handler, s32 customID)
{
    if (m_InputLockDepth >= kMaxLocks) {
        zkPrintf("Error: front-end input already holds %d locks; the new lock is refused\n", kMaxLocks);
        return;
    }
    m_nExclusiveInputSceneHashIDStack[m_InputLockDepth] = InputLockEntry{handler, customID};
    ++m_InputLockDepth;
}

void FEInput::PopExclusiveInputLock(BaseSceneHandler*)
{
    if (m_InputLockDepth <= 0) {
        zkPrintf("Error: front-end input holds no lock to remove\n");
        return;
    }
    --m_InputLockDepth;
    m_nExclusiveInputSceneHashIDStack[m_InputLockDepth] = InputLockEntry{};
}

bool FEInput::HasInputLock(BaseSceneHandler* handler) const
{
    return m_InputLockDepth > 0 &&
           m_nExclusiveInputSceneHashIDStack[m_InputLockDepth - 1].m_pBaseSceneHandler == handler;
}

void FEInput::EnableInputIfSceneHasFocus(BaseSceneHandler* handler)
{
    zkCallTrace::Record("FEInput::EnableInputIfSceneHasFocus");
    m_bInputAllowed = m_InputLockDepth == 0 || HasInputLock(handler);
}

// ---- Settings ----

void FEInput::EnableAnalogToDPadMapping(s32 pad, bool enable)
{
    for (int p = 0; p < 4; ++p) {
        if (pad != FE_ALL_PADS && pad != p)
            continue;
        if (cGlobalPad* gp = cPadManager::GetPad(p)) {
            if (enable)
                gp->EnableLeftAnalogToDPadMap();
            else
                gp->DisableLeftAnalogToDPadMap();
        }
    }
}

void FEInput::SetAutoRepeatParams(s32 pad, s32 action, f32 initialDelay, f32 repeatInterval)
{
    int mask = 0;
    const int index = cPadManager::GetRemappedMask(action, &mask) ? GetButtonIndex(mask) : -1;
    if (index < 0 || index >= FEPadData::kButtons)
        return;
    for (int p = 0; p < 4; ++p) {
        if (pad != FE_ALL_PADS && pad != p)
            continue;
        g_aFEPadData[p].fButtonInitialDelay[index] = initialDelay;
        g_aFEPadData[p].fButtonRepeatRate[index] = repeatInterval;
    }
}

// ---- The frame ----

void FEInput::Update(f32 dt)
{
    zkCallTrace::Record("FEInput::Update", dt);
    for (int p = 0; p < 4; ++p) {
        FEPadData& data = g_aFEPadData[p];
        cGlobalPad* pad = cPadManager::GetPad(p);
        for (int j = 0; j < FEPadData::kButtons; ++j) {
            const int mask = 1 << j;
            data.bIsPressed[j] = false;
            if (pad == nullptr || !pad->IsPressed(mask, false)) {
                data.fButtonTimeSinceLastRepeat[j] = 0.0f;
                continue;
            }
            const f32 held = pad->GetButtonStateTime(mask, false);
            if (data.fButtonTimeSinceLastRepeat[j] == 0.0f) {
                data.fButtonTimeSinceLastRepeat[j] = held; // the first frame held
                data.bIsPressed[j] = true;
            } else if (held >= data.fButtonInitialDelay[j] - kRepeatTolerance &&
                       held - data.fButtonTimeSinceLastRepeat[j] - data.fButtonRepeatRate[j] >= -kRepeatTolerance) {
                data.fButtonTimeSinceLastRepeat[j] = held;
                data.bIsPressed[j] = true;
            }
        }
    }
}

// ---- Queries ----

bool FEInput::PadJustPressed(s32 pad, s32 button, bool remap) const
{
    int mask = 0;
    if (!m_bEnableInput[pad] || !ButtonMask(button, remap, &mask))
        return false;
    cGlobalPad* gp = cPadManager::GetPad(pad);
    return gp != nullptr && gp->JustPressed(mask, false);
}

bool FEInput::PadIsAutoPressed(s32 pad, s32 button, bool remap) const
{
    int mask = 0;
    if (!m_bEnableInput[pad] || !ButtonMask(button, remap, &mask))
        return false;
    const int index = GetButtonIndex(mask);
    if (index < 0 || index >= FEPadData::kButtons)
        return false;
    cGlobalPad* gp = cPadManager::GetPad(pad);
    return gp != nullptr && gp->IsPressed(mask, false) && g_aFEPadData[pad].bIsPressed[index];
}

bool FEInput::Query(PadQuery one, s32 pad, s32 button, bool remap, s32* pOutPad) const
{
    if (!m_bInputAllowed)
        return false;
    if (IsOnePad(pad))
        return (this->*one)(pad, button, remap);
    if (pad != FE_ALL_PADS)
        return false;
    for (s32 p = 0; p < 4; ++p) {
        if ((this->*one)(p, button, remap)) {
            if (pOutPad != nullptr)
                *pOutPad = p;
            return true;
        }
    }
    return false;
}

bool FEInput::JustPressed(s32 pad, s32 button, bool remap, s32* pOutPad) const
{
    return Query(&FEInput::PadJustPressed, pad, button, remap, pOutPad);
}

bool FEInput::IsAutoPressed(s32 pad, s32 button, bool remap, s32* pOutPad) const
{
    return Query(&FEInput::PadIsAutoPressed, pad, button, remap, pOutPad);
}

bool FEInput::IsConnected(s32 pad) const
{
    if (pad == FE_ALL_PADS) {
        for (s32 p = 0; p < 4; ++p)
            if (IsConnected(p))
                return true;
        return false;
    }
    if (!IsOnePad(pad) || !m_bEnableInput[pad])
        return false;
    cGlobalPad* gp = cPadManager::GetPad(pad);
    return gp != nullptr && gp->IsConnected();
}

bool FEInput::IsPadConnected(int pad)
{
    return g_pFEInput != nullptr && g_pFEInput->IsConnected(pad);
}
