// Controller sampling set-up.
#include "platform/pad/PAD.h"

namespace {
PADSamplingCallback s_callback = nullptr;
}

PADSamplingCallback PADSetSamplingCallback(PADSamplingCallback callback)
{
    PADSamplingCallback previous = s_callback;
    s_callback = callback;
    return previous;
}

void SISetSamplingRate(u32)
{
}
