// A pad backend whose samples are set by the caller: tests and unattended runs script the four ports with it
// and read back the motor commands and resets it received.
#pragma once

#include "platform/pad/PAD.h"

class padScriptedBackend : public padBackend {
public:
    // Every port starts without a controller.
    padScriptedBackend();

    void Read(PADStatus status[PAD_MAX_CONTROLLERS]) override;
    void Reset(u32 mask) override;
    void ControlMotor(s32 chan, u32 command) override;

    // The record the next reads return for `port` (raw values: PADClampCircle still applies).
    void SetPort(s32 port, const PADStatus& status);
    // A connected port with these buttons and centred sticks.
    void SetButtons(s32 port, u16 buttons);
    void SetError(s32 port, s8 err);

    PADStatus mStatus[PAD_MAX_CONTROLLERS];
    s32 mReadCount = 0;
    // Every PADReset mask OR-ed together, and the number of calls.
    u32 mResetMask = 0;
    s32 mResetCount = 0;
    // Last motor command per port (-1 none yet) and the number of commands per port.
    s32 mMotor[PAD_MAX_CONTROLLERS];
    s32 mMotorCount[PAD_MAX_CONTROLLERS];
};
