// Controller start-up.
#include "global/src/pad/PadStartup.h"

#include "engine/global/src/core/zkCallTrace.h"

// Only the flick update acts here, recording a call-trace entry under its name.
void InitPads()
{
}

void VBlankPadUpdate()
{
}

void FlickDetection::Initialize()
{
}

void FlickDetection::Update()
{
    zkCallTrace::Record("FlickDetection::Update");
}
