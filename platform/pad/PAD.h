// Our stand-in for the console's controller library: sampling set-up.
#pragma once

#include "engine/global/src/core/zkTypes.h"

using PADSamplingCallback = void (*)();

// Installs the function called after each controller sampling; returns the previous one.
PADSamplingCallback PADSetSamplingCallback(PADSamplingCallback callback);
// The serial interface's sampling rate; 0 selects the default. Nothing to configure on the host.
void SISetSamplingRate(u32 msec);
