// The scripted pad backend.
#include "platform/pad/PADScripted.h"

#include <cstring>

// Keeps one record per port and returns all four unchanged on each read until the caller alters
// them, while logging resets and motor commands for later inspection.
padScriptedBackend::padScriptedBackend()
{
    std::memset(mStatus, 0, sizeof(mStatus));
    for (s32 port = 0; port < PAD_MAX_CONTROLLERS; ++port) {
        mStatus[port].err = PAD_ERR_NO_CONTROLLER;
        mMotor[port] = -1;
        mMotorCount[port] = 0;
    }
}

void padScriptedBackend::Read(PADStatus status[PAD_MAX_CONTROLLERS])
{
    std::memcpy(status, mStatus, sizeof(mStatus));
    ++mReadCount;
}

void padScriptedBackend::Reset(u32 mask)
{
    mResetMask |= mask;
    ++mResetCount;
}

void padScriptedBackend::ControlMotor(s32 chan, u32 command)
{
    if (chan < 0 || chan >= PAD_MAX_CONTROLLERS)
        return;
    mMotor[chan] = static_cast<s32>(command);
    ++mMotorCount[chan];
}

void padScriptedBackend::SetPort(s32 port, const PADStatus& status)
{
    if (port >= 0 && port < PAD_MAX_CONTROLLERS)
        mStatus[port] = status;
}

void padScriptedBackend::SetButtons(s32 port, u16 buttons)
{
    // The zeroed record has err equal to PAD_ERR_NONE, which connects the port; sticks and
    // triggers set earlier are cleared too.
    PADStatus s{};
    s.button = buttons;
    SetPort(port, s);
}

void padScriptedBackend::SetError(s32 port, s8 err)
{
    // Only err changes, so buttons and sticks already scripted are still delivered beside it.
    if (port >= 0 && port < PAD_MAX_CONTROLLERS)
        mStatus[port].err = err;
}
