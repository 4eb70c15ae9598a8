// Console reset.
#include "global/src/main/ResetTask.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/pad/GlobalPad.h"
#include "global/src/db/SaveLoad.h"
#include "global/src/main/main.h"
#include "platform/vi/VI.h"

u32 ResetTask::s_ResetState = 0;
bool ResetTask::s_ResetPressed = false;
u32 ResetTask::s_ResetMode = 0;

namespace {
ResetTask::RestartHook s_restartHook = nullptr;
}

void ResetTask::SetRestartHook(RestartHook hook)
{
    s_restartHook = hook;
}

void ResetTask::ResetStatics()
{
    s_ResetState = 0;
    s_ResetPressed = false;
    s_ResetMode = 0;
}

bool ResetTask::IsResetButtonHeld()
{
    for (int port = 0; port < 4; ++port) {
        cGlobalPad* pad = cPadManager::GetPad(port);
        if (pad == nullptr || !pad->IsConnected())
            continue;
        // A mask query is true when any of its buttons is held, so each one is asked on its own.
        bool all = true;
        for (u32 bit = 1; bit != 0 && all; bit <<= 1)
            if ((kResetButtonCombo & bit) != 0 && !pad->IsPressed(static_cast<int>(bit), false))
                all = false;
        if (all)
            return true;
    }
    return false;
}

void ResetTask::Run(float)
{
    if (IsResetButtonHeld()) {
        s_ResetPressed = true;
        return;
    }
    if (s_ResetPressed) {
        // Released: reset now.
        s_ResetPressed = false;
        s_ResetMode = 0;
        if (s_ResetState == 0)
            s_ResetState = 1;
    }
    if (s_ResetState == 0)
        return;

    // Let a card operation finish so the save on it stays whole; the card completes on retraces.
    u32 fields = 0;
    while (SaveLoad::CardBusy() && fields < kCardWaitFields) {
        VIWaitForRetrace();
        ++fields;
    }
    if (SaveLoad::CardBusy())
        zkPrintf("Error: memory card still busy after %u fields; resetting anyway\n", fields);

    VISetBlack(true);
    VIFlush();
    VIWaitForRetrace();
    zkCallTrace::Record("ResetTask::Restart", static_cast<f32>(s_ResetMode));
    if (s_restartHook != nullptr)
        s_restartHook(s_ResetMode);
    else
        RequestRestart();
    // A restarted program starts with no request.
    ResetStatics();
}
