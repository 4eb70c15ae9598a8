// Controller start-up.
#include "global/src/pad/PadStartup.h"

void InitPads()
{
}

void VBlankPadUpdate()
{
}

void FlickDetection::Initialize()
{
}
