// Video blanking seam: recorded on the call trace.
#include "global/src/main/VISeam.h"

#include "engine/global/src/core/zkCallTrace.h"

void VISetBlack(bool black)
{
    zkCallTrace::Record("VISetBlack", black ? 1.0f : 0.0f);
}

void VIFlush()
{
    zkCallTrace::Record("VIFlush");
}
